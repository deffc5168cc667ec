#pragma once
// TConvLinkEvents: the main window's share of the conventional link (TCommunication), headless. It
// holds the common entry of every dialer command (RunDialerCommand), the completion handlers bound
// to the link's events, the main window's handlers of the link's posted messages, and the status
// facia's updates (TStatusFacia).
//
// The completion handlers run inside the link's port events: they only post a message to the main
// window (its TDeferredDispatcher); the message handlers do the work later from the event loop.
// Messages handled: WM_CONV_AUTO_ANSWER (1025), WM_CONV_HANG_UP (1026), WM_CONV_READ_COMPLETE (1042),
// WM_CONV_STATUS_UPDATE (1043), WM_CONV_HISTORY_READY (1044), WM_CONV_STATUS_READY (1045). The
// analog-status, device-status, sensitivity and walk-test completions (1046–1049) are posted and
// have no handler. The addressable forwarders (1034, 1040, 1041) are the session's (MainSession).
//
// An operation is bound to the panel it was asked for: the panel object, with its name, its file and
// its place in the project when the command started. Its ends (a read's short end and put-back, the
// overwrite question's answer, the status and history reports and the saves they make, the tree
// rebuild after a write, the panel's updates switched back on) act on that panel while it is the
// open one under that name, and on no other: an end that finds its panel gone says so in the
// communication window, and changes no panel and no file. A panel is left with its session ended
// first: leaving it asks (main/PanelOpening.h), and every save of the open panels ends an operation
// under way before it writes (TMainWindowModel::ConvSession: EndOperation), so nothing a read has put
// into the panel so far is saved. A road that frees the panel unsaved stops its operation as the
// panel goes, and the link lets go of it. Ending the session here (EndSession, the menu's Hang Up)
// ends it as the communication window's Hang Up does: the operation ends as stopped, now (a read is
// put back before EndSession returns), its closing line told in the communication window shown
// again; the terminate request goes where the line is up, and a modem call is hung up once the
// terminate is answered or after the hang-up pause. Exit tells the closing line in a box too.
//
// While the question on leaving the panel stands, the operation's ends wait (HoldEnds): a read that
// completes then writes nothing and shows no report until the question is answered. No: the ends
// run as they would have. Yes: they are taken before the panel is saved and left, a read's report
// and its question "Overwrite TOLC data with panel data?" shown over its own panel and answered
// then.
//
// The open panel's values take no edit while its operation runs (EditRefusal, shown by the
// inspector with every row disabled): a read's end would replace what was typed, a write would not
// send it.
//
// A panel's updates are switched off for a read and on again whatever becomes of it: after the
// read is taken in, when no call is started ("Please enter phone number"), and when the link reports
// an error during the command (a failed dial or call, a reply the link refused). A message that
// comes while no conventional panel is open only hides the communication window.
//
// Before a read the panel is copied as it stands in the window, changes not saved yet included: to
// its ".ORG" copy; for a role that may not save, to a scratch folder of the system's temporary
// folder; when the ".ORG" cannot be written (told), to a private copy in a scratch folder of the
// data folder's own ("Session-XXXXXX", locked while the program runs: a copy of the program killed
// meanwhile leaves it, and the next start removes it; foundation/SessionFolder.h). A read that ends
// short, and a read answered No, take the panel back from that copy (one put-back, PutBack): the
// panel opens it again under its own file's name, with its own time of last save (LastModified, which
// the copy stamped). A read answered No keeps what the panel said of itself: Version,
// Revision_Level, Dialer_Version and the remote modules its series reports (a KRO panel never
// reports the DZW3 pair, and its document never holds it); a read that ended short keeps nothing of
// itself. So the changes not saved yet stay, and a panel that equalled its file before the read
// still does: the next save writes nothing of a read that did not complete.
//
// A read that ends short (its closing line told) writes no file: the panel goes back in memory
// (without a copy, its file serves). A read that never started (no phone number) only gives the
// panel its own time of last save back.
//
// After a read the user is asked "Overwrite TOLC data with panel data?" (without waiting: the link
// may still be ending the session). With the ".ORG" copy the panel file takes what was read before
// the question, for the difference report (the panel file against ".ORG"); No puts the ".ORG" copy
// back, and the panel is saved with what it said of itself (its file then holds the configuration
// from before the read, and the versions and modules read). With a copy apart from the project (the
// private one, the scratch one) the difference report compares it with the panel as read saved
// beside it, and the panel file keeps what it held until the answer: Yes saves what was read, No
// puts the copy back and saves the panel only where it differs from its file. A copy gone when the
// answer is No (a ".ORG" removed meanwhile) is told, and the panel keeps the data read. The facia's
// display lines then show what the panel document holds (after No the project's, not the lines
// just read).
//
// A role that may not save writes nothing for a read: no ".ORG", no status file, no panel file. The
// difference report compares copies kept in its scratch folder (a copy that cannot be made there is
// told, and the read goes on without the report); the question says that nothing is saved; Yes
// keeps what was read in the panel in memory for the rest of the session (the writes send it), No
// puts the panel back as it was before the read (without the scratch copy, its file serves); the
// remote modules and versions stay in memory either way.
//
// A history read ends with the open panel saved (what the session's start read into it, its
// versions), as every road saves its panel (TMainWindowModel::SavePanelOnRoad): nothing is written
// for a role that may not save, and a panel file that cannot be written is told in the one wording
// before the history report shows; the panel keeps what it read in memory.
//
// After a write the project tree is rebuilt (the open panel is saved and freed by that) and the
// node of the written panel is selected again by its region, site and panel numbers, which reopens
// it. That runs from the event loop, never inside the link's event. For a role that may not save
// nothing is rebuilt or reopened: the panel in memory, with what a read gave it, stays for the
// session; nor when the panel's file could not be written and the user stays with the edits.
#include "comm/KAVCommTypes.h"
#include "main/NodeNumbers.h"
#include "reports/DiagnosticsDispatch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCommunication;
class TCommunicationModel;
class TConvLinkPanel;
class TDeferredDispatcher;
class TKAVFiles;
class TMainWindowModel;
class TPanelBase;
class TPropComPort;
class TStatus;
class TStatusFacia;
class TUserPrompt;
struct TDialerItem;
struct TReadCopy;
struct TSaidOfItself;

