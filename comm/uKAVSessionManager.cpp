// The session manager: construction, the frame of the operations, the connection check, the wait
// for a pending reply, the timers, the messages and the status window's buttons.
#include "comm/uKAVSessionManager.h"

#include "comm/HayesModem.h"
#include "comm/KAVFire.h"
#include "comm/KAVSessionTexts.h"
#include "comm/PleaseWait.h"
#include "comm/flog.h"
#include "comm/uKAVDialerComm.h"
#include "comm/uKAVSerialComm.h"
#include "comm/uKAVTcpIpComm.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"

#include <QObject>
#include <QTimer>

#include <utility>

// The links' host: everything goes to the main window, but a failed connection first resets the
// session (its timers and state), whoever reports it.
class TKAVSessionManager::TLinkHost final : public TKAVLinkHost
{
public:
    TLinkHost(TKAVSessionManager &Owner, TKAVSessionHost &Host) : fOwner(Owner), fHost(Host) {}
    void PostKAVMessage(int Msg) override { fHost.PostKAVMessage(Msg); }
    void ConnectToPanelFailed() override { fOwner.ConnectToPanelFailed(); }
    void PanelMigration(bool Msg) override { fHost.PanelMigration(Msg); }
    void Connect_Disconnect() override { fHost.Connect_Disconnect(); }
    bool MayChangePanelType() override { return fHost.MayChangePanelType(); }
    void UpdatingGUIsOnTryingToConnect() override { fHost.UpdatingGUIsOnTryingToConnect(); }
    void EnableConnectionMethod() override { fHost.EnableConnectionMethod(); }
    void SetCommStatusOnTop(bool OnTop) override { fHost.SetCommStatusOnTop(OnTop); }

private:
    TKAVSessionManager &fOwner;
    TKAVSessionHost &fHost;
};

namespace {

// What an operation does before its connection check.
struct TOperationFrame
{
    bool RecordsStatus;
    bool ClearsSessionError;
    bool ShowsStatusWindow;
    bool ResetsProgressBar;
    const char *FirstInfo; // nullptr: none
    bool WaitsForReply;    // the start step first waits for a pending reply
};

constexpr std::array<TOperationFrame, kKAVOperationCount> kFrames = {{
    {true, true, true, false, kStartingWriteInfo, true},        // opConfigurationDownload
    {true, true, true, false, kStartingReadInfo, true},         // opConfigurationUpload
    {false, false, false, false, nullptr, false},               // opPanelStatusUpload
    {true, false, false, false, kCheckingConnectionInfo, true}, // opPanelDiagnosticUpload
    {true, true, true, true, kBeginMappingInfo, true},          // opMappingUpload
    {true, false, true, false, kCheckingConnectionInfo, true},  // opHistoryReport
    {true, false, true, false, kCheckingConnectionInfo, true},  // opWalkTestReport
    {true, false, true, false, kCheckingConnectionInfo, true},  // opDeviceStatusReport
    {true, false, true, false, kCheckingConnectionInfo, true},  // opDeviceSensitivityReport
}};

} // namespace

TKAVSessionManager::TKAVSessionManager(TKAVSessionEnvironment Env)
    : fEnv(std::move(Env)),
      fContext(std::make_unique<QObject>()),
      fPanelStatusTimer(MakeTimer(fEnv.Timers, TTimerKind::tkRepeating, [this] { PanelStatusTimerTimer(); })),
      fIdleTimer(MakeTimer(fEnv.Timers, TTimerKind::tkRepeating, [this] { IdleTimePolling(); }))
{
    if (!fEnv.Host || !fEnv.StatusLog || !fEnv.ComPorts || !fEnv.Prompt || !fEnv.Channel)
        throw EQeltError("The session manager needs a host, a status log, the COM-port map, a prompt and the edition");
    fLinkHost = std::make_unique<TLinkHost>(*this, *fEnv.Host);
    fSMApdComPort = std::make_unique<TKAVPort>(*fEnv.ComPorts);
    fSMApdComPortDACT = std::make_unique<TKAVPort>(*fEnv.ComPorts);
    fSMApdTapiDevice = std::make_unique<THayesModem>(*fSMApdComPortDACT, fEnv.Timers);
    fEnv.StatusLog->SetSession(this);
}

