#pragma once
// TReadWriteCommands: the main window's read and write of an addressable panel, headless. Each
// command prepares the panel objects, starts the session manager's chain with a Ready event, and
// finishes in a handler posted through the window's dispatcher once the chain has ended (the Ready
// events fire inside the link's packet processing: they only report, re-enable and post). Also the
// Validate Project command, the completion of the difference report's read, the hiding and
// restoring of the tool windows, and the deferred message boxes (1050, 1051, 1052; the last text
// posted before the handler runs wins).
//
// The read replaces the configuration only after a read that reached its last step in this
// operation. A read that did not (failed, stopped, never started) writes nothing: no question, no
// "Read", no file; the actual panel and the mapping result it had begun to fill go back to what their
// files hold, so that no later save writes a half-read panel; so does the actual map after a mapping
// read of the loop map that failed or was stopped (MappingReadStarting). A Yes to "Overwrite TOLC
// data with panel data?" puts what was read into the configured panel in memory first (its name,
// password, connection and model kept), then saves ".ACT" and ".XML": a file that cannot be written
// is told, the window still shows what was read, and the panel's next save (Save, or Exit's
// question) writes it.
//
// A write passes two gates in this order: the releasing check of the panel model and
// CanWriteToPanel. Either refusal re-enables the items and sends nothing.
//
// A role that may not save (an Operator) writes nothing for a read, whole, failed or for the
// difference report: no ".ACT", no ".XML", no project file. It is asked the same question, told that
// the answer serves this session only: Yes shows what was read in the window (a write sends it), No
// keeps what the window shows, and a notice after the answer says which: the project's data, or those
// of an earlier read whose Yes the panel on show took. Every save of a panel file
// here that fails is told with the file and the reason.
//
// A Visitor is refused read and write here (EnableCommunicationGUI keeps their controls disabled
// too). Everything runs on the user-interface thread.
#include "comm/KAVCommTypes.h"
#include "property_model/PropertyType.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TConnectionControl;
class TDeferredDispatcher;
class TDefaultDevices;
class TDisplayMsg;
class TKAVCommStatusLog;
class TKAVFiles;
class TKAVPanel;
class TKAVReadChain;
class TKAVSessionManager;
class TRELErrors;
enum class TKAVOperation;
enum class TOperationEnd;
class TUserPrompt;

// The three tool windows and the inspector's help window; each empty hook: not visible, nothing.
struct TToolWindowHooks
{
    std::function<bool()> InspectorVisible, EventsVisible, CommStatusVisible;
    std::function<void(bool)> SetInspectorVisible, SetEventsVisible, SetCommStatusVisible;
    std::function<bool()> HelpDocked;         // the inspector's help window is docked
    std::function<void(bool)> SetHelpVisible; // shown or hidden when it is not docked
    std::function<bool()> CommStatusActive;   // the status window is the active window
};

struct TReadWriteEnv
{
    TKAVSessionManager *Manager = nullptr;   // required
    TConnectionControl *Control = nullptr;   // required
    TKAVCommStatusLog *StatusLog = nullptr;  // required
    TUserPrompt *Prompt = nullptr;           // required
    TKAVFiles *Files = nullptr;              // required: the panel and actual-panel file names
    TChannel Channel = ZMB;                  // the edition (how validation matches devices)
    TDeferredDispatcher *Messages = nullptr; // required: the main window's dispatcher
    // The read chain of the session (whether the read reached its last step); required.
    const TKAVReadChain *ReadChain = nullptr;
    // The open panels: fPanel when addressable, fActualPanel, fActualMapPanel.
    std::function<TKAVPanel *()> Panel, ActualPanel, ActualMapPanel;
    TToolWindowHooks Tools;
    // A tree node is selected: its project entry gets "Status" = "Read" and the project is saved.
    std::function<void()> MarkPanelRead;
    // Reopens the panel objects under the panel's current file names (tree selection).
    std::function<void()> ReloadRenamedPnl;
    // The actual panel and the actual map read again from their files, in place (after a read that
    // did not reach its end); none: they keep what the read left.
    std::function<void()> ReloadReadPanels;
    // The actual map alone read again from its file, in place (after a mapping read that did not
    // reach its end); none: it keeps what the read left.
    std::function<void()> ReloadMapPanel;
    // The difference report of the open panel (the report launcher).
    std::function<void()> ReportPanelDifference;
    std::function<void()> RefreshInspector;
    // The facia picture's two display lines.
    std::function<void(const QString &aLine1, const QString &aLine2)> ShowLCDs;
    // The device catalogue's defaults (none: only the UL 864 type changes).
    TDefaultDevices *Devices = nullptr;
    TDisplayMsg *DisplayMsg = nullptr; // the UL 864 notice, once a run; none: not shown
    // Whether the logged-on role may save; none: it may not. A role that may not save writes nothing for
    // a read: what its answer to the overwrite question takes stays in memory.
    std::function<bool()> MaySave;
};