// What the link events ask of the windows around them; each hook is optional.
struct TConvLinkViewHooks
{
    // The conventional communication window (TFormCommunication) shown or hidden.
    std::function<void()> ShowCommWindow;
    std::function<void()> HideCommWindow;
    // The object inspector hidden.
    std::function<void()> HideInspector;
    // The modem light (TimerModemLight) started or stopped.
    std::function<void()> StartModemLight;
    std::function<void()> StopModemLight;
    // The main window maximised, hidden and shown again (after a report).
    std::function<void()> RestoreMainWindow;
    // The peripherals of the open panel's model shown on the facia.
    std::function<void()> ShowPeripherals;
    // The facia's display lines (the banner's LCD lines) shown from the open panel's document.
    std::function<void()> ShowDisplayLines;
    // The facia's page control of the open panel shown (pcPanel).
    std::function<void()> ShowFaciaPage;
    // The COM-port setting dialog (TFormComport), modal.
    std::function<void()> ShowComportDialog;
    // The reports of the open panel: difference (panel file against ".ORG"), history, status.
    std::function<void()> ReportPanelDifference;
    std::function<void()> ReportPanelHistory;
    std::function<void()> ReportPanelStatus;
    // The region, site and panel numbers of the open panel (the panel opening's).
    std::function<TNodeNumbers()> PanelNumbers;
    // The object inspector drawn again: the open panel's values took edits and no longer do, or
    // the other way round (EditRefusal).
    std::function<void()> RefreshInspector;
    // The project's name (CurrentProjectName).
    std::function<QString()> ProjectName;
};

struct TConvLinkEventsEnvironment
{
    TMainWindowModel &Window;  // the open panel, the dispatcher, the link, the tree
    TCommunicationModel &Comm; // the communication window's presenter, over Window's link
    TPropComPort &ComPort;
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TStatusFacia &Facia;
    TStatus *Status = nullptr; // the conventional status read-out (ConvPanelStatus); none: no facia update
    // The conventional link; none: Window's (made at the logon). It must be Comm's link.
    TCommunication *Link = nullptr;
};