TKAVSessionManager::~TKAVSessionManager()
{
    fPanelStatusTimer->Stop();
    fIdleTimer->Stop();
    fEnv.StatusLog->AssignCallbacks(true);
    fEnv.StatusLog->SetSession(nullptr);
    fPleaseWait.reset();
    // The links go before the modem and the ports they use (member order); a link being freed
    // clears CurrentKAVLink when it is the one in use.
}

// ---- Small operations ----

void TKAVSessionManager::ShowInfo(const QString &aMsg, bool aPopupMsg)
{
    if (fLink)
        fLink->ShowDisplayInfo(aMsg, aPopupMsg);
}

void TKAVSessionManager::ShowStatusForm(bool ShowIt)
{
    if (ShowIt)
        fEnv.StatusLog->Show();
    else
        fEnv.StatusLog->Hide();
}

void TKAVSessionManager::Trace(const QString &Text)
{
    if (fEnv.Settings && fEnv.Settings->Debug())
        TraceLog(Text, 0);
}

bool TKAVSessionManager::ReplyPending() const
{
    return fLink && fLink->OnDataReady;
}

void TKAVSessionManager::Post(int Msg)
{
    fEnv.Host->PostKAVMessage(Msg);
}

std::unique_ptr<TKAVBaseCommunication> TKAVSessionManager::MakeLink(TConnectionType Kind)
{
    TKAVLinkEnvironment env;
    env.Host = fLinkHost.get();
    env.Prompt = fEnv.Prompt;
    env.Timers = fEnv.Timers;
    env.Settings = fEnv.Settings;
    env.DailyDateCode = fEnv.DailyDateCode;
    env.Channel = fEnv.Channel;
    env.Timings = fEnv.LinkTimings;
    switch (Kind) {
    case ctModem:
        return std::make_unique<TKAVDialerCommunication>(fSMApdTapiDevice.get(), fSMApdComPortDACT.get(), env);
    case ctComPort: return std::make_unique<TKAVSerialCommunication>(fSMApdComPort.get(), env);
    case ctTcpIp: return std::make_unique<TKAVTcpIpCommunication>(fSMApdComPort.get(), env);
    }
    return nullptr;
}

void TKAVSessionManager::SelectCommunication()
{
    if (!fExpectedPanel)
        return;
    const TConnectionType kind = fExpectedPanel->Connection_Type();
    std::unique_ptr<TKAVBaseCommunication> *slot = nullptr;
    switch (kind) {
    case ctModem: slot = &fKAVDialerCommunication; break;
    case ctComPort: slot = &fKAVSerialCommunication; break;
    case ctTcpIp: slot = &fKAVTCPIPCommunication; break;
    default: return; // any other value leaves the link in use as it is
    }
    if (!*slot)
        *slot = MakeLink(kind);
    fLink = slot->get();
    CurrentKAVLink = fLink; // the program-wide name of the link in use
}

void TKAVSessionManager::AutoAnswer()
{
    if (fLink)
        fLink->AutoAnswer();
}

void TKAVSessionManager::HangUp()
{
    if (fLink)
        fLink->HangUp();
}

void TKAVSessionManager::DispatchKAVMessage(int Msg)
{
    switch (Msg) {
    case WM_KAV_PACKET_RECEIVED:
        if (fLink)
            fLink->ProcessPacket();
        break;
    case WM_KAV_HANG_UP: HangUp(); break;
    case WM_KAV_AUTO_ANSWER: AutoAnswer(); break;
    case WM_KAV_DISCONNECT: fEnv.Host->DisconnectFromPanel([this] { OnCDDisconnectFromPanelReady(); }); break;
    case WM_KAV_DISCONNECT_AFTER_READ:
        fEnv.Host->DisconnectFromPanel([this] { OnCUDisconnectFromPanelReady(); });
        break;
    default: break;
    }
}

