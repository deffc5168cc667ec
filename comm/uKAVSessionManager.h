#pragma once
// The session manager (TKAVSessionManager): runs every session with an addressable panel. It
// connects (link selection, port settings, initiate, status check), disconnects, handles the
// link's session failures, polls the panel status and disconnects an idle session, and gives every
// operation its common frame: the stored Ready event, the connection check (with the user's
// consent), the wait for a pending reply, and the end that closes a session the operation opened.
//
// The operations' request chains plug in through that frame: a chain registers its start step
// (SetStartStep) for its operation; the start step sets the link's OnDataReady and sends the first
// request, each continuation sends the next, and the last one calls EndOperation, which ends the
// session when the operation opened it, and whose final step fires the operation's Ready event. An
// operation that does not reach its end (the session failed or was ended under it, or it never got
// its connection) fires none: its Ready is dropped, its closing line ends the window, and
// OnOperationUnfinished tells the window.
//
// One operation at a time: the rule is TKAVOperationSlot (comm/KAVOperationSlot.h), and how the
// operations take their turns under it (asking, preparing, waiting in the please-wait box, how each
// ended) is TKAVOperationTurns (comm/KAVOperationTurns.h), beside this object. An operation asked
// while another holds the slot (under way, or its end still settling: its Ready fired, the window's
// handlers posted from it run, a question or window of its end open: HoldOperation) waits in the
// box until that one has ended, then is prepared and starts; its request changes nothing of the one
// under way meanwhile (not its log, its Ready, its filter or the state the session records at an
// operation's start). The session an operation opened is closed at its end, unless one waits: then
// the one waiting closes it at its own end, or the session closes as soon as it is dropped or
// declines at its turn. An operation that did not open the session never closes it. A session that
// ends by a fault ends the one waiting at once ("... did not start."), and one being prepared lapses.
// The Connect/Disconnect toggle asked while an operation ends waits for that end (WhenEnded).
//
// While the status window's Cancel question stands, nothing goes to the panel, and an end that comes
// waits for its answer: an operation whose chain reaches its end meanwhile, in a session it opened or
// one opened by Connect, is held (its final step, the window's handlers, its terminate). No lets the
// end go on as it would have; Yes ends the session, and the operation is told as it ended. The
// question is never withdrawn by an end: the window tells an end that comes under it after the
// answer (TKAVCommStatusLog).
//
// A read that closes its session ends through its own posted disconnect; when that comes after the
// session has ended already, or a new one has begun, the read is told there and then (complete, as
// its chain reached its end): nothing waits for a disconnect that will not come.
//
// One reply at a time: a reply is pending exactly while the current link's OnDataReady is set. The
// panel-status timer skips its tick, the idle timer does not disconnect, and an operation's start
// waits in the please-wait box while one is pending.
//
// Everything runs on the user-interface thread: public operations from the window's handlers,
// continuations from the link's packet processing (after WM_KAV_PACKET_RECEIVED), timer ticks and
// posted messages. The main window hands its addressable-panel messages to DispatchKAVMessage.
#include "comm/KAVChainCursors.h"
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVOperationSlot.h"
#include "comm/KAVOperationTurns.h"
#include "comm/KAVOperations.h"
#include "comm/KAVSessionHost.h"
#include "comm/uKAVCommunication.h"
#include "panels/KAVSessionPanel.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class TComPortMap;
class TCommunication;
class THayesModem;
class TPleaseWait;
class TRegIniObj;
class TUserPrompt;

// What a status read fetches.
QELT_ENUMERATION(TPanelStatus_UploadType, ptAll, ptStatusOnly);
// Which chain walks the device lists.
QELT_ENUMERATION(TDeviceListProcessType, dtDiagnostics, dtMapping, dtDownload);

// The intervals of the session, in milliseconds and seconds. Defaults are the system's values;
// tests shorten them.
struct TKAVSessionTimings
{
    int IdleInterval = 300000;      // ms between two looks at the idle clock
    qint64 IdleLimitSeconds = 3600; // no input for this long disconnects a connected session
    int BusyInterval = 1000;        // ms between two looks of the please-wait box
};