class TConvLinkEvents final : public TKAVFaciaView
{
public:
    // Sets the main window's message handlers; the window's link must exist (after the logon).
    TConvLinkEvents(TConvLinkEventsEnvironment aEnv, TConvLinkViewHooks aHooks);
    // Takes the message handlers and the link's events that point here away.
    ~TConvLinkEvents() override;
    TConvLinkEvents(const TConvLinkEvents &) = delete;
    TConvLinkEvents &operator=(const TConvLinkEvents &) = delete;

    TConvLinkViewHooks &Hooks() { return fHooks; }

    // ---- Commands ----
    // One entry of the Communication menu or of the modem pop-up (main/ConvCommunicationMenu.h).
    void DialerCommand(const TDialerItem &aItem);
    // The common path of the dialer commands (codes 2, 3, 4, 129, 130, 144 … 147); only with an open
    // conventional panel. False when no call was started.
    bool RunDialerCommand(uint8_t aCommand);

    // ---- Completion handlers (bound to the link's events; they only post) ----
    void OnConvReadComplete();
    void OnConvStatusUpdate();
    void OnConvHistoryUploaded();
    void OnConvStatusUploaded();
    void OnConvAnalogStatusUploaded();
    void OnConvDeviceStatusUploaded();
    void OnConvSensitivityUploaded();
    void OnConvWalkTestUploaded();
    // The write has completed: the tree rebuild is queued.
    void OnConvWriteComplete();

    // ---- Message handlers ----
    void WMConvAutoAnswer();
    void WMConvHangUp();
    void WMConvReadComplete();
    // Also run by the facia's LED test button.
    void WMConvStatusUpdate();
    void WMConvHistoryReady();
    void WMConvStatusReady();
    // The write's completion, from the event loop.
    void ConvWriteComplete();

    // ---- The session, as leaving its panel and saving it see it ----
    // A dialer command's session is under way (TCommunication::SessionUnderWay): the line being set
    // up or dialled, a modem call up, a request waiting for its reply, a write, read or history read
    // not ended. A session that is ending (its terminate sent, a modem call in its hang-up pause) is
    // not.
    bool SessionUnderWay() const;
    // Ends the session as the communication window's Hang Up does (TCommunicationModel::EndSession):
    // the operation under way ends as stopped now, its closing line told in the communication window
    // (shown), and a read is put back into its own panel before this returns; the panel is told the
    // session ends where the line is up, and a modem call is hung up after its reply or the pause.
    // The ends held for the question on leaving (HoldEnds) are taken first.
    void EndSession();
    // EndSession when an operation is under way (not only a modem call left up after one).
    void EndOperation();
    // EndOperation before the program ends, the closing line of what it stopped told in a box too.
    void EndBeforeExit();
    // The question on leaving the panel stands while the returned handle lives: the operation's ends
    // (a read's completion with its report and question, a history or status report, a write's
    // tree rebuild) wait. When the handle goes they run from the event loop (the panel stayed),
    // unless EndSession took them first (the panel is left: a read's question is asked then, over
    // its own panel, and answered before the panel goes).
    std::shared_ptr<void> HoldEnds();
    // Why the open panel's values take no edit now: its operation runs, from the dial until its end
    // has been taken (a read's question answered). Empty: they take edits.
    QString EditRefusal() const;

