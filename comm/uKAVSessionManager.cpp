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

// What the operations' turns need of the session.
class TKAVSessionManager::TTurnsHost final : public TKAVTurnsSession
{
public:
    explicit TTurnsHost(TKAVSessionManager &Owner) : fOwner(Owner) {}
    bool Connecting() const override
    {
        const TConnectionStatusType s = fOwner.fSMConnectionStatus;
        return s == ctTryingToConnect || s == ctTryingToDisconnect;
    }
    bool Connected() const override { return fOwner.fSMConnectionStatus == ctConnected; }
    bool ReplyPending() const override { return fOwner.ReplyPending(); }
    TKAVBaseCommunication *Link() const override { return fOwner.fLink; }
    void ShowInfo(const QString &aLine) override { fOwner.ShowInfo(aLine, false); }
    void CloseSession() override
    {
        fOwner.fEnv.Host->DisconnectFromPanel([] {});
    }
    void Begin(TKAVOperation aOp, std::function<void()> aReady, std::optional<uint8_t> aFilter,
               quint64 aRun) override
    {
        fOwner.Begin(aOp, std::move(aReady), aFilter, aRun);
    }

private:
    TKAVSessionManager &fOwner;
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

namespace {

TKAVSessionEnvironment Checked(TKAVSessionEnvironment aEnv)
{
    if (!aEnv.Host || !aEnv.StatusLog || !aEnv.ComPorts || !aEnv.Prompt || !aEnv.Channel)
        throw EQeltError(
            "The session manager needs a host, a status log, the COM-port map, a prompt and the edition");
    return aEnv;
}

} // namespace

TKAVSessionManager::TKAVSessionManager(TKAVSessionEnvironment Env)
    : fEnv(Checked(std::move(Env))),
      fContext(std::make_unique<QObject>()),
      fTurnsHost(std::make_unique<TTurnsHost>(*this)),
      fTurns(*fTurnsHost, *fEnv.StatusLog, *fEnv.Prompt, fEnv.Timers, fEnv.Timings.BusyInterval),
      fPanelStatusTimer(MakeTimer(fEnv.Timers, TTimerKind::tkRepeating, [this] { PanelStatusTimerTimer(); })),
      fIdleTimer(MakeTimer(fEnv.Timers, TTimerKind::tkRepeating, [this] { IdleTimePolling(); }))
{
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
        // The read's own disconnect. When the session it ran in has ended meanwhile (a Disconnect, a
        // session error's, the loop map's, the idle toggle), no terminate of its own will come: it is
        // told here. One told already (before a new session began) ends nothing more.
        if (!fEnd.ReadEnd)
            break;
        if (fSMConnectionStatus != ctConnected) {
            FinishReadEnd();
            break;
        }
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
    if (!fLink || fLink->OnDataReady || fLink->KAVTOLCTimeOutTimer().IsActive() || PleaseWait())
        return;
    if (fSMConnectionStatus != ctConnected)
        return;
    // The line went under a connected session (the adapter or the modem pulled out): nothing is asked
    // of the panel any more, and the session ends as one whose line failed.
    if (!LineUp()) {
        OnComErrorHandler(etCableError);
        return;
    }
    // Nor while an operation holds the slot (between its requests, while it asks the user something,
    // while its end settles): its next request would take the status read's reply for its own.
    if (!Slot().Idle())
        return;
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
    // A reply still to come, or an operation holding the slot: the session is not idle.
    if (fSMConnectionStatus != ctConnected || ReplyPending() || PleaseWait() || !Slot().Idle())
        return;
    if (fEnv.Host->SecondsSinceLastInput() >= fEnv.Timings.IdleLimitSeconds)
        fEnv.Host->Connect_Disconnect();
}

// ---- Operations ----

void TKAVSessionManager::CheckConnection(TNotifyEvent aEvent, std::function<bool()> aStands)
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
    fEnv.Prompt->AskLater(question, [this, life = std::weak_ptr<char>(fLife), aEvent = std::move(aEvent),
                                     aStands = std::move(aStands)](TPromptAnswer aAnswer) mutable {
        if (life.expired())
            return;
        // Its operation was told ended while the question stood: the answer is that one's alone, and
        // neither starts it nor ends another under way by now.
        if (aStands && !aStands())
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
        EndUnderWayAs(TOperationEnd::oeNotStarted); // it never starts
        fEnv.Host->EnableDisableItems(true);
        if (OnCloseCommnunication) {
            FireEvent(OnCloseCommnunication);
            ShowStatusForm(false);
        }
    });
}