// ---- Timers ----

void TKAVSessionManager::StopSessionTimers()
{
    fPanelStatusTimer->Stop();
    fIdleTimer->Stop();
}

// A timer whose interval is not positive never fires (as a refresh rate of 0 from a panel file
// asks): a zero-interval timer would read the status on every turn of the event loop.
void TKAVSessionManager::StartSessionTimer(TIntervalTimer &aTimer)
{
    if (aTimer.Interval() > 0)
        aTimer.Start();
}

void TKAVSessionManager::PanelStatusTimerTimer()
{
    // A request still in flight (its reply timer runs) is the line's, even when its continuation was
    // dropped with the line: its time-out tells how it ended, and no status read starts meanwhile.
    if (!fLink || fLink->OnDataReady || fLink->KAVTOLCTimeOutTimer().IsActive() || fPleaseWait)
        return;
    if (fSMConnectionStatus != ctConnected)
        return;
    // The line went under a connected session (the adapter or the modem pulled out): nothing is asked
    // of the panel any more, and the session ends as one whose line failed.
    if (!LineUp()) {
        OnComErrorHandler(etCableError);
        return;
    }
    PanelStatus_Upload([] {});
}

bool TKAVSessionManager::LineUp()
{
    if (!fLink || !fLink->Connected())
        return false;
    TKAVPort &port = fLink == fKAVDialerCommunication.get() ? *fSMApdComPortDACT : *fSMApdComPort;
    return port.Alive();
}

void TKAVSessionManager::IdleTimePolling()
{
    // A reply still to come belongs to a running operation: the session is not idle.
    if (fSMConnectionStatus != ctConnected || ReplyPending() || fPleaseWait)
        return;
    if (fEnv.Host->SecondsSinceLastInput() >= fEnv.Timings.IdleLimitSeconds)
        fEnv.Host->Connect_Disconnect();
}

// ---- Operations ----

void TKAVSessionManager::CheckConnection(TNotifyEvent aEvent)
{
    if (fSMConnectionStatus == ctConnected) {
        if (aEvent)
            aEvent();
        return;
    }
    TPromptQuestion question;
    question.Text = QString::fromLatin1(kNotConnectedQuestion);
    question.WithHints = true;
    if (fEnv.Host->DisplayedConnectionType() == ctComPort)
        question.YesHint = QString::fromLatin1(kComPortConnectHint);
    ShowStatusForm(false);
    fEnv.Prompt->AskLater(question, [this, life = std::weak_ptr<char>(fLife),
                                     aEvent = std::move(aEvent)](TPromptAnswer aAnswer) mutable {
        if (life.expired())
            return;
        if (aAnswer == TPromptAnswer::paYes) {
            if (fSMConnectionStatus == ctConnected) {
                if (aEvent)
                    aEvent();
                return;
            }
            if (fSMConnectionStatus == ctDisconnected) {
                fEnv.Host->ConnectToPanel(std::move(aEvent));
                return;
            }
            // A connection being made or ended meanwhile is not this operation's: it does not start.
        }
        TellUnfinished(DropUnfinishedOperation(TOperationEnd::oeNotStarted)); // it never starts
        fEnv.Host->EnableDisableItems(true);
        if (OnCloseCommnunication) {
            FireEvent(OnCloseCommnunication);
            ShowStatusForm(false);
        }
    });
}

void TKAVSessionManager::ReleasePleaseWait()
{
    if (!fPleaseWait)
        return;
    // The box may be finishing inside its own timer's signal: it is freed from the event loop (or
    // with this object).
    fRetiredBoxes.push_back(std::move(fPleaseWait));
    QTimer::singleShot(0, fContext.get(), [this] { fRetiredBoxes.clear(); });
    if (OnPleaseWait)
        OnPleaseWait(nullptr);
}