    // ---- The addressable facia ----
    // From the panel-status singleton's LED word; "Call TPanelStatus.Create() to instantiate object"
    // through the prompt when it does not exist.
    void UpdateKAVFacia();
    // The diagnostics dispatcher's refresh after a panel-status record (TKAVFaciaView): the facia of
    // the open addressable panel lights from aLedStatus.
    void UpdateKAVFacia(quint16 aLedStatus) override;
    void ResetKAVFacia();

private:
    TCommunication *Link() const;
    // The open panel as the link sees it; null when none or not conventional.
    TConvLinkPanel *ConvPanel() const;
    TPanelBase *Panel() const;
    // The panel the operation under way (or the last one) was asked for, while it is the open panel
    // under the name it had when the operation started; null otherwise.
    TPanelBase *OpPanel() const;
    TConvLinkPanel *OpConvPanel() const;
    // An operation runs (not a session that is only ending).
    bool OperationRunning() const;
    // An end held for the question on leaving (a message of the link's completions, or the write's
    // own): remembered, true. False when nothing holds the ends.
    bool Held(int aEnd);
    void ReleaseEnds();
    void TakeHeldEnds();
    // The inspector drawn again when EditRefusal changed since it was last drawn.
    void EditsMayHaveChanged();
    // The read's end: its panel file written for the difference report, the report, then the
    // question "Overwrite TOLC data with panel data?", asked without waiting, or (aWait) waited for.
    void ReadComplete(bool aWait);
    // An operation starts on the open panel: every end of it acts on that panel alone.
    void BindOperation();
    // The operation's panel goes (closed or freed by a road that did not end the operation first):
    // an operation under way stops there, and the link lets go of the panel.
    void OperationPanelGoing(TPanelBase &aGoing);
    // The link's session ended at once (terminate, then hang-up), no end taken yet.
    void StopLink();
    // The end of an operation whose panel is no longer open, told in the communication window.
    void TellPanelGone();
    void Post(int aMsg);
    void Arm(const TDialerItem &aItem);
    void ReadFromPanel();
    // A read that ended short (the link's closing line told it): the panel goes back to its copy
    // from before the read, in memory, keeping what the panel said of itself; no file is written.
    void ReadEndedShort();
    // The put-back of both roads (a read that ended short, a read answered No): the read's panel
    // (aPanel) opened again from the copy taken before the read (aCopy), under its own file's name
    // (the one it had when the read started) and with its own time of last save, then given what
    // the panel said of itself (aSaid). Without a readable copy the panel's file serves when
    // aFileServes; otherwise that is told and the panel stays as it is. False when the panel stayed
    // as it was.
    bool PutBack(TPanelBase &aPanel, const TReadCopy *aCopy, bool aFileServes, const TSaidOfItself &aSaid);
    // After a read answered No: a panel put back to what its file held before the read gets that
    // file back byte for byte (a save would stamp a new time of last save).
    void GiveTheFileBack(TPanelBase &aPanel, const TReadCopy &aCopy);
    void HangUp();
    void RestoreUpdates();
    // The report after a status or history read; aSavePanel: the panel is saved first (a history
    // read ends so).
    void ReportDone(const std::function<void()> &aReport, bool aSavePanel);
    void Call(const std::function<void()> &aHook) const;
    // The link's errors during a command also switch the panel's updates back on.
    void WatchErrors();

    TConvLinkEventsEnvironment fEnv;
    TConvLinkViewHooks fHooks;
    std::unique_ptr<TDeferredDispatcher> fOwn; // work queued from inside the link's events
    std::shared_ptr<bool> fAlive;              // continuations of questions check it
    // The panel an operation was asked for, found by its identity: the object, with the name it
    // had, the file it was opened from and its place in the project when the operation started.
    // Every end of the operation (its put-back, its Yes and No, its saves and reports, the tree
    // rebuild after a write) acts on that panel alone, never on another one open by then.
    struct TOperationPanel
    {
        TPanelBase *Panel = nullptr; // null once it has gone
        int Id = 0;                  // raised with every operation
        QString Name;
        QString File;
        TNodeNumbers Numbers;
    };
    TOperationPanel fOp;
    // Heard when a panel object goes (TMainWindowModel::GuardPanel).
    std::shared_ptr<std::function<void(TPanelBase &)>> fOpGuard;
    // A read from the panel started here is under way.
    bool fReading = false;
    // Holds of the ends (HoldEnds), and the ends held, in order.
    int fHolds = 0;
    std::vector<int> fHeld;
    // The inspector was last drawn with the open panel's values refusing edits.
    bool fEditsRefused = false;
    // The link has told a read's short end, and it is not taken yet.
    bool fShortEndDue = false;
    // The copy of the panel taken before the read under way (".ORG", a scratch or a private one);
    // the overwrite question takes it over until it is answered.
    std::shared_ptr<TReadCopy> fReadCopy;
    // The difference report of the open panel, from the folder apart from the project that holds
    // its copy from before the read (aFolder, "/"-terminated): the panel as read is saved beside it.
    void ReportFromFolder(TPanelBase &aPanel, const QString &aFolder);
};