class TReadWriteCommands
{
public:
    // Sets the handlers of 1052, 1054, 1055 and 1060 on the dispatcher (1050 and 1051, the deferred boxes,
    // are the window's: the panel opening sets them), and the session manager's Turns().OnOperationUnfinished.
    // Throws EQeltError when a required part is missing.
    explicit TReadWriteCommands(TReadWriteEnv aEnv);
    ~TReadWriteCommands();
    TReadWriteCommands(const TReadWriteCommands &) = delete;
    TReadWriteCommands &operator=(const TReadWriteCommands &) = delete;

    // ---- The loop map's mapping read ----
    // A mapping read is being started (Retrieve Data). Should it end without reaching its end, the
    // actual map goes back to what its file holds where the read had begun to change it (it failed
    // or was stopped: not when it never started or the panel refused it at once), and then
    // aUnfinished runs, told whether the map was put back. A later start replaces aUnfinished.
    void MappingReadStarting(std::function<void(bool aPutBack)> aUnfinished);
    // The last mapping read ended without reaching its end and put aActualMap back to its file, and
    // none has started since (kept while that actual map stays open; not across a restart).
    bool MappingReadPutBack(const TKAVPanel *aActualMap) const;

    // ---- Read ----
    void btnReadFromPanelClick();
    void OnReadFromPanelReady();
    void WMKAVReadComplete();
    // The open panel got a new name since it was opened (OnPanelNameExit).
    void SetPanelRenamed(bool aValue) { fIsPnlRnmd = aValue; }

    // ---- Write ----
    void btnWriteToPanelClick();
    void OnWriteToPanelReady();
    void WMKAVWriteComplete();
    TConnectionStatusType ConnectionStatusBeforeWrite() const { return fConnectionStatusBeforeWrite; }

    // ---- Difference report's read ----
    // Empties the actual panel's devices and the user-key lists and reads with OnReadForDifferenceReady.
    void ReadForDifference();
    void OnReadForDifferenceReady();
    void WMKAVReadForCompareComplete();

    // ---- Validate Project, tool windows, deferred boxes ----
    void mnuValidateProjectClick();
    void HideToolWindows();
    void RestoreToolWindows();
    // The communication-status window was closed by the user: the other tool windows come back,
    // and it stays closed (a write that marked it to come back with them no longer does).
    void CommunicationWindowClosed();
    // An operation ended, however it ended: the inspector hidden for it comes back.
    void InspectorBack();
    // The warnings of the releasing check (a warning, then an error box); exposed for the report
    // commands' use.
    void ShowRELErrors(const TRELErrors &aErrors);
    void ShowErrorDeferred(const QByteArray &aText);
    void ShowInfoDeferred(const QString &aText);
    void RefreshInspectorDeferred();

private:
    TKAVPanel *Panel() const;
    TKAVPanel *Actual() const;
    TKAVPanel *ActualMap() const;
    bool MaySave() const { return fEnv.MaySave && fEnv.MaySave(); }
    bool ReadReachedEnd() const;
    // aOp asked of the session once: aPrepare runs when it starts (now, or once the operation under
    // way has ended; false declines it), then the operation with aReady; an error from either is told
    // in a box, after the operation's name. False: refused in words.
    bool Ask(TKAVOperation aOp, bool (TReadWriteCommands::*aPrepare)(), void (TReadWriteCommands::*aReady)());
    // The read's and the write's preparations: the tool windows hidden, the items disabled, the
    // panels made ready (the write's checks first: false when one refuses).
    bool PrepareRead();
    bool PrepareWrite();
    // The actual panel emptied for the read, which belongs to the panel on show from here.
    bool BeginRead();
    // aPanel saved; a file that could not be written is told with its name and reason (aDeferred:
    // in a box posted to the window, for the Ready events that run inside the link's events).
    bool Saved(TKAVPanel &aPanel, bool aDeferred);
    // A read, a write or a mapping read of ours ended without reaching its end (the session told it
    // in its window).
    void OperationUnfinished(TKAVOperation aOp, TOperationEnd aEnd);
    // A read that did not reach its end: the panels it filled go back to their files, nothing is
    // written, and the items come back.
    void FinishFailedRead();
    // The panel the read was asked for is still the one on show; otherwise the read is put back and
    // that is told (false).
    bool ReadPanelOnShow();
    void OverwriteWithRead();
    void ApplyUL864();

    TReadWriteEnv fEnv;
    std::shared_ptr<char> fLife = std::make_shared<char>(); // answers lapse with this object
    bool fOIV = false, fEV = false, fCS = false;
    bool fIsPnlRnmd = false;
    bool fReadInProgress = false;                 // a read of ours is under way (its Ready not yet handled)
    bool fWriteInProgress = false;                // a write of ours is under way (its Ready not yet fired)
    std::function<void(bool)> fMappingUnfinished; // what the mapping read started last runs if it fails
    QPointer<TKAVPanel> fMapPutBack;              // the actual map the last mapping read put back
    // The panel the read under way was asked for: its end acts on that panel alone.
    QPointer<TKAVPanel> fReadPanel;
    // The panel on show that took a read for the session only (a role that may not save answered
    // Yes); empty once that panel object is gone (the panel opened again from the project's files).
    QPointer<TKAVPanel> fTookReadForSession;
    TConnectionStatusType fConnectionStatusBeforeWrite = ctDisconnected;
};