void TKAVSessionManager::WaitForCurrentProcessToFinish(TNotifyEvent Then)
{
    if (!ReplyPending()) {
        if (Then)
            Then();
        return;
    }
    if (fPleaseWait) {
        // The box is modal: an operation cannot be started while it waits. One that is started
        // anyway is given up as the user would.
        ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo), false);
        return;
    }
    ShowInfo(QString::fromLatin1(kWaitingForProcessInfo), false);
    fPleaseWait = std::make_unique<TPleaseWait>(*fEnv.StatusLog, fEnv.Timings.BusyInterval, fEnv.Timers);
    fPleaseWait->SetCommunicationObject(fLink);
    fPleaseWait->OnFinished = [this, Then = std::move(Then)](bool Ok) {
        ReleasePleaseWait();
        if (!Ok) {
            ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo), false);
            // The operation ends here; its Ready event is not fired.
            TellUnfinished(DropUnfinishedOperation(TOperationEnd::oeNotStarted));
            return;
        }
        if (Then)
            Then();
    };
    if (OnPleaseWait)
        OnPleaseWait(fPleaseWait.get());
}

void TKAVSessionManager::StartOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, TNotifyEvent StartStep)
{
    const TOperationFrame &frame = kFrames[size_t(Op)];
    ReadyEvent(Op) = std::move(ExecuteEvent);
    if (frame.RecordsStatus)
        fStatusAtOperationStart = fSMConnectionStatus;
    if (frame.ClearsSessionError)
        fSessionError = false;
    if (frame.ShowsStatusWindow)
        ShowStatusForm(true);
    if (frame.ResetsProgressBar)
        fEnv.StatusLog->InitProgressBar();
    if (frame.FirstInfo)
        ShowInfo(QString::fromLatin1(frame.FirstInfo), false);
    if (!frame.WaitsForReply) {
        CheckConnection(std::move(StartStep));
        return;
    }
    CheckConnection([this, StartStep = std::move(StartStep)] { WaitForCurrentProcessToFinish(StartStep); });
}

void TKAVSessionManager::RunOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent)
{
    fEnds[size_t(Op)] = TOperationEnd::oeUnderWay;
    // From here the operation is under way until its chain's end, or until the session ends under it
    // (also while it waits for its connection). A status read is the session's own: it never stands
    // in for the operation under way, whose end the session's end must still tell.
    if (Op != TKAVOperation::opPanelStatusUpload) {
        fUnfinished = Op;
        fStoppedByUser = false;
        fBlockAcknowledged.clear();
        fBlockSent.clear();
        fBlockHeld.clear();
        fHeldInfo.clear();
    }
    StartOperation(Op, std::move(ExecuteEvent), fStartSteps[size_t(Op)]);
}

void TKAVSessionManager::Configuration_Download(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opConfigurationDownload, std::move(ExecuteEvent));
}

void TKAVSessionManager::Configuration_Upload(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opConfigurationUpload, std::move(ExecuteEvent));
}

void TKAVSessionManager::PanelStatus_Upload(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opPanelStatusUpload, std::move(ExecuteEvent));
}

void TKAVSessionManager::PanelDiagnostic_Upload(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opPanelDiagnosticUpload, std::move(ExecuteEvent));
}

void TKAVSessionManager::Mapping_Upload(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opMappingUpload, std::move(ExecuteEvent));
}

void TKAVSessionManager::History_Report_Request(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opHistoryReport, std::move(ExecuteEvent));
}

void TKAVSessionManager::WalkTest_Report_Request(TNotifyEvent ExecuteEvent)
{
    RunOperation(TKAVOperation::opWalkTestReport, std::move(ExecuteEvent));
}

void TKAVSessionManager::DeviceStatus_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter)
{
    fFilter = Filter;
    RunOperation(TKAVOperation::opDeviceStatusReport, std::move(ExecuteEvent));
}

void TKAVSessionManager::DeviceSensitivity_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter)
{
    fFilter = Filter;
    RunOperation(TKAVOperation::opDeviceSensitivityReport, std::move(ExecuteEvent));
}

