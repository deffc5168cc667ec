#include "comm/Comm.h"

#include "comm/CommTexts.h"
#include "comm/ConvDialer.h"
#include "comm/ConvRequests.h"
#include "comm/HayesModem.h"
#include "comm/KAVFire.h"
#include "comm/KAVPort.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyComPort.h"

#include <QTemporaryDir>


#include <algorithm>
#include <utility>

namespace {

constexpr int kMaxTransmissions = 3;
// Replies kept as possible late copies at once; the oldest goes first.
constexpr qsizetype kMaxLateCopies = 8;
constexpr uint8_t kAccepted = 0;
constexpr uint8_t kSessionOpen = 1;
constexpr uint8_t kSessionCallBack = 2;
constexpr uint8_t kNoPanel = 255;
constexpr uint8_t kSecondSeriesDialer = 2; // dialer version byte 0 from which the dialer is PLMDACT

// Conversation states that are not dialer steps.
enum : uint8_t {
    stCheckPanelType = 1,
    stChangeAccessCode = 4,
    stStatus = 129,
    stHistory = 130,
    stPanelWrite = 131,
    stPanelRead = 132,
    stTerminate = 133,
    stInitiate = 134,
    stWalkTest = 144,
};

// The panel type code a project panel of that type reports: KRO 3, 5, 10; the second series 4, 6,
// 11 (under the PLM, QYX and QNT names); any other type 0.
uint8_t ExpectedTypeCode(TPanelType t)
{
    switch (t) {
    case KROA: return 3;
    case KROB: return 5;
    case KROC: return 10;
    case PLMA:
    case QYXA:
    case QNTA: return 4;
    case PLMB:
    case QYXB:
    case QNTB: return 6;
    case PLMC:
    case QYXC:
    case QNTC: return 11;
    default: return 0;
    }
}

// The name of a connected model: codes 3, 5, 10 the KRO models; 4, 6, 11 the model of the project
// panel's own second series (nothing for a KRO or any other project panel); else "Invalid Panel".
QString ModelNameOfCode(uint8_t code, TPanelType project, bool projectKnown)
{
    static const char *const kSizes[] = {"A", "B", "C"};
    const auto named = [](const QString &model) { return model + QLatin1String(kPanelNameSuffix); };
    switch (code) {
    case 3:
    case 5:
    case 10: return named(QStringLiteral("KRO") + QLatin1String(kSizes[code == 3 ? 0 : code == 5 ? 1 : 2]));
    case 4:
    case 6:
    case 11: {
        if (!projectKnown)
            return {};
        const QString name = EnumName(project);
        const QString series = name.left(3);
        if (series != QLatin1String("PLM") && series != QLatin1String("QYX") && series != QLatin1String("QNT"))
            return {};
        if (ExpectedTypeCode(project) == 0)
            return {};
        return named(series + QLatin1String(kSizes[code == 4 ? 0 : code == 6 ? 1 : 2]));
    }
    default: return QString::fromLatin1(kInvalidPanelName);
    }
}

} // namespace

std::function<TConvLinkSettings()> ConvLinkSettingsOf(TPropComPort &aComPort)
{
    return [&aComPort] {
        TConvLinkSettings s;
        try {
            s.UseComPort = aComPort.GetUseComPort() == Yes;
            s.UseNetwork = aComPort.GetUseNetwork() == Yes;
            s.ComPort = int(aComPort.GetComPort());
        } catch (const EQeltError &) {
            // an unreadable "QELT.INI": the values read so far, the rest as on a new installation
        }
        return s;
    };
}

void UseConvLinkFiles(TConvLinkEnvironment &aEnv, TKAVFiles &aFiles)
{
    aEnv.StatusFileName = [&aFiles](const QString &aName) { return aFiles.GetStatusFileName(aName); };
    aEnv.NewHistory = [&aFiles]() -> std::unique_ptr<TConvHistoryStore> {
        return std::make_unique<TConvHistoryFile>(aFiles);
    };
}

