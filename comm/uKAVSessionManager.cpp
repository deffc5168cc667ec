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

// The operations' names, in the order of TKAVOperation.
constexpr std::array<const char *, kKAVOperationCount> kOperationNames = {
    kWriteName,   kReadName,     kStatusName,       kDiagnosticsName, kMappingName,
    kHistoryName, kWalkTestName, kDeviceStatusName, kSensitivityName,
};

QString NameOf(TKAVOperation Op)
{
    return QString::fromLatin1(kOperationNames[size_t(Op)]);
}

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
    // Nor between the requests of an operation under way (while it asks the user something): its
    // next request would take the status read's reply for its own.
    if (fUnfinished)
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
        EndUnderWayAs(TOperationEnd::oeNotStarted); // it never starts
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
            EndUnderWayAs(TOperationEnd::oeNotStarted);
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
    // An operation that waited for one that had opened the session closes it at its own end.
    if (frame.RecordsStatus)
        fStatusAtOperationStart = std::exchange(fCloseDuty, false) ? ctDisconnected : fSMConnectionStatus;
    if (frame.ClearsSessionError)
        fSessionError = false;
    // The log of the operation it waited for stays: its lines follow.
    if (frame.ShowsStatusWindow) {
        if (std::exchange(fFollowing, false))
            fEnv.StatusLog->ShowFollowing();
        else
            ShowStatusForm(true);
    }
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

// ---- One operation at a time ----

bool TKAVSessionManager::OperationUnderWay() const
{
    return fUnfinished.has_value() || fHolds > 0;
}

std::optional<TKAVOperation> TKAVSessionManager::WaitingOperation() const
{
    return fWaiter ? std::optional<TKAVOperation>(fWaiter->Op) : std::nullopt;
}

TOperationHold TKAVSessionManager::HoldOperation()
{
    static char token; // the hold owns nothing: its deleter counts it off
    ++fHolds;
    return TOperationHold(&token, [this, life = std::weak_ptr<char>(fLife)](void *) {
        if (!life.expired())
            --fHolds;
    });
}

TKAVSessionManager::TNotifyEvent TKAVSessionManager::Settling(TNotifyEvent aFinalStep)
{
    auto hold = std::make_shared<TOperationHold>(HoldOperation());
    return [this, hold, aFinalStep = std::move(aFinalStep)] {
        TOperationHold mine = std::exchange(*hold, {});
        FireEvent(aFinalStep);
        // What the final step posted to the window (the Ready's handler, which may hold the session
        // for a question) runs before the hold goes.
        if (mine)
            QMetaObject::invokeMethod(fContext.get(), [mine] {}, Qt::QueuedConnection);
    };
}

QString TKAVSessionManager::Refusal(TKAVOperation Op) const
{
    const QString name = NameOf(Op);
    if (fSMConnectionStatus == ctTryingToConnect || fSMConnectionStatus == ctTryingToDisconnect)
        return QString::fromLatin1(kRefusedWhileConnectingText).arg(name);
    if (fUnfinished == Op)
        return QString::fromLatin1(kRefusedUnderWayText).arg(name);
    if (fWaiter && fWaiter->Op == Op)
        return QString::fromLatin1(kRefusedWaitingText).arg(name);
    // One box at a time: the one waiting, or the operation under way waiting for a reply.
    if (fWaiter || fPleaseWait) {
        const std::optional<TKAVOperation> other = fWaiter ? std::optional<TKAVOperation>(fWaiter->Op) : fUnfinished;
        return QString::fromLatin1(kRefusedAnotherWaitsText).arg(name, other ? NameOf(*other) : QString());
    }
    return {};
}

bool TKAVSessionManager::MayAsk(TKAVOperation Op)
{
    const QString refusal = Refusal(Op);
    // Told without waiting (a request may be in flight); the operation under way, its window and the
    // menus stay as they are.
    if (!refusal.isEmpty())
        fEnv.Prompt->NotifyLater(TPromptNotice::pnInform, refusal);
    return refusal.isEmpty();
}

TAsked TKAVSessionManager::AskToStart(TKAVOperation Op, TNotifyEvent aStart)
{
    if (!MayAsk(Op))
        return TAsked::akRefused;
    if (!OperationUnderWay())
        return TAsked::akNow;
    Wait(Op, std::move(aStart));
    return TAsked::akLater;
}

void TKAVSessionManager::Wait(TKAVOperation Op, TNotifyEvent aStart)
{
    fWaiter = TWaiter{Op, std::move(aStart)};
    ShowInfo(QString::fromLatin1(kWaitingForProcessInfo), false);
    fPleaseWait = std::make_unique<TPleaseWait>(*fEnv.StatusLog, fEnv.Timings.BusyInterval, fEnv.Timers);
    fPleaseWait->SetCommunicationObject(fLink);
    fPleaseWait->Busy = [this] { return OperationUnderWay() || ReplyPending(); };
    fPleaseWait->OnFinished = [this](bool Ok) {
        ReleasePleaseWait();
        if (!Ok) {
            ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo), false);
            DropWaiter({});
            return;
        }
        const std::optional<TWaiter> waiter = std::exchange(fWaiter, std::nullopt);
        if (!waiter)
            return;
        fFollowing = true;
        FireEvent(waiter->Start);
        fFollowing = false;
    };
    if (OnPleaseWait)
        OnPleaseWait(fPleaseWait.get());
}