void TKAVSessionManager::WaitForCurrentProcessToFinish(TNotifyEvent Then)
{
    // The operation ends here when the user gives the wait up; its Ready event is not fired.
    fTurns.WaitForReply(std::move(Then), [this] { EndUnderWayAs(TOperationEnd::oeNotStarted); });
}

void TKAVSessionManager::StartOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, TNotifyEvent StartStep,
                                        std::function<bool()> aStands)
{
    const TOperationFrame &frame = kFrames[size_t(Op)];
    ReadyEvent(Op) = std::move(ExecuteEvent);
    const std::optional<TSlotEntry> &entry = Slot().State().Current;
    const bool inSlot = entry && entry->Op == Op;
    // An operation that waited for one that had opened the session closes it at its own end.
    if (frame.RecordsStatus)
        fStatusAtOperationStart = inSlot && entry->ClosesSession ? ctDisconnected : fSMConnectionStatus;
    if (frame.ClearsSessionError)
        fSessionError = false;
    // The log of the operation it waited for stays: its lines follow.
    if (frame.ShowsStatusWindow) {
        if (inSlot && entry->Follows)
            fEnv.StatusLog->ShowFollowing();
        else
            ShowStatusForm(true);
    }
    if (frame.ResetsProgressBar)
        fEnv.StatusLog->InitProgressBar();
    if (frame.FirstInfo)
        ShowInfo(QString::fromLatin1(frame.FirstInfo), false);
    if (!frame.WaitsForReply) {
        CheckConnection(std::move(StartStep), std::move(aStands));
        return;
    }
    CheckConnection(
        [this, StartStep = std::move(StartStep), aStands] {
            // A connection made for it after it was told ended waits for no reply of another's.
            if (!aStands || aStands())
                WaitForCurrentProcessToFinish(StartStep);
        },
        aStands);
}

// ---- One operation at a time ----

bool TKAVSessionManager::Ask(TOperationAsk aAsk)
{
    const TKAVOperation op = aAsk.Op;
    // A status read is the session's own: it never stands in for the operation under way, whose end
    // the session's end must still tell, and it waits for nothing but the pending reply.
    if (op == TKAVOperation::opPanelStatusUpload) {
        fTurns.SetEnd(op, TOperationEnd::oeUnderWay);
        StartOperation(op, std::move(aAsk.Ready), fStartSteps[size_t(op)]);
        return true;
    }
    return fTurns.Ask(std::move(aAsk));
}

void TKAVSessionManager::Begin(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter,
                               quint64 Run)
{
    if (Filter)
        fFilter = *Filter;
    // From here the operation is under way until its chain's end, or until the session ends under it
    // (also while it waits for its connection). Its start step runs only for this run, and only while
    // it is under way: never once it has been told ended.
    fEnd.ByUser = false;
    fBlockAcknowledged.clear();
    fBlockSent.clear();
    fBlockHeld.clear();
    fHeldInfo.clear();
    StartOperation(
        Op, std::move(ExecuteEvent),
        [this, Run, step = fStartSteps[size_t(Op)]] {
            if (!Slot().StillRun(Run))
                return;
            try {
                FireEvent(step);
            } catch (...) {
                // A start step that throws has sent nothing that will end it: it ends failed here, and
                // told, so that the next operation is not held by it; the caller shows the error.
                if (Slot().StillRun(Run))
                    EndUnfinishedOperation();
                throw;
            }
        },
        [this, Run] { return Slot().StillRun(Run); });
}

