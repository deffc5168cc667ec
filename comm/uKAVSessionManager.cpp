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
        // The read's own disconnect. When the session it ran in has ended meanwhile (a Disconnect, a
        // session error's, the loop map's, the idle toggle), or a new one has begun, no terminate of
        // its own will come: it is told here.
        if (fReadEnd && (fReadEnd->Session != fSessionNumber || fSMConnectionStatus != ctConnected)) {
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
    // Nor while an operation holds the slot (between its requests, while it asks the user something,
    // while its end settles): its next request would take the status read's reply for its own.
    if (!fSlot.Idle())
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
    if (fSMConnectionStatus != ctConnected || ReplyPending() || fPleaseWait || !fSlot.Idle())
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
    const std::optional<TSlotEntry> &entry = fSlot.State().Current;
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
        CheckConnection(std::move(StartStep));
        return;
    }
    CheckConnection([this, StartStep = std::move(StartStep)] { WaitForCurrentProcessToFinish(StartStep); });
}

// ---- One operation at a time ----

bool TKAVSessionManager::OperationUnderWay() const
{
    return !fSlot.Idle();
}

std::optional<TKAVOperation> TKAVSessionManager::WaitingOperation() const
{
    return fSlot.WaitingOp();
}

TOperationHold TKAVSessionManager::HoldOperation()
{
    return fSlot.Hold();
}

TKAVSessionManager::TNotifyEvent TKAVSessionManager::Settling(TOperationHold aHold, TNotifyEvent aFinalStep)
{
    auto hold = std::make_shared<TOperationHold>(std::move(aHold));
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
    const bool connecting = fSMConnectionStatus == ctTryingToConnect || fSMConnectionStatus == ctTryingToDisconnect;
    QString refusal = fSlot.Refusal(Op, connecting);
    // One box at a time: the one under way waits in it for a reply.
    if (refusal.isEmpty() && fPleaseWait) {
        const std::optional<TKAVOperation> other = fSlot.CurrentOp();
        refusal = QString::fromLatin1(kRefusedAnotherWaitsText).arg(KAVOperationName(Op), other ? KAVOperationName(*other) : QString());
    }
    return refusal;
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

bool TKAVSessionManager::Ask(TOperationAsk aAsk)
{
    const TKAVOperation op = aAsk.Op;
    // A status read is the session's own: it never stands in for the operation under way, whose end
    // the session's end must still tell, and it waits for nothing but the pending reply.
    if (op == TKAVOperation::opPanelStatusUpload) {
        fEnds[size_t(op)] = TOperationEnd::oeUnderWay;
        StartOperation(op, std::move(aAsk.Ready), fStartSteps[size_t(op)]);
        return true;
    }
    if (!MayAsk(op))
        return false;
    TSlotEntry entry;
    entry.Op = op;
    entry.Owner = aAsk.Owner;
    auto ask = std::make_shared<TOperationAsk>(std::move(aAsk));
    entry.Turn = [this, ask] { Prepare(std::move(*ask)); };
    if (fSlot.Ask(std::move(entry))) {
        Prepare(std::move(*ask));
        return true;
    }
    Wait(op);
    return true;
}

void TKAVSessionManager::Prepare(TOperationAsk aAsk)
{
    const TKAVOperation op = aAsk.Op;
    const std::function<void(const QString &)> failed = aAsk.Failed;
    try {
        // The preparation runs the window's checks and questions: false declines it.
        if (aAsk.Prepare && !aAsk.Prepare()) {
            Decline(op);
            return;
        }
        Start(op, std::move(aAsk.Ready), aAsk.Filter);
    } catch (const std::exception &e) {
        Decline(op); // a preparation that threw never started
        if (!failed)
            throw;
        failed(QString::fromUtf8(e.what()));
    }
}

void TKAVSessionManager::Decline(TKAVOperation Op)
{
    if (fSlot.At(TSlotStage::ssPreparing) != Op)
        return;
    // A session left open for it closes now, as the one before would have closed it.
    if (fSlot.Decline() && fSMConnectionStatus == ctConnected)
        fEnv.Host->DisconnectFromPanel([] {});
}

void TKAVSessionManager::Start(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter)
{
    if (Filter)
        fFilter = *Filter;
    fEnds[size_t(Op)] = TOperationEnd::oeUnderWay;
    // From here the operation is under way until its chain's end, or until the session ends under it
    // (also while it waits for its connection). Its start step runs only for this run, and only while
    // it is under way: never once it has been told ended.
    const quint64 run = fSlot.Start(fSMConnectionStatus == ctConnected);
    fStoppedByUser = false;
    fBlockAcknowledged.clear();
    fBlockSent.clear();
    fBlockHeld.clear();
    fHeldInfo.clear();
    StartOperation(Op, std::move(ExecuteEvent), [this, run, step = fStartSteps[size_t(Op)]] {
        if (!fSlot.StillRun(run))
            return;
        try {
            FireEvent(step);
        } catch (...) {
            // A start step that throws has sent nothing that will end it: it ends failed here, and
            // told, so that the next operation is not held by it; the caller shows the error.
            if (fSlot.StillRun(run))
                EndUnfinishedOperation();
            throw;
        }
    });
}

void TKAVSessionManager::Wait(TKAVOperation Op)
{
    ShowInfo(QString::fromLatin1(kWaitingForProcessInfo), false);
    fPleaseWait = std::make_unique<TPleaseWait>(*fEnv.StatusLog, fEnv.Timings.BusyInterval, fEnv.Timers);
    fPleaseWait->SetCommunicationObject(fLink);
    fPleaseWait->Busy = [this] { return !fSlot.TurnDue() || ReplyPending(); };
    fPleaseWait->OnFinished = [this, Op](bool Ok) {
        ReleasePleaseWait();
        if (!Ok) {
            ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo), false);
            DropWaiter({});
            return;
        }
        if (fSlot.WaitingOp() != Op)
            return;
        // Its turn runs from the box's timer: an error its window does not take is told here, never
        // thrown into the event loop.
        try {
            FireEvent(fSlot.TakeTurn());
        } catch (const std::exception &e) {
            fEnv.Prompt->NotifyLater(TPromptNotice::pnError, QString::fromUtf8(e.what()));
        }
    };
    if (OnPleaseWait)
        OnPleaseWait(fPleaseWait.get());
}