void TKAVSessionManager::DropWaiter(const QString &aLine)
{
    const std::optional<TWaiter> waiter = std::exchange(fWaiter, std::nullopt);
    if (!waiter)
        return;
    if (!aLine.isEmpty())
        ShowInfo(aLine, false);
    fEnds[size_t(waiter->Op)] = TOperationEnd::oeNotStarted;
    TellUnfinished(waiter->Op);
    // The operation that ended had left the session open for this one: it closes now, as that one
    // would have closed it.
    if (std::exchange(fCloseDuty, false) && fSMConnectionStatus == ctConnected)
        fEnv.Host->DisconnectFromPanel([] {});
}

int TKAVSessionManager::AddUnfinishedListener(std::function<void(TKAVOperation, TOperationEnd)> aListener)
{
    const int id = fNextListenerId++;
    fUnfinishedListeners.emplace_back(id, std::move(aListener));
    return id;
}

void TKAVSessionManager::RemoveUnfinishedListener(int aId)
{
    std::erase_if(fUnfinishedListeners, [aId](const auto &l) { return l.first == aId; });
}

bool TKAVSessionManager::RunOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter)
{
    // A status read is the session's own: it never stands in for the operation under way, whose end
    // the session's end must still tell, and it waits for nothing but the pending reply.
    if (Op == TKAVOperation::opPanelStatusUpload) {
        fEnds[size_t(Op)] = TOperationEnd::oeUnderWay;
        StartOperation(Op, std::move(ExecuteEvent), fStartSteps[size_t(Op)]);
        return true;
    }
    switch (AskToStart(Op, [this, Op, ExecuteEvent, Filter] { RunOperation(Op, ExecuteEvent, Filter); })) {
    case TAsked::akRefused: return false;
    case TAsked::akLater: return true;
    case TAsked::akNow: break;
    }
    if (Filter)
        fFilter = *Filter;
    fEnds[size_t(Op)] = TOperationEnd::oeUnderWay;
    // From here the operation is under way until its chain's end, or until the session ends under it
    // (also while it waits for its connection). Its start step runs only for this run, and only while
    // it is under way: never once it has been told ended.
    fUnfinished = Op;
    ++fRun;
    fStoppedByUser = false;
    fBlockAcknowledged.clear();
    fBlockSent.clear();
    fBlockHeld.clear();
    fHeldInfo.clear();
    StartOperation(Op, std::move(ExecuteEvent), [this, Op, run = fRun, step = fStartSteps[size_t(Op)]] {
        if (fUnfinished != Op || fRun != run)
            return;
        try {
            FireEvent(step);
        } catch (...) {
            // A start step that throws has sent nothing that will end it: it ends failed here, and
            // told, so that the next operation is not held by it; the caller shows the error.
            if (fUnfinished == Op && fRun == run)
                EndUnfinishedOperation();
            throw;
        }
    });
    return true;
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

void TKAVSessionManager::EndOperation(TKAVOperation Op, TNotifyEvent FinalStep)
{
    if (fUnfinished == Op)
        fUnfinished.reset();
    fEnds[size_t(Op)] = TOperationEnd::oeReached;
    if (Op == TKAVOperation::opPanelStatusUpload) {
        FireEvent(FinalStep);
        return;
    }
    // Under way until its final step and what that posts have run.
    TNotifyEvent final = Settling(std::move(FinalStep));
    if (fStatusAtOperationStart != ctDisconnected) {
        final();
        return;
    }
    if (fWaiter) {
        // The session stays open for the operation that waits; that one closes it at its end.
        fCloseDuty = true;
        final();
        return;
    }
    switch (Op) {
    case TKAVOperation::opConfigurationUpload:
        // Its Ready fires once the session has ended (OnCUDisconnectFromPanelReady): it is under way
        // until then, or until the session fails first.
        fReadEndHold = HoldOperation();
        Post(WM_KAV_DISCONNECT_AFTER_READ);
        break;
    case TKAVOperation::opPanelDiagnosticUpload:
        Post(WM_KAV_DISCONNECT);
        final();
        break;
    default: fEnv.Host->DisconnectFromPanel(std::move(final)); break;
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
        EndUnderWayAs(TOperationEnd::oeNotStarted);
}

void TKAVSessionManager::AbandonWait()
{
    if (!fPleaseWait)
        return;
    fPleaseWait->Abandon();
    ReleasePleaseWait();
    // The session is ending: nothing is left open for the one that waited.
    fCloseDuty = false;
    if (fWaiter)
        DropWaiter(QString::fromLatin1(kDidNotStartLine).arg(NameOf(fWaiter->Op)));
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

void TKAVSessionManager::EndUnderWayAs(TOperationEnd End)
{
    TellUnfinished(DropUnfinishedOperation(End));
}

void TKAVSessionManager::TellUnfinished(const std::optional<TKAVOperation> &Op)
{
    if (!Op)
        return;
    const TOperationEnd end = fEnds[size_t(*Op)];
    FireEvent(OnOperationUnfinished, *Op, end);
    // A listener may remove itself (or another) as it is told.
    const auto listeners = fUnfinishedListeners;
    for (const auto &l : listeners)
        FireEvent(l.second, *Op, end);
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