struct TKAVSessionEnvironment
{
    TKAVSessionHost *Host = nullptr;            // required: the main window's side
    TKAVCommStatusLog *StatusLog = nullptr;     // required: the communication-status window's logic
    TComPortMap *ComPorts = nullptr;            // required: the ports' COM names
    TUserPrompt *Prompt = nullptr;              // required: the session's and the links' questions and boxes
    TTimerFactory Timers;                       // the session's, its links', box's and modem's timers; none: real
    TKAVDiagnosticsSink *Diagnostics = nullptr; // the panel-status record goes there; none: dropped
    TCommunication *ConvLink = nullptr;         // the conventional link, hung up before a connect
    const TRegIniObj *Settings = nullptr;       // "Debug" (the trace) and the links' packet dumps
    QString TraceFolder;                        // where "KAVComTrace.txt" is written
    std::function<QByteArray()> DailyDateCode;  // for the links; default the edition's
    std::function<TChannel()> Channel;          // required: the running edition, for the links
    TKAVLinkTimings LinkTimings;
    TKAVSessionTimings Timings;
};

class TKAVSessionManager final : public TCommStatusSession
{
public:
    using TNotifyEvent = std::function<void()>;
    using TDisplayInfoEvent = TKAVBaseCommunication::TDisplayInfoEvent;

    // State ctDisconnected, ptStatusOnly, both timers stopped, the ports made, no link. Throws
    // EQeltError when a required part of Env is missing.
    explicit TKAVSessionManager(TKAVSessionEnvironment Env);
    // Frees the links and the ports; does not end a session (the main window disconnects first).
    ~TKAVSessionManager() override;
    TKAVSessionManager(const TKAVSessionManager &) = delete;
    TKAVSessionManager &operator=(const TKAVSessionManager &) = delete;

    // ---- State ----
    TConnectionStatusType SMConnectionStatus() const override { return fSMConnectionStatus; }
    bool SessionError() const { return fSessionError; }
    void SetSessionError(bool Value) { fSessionError = Value; }
    TKAVSessionPanel *ExpectedPanel() const { return fExpectedPanel; }
    TKAVSessionPanel *ActualPanel() const { return fActualPanel; }
    TKAVSessionPanel *MappingPanel() const { return fMappingPanel; }
    TKAVSessionPanel *DiagnosticPanel() const { return fDiagnosticPanel; }
    TPanelStatus_UploadType PanelStatus_UploadType() const { return fPanelStatus_UploadType; }
    void SetPanelStatus_UploadType(TPanelStatus_UploadType Value) { fPanelStatus_UploadType = Value; }
    TDeviceListProcessType Device_List_Process_Type() const { return fDevice_List_Process_Type; }
    void SetDevice_List_Process_Type(TDeviceListProcessType Value) { fDevice_List_Process_Type = Value; }
    // The filter of the current device-status or sensitivity report.
    uint8_t Filter() const { return fFilter; }
    // The chains' shared cursors and lists.
    TKAVChainCursors &Cursors() { return fCursors; }
    // The session state when the running operation started (ctDisconnected: it opened the session
    // and closes it at its end).
    TConnectionStatusType StatusAtOperationStart() const { return fStatusAtOperationStart; }
    // From the last status check.
    int PanelDatabaseVersionNumber() const { return fPanelDatabaseVersionNumber; }
    const QString &PanelFirmwareVersionText() const { return fPanelFirmwareVersionText; }

    // Interval: Refresh_Rate × 1000 ms at connect (twice that while the diagnostics window is open).
    TIntervalTimer &PanelStatusTimer() { return *fPanelStatusTimer; }
    TIntervalTimer &IdleTimer() { return *fIdleTimer; }

    // Fired when the user declines to connect, and when the communication-status window closes.
    TNotifyEvent OnCloseCommnunication;