void TKAVSessionManager::EndOperation(TKAVOperation Op, TNotifyEvent FinalStep)
{
    if (fUnfinished == Op)
        fUnfinished.reset();
    fEnds[size_t(Op)] = TOperationEnd::oeReached;
    if (Op == TKAVOperation::opPanelStatusUpload || fStatusAtOperationStart != ctDisconnected) {
        if (FinalStep)
            FinalStep();
        return;
    }
    switch (Op) {
    case TKAVOperation::opConfigurationUpload: Post(WM_KAV_DISCONNECT_AFTER_READ); break;
    case TKAVOperation::opPanelDiagnosticUpload:
        Post(WM_KAV_DISCONNECT);
        if (FinalStep)
            FinalStep();
        break;
    default: fEnv.Host->DisconnectFromPanel(std::move(FinalStep)); break;
    }
}

// ---- The communication-status window's buttons ----

void TKAVSessionManager::AbandonConnection()
{
    if (fSMConnectionStatus != ctTryingToConnect)
        return;
    fStoppedByUser = true;
    fOnConnectedToPanelReady = nullptr;
    if (fLink) {
        // Nothing of the attempt may go on: neither the port's connection nor a reply.
        fLink->OnConnected = nullptr;
        fLink->OnSessionInitialized = nullptr;
        fLink->OnDataReady = nullptr;
        fLink->Disconnect();
    }
    // The attempt's last line ("Trying To Initialize a Session ...") does not stay in the status bar:
    // the failed connection says "Disconnected...".
    ConnectToPanelFailed();
}

void TKAVSessionManager::HoldSession()
{
    if (fLink)
        fLink->HoldRequests();
}

void TKAVSessionManager::ResumeSession()
{
    if (!fLink || !fLink->Holding())
        return;
    // The request held goes out now, and with it the lines that name it.
    const bool held = fLink->RequestHeld();
    for (const QString &line : std::exchange(fHeldInfo, {}))
        ShowInfo(line, false);
    if (held && !fBlockHeld.isEmpty())
        fBlockSent = std::exchange(fBlockHeld, {});
    fLink->ResumeRequests(true);
}

void TKAVSessionManager::StopByUser()
{
    if (fUnfinished)
        fStoppedByUser = true;
}

void TKAVSessionManager::OperationRefused(TKAVOperation Op)
{
    if (fUnfinished == Op)
        TellUnfinished(DropUnfinishedOperation(TOperationEnd::oeNotStarted));
}

void TKAVSessionManager::AbandonWait()
{
    if (!fPleaseWait)
        return;
    fPleaseWait->Abandon();
    ReleasePleaseWait();
}

void TKAVSessionManager::DropHeldRequest()
{
    fHeldInfo.clear();
    fBlockHeld.clear();
    if (fLink)
        fLink->ResumeRequests(false);
}

void TKAVSessionManager::NoteBlockSent(const QString &aBlock)
{
    if (fLink && fLink->RequestHeld())
        fBlockHeld = aBlock;
    else
        fBlockSent = aBlock;
}

void TKAVSessionManager::NoteBlockAcknowledged()
{
    if (!fBlockSent.isEmpty())
        fBlockAcknowledged = std::exchange(fBlockSent, {});
}

void TKAVSessionManager::ShowRequestInfo(const QString &aText)
{
    if (fLink && fLink->Holding())
        fHeldInfo << aText;
    else
        ShowInfo(aText, false);
}

QStringList TKAVSessionManager::WriteProgress() const
{
    QStringList lines;
    if (!fBlockAcknowledged.isEmpty())
        lines << QString::fromLatin1(kLastBlockAcknowledgedText).arg(fBlockAcknowledged);
    // A block whose reply never came may have reached the panel (only the reply was lost).
    if (!fBlockSent.isEmpty())
        lines << QString::fromLatin1(kBlockMayBeHeldText).arg(fBlockSent);
    if (lines.isEmpty())
        lines << QString::fromLatin1(kNoBlockWrittenText);
    return lines;
}