void TKAVSessionManager::DropWaiter(const QString &aLine)
{
    const std::optional<TSlotEntry> waiter = fSlot.DropWaiting();
    if (!waiter)
        return;
    if (fPleaseWait) {
        fPleaseWait->Abandon();
        ReleasePleaseWait();
    }
    TellDropped(waiter->Op, aLine);
    // The operation that ended had left the session open for this one: it closes now, as that one
    // would have closed it.
    if (waiter->ClosesSession && fSMConnectionStatus == ctConnected)
        fEnv.Host->DisconnectFromPanel([] {});
}

void TKAVSessionManager::TellDropped(TKAVOperation Op, const QString &aLine)
{
    if (!aLine.isEmpty())
        ShowInfo(aLine, false);
    fEnds[size_t(Op)] = TOperationEnd::oeNotStarted;
    TellUnfinished(Op);
}

void TKAVSessionManager::DropRequestsOf(const void *aOwner)
{
    const std::optional<TSlotEntry> &waiting = fSlot.State().Waiting;
    if (!aOwner || !waiting || waiting->Owner != aOwner)
        return;
    DropWaiter(QString::fromLatin1(kDidNotStartLine).arg(KAVOperationName(waiting->Op)));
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

void TKAVSessionManager::EndOperation(TKAVOperation Op, TNotifyEvent FinalStep)
{
    if (Op == TKAVOperation::opPanelStatusUpload) {
        fEnds[size_t(Op)] = TOperationEnd::oeReached;
        FireEvent(FinalStep);
        return;
    }
    // Only the operation under way ends here: one told ended already is never told complete.
    if (fSlot.At(TSlotStage::ssUnderWay) != Op)
        return;
    fEnds[size_t(Op)] = TOperationEnd::oeReached;
    // It settles until its final step and what that posts have run. When one waits, the session it
    // opened stays open for that one, which closes it at its end.
    TKAVOperationSlot::TChainEnd end = fSlot.ChainEnded();
    if (!end.CloseSession) {
        Settling(std::move(end.Hold), std::move(FinalStep))();
        return;
    }
    switch (Op) {
    case TKAVOperation::opConfigurationUpload:
        // Its Ready fires once the session has ended (OnCUDisconnectFromPanelReady): it settles until
        // then, or until the session ends otherwise first (FinishReadEnd).
        fReadEnd = TReadEnd{std::move(end.Hold), fSessionNumber};
        Post(WM_KAV_DISCONNECT_AFTER_READ);
        break;
    case TKAVOperation::opPanelDiagnosticUpload:
        Post(WM_KAV_DISCONNECT);
        Settling(std::move(end.Hold), std::move(FinalStep))();
        break;
    default: fEnv.Host->DisconnectFromPanel(Settling(std::move(end.Hold), std::move(FinalStep))); break;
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
    // The lines kept back name the request held: told only when one is really sent.
    for (const QString &line : std::exchange(fHeldInfo, {}))
        if (held)
            ShowInfo(line, false);
    if (held && !fBlockHeld.isEmpty())
        fBlockSent = std::exchange(fBlockHeld, {});
    fLink->ResumeRequests(true);
}

void TKAVSessionManager::StopByUser()
{
    if (fSlot.At(TSlotStage::ssUnderWay))
        fStoppedByUser = true;
}

void TKAVSessionManager::OperationRefused(TKAVOperation Op)
{
    if (fSlot.At(TSlotStage::ssUnderWay) == Op)
        EndUnderWayAs(TOperationEnd::oeNotStarted);
}

void TKAVSessionManager::AbandonWait()
{
    if (fPleaseWait) {
        fPleaseWait->Abandon();
        ReleasePleaseWait();
    }
    // The session is ending: nothing is left open for anyone, and the one that waited never starts.
    if (const std::optional<TSlotEntry> dropped = fSlot.SessionEnded())
        TellDropped(dropped->Op, QString::fromLatin1(kDidNotStartLine).arg(KAVOperationName(dropped->Op)));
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
    const TKAVOperationSlot::TUnfinished unfinished = fSlot.Unfinished();
    if (unfinished.Op) {
        fEnds[size_t(*unfinished.Op)] = End;
        // Nothing may tell it complete later: a disconnect's final step fires only what is kept.
        ReadyEvent(*unfinished.Op) = nullptr;
    }
    // A session it opened and nobody waits for (the panel refused it at its first step) closes.
    if (unfinished.CloseSession && fSMConnectionStatus == ctConnected)
        fEnv.Host->DisconnectFromPanel([] {});
    return unfinished.Op;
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
    if (!line.isEmpty()) {
        fEnv.StatusLog->ProcessStopped(line, detail);
        // Told where the user sees it, whichever window stopped it (the diagnostics window hides
        // the status window as it opens).
        fEnv.StatusLog->Reveal();
    }
    TellUnfinished(op);
    return !line.isEmpty();
}

void TKAVSessionManager::CancelSession()
{
    fStoppedByUser = true;
    // The Ready goes, so that the disconnect's final step tells the operation stopped; but not the
    // Ready of one whose chain has ended already (its end settles): that one is told as it ended.
    const std::optional<TKAVOperation> ending = fSlot.At(TSlotStage::ssSettling);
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