    // The stored Ready events.
    TNotifyEvent &ReadyEvent(TKAVOperation Op) { return fReady[size_t(Op)]; }
    TNotifyEvent &OnConfiguration_DownloadReady() { return ReadyEvent(TKAVOperation::opConfigurationDownload); }
    TNotifyEvent &OnConfiguration_UploadReady() { return ReadyEvent(TKAVOperation::opConfigurationUpload); }
    const TNotifyEvent &OnConnectedToPanelReady() const { return fOnConnectedToPanelReady; }
    const TNotifyEvent &OnDisconnectedFromPanelReady() const { return fOnDisconnectedFromPanelReady; }

    // ---- Connection ----
    // The connect chain: the status window, the link for the expected panel's connection, the
    // port, the initiate, the status check; ExecuteEvent fires once the panel is accepted. A
    // missing panel: "No KAV Panel Selected". Not ctDisconnected: the notice "Cannot delete panel
    // while connected".
    void ConnectToPanel(TKAVSessionPanel *aMappingPanel, TKAVSessionPanel *aActualPanel,
                        TKAVSessionPanel *aDiagnosticPanel, TKAVSessionPanel *aExpectedPanel,
                        TDisplayInfoEvent aDisplayEvent, TNotifyEvent ExecuteEvent);
    // Ends the session (state ctDisconnected at once); ExecuteEvent fires once the panel has
    // answered the terminate request. An operation waiting in the please-wait box never starts.
    // Nothing while ctDisconnected or ctTryingToDisconnect.
    void DisconnectFromPanel(TNotifyEvent ExecuteEvent);
    // Connected: aEvent runs at once. Otherwise the user is asked to connect, without waiting (a
    // connection being made goes on meanwhile); Yes connects through the main window with aEvent as
    // the Ready event (aEvent runs at once when the session has connected meanwhile); No re-enables
    // the items and fires OnCloseCommnunication. aStands: whether the operation that asks still stands;
    // an answer that comes once it does not (it was told ended meanwhile, another may be under way)
    // does nothing at all.
    void CheckConnection(TNotifyEvent aEvent, std::function<bool()> aStands = {});
    // A reply pending: Then runs once the please-wait box sees none, or never when the user
    // cancels ("User aborted Mapping Upload from Busy Form": the operation under way never starts).
    // None pending: Then runs at once.
    void WaitForCurrentProcessToFinish(TNotifyEvent Then);
    // The session part of a failed connection: both timers and the reply timer stop,
    // ctTryingToConnect becomes ctDisconnected; then the main window's ConnectToPanelFailed.
    void ConnectToPanelFailed();