TCommunication::TCommunication(TConvLinkEnvironment Env)
    : fEnv(std::move(Env)), fContext(std::make_unique<QObject>())
{
    if (!fEnv.PostMessage || !fEnv.ComPorts || !fEnv.Settings || !fEnv.StatusFileName)
        throw EQeltError("The conventional link needs a message poster, the COM-port map, its settings and the "
                         "status file names");
    if (!fEnv.Status) {
        fOwnStatus = std::make_unique<TConvStatusObject>();
        fEnv.Status = fOwnStatus.get();
    }
    if (!fEnv.NewHistory)
        fEnv.NewHistory = [] { return std::unique_ptr<TConvHistoryStore>(); };
    fApdComPort = std::make_unique<TKAVPort>(*fEnv.ComPorts, fEnv.Timers);
    fAnsComPort = std::make_unique<TKAVPort>(*fEnv.ComPorts, fEnv.Timers);
    fApdComPort->SetLine(fEnv.Line);
    fApdComPort->OnDeviceGone = [this] { MainPortGone(); };
    fAnsComPort->SetLine(fEnv.Line);
    fTimeOut = MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot, [this] { ReplyTimedOut(); });
    fCallbackWindow = MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot, [this] { CallbackWindowExpired(); });
    fAnswerCarrier = MakeTimer(fEnv.Timers, TTimerKind::tkRepeating, [this] { AnswerCarrierPoll(); });
    fPauses = std::make_unique<TDeferredRuns>(fEnv.Timers);
    InitializeCom();
}

TCommunication::~TCommunication()
{
    fTimeOut->Stop();
    fCallbackWindow->Stop();
    fAnswerCarrier->Stop();
    fPauses.reset();
    RetireModem();
    fRetired.clear();
    fApdComPort->OnDataAvailable = nullptr;
    fAnsComPort->OnDataAvailable = nullptr;
    fApdComPort->Close();
    fAnsComPort->Close();
}

void TCommunication::SetCommand(uint8_t Value)
{
    fExtCommand = Value;
    fNumTry = 1;
}

int TCommunication::ComNumber() const
{
    return fApdComPort->Settings.ComNumber;
}

void TCommunication::SetComNumber(int Value)
{
    fApdComPort->Settings.ComNumber = Value;
}

TConvLinkSettings TCommunication::Settings() const
{
    return fEnv.Settings();
}

TConvFamily TCommunication::Family() const
{
    return Panel ? Panel->Family() : TConvFamily::Other;
}

QString TCommunication::PanelValue(TConvGroup Group, const QString &Name, int Index)
{
    return Panel ? Panel->Value(Group, Index, Name) : QString();
}

void TCommunication::DoInfo(const QString &Info)
{
    FireEvent(OnInfo, Info);
}

void TCommunication::DoError(int ErrNum, const QString &ErrMsg, bool PopUp)
{
    FireEvent(OnError, ErrNum, ErrMsg, PopUp);
}

void TCommunication::DoError(const TConvErrorText &Error, const QString &Tail)
{
    DoError(Error.Number, QString::fromLatin1(Error.Text) + Tail, Error.PopUp);
}

// ---- Sending ----

void TCommunication::SendRequest(uint8_t State, const QString &Step, const QByteArray &Packet, bool Record)
{
    DoInfo(QString::fromLatin1(kBlankInfoLine));
    DoInfo(Step);
    fDataStream = Packet;
    fCommand = State;
    fStepText = Step;
    fRecordPending = Record;
    fHungUp = false;
    fNumTry = 1; // a new request has all its transmissions, whatever the one before used
    if (State != stTerminate)
        fRepliesBeforeTerminate = 0;
    fCommandPacket = ConvFrame(fDataStream);
    fReplyShape = ConvReplyShape(fDataStream);
    fUnanswered = 0;
    fMayBeTaken = 0;
    fHeldFrame.clear();
    Transmit();
}

bool TCommunication::WritePort(const QByteArray &Bytes)
{
    TKAVPort &port = fAutoAnswer ? *fAnsComPort : *fApdComPort;
    // A serial line's port is opened again by its name when it is closed or its device went away.
    const bool serialLine = !fAutoAnswer && fPortSettings.UseComPort;
    if (serialLine ? port.WriteReopening(Bytes) : port.Write(Bytes))
        return true;
    // Told at this transmission, with the reason. A call's port that is closed or refused the
    // frame has lost its device, and the call with it: the call ends as after NO CARRIER (the next
    // session dials).
    const QString reason = port.Reason();
    DoInfo(reason);
    if (!serialLine && !fAutoAnswer && fApdTapiDevice)
        fApdTapiDevice->PortGone(reason);
    return false;
}