void TKAVSessionManager::EndOperationWindow()
{
    if (!EndUnfinishedOperation() && fEnv.StatusLog->Visible()
        && fEnv.StatusLog->MultiButton() == TMultiButton::mbCancel)
        fEnv.StatusLog->ProcessComplete(QString());
}

std::optional<TKAVOperation> TKAVSessionManager::DropUnfinishedOperation(TOperationEnd End)
{
    const std::optional<TKAVOperation> op = std::exchange(fUnfinished, std::nullopt);
    if (op) {
        fEnds[size_t(*op)] = End;
        // Nothing may tell it complete later: a disconnect's final step fires only what is kept.
        ReadyEvent(*op) = nullptr;
    }
    return op;
}

void TKAVSessionManager::TellUnfinished(const std::optional<TKAVOperation> &Op)
{
    if (Op && OnOperationUnfinished)
        OnOperationUnfinished(*Op, fEnds[size_t(*Op)]);
}

namespace {

// The closing lines of an operation that did not reach its end: stopped by the user, failed.
struct TClosingLines
{
    TKAVOperation Op;
    const char *Stopped;
    const char *Failed;
};

constexpr TClosingLines kClosingLines[] = {
    {TKAVOperation::opConfigurationDownload, kWriteStoppedLine, kWriteFailedLine},
    {TKAVOperation::opConfigurationUpload, kReadStoppedLine, kReadFailedLine},
    {TKAVOperation::opPanelDiagnosticUpload, kDiagnosticsStoppedLine, kDiagnosticsFailedLine},
    {TKAVOperation::opMappingUpload, kMappingStoppedLine, kMappingFailedLine},
    {TKAVOperation::opHistoryReport, kHistoryStoppedLine, kHistoryFailedLine},
    {TKAVOperation::opWalkTestReport, kWalkTestStoppedLine, kWalkTestFailedLine},
    {TKAVOperation::opDeviceStatusReport, kDeviceStatusStoppedLine, kDeviceStatusFailedLine},
    {TKAVOperation::opDeviceSensitivityReport, kSensitivityStoppedLine, kSensitivityFailedLine},
};

} // namespace

bool TKAVSessionManager::EndUnfinishedOperation()
{
    const bool stopped = std::exchange(fStoppedByUser, false);
    fHeldInfo.clear();
    fBlockHeld.clear();
    const std::optional<TKAVOperation> op =
        DropUnfinishedOperation(stopped ? TOperationEnd::oeStopped : TOperationEnd::oeFailed);
    if (!op)
        return false;
    QString line;
    QStringList detail;
    for (const TClosingLines &c : kClosingLines)
        if (c.Op == *op)
            line = QString::fromLatin1(stopped ? c.Stopped : c.Failed);
    if (op == TKAVOperation::opConfigurationDownload) {
        detail = WriteProgress();
    } else if (op == TKAVOperation::opPanelDiagnosticUpload) {
        // The diagnostics window keeps what its last complete refresh stored.
        detail << QString::fromLatin1(kDiagnosticsLastRefreshText);
    }
    if (!line.isEmpty())
        fEnv.StatusLog->ProcessStopped(line, detail);
    TellUnfinished(op);
    return !line.isEmpty();
}

void TKAVSessionManager::CancelSession()
{
    fStoppedByUser = true;
    // The disconnect below drops the request held while the user was asked.
    if (OnConfiguration_DownloadReady()) {
        OnConfiguration_DownloadReady() = nullptr;
        fEnv.Host->DisconnectFromPanel([this] { OnCDDisconnectFromPanelReady(); });
    } else {
        OnConfiguration_UploadReady() = nullptr;
        fEnv.Host->DisconnectFromPanel([this] { OnCUDisconnectFromPanelReady(); });
    }
}

void TKAVSessionManager::CloseCommunication()
{
    FireEvent(OnCloseCommnunication);
}