    // ---- Operations ----
    // The common frame of an operation: stores ExecuteEvent, records the session state, clears
    // SessionError, shows the status window and its first line as the operation asks, then checks
    // the connection with StartStep (after the wait for a pending reply, but for the status read).
    // StartStep runs only while the operation is still the one under way (never after it was told
    // ended). aStands: whether it still is (its run); none: always. The connection check's answer and
    // the wait for a pending reply of an operation that no longer stands act on nothing.
    void StartOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, TNotifyEvent StartStep,
                        std::function<bool()> aStands = {});
    // How a window asks an operation, once (see TKAVOperationAsk).
    using TOperationAsk = TKAVOperationAsk;
    // aAsk refused in words (false: nothing changed, nothing will be told), or taken (true): prepared
    // and started now, or waiting in the please-wait box for the one that holds the slot. The status
    // read is the session's own and is never asked here.
    bool Ask(TOperationAsk aAsk);
    // The words that refuse Op now, or empty: a connection being made or ended, Op holding the slot
    // or waiting already, another operation waiting or being prepared.
    QString Refusal(TKAVOperation Op) const { return fTurns.Refusal(Op); }
    // Refusal told as a notice (without waiting): false when Op may not be asked now.
    bool MayAsk(TKAVOperation Op) { return fTurns.MayAsk(Op); }
    // The operation being prepared may go on asking its window's questions: false once the session
    // ended under its preparation (it never starts; its answer ends it without a further word).
    bool PreparationStands() const { return fTurns.PreparationStands(); }
    // The operation whose end is still settling (its Ready's windows, its question, its own disconnect
    // on its way), if any.
    std::optional<TKAVOperation> EndingOperation() const { return Slot().At(TSlotStage::ssSettling); }
    // aThen runs once no operation's end settles (from the event loop; at once when none does): the
    // Connect/Disconnect toggle waits for that end.
    void WhenEnded(std::function<void()> aThen) { fTurns.WhenEnded(std::move(aThen)); }
    // The window aOwner closes: its request waiting in the box is dropped ("... did not start."), and
    // nothing is sent or written for it. Nothing when it has none waiting.
    void DropRequestsOf(const void *aOwner) { fTurns.DropRequestsOf(aOwner); }
    // An operation holds the slot (not the status read): being prepared, under way, or ended and
    // still held (HoldOperation); or one waiting has its turn due.
    bool OperationUnderWay() const { return !Slot().Idle(); }
    // The operation that waits in the please-wait box for the one under way, if any.
    std::optional<TKAVOperation> WaitingOperation() const { return Slot().WaitingOp(); }
    // The end of the operation that ended is not over while the hold lives (a question of the window
    // is open): the next operation waits. Taken by the window's handlers of an operation's end; an
    // empty hold when no operation holds the slot.
    TOperationHold HoldOperation() { return fTurns.Hold(); }
    // The one-operation rule's state (for the windows' tests and the README's word on it).
    const TKAVOperationSlot &Slot() const { return fTurns.Slot(); }
    // The turns of the operations: the box, how each ended, the listeners of an unfinished end.
    TKAVOperationTurns &Turns() { return fTurns; }
    // The start step a chain gives its operation; an operation without one stops after the
    // connection check.
    void SetStartStep(TKAVOperation Op, TNotifyEvent StartStep) { fStartSteps[size_t(Op)] = std::move(StartStep); }
    // Ask with nothing to prepare: each starts its operation, or has it wait for the one under way
    // (true), or refuses it in words (false: nothing changed, no Ready and no end will be told).
    bool Configuration_Download(TNotifyEvent ExecuteEvent);
    bool Configuration_Upload(TNotifyEvent ExecuteEvent);
    bool PanelStatus_Upload(TNotifyEvent ExecuteEvent);
    bool PanelDiagnostic_Upload(TNotifyEvent ExecuteEvent);
    bool Mapping_Upload(TNotifyEvent ExecuteEvent);
    bool History_Report_Request(TNotifyEvent ExecuteEvent);
    bool WalkTest_Report_Request(TNotifyEvent ExecuteEvent);
    bool DeviceStatus_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter);
    bool DeviceSensitivity_Report_Request(TNotifyEvent ExecuteEvent, uint8_t Filter);
    // The end of an operation's chain. When the operation opened the session: the write, mapping
    // and report chains disconnect through the main window with FinalStep as its Ready event; the
    // read posts WM_KAV_DISCONNECT_AFTER_READ (its Ready fires in OnCUDisconnectFromPanelReady);
    // the diagnostics post WM_KAV_DISCONNECT and run FinalStep at once. Otherwise, and for the
    // status read, FinalStep runs at once and the session stays open.
    void EndOperation(TKAVOperation Op, TNotifyEvent FinalStep);

    // ---- Final steps, the error handler, small operations ----
    void OnCDDisconnectFromPanelReady();
    void OnCUDisconnectFromPanelReady();
    // The link's OnComError: marks SessionError, then by error kind (information lines, pop-ups,
    // a failed connection, WM_KAV_DISCONNECT).
    void OnComErrorHandler(TComErrorType aComError);
    // One information line through the current link's OnDisplayInfo; nothing without a link.
    void ShowInfo(const QString &aMsg, bool aPopupMsg);
    void ShowStatusForm(bool ShowIt);
    // The link for the expected panel's connection kind (made on first use) becomes the link in use
    // (Link(), and CurrentKAVLink for the rest of the program).
    void SelectCommunication();
    void AutoAnswer();
    void HangUp();
    // The main window's handlers of WM_KAV_AUTO_ANSWER, WM_KAV_DISCONNECT_AFTER_READ,
    // WM_KAV_DISCONNECT, WM_KAV_PACKET_RECEIVED and WM_KAV_HANG_UP (its modem light aside).
    void DispatchKAVMessage(int Msg);

    // ---- Timer handlers ----
    // No reply pending, no request in flight and no operation under way: a status read with a Ready
    // event that does nothing; a connected session whose line has gone is ended as failed instead
    // (etCableError).
    void PanelStatusTimerTimer();
    // Connected, no reply pending, and no input for IdleLimitSeconds: the main window's
    // connect/disconnect toggle.
    void IdleTimePolling();

    // ---- The communication-status window's buttons ----
    void AbandonConnection() override;
    void HoldSession() override;
    void ResumeSession() override;
    void CancelSession() override;
    void CloseCommunication() override;

    // ---- How far an operation got ----
    // The write chain names each block as it hands it to the link: sent, or held while the user is
    // asked whether to disconnect (sent when the answer lets the operation go on, dropped otherwise).
    void NoteBlockSent(const QString &aBlock);
    // The reply to the request in flight came: the block sent is acknowledged.
    void NoteBlockAcknowledged();
    // A line that names a request being sent: shown now, or, while the link holds its requests, when
    // the request held is sent (never when it is dropped).
    void ShowRequestInfo(const QString &aText);
    // The operation under way, from its start (before the connection it may need) until its chain
    // reaches its end (EndOperation) or it ends otherwise, if any.
    std::optional<TKAVOperation> UnfinishedOperation() const { return Slot().At(TSlotStage::ssUnderWay); }
    // The last run of Op reached the end of its chain.
    bool ReachedEnd(TKAVOperation Op) const { return fTurns.End(Op) == TOperationEnd::oeReached; }
    TOperationEnd OperationEnd(TKAVOperation Op) const { return fTurns.End(Op); }
    // The user ends the session (the main window's or the diagnostics window's Disconnect): an
    // operation under way is told as stopped, not failed. Nothing when none is under way.
    void StopByUser();
    // The session in use ends, or has ended, by the user's choice (Yes to the status window's Cancel
    // question, a Disconnect): nothing connects again by itself after it.
    bool EndedByUser() const { return fEnd.ByUser; }
    // The panel refused Op, under way, at its first step (a mapping read while the panel maps): Op
    // ends there as never started, its refusal its last line (no closing line follows, then or when
    // the session ends), and OnOperationUnfinished is told. Nothing when Op is not under way.
    void OperationRefused(TKAVOperation Op);
    // An operation ended without reaching the end of its chain (stopped, failed, or never started):
    // its Ready event has been dropped, and its closing line written; Turns().OnOperationUnfinished
    // and the listeners are told. The window puts back what the operation had begun to change.
    // Further listeners (a window that asked an operation); the id removes one.
    int AddUnfinishedListener(std::function<void(TKAVOperation Op, TOperationEnd End)> aListener)
    {
        return fTurns.AddUnfinishedListener(std::move(aListener));
    }
    void RemoveUnfinishedListener(int aId) { fTurns.RemoveUnfinishedListener(aId); }

    // ---- Parts ----
    TKAVPort &ComPort() { return *fSMApdComPort; }
    TKAVPort &ComPortDACT() { return *fSMApdComPortDACT; }
    THayesModem &TapiDevice() { return *fSMApdTapiDevice; }
    // The please-wait box while an operation waits (null otherwise); Turns().OnPleaseWait tells
    // when it opens and closes.
    TPleaseWait *PleaseWait() const { return fTurns.Box(); }
    const TKAVSessionTimings &Timings() const { return fEnv.Timings; }
    // The prompt of the session's questions and boxes (the chains ask through it too).
    TUserPrompt &Prompt() const { return *fEnv.Prompt; }
    // The link in use: chosen at each connect for the expected panel's connection kind, owned by this
    // object; null before the first connect. The chains work on it.
    TKAVBaseCommunication *Link() const override { return fLink; }