// Writes the kept frame (a first transmission or a retransmission) and waits for the reply.
void TCommunication::Transmit()
{
    fAwaitingReply = true;
    const bool written = WritePort(fCommandPacket);
    if (!written) { // a frame that could not leave is not told as sent
        TransmissionFailed();
        return;
    }
    FireEvent(OnPacket, fCommandPacket, false);
    ++fMayBeTaken;
    // The panel may take a record from any transmission of it, also when a later one cannot leave.
    if (fRecordPending && fTransfer != TTransfer::None)
        fRecordSent = fStepText;
    fTimeOut->Start(fEnv.Timings.ReplyTimeOut);
}

void TCommunication::ReplyTimedOut()
{
    if (!fAwaitingReply)
        return;
    // A reply held back as a possible late copy is dropped: it may be the answer, or the late copy
    // while the answer was lost, and only a fresh reply can tell. It still counts as this
    // transmission's one reply (the copy it might be was counted off when it came): one more copy
    // is not awaited for it, else one lost reply in a write would hold every later
    // acknowledgement, all equal, until its time-out and send every later record twice.
    if (fHeldFrame.isEmpty())
        ++fUnanswered;
    fHeldFrame.clear();
    FrameFailed();
}

// A bad frame, a NAK 1 or no reply: the kept frame again, or the end of the tries.
void TCommunication::FrameFailed()
{
    if (fNumTry < kMaxTransmissions && fConnected) {
        DoInfo(QString::fromLatin1(kRetransmittingText));
        ++fNumTry;
        Transmit();
        return;
    }
    TransmissionFailed();
}

void TCommunication::TransmissionFailed()
{
    StopConversation();
    DoError(kErrTransmissionFailed);
    TransferEndedShort(false);
    if (Panel)
        Panel->EnableUpdate(true);
}

void TCommunication::StopConversation()
{
    fTimeOut->Stop();
    fAwaitingReply = false;
}

// ---- Receiving ----

void TCommunication::StringPacket(const QByteArray &Frame)
{
    if (!fConnected)
        return;
    try {
        if (Frame == fCommandPacket)
            return; // our own request, echoed by a modem whose carrier has gone: nothing received
        const TConvReply reply = CheckConvFrame(Frame);
        if (fAwaitingReply && fCommand == stTerminate && fRepliesBeforeTerminate > 0
            && reply.Check == TConvFrameCheck::Ok && ConvReplyFits(fInFlightShape, reply)) {
            // The reply of the request that was in flight when the session was ended comes first:
            // dropped unseen (it answers nothing now, and the log ends on the session's end), also
            // when it looks like the terminate's own (a dialer record's acknowledgement does), and
            // the terminate waits for its own.
            --fRepliesBeforeTerminate;
            return;
        }
        // After the hang-up a frame nothing waits for (a late reply) is dropped unseen: the log ends
        // on the hang-up.
        if (!fHungUp || fAwaitingReply)
            FireEvent(OnPacket, Frame, true);
        fReceivePacket = Frame;
        if (reply.Check == TConvFrameCheck::SizeError)
            DoError(kErrPacketSizeConv);
        else if (reply.Check == TConvFrameCheck::CRCError)
            DoError(kErrPacketCRCConv);
        const TLateCopy *copy = LateCopyOf(Frame);
        const bool lateCopy = copy != nullptr;
        const bool stale = copy && copy->Stale;
        if (!fAwaitingReply) {
            if (lateCopy)
                LateCopyCame(Frame); // the late copy came while nothing waited
            return;                  // nothing waits for a reply: a late or second copy, or noise
        }
        if (reply.Check != TConvFrameCheck::Ok) {
            if (reply.Check == TConvFrameCheck::Resend && fMayBeTaken > 0)
                --fMayBeTaken; // the panel asks for the frame again: it did not take it
            fTimeOut->Stop();
            FrameFailed();
            return;
        }
        const bool fits = ConvReplyFits(fReplyShape, reply);
        if (lateCopy && (!fits || (fHeldFrame.isEmpty() && !stale))) {
            LateCopyCame(Frame);
            if (fits)
                fHeldFrame = Frame; // a late copy, or an answer that happens to be equal to it
            return;                 // else the late copy: the answer is still awaited
        }
        fHeldFrame.clear(); // another frame followed: the held one was the late copy
        if (!fits) {
            // Not the answer to this request (a late reply to an earlier one, or a panel's slip):
            // never decoded. The request's own answer may still be on its way.
            DoError(kErrPacketSizeConv);
            ++fUnanswered;
            fTimeOut->Stop();
            FrameFailed();
            return;
        }
        AcceptReply(reply, Frame);
    } catch (...) {
        // A reply handler that fails ends the handling of this reply.
    }
}