bool TKAVSessionManager::RunOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter)
{
    TOperationAsk ask;
    ask.Op = Op;
    ask.Ready = std::move(ExecuteEvent);
    ask.Filter = Filter;
    return Ask(std::move(ask));
}

bool TKAVSessionManager::Configuration_Download(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opConfigurationDownload, std::move(ExecuteEvent));
}

bool TKAVSessionManager::Configuration_Upload(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opConfigurationUpload, std::move(ExecuteEvent));
}

bool TKAVSessionManager::PanelStatus_Upload(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opPanelStatusUpload, std::move(ExecuteEvent));
}

bool TKAVSessionManager::PanelDiagnostic_Upload(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opPanelDiagnosticUpload, std::move(ExecuteEvent));
}

bool TKAVSessionManager::Mapping_Upload(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opMappingUpload, std::move(ExecuteEvent));
}

bool TKAVSessionManager::History_Report_Request(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opHistoryReport, std::move(ExecuteEvent));
}

bool TKAVSessionManager::WalkTest_Report_Request(TNotifyEvent ExecuteEvent)
{
    return RunOperation(TKAVOperation::opWalkTestReport, std::move(ExecuteEvent));
}

bool TKAVSessionManager::DeviceStatus_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter)
{
    return RunOperation(TKAVOperation::opDeviceStatusReport, std::move(ExecuteEvent), Filter);
}

bool TKAVSessionManager::DeviceSensitivity_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter)
{
    return RunOperation(TKAVOperation::opDeviceSensitivityReport, std::move(ExecuteEvent), Filter);
}

// ---- The communication-status window's buttons ----

void TKAVSessionManager::AbandonConnection()
{
    if (fSMConnectionStatus != ctTryingToConnect)
        return;
    fEnd.ByUser = true;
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
    fCancelAsked = true;
    if (fLink)
        fLink->HoldRequests();
}

void TKAVSessionManager::ResumeSession()
{
    // An operation whose chain ended while the question stood goes on to its end now, as it would
    // have (the session it opened closed), once the request held has gone.
    struct TAfter
    {
        TKAVSessionManager &Owner;
        ~TAfter() { Owner.RunHeldEnd(false, false); }
    } after{*this};
    fCancelAsked = false;
    if (!fLink || !fLink->Holding())
        return;
    // The request held goes out now, and with it the lines that name it.
    const bool held = fLink->RequestHeld();
    // The lines kept back name the request held: told only when one is really sent.
    for (const QString &line : std::exchange(fHeldInfo, {}))
        if (held)
            ShowInfo(line, false);
    if (held && !fBlockHeld.isEmpty())
        fBlockSent = std::exchange(fBlockHeld, {});
    fLink->ResumeRequests(true);
}

void TKAVSessionManager::CancelSession()
{
    fCancelAsked = false;
    fEnd.ByUser = true;
    // An operation whose chain reached its end while the question stood: Yes ends the session, in one
    // it opened or one opened by Connect, and it is told as it ended.
    if (fEnd.ForAnswer) {
        DropHeldRequest();
        RunHeldEnd(true, false);
        return;
    }
    // The Ready goes, so that the disconnect's final step tells the operation stopped; but not the
    // Ready of one whose chain has ended already (its end settles): that one is told as it ended.
    const std::optional<TKAVOperation> ending = Slot().At(TSlotStage::ssSettling);
    // The disconnect below drops the request held while the user was asked.
    if (OnConfiguration_DownloadReady()) {
        if (ending != TKAVOperation::opConfigurationDownload)
            OnConfiguration_DownloadReady() = nullptr;
        fEnv.Host->DisconnectFromPanel([this] { OnCDDisconnectFromPanelReady(); });
    } else {
        if (ending != TKAVOperation::opConfigurationUpload)
            OnConfiguration_UploadReady() = nullptr;
        fEnv.Host->DisconnectFromPanel([this] { OnCUDisconnectFromPanelReady(); });
    }
}

void TKAVSessionManager::CloseCommunication()
{
    FireEvent(OnCloseCommnunication);
}