private:
    class TLinkHost;
    class TTurnsHost;

    // Connect chain steps.
    void ConnectedStep();
    void SessionInitializedStep();
    void StatusReplyStep(const QByteArray &aStream);
    // The status reply of a panel of the configured model: the versions, then connected.
    void StatusAcceptedStep(const QByteArray &aStream);
    void TerminateReplyStep();
    // The database-version refusal of the status reply.
    void RefuseDatabaseVersion();

    void StopSessionTimers();
    void StartSessionTimer(TIntervalTimer &aTimer);
    void Trace(const QString &Text);
    bool ReplyPending() const;
    void Post(int Msg);
    std::unique_ptr<TKAVBaseCommunication> MakeLink(TConnectionType Kind);
    // The one place where an operation that did not reach the end of its chain is told to have
    // ended (the session is over under it, or it never got its connection): the window's closing
    // lines for a write, a read or a diagnostics read say it was stopped (by the user) or failed, and
    // what the panel may hold after a write, or what the diagnostics window shows. False when no such
    // operation ran (nothing is written).
    bool EndUnfinishedOperation();
    // The operation under way, if any, ends as End without reaching its chain's end: no Ready event
    // of it is kept, and OnOperationUnfinished is told. The operation, if one was under way.
    std::optional<TKAVOperation> DropUnfinishedOperation(TOperationEnd End);
    // OnOperationUnfinished for Op (as DropUnfinishedOperation gave it), when there is one.
    void TellUnfinished(const std::optional<TKAVOperation> &Op);
    // The operation under way, if any, ends as End and is told so: one step, never one without the other.
    void EndUnderWayAs(TOperationEnd End);
    // The link's line is up: the link is connected and its port alive (a serial device that hung
    // up, or a modem that went, is found here).
    bool LineUp();
    // The end of the operation that ran, where its chain did not tell it: a write's or a read's lines,
    // or, for another operation whose window still shows it running, the window's end (Close).
    void EndOperationWindow();
    // The operation under way when the session's disconnect began is still the one under way.
    bool EndingRunStands() const;
    // While the Ready of a session's disconnect runs, an operation is under way that the session
    // did not carry: asked once its end had begun, it waits for a connection of its own. The
    // write's and the diagnostics' disconnect Ready (OnCDDisconnectFromPanelReady) leaves it, and
    // its own Ready, alone. (A read's disconnect always carries the one under way: nothing else
    // starts while a read settles or its Cancel question stands.)
    bool UnderWayAfterTheSessionEnd() const;
    // The closing lines after "Write to panel stopped." or "... failed.": the last block the panel
    // acknowledged, the one sent whose reply never came, or that none was written.
    QStringList WriteProgress() const;
    // The request held by the disconnect question is dropped, and the lines that named it.
    void DropHeldRequest();
    // The session ends: the please-wait box goes, the operation waiting never starts (told so in one
    // line), and one being prepared lapses (TKAVOperationTurns::SessionEnded).
    void AbandonWait();
    // The prepared operation has started: StartOperation with the start step registered for Op.
    void Begin(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter, quint64 Run);
    // Ask with nothing to prepare.
    bool RunOperation(TKAVOperation Op, TNotifyEvent ExecuteEvent, std::optional<uint8_t> Filter = {});
    // The end of Op's chain once its session may be ended: the session it opened closes (its final
    // step then runs), or the final step runs at once.
    void CloseAfterChainEnd(TKAVOperation Op, TOperationHold aHold, TNotifyEvent FinalStep);
    // aFinalStep wrapped so that the operation settles (aHold) until it has run and the window's
    // handlers it posted have run too.
    TNotifyEvent Settling(TOperationHold aHold, TNotifyEvent aFinalStep);
    // The read whose chain reached its end waits for its own disconnect to be told: told now when the
    // session has ended otherwise, or before a new one begins.
    void FinishReadEnd();
    // The status window's Cancel question stands (HoldSession, until ResumeSession or CancelSession):
    // nothing goes to the panel, and an end that comes waits for its answer.
    bool CancelAsked() const { return fCancelAsked; }

    TKAVSessionEnvironment fEnv;
    std::unique_ptr<TLinkHost> fLinkHost;
    std::unique_ptr<QObject> fContext;                      // queued calls of this object die with it
    std::shared_ptr<char> fLife = std::make_shared<char>(); // answers to its questions lapse with it
    TKAVBaseCommunication *fLink = nullptr;                 // the link in use, one of the three below
    TConnectionStatusType fSMConnectionStatus = ctDisconnected;
    TConnectionStatusType fStatusAtOperationStart = ctDisconnected;
    bool fSessionError = false;
    TKAVSessionPanel *fExpectedPanel = nullptr;
    TKAVSessionPanel *fActualPanel = nullptr;
    TKAVSessionPanel *fMappingPanel = nullptr;
    TKAVSessionPanel *fDiagnosticPanel = nullptr;
    TPanelStatus_UploadType fPanelStatus_UploadType = ptStatusOnly;
    TDeviceListProcessType fDevice_List_Process_Type = dtDiagnostics;
    uint8_t fFilter = 0;
    TKAVChainCursors fCursors;
    std::unique_ptr<TTurnsHost> fTurnsHost;
    TKAVOperationTurns fTurns; // the one-operation rule and the operations' turns
    // How the session in use ends: one state, of one session. A new connection begins a state of its
    // own, once what the one before still held has been told (ConnectToPanel), so that nothing of one
    // session's end is ever taken by the next.
    struct TSessionEnd
    {
        // The end of an operation whose chain has reached its end, waiting: for the answer to the
        // status window's Cancel question (nothing goes to the panel until then, the terminate
        // included), or, a read that closes its session, for that session's end to tell it.
        struct TChainEnd
        {
            TKAVOperation Op;
            TOperationHold Hold;
            TNotifyEvent FinalStep;
            bool CloseSession = false; // the operation closes the session at its end (it opened it)
        };
        // The terminate on its way: the disconnect's Ready fires at its end, which also ends the
        // operation that was under way as it went (its run), if that one still is.
        struct TTerminate
        {
            std::optional<quint64> Run;
            bool Telling = false; // its end runs the disconnect's Ready now
        };

        quint64 Session = 0; // counts the connections begun: the one this state belongs to
        // The user ends it (Cancel's Yes, a Disconnect, Cancel while connecting): the operation under
        // way is told stopped, not failed, and nothing connects again by itself after it.
        bool ByUser = false;
        std::optional<TChainEnd> ForAnswer;
        std::optional<TOperationHold> ReadEnd; // the read's end waits for the session's to be told
        std::optional<TTerminate> Terminate;
    };
    TSessionEnd fEnd;
    bool fCancelAsked = false; // the Cancel question stands (CancelAsked)
    // The chain end held for the Cancel question's answer runs now: No (aYes false) lets it end as it
    // would have; Yes ends the session for it, whether it opened the session or not; a session over
    // already (aSessionOver) lets its final step run at once.
    void RunHeldEnd(bool aYes, bool aSessionOver);
    QString fBlockAcknowledged; // the last block the panel acknowledged in this write
    QString fBlockSent;         // sent, its reply not come yet
    QString fBlockHeld;         // built while the link held its requests, not sent
    QStringList fHeldInfo;      // lines naming the request held
    QSet<QString> fPoppedUp;    // the error boxes shown in this session: one each
    int fPanelDatabaseVersionNumber = 0;
    QString fPanelFirmwareVersionText;

    TNotifyEvent fOnConnectedToPanelReady;
    TNotifyEvent fOnDisconnectedFromPanelReady;
    std::array<TNotifyEvent, kKAVOperationCount> fReady;
    std::array<TNotifyEvent, kKAVOperationCount> fStartSteps;

    std::unique_ptr<TIntervalTimer> fPanelStatusTimer;
    std::unique_ptr<TIntervalTimer> fIdleTimer;

    // Ports and the modem; the links come after them, so they go first.
    std::unique_ptr<TKAVPort> fSMApdComPort;
    std::unique_ptr<TKAVPort> fSMApdComPortDACT;
    std::unique_ptr<THayesModem> fSMApdTapiDevice;
    std::unique_ptr<TKAVBaseCommunication> fKAVDialerCommunication;
    std::unique_ptr<TKAVBaseCommunication> fKAVSerialCommunication;
    std::unique_ptr<TKAVBaseCommunication> fKAVTCPIPCommunication;
};