void TCommunication::AcceptReply(const TConvReply &Reply, const QByteArray &Frame)
{
    StopConversation();
    fNumTry = 1;
    if (fUnanswered > 0) {
        // Capped, so that a later request answered by an equal reply still has it taken on its
        // last transmission.
        TLateCopy *copy = LateCopyOf(Frame);
        if (!copy) {
            if (fLateCopies.size() >= kMaxLateCopies)
                fLateCopies.removeFirst();
            copy = &fLateCopies.emplaceBack(TLateCopy{Frame, 0});
        }
        copy->OfTerminate = fCommand == stTerminate;
        copy->Count = std::min(copy->Count + fUnanswered, kMaxTransmissions - 1);
        fUnanswered = 0;
    }
    Dispatch(Reply);
}

TCommunication::TLateCopy *TCommunication::LateCopyOf(const QByteArray &Frame)
{
    for (TLateCopy &copy : fLateCopies)
        if (copy.Frame == Frame)
            return &copy;
    return nullptr;
}

void TCommunication::LateCopyCame(const QByteArray &Frame)
{
    for (qsizetype i = 0; i < fLateCopies.size(); ++i)
        if (fLateCopies[i].Frame == Frame) {
            if (--fLateCopies[i].Count <= 0)
                fLateCopies.removeAt(i);
            return;
        }
}

void TCommunication::Dispatch(const TConvReply &Reply)
{
    switch (fCommand) {
    case stCheckPanelType: PanelCheckReply(Reply); return;
    case stChangeAccessCode: AccessCodeReply(Reply); return;
    case stStatus: StatusReply(Reply); return;
    case stHistory: HistoryReply(Reply); return;
    case stPanelWrite: PanelWriteReply(Reply); return;
    case stPanelRead: PanelReadReply(Reply); return;
    case stTerminate: TerminateReply(Reply); return;
    case stInitiate: InitiateReply(Reply); return;
    default: break;
    }
    if (fDialerStep < fDialerSteps.size() && fDialerSteps[fDialerStep].State == fCommand) {
        if (fDialerWriting)
            DialerWriteReply(Reply);
        else
            DialerReadReply(Reply);
    }
    // Any other state (the walk test, none yet): the reply is dropped.
}

// ---- Session start, panel check, session end ----

void TCommunication::InitiateSession()
{
    QString passcode;
    if (Family() != TConvFamily::Other)
        passcode = PanelValue(TConvGroup::Panel,
                              fOldAccessCode ? QStringLiteral("Old_Passcode") : QStringLiteral("Passcode"));
    try {
        SendRequest(stInitiate, QString::fromLatin1(kInitiatingStep), ConvInitiateRequest(passcode));
    } catch (const EQeltError &e) {
        DoInfo(e.Message());
        TransmissionFailed();
    }
}

