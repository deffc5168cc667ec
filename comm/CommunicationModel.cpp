#include "comm/CommunicationModel.h"

#include "comm/Comm.h"
#include "comm/ConvPacketText.h"
#include "comm/KAVFire.h"
#include "foundation/UserPrompt.h"

#include <QRegularExpression>

#include <exception>

namespace {

constexpr char kReceivedLine[] = "Received:";
constexpr char kCommandLine[] = "Command:";

// The hang-up pause on a timer made as the link makes its own.
class TLinkOneShotTimer final : public TOneShotTimer
{
public:
    explicit TLinkOneShotTimer(const TTimerFactory &aFactory)
        : fTimer(MakeTimer(aFactory, TTimerKind::tkSingleShot, [this] { FireEvent(OnTimer); }))
    {}
    void Start(int Interval) override { fTimer->Start(Interval); }
    void Stop() override { fTimer->Stop(); }
    bool IsActive() const override { return fTimer->IsActive(); }

private:
    std::unique_ptr<TIntervalTimer> fTimer;
};

} // namespace

TCommunicationModel::TCommunicationModel(TCommunication &aLink, TUserPrompt &aPrompt,
                                         std::unique_ptr<TOneShotTimer> aHangUpTimer)
    : fLink(aLink),
      fPrompt(aPrompt),
      fHangUpTimer(aHangUpTimer ? std::move(aHangUpTimer)
                                : std::make_unique<TLinkOneShotTimer>(aLink.TimerFactory()))
{
    fHangUpTimer->OnTimer = [this] { FinishHangUp(); };
}

TCommunicationModel::~TCommunicationModel()
{
    fHangUpTimer->Stop();
    fHangUpTimer->OnTimer = nullptr;
    if (fBound) {
        // The link outlives the window: it must not call into a log that is gone.
        fLink.OnError = nullptr;
        fLink.OnInfo = nullptr;
        fLink.OnPacket = nullptr;
    }
}

void TCommunicationModel::SetPanel(TConvLinkPanel *Panel)
{
    fPanel = Panel;
    fLink.Panel = Panel;
}

void TCommunicationModel::SetCommand(uint8_t Value)
{
    fLink.SetCommand(Value);
}

void TCommunicationModel::Dial()
{
    if (fHangUpTimer->IsActive())
        FinishHangUp();
    Clear();
    if (fPanel)
        fLink.Dial();
}

void TCommunicationModel::FormShow()
{
    fLink.OnError = [this](int ErrNum, const QString &ErrMsg, bool PopUp) { CommError(ErrNum, ErrMsg, PopUp); };
    fLink.OnInfo = [this](const QString &Info) { CommInfo(Info); };
    fLink.OnPacket = [this](const QByteArray &Packet, bool InComing) { CommPacket(Packet, InComing); };
    fBound = true;
}

void TCommunicationModel::btnHangUpClick()
{
    // Without a panel there are no update notifications to switch back on.
    if (fPanel)
        fPanel->EnableUpdate(true);
    EndSession();
}

void TCommunicationModel::EndSession()
{
    if (fHangUpTimer->IsActive())
        FinishHangUp();
    try {
        if (!fLink.Connected() && fLink.OperationUnderWay()) {
            // No panel to tell yet: the operation must not go on into a call that comes up during
            // the pause.
            fLink.HangUp();
            FireEvent(OnStopModemLight);
            return;
        }
        fLink.TerminateCommunications();
        if (!fLink.LineSettings().UseComPort) {
            fHangUpOf = fLink.LineGeneration();
            fHangUpTimer->Start(HangUpPause);
        }
    } catch (const std::exception &) {
        // The session is ending anyway; the window stays usable.
    }
}

void TCommunicationModel::FinishHangUp()
{
    fHangUpTimer->Stop();
    try {
        // The panel's terminate reply has the main window hang up at once: that line is down.
        if (fLink.LineGeneration() == fHangUpOf)
            fLink.HangUp();
        FireEvent(OnStopModemLight);
    } catch (const std::exception &) {
    }
}

void TCommunicationModel::btnExitClick()
{
    FireEvent(OnClose);
}

void TCommunicationModel::CommPacket(const QByteArray &Packet, bool InComing)
{
    try {
        AddLine(QString::fromLatin1(InComing ? kReceivedLine : kCommandLine));
        // Every frame goes through the log text routine: a passcode never reaches the log.
        AddLine(ConvFrameLogText(Packet, InComing));
    } catch (const std::exception &) {
        // A frame that cannot be shown must not stop the link that reported it.
    }
}

void TCommunicationModel::CommInfo(const QString &Info)
{
    AddLine(Info);
}

void TCommunicationModel::CommError(int, const QString &ErrMsg, bool PopUp)
{
    if (PopUp)
        fPrompt.NotifyLater(TPromptNotice::pnInform, ErrMsg);
    else
        AddLine(ErrMsg);
}

void TCommunicationModel::AddLine(const QString &Text)
{
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : Text.split(kLineBreak)) {
        fLines.append(line);
        const bool dropped = fLines.size() > MaxLines;
        if (dropped)
            fLines.removeFirst();
        FireEvent(OnLineAdded, line, dropped);
    }
    FireEvent(OnLogChanged);
}

void TCommunicationModel::Clear()
{
    fLines.clear();
    FireEvent(OnCleared);
    FireEvent(OnLogChanged);
}