void TCommunication::InitiateReply(const TConvReply &Reply)
{
    const QByteArrayView p = Reply.Payload();
    if (!p.isEmpty() && uint8_t(p[0]) == kAccepted && !Reply.IsNak()) {
        if (!fOldAccessCode && Panel)
            Panel->SetValue(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"),
                            PanelValue(TConvGroup::Panel, QStringLiteral("Passcode")), false);
        const int session = p.size() >= 2 ? uint8_t(p[1]) : -1;
        if (session == kSessionOpen) {
            DoInfo(QString::fromLatin1(kSessionInitiatedInfo));
            CheckPanelType();
        } else if (session == kSessionCallBack) {
            DoInfo(QString::fromLatin1(kWaitingForCallbackInfo));
            fNumTry = 1;
            fEnv.PostMessage(WM_CONV_AUTO_ANSWER);
        } else {
            TransferEndedShort(false); // no session: the conversation stops
        }
        return;
    }
    if (Reply.NakCode() == kConvNakPasscode) {
        if (fOldAccessCode) {
            fOldAccessCode = false;
            InitiateSession();
            return;
        }
        DoError(kErrPasscodeIncorrect);
    }
    // Any other reply: the conversation stops.
    TransferEndedShort(false);
}

void TCommunication::CheckPanelType()
{
    SendRequest(stCheckPanelType, QString::fromLatin1(kCheckPanelTypeStep), ConvStatusRequest());
}

void TCommunication::PanelCheckReply(const TConvReply &Reply)
{
    const QByteArrayView p = Reply.Payload();
    StoreStatus(p);
    FireEvent(OnUpdateStatus, fEnv.Status);
    const uint8_t code = uint8_t(p[kConvStatusTypeCode]);
    if (code == kNoPanel) {
        TransferEndedShort(false);
        return;
    }
    TPanelType project = KROA;
    const bool projectKnown = TryEnumValue(PanelValue(TConvGroup::Panel, QStringLiteral("Model")), project);
    const uint8_t expected = projectKnown ? ExpectedTypeCode(project) : 0;
    const QString connected = ModelNameOfCode(code, project, projectKnown);
    if (code != expected) {
        const QString br = QString::fromLatin1(kConvLineBreak);
        DoError(kErrPanelMismatched, br + QLatin1String(kProjectPanelIsA)
                                         + ModelNameOfCode(expected, project, projectKnown) + br
                                         + QLatin1String(kConnectedPanelIsA) + connected);
        TransferEndedShort(false);
        TerminateCommunications();
        return;
    }
    DoInfo(connected);
    if (Family() == TConvFamily::KRO && p.size() > kConvStatusDialerVersion) {
        const bool panelHasSecond = uint8_t(p[kConvStatusDialerVersion]) >= kSecondSeriesDialer;
        const bool projectHasSecond = ConvDialerLayoutOf(*Panel) == TConvDialerLayout::PLMDACTOnKRO;
        if (panelHasSecond != projectHasSecond) {
            const QString br = QString::fromLatin1(kConvLineBreak);
            DoError(kErrDialerMismatched,
                    projectHasSecond
                        ? br + QLatin1String(kProjectDialerIsSecond) + br + QLatin1String(kPanelDialerIsKRO)
                        : br + QLatin1String(kProjectDialerIsKRO) + br + QLatin1String(kPanelDialerIsSecond));
            TransferEndedShort(false);
            TerminateCommunications();
            return;
        }
    }
    const uint8_t permission = p.size() > kConvStatusPermission ? uint8_t(p[kConvStatusPermission]) : 0;
    const bool unattended = permission > 0x0F;
    const bool jumper = (permission & 0x0F) != 0;
    if (unattended || jumper) {
        RunExtCommand();
        return;
    }
    DoError(kErrJumper);
    TransferEndedShort(false);
}

void TCommunication::TerminateCommunications()
{
    if (!fConnected)
        return;
    TransferEndedShort(true);
    fRepliesBeforeTerminate = fAwaitingReply && fCommand != stTerminate ? 1 : 0;
    fInFlightShape = fReplyShape;
    SendRequest(stTerminate, QString::fromLatin1(kTerminatingStep), ConvTerminateRequest());
}

bool TCommunication::SessionEnding() const
{
    return fAwaitingReply && fCommand == stTerminate;
}

void TCommunication::TerminateReply(const TConvReply &Reply)
{
    const QByteArrayView p = Reply.Payload();
    if (p.isEmpty() || uint8_t(p[0]) != 0)
        return;
    fConnected = fPortSettings.UseComPort;
    fEnv.PostMessage(WM_CONV_HANG_UP);
}
