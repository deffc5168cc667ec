#pragma once
// TMainWindowModel: the presenter of the main window (TFormQELT). It holds the window's start-up
// after the global objects (the session objects, "Application Started", the logon and what follows a
// logon), its activation, its shut-down, the open panel objects, the menu states (TMenuStateModel)
// and the project tree (TProjectTreeModel). The form renders both models and forwards each menu
// action as Command(item name).
//
// Each menu command is a handler registered by name (SetCommand): the presenters of the project menu,
// the reports, the communication, diagnostics, training and user commands register theirs as they are
// made (main/ProjectMenu.h, main/ReportCommands.h, ...); a command without a handler does nothing.
//
// Start-up: Start() closes the projects' gate (nothing of the projects changes before a role is
// known), logs "Application Started" without a user and logs on (the edition's logon, or "Add
// Administrator" on an empty store, never with a users file that could not be opened); once a user is
// logged on, it waits for the start-up's background (AwaitStartup), opens the gate for a role that
// may save (and cleans up what interrupted changes of the projects left, CleanUpProjects of
// users/StoreTemp.h, and makes the projects' folders their owner's alone, MakeFolderTreePrivate of
// foundation/QELTGlobalFiles.h), and makes the session objects, so the logon shows without them. Any exception
// in it shows its bare message. Terminated() then says the program ends: the form does not enter its
// message loop, and Shutdown() still runs.
//
// Shut-down (Shutdown(), once; every exception ignored): "Exiting Application" under the logged-on
// user's name (empty when nobody logged on), the tree cleared, the project saved when one is open
// and the role may save,
// the configured, actual and diagnostic panels saved and freed, all panel objects freed (the
// actual-map panel unsaved), the project view closed, the session objects freed, the diagnostics'
// readings saved (a failure told) before the session's own folder goes, the panel template
// file deleted and the system-event template cache emptied; last the projects' gate is put back as
// it was before Start().
#include "comm/ConvLinkTimings.h"
#include "comm/uKAVCommunication.h"
#include "facia/FaciaModel.h"
#include "facia/Interlocks.h"
#include "main/MainWindowWiring.h"
#include "main/MenuStateModel.h"
#include "main/ProjectItem.h"
#include "main/ProjectTreeModel.h"
#include "main/SavePolicy.h"
#include "foundation/ProjectWriteGate.h"
#include "property_model/PropertyType.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ILogonDialogs;
class TCommunication;
class TDeferredDispatcher;
class TDefaultDevices;
class TKAVFiles;
class TMainSession;
class TPanelBase;
class TPropProject;
class TRegIniObj;
class TSessionFolder;
class TUserPrompt;
class TUsers;

class TPropComPort;

struct TMainWindowEnvironment
{
    TChannel Channel = ZMB;
    TKAVFiles &Files;
    TRegIniObj &Settings;
    TPropProject &Project;
    TUsers &Users;
    ILogonDialogs &Dialogs;
    // The window's messages and questions, and the logon's.
    TUserPrompt &Prompt;
    // The users file exists but could not be opened: no logon, no first administrator.
    bool CorruptUser = false;
    TDefaultDevices *Devices = nullptr; // the device catalogue (addressable editions)
    TPropComPort *ComPort = nullptr;    // the conventional link's port settings; none: no conventional link
    QString SettingsFile = {};          // the ports' names (empty: the user's store)
    QString DataFolder = {};            // the program's data folder (block copies, trace, diagnostics)
    std::function<QDateTime()> Now = {};
    QString AccountName = {};   // the system account (the logon's remembered user)
    QString PictureFolder = {}; // the logon pictures' folder (users/LogonLogo.h: LogonPictureFolder)
    // Whether the session objects are made (tests of the menus and tree leave them out).
    bool MakeSession = true;
    // The addressable links' time-outs (the system's by default; tests shorten them).
    TKAVLinkTimings LinkTimings = {};
    // The conventional link's intervals (the system's by default; tests shorten them).
    TConvLinkTimings ConvLinkTimings = {};
    // Makes the timers of the session and of both kinds of link (none: real ones; tests run them on
    // a clock of their own).
    TTimerFactory LinkTimers = {};
    // The sensor-series flag behind the "HLB Series Sensors" check box (a panel read sets it too);
    // null: the program-wide UseHLBSensors.
    bool *UseHLBSensors = nullptr;
    // Waits for the start-up work that runs beside the logon (the reference files and the device
    // catalogue); called after a logon, before anything reads them. Raises EQeltError when that work
    // failed. Empty: nothing to wait for.
    std::function<void()> AwaitStartup = {};
};

class TMainWindowModel
{
public:
    explicit TMainWindowModel(TMainWindowEnvironment aEnv);
    ~TMainWindowModel();
    TMainWindowModel(const TMainWindowModel &) = delete;
    TMainWindowModel &operator=(const TMainWindowModel &) = delete;

    TChannel Channel() const { return fEnv.Channel; }
    // The program's clock (empty: the system's).
    const std::function<QDateTime()> &Now() const { return fEnv.Now; }
    TUserPrompt &Prompt() const { return fEnv.Prompt; }
    TMenuStateModel &Menus() { return fMenus; }
    TProjectTreeModel &Tree() { return fTree; }
    TGarbageCollector &GarbageCollector() { return fGarbageCollector; }
    // The panel facias and the update hooks on the open panel's groups.
    TFaciaModel &Facia() { return *fFacia; }
    TInterlocks &Interlocks() { return *fInterlocks; }
    TDeferredDispatcher &Messages() { return *fMessages; }
    // Null until a logon and in a model made without session.
    TMainSession *Session() { return fSession.get(); }
    // Null until a logon.
    TCommunication *Communication() { return fCommunication.get(); }

    // ---- Start-up, activation, shut-down ----
    // True when a user is logged on afterwards.
    bool Start();
    bool Terminated() const { return fTerminated; }
    // The start ended without a user for another reason than the user's Cancel (a logon that failed,
    // an unreadable users file, an error of the start-up): the program's exit says so.
    bool StartRefused() const { return fStartRefused; }
    bool NewUser() const { return fNewUser; }
    bool LoggedOn() const { return fLoggedOn; }
    // The form's activation: a first start goes on into the project manager, once.
    void Activate();
    void Shutdown();

    // The logged-on user's role; Visitor when nobody is logged on or the role cannot be read.
    TAuthority Role() const;
    // Whether the role may save (Administrator, Owner, Editor). An Operator's or a Visitor's changes
    // serve the session (a connection method chosen, a loop setting) and are never written to the
    // project's files: neither the panels nor the project are saved for them, Exit included, and
    // what their sessions learn (status, history, diagnostics) is kept in a session folder of its
    // own from the logon on (TKAVFiles::SetSessionFolderSource).
    bool MaySave() const;
    QString UserName() const;
    // The program's data folder (where a session keeps its scratch folders, foundation/SessionFolder.h).
    QString DataFolder() const;
    // For a role that may not save: the panel's configuration (".XML", ".EXT") copied into the
    // session's folder and named there from now on (TKAVFiles::KeepPanelApart), so that an upgrade of
    // an older panel is made on the copies and the project's folder stays as it is. A copy the
    // session made before is kept. True at once for a role that may save. False with the reason when
    // a copy cannot be made (the panel then stays the project's).
    bool KeepPanelApart(const QString &aPanelName, QString &aError);

    // ---- Commands (menu item names) ----
    void Command(const QString &aItemName);
    void SetCommand(const QString &aItemName, std::function<void()> aHandler);
    bool HasCommand(const QString &aItemName) const { return fCommands.count(aItemName) != 0; }

    // ---- Open panel objects ----
    // An addressable panel's companions (actual, actual-map, diagnostic) are opened when first asked
    // for, through the loader the panel opening sets: opening a panel builds none of them.
    enum class TCompanion { Actual, ActualMap, Diagnostic };
    using TCompanionLoader = std::function<std::unique_ptr<TPanelBase>(TCompanion)>;
    // Every companion may be opened once more through aLoader (null: none is). Set after the
    // configured panel; freeing it drops the loader.
    void SetCompanionLoader(TCompanionLoader aLoader);
    // The companion when it is open or can be opened now; null otherwise.
    TPanelBase *Panel() const { return fPanel.get(); }
    TPanelBase *ActualPanel() const { return Companion(TCompanion::Actual); }
    TPanelBase *ActualMapPanel() const { return Companion(TCompanion::ActualMap); }
    TPanelBase *DiagnosticPanel() const { return Companion(TCompanion::Diagnostic); }
    // Each setter frees the object it replaces first (FreePanel, FreeActualPanel, ...), so every
    // guard lets go of it before it goes.
    void SetPanel(std::unique_ptr<TPanelBase> aPanel);
    void SetActualPanel(std::unique_ptr<TPanelBase> aPanel);
    void SetActualMapPanel(std::unique_ptr<TPanelBase> aPanel);
    void SetDiagnosticPanel(std::unique_ptr<TPanelBase> aPanel);
    TPanelFamily PanelFamily() const;
    // The database version of the open addressable panel; 0 without one.
    int PanelDatabaseVersion() const;
    // Saves the configured, actual and diagnostic panels that are open, in that order; with
    // TAfterSave::Free each one is also freed afterwards, saved or not (the configured one after its
    // session is disconnected). The actual-map panel is not touched. A role that may not save writes nothing
    // (with TAfterSave::Free each is still freed). Returns what could not be written: one text a panel file,
    // naming the file and the reason; empty when every save succeeded. A panel that could not be
    // saved keeps its edits in memory (unless freed), and the next save tries again.
    [[nodiscard]] QStringList SaveOpenPanels(TAfterSave aAfter);
    // The save before the open panels are left (Exit, closing the project, another panel or node,
    // another project): with TSaveScope::ProjectAndPanels the project (when it is on show), then the
    // open panels. When a file could not be written the user is asked, with each file and reason:
    // Save tries again, Discard frees the open panels unsaved (and leaves the project file as it
    // is), Cancel keeps everything open. The question names what follows, aNext ("before PANEL2
    // opens"; empty: nothing named). With TAfterSave::Free the panels saved are freed too. False
    // on Cancel: the caller stays where it is. True at once, with nothing saved or freed, for a role
    // that may not save.
    bool SaveBeforeLeaving(TSaveScope aScope, TAfterSave aAfter, const QString &aNext = QString());
    // aFailures (one text a file that could not be written, naming it and the reason) in one error
    // box, in the one wording of a failed save (NotSavedText of panels/PanelSaving.h): aProject and
    // aPanel name what could not be saved (empty: not that one), aWhatNext (PanelSaveNext) says what
    // happens next. Nothing when aFailures is empty.
    void TellUnsaved(const QStringList &aFailures, const QString &aProject, const QString &aPanel,
                     const char *aWhatNext);
    // SaveOpenPanels(aAfter), what could not be written told (TellUnsaved, the panel on show named)
    // with aWhatNext.
    void SaveOpenPanelsTold(TAfterSave aAfter, const char *aWhatNext);
    // The save a road makes of a panel the window holds before it goes on (a read's end, the
    // difference report, the dialer export, the history read, a template made of the panel). A
    // session whose gate keeps the project's files (a role that may not save) writes nothing: the
    // panel stays as it is in memory, and the road goes on (true). Otherwise the panel is saved; a
    // failure is told in the one wording of PanelNotSavedText, with aWhatNext (PanelSaveNext), and
    // false.
    bool SavePanelOnRoad(TPanelBase &aPanel, const char *aWhatNext);
    // Exit: the inspector's open edit taken in (TakeInOpenEdit), then SaveBeforeLeaving with the
    // project. True when the program may end; the shut-down then saves nothing again.
    bool QueryClose();
    // What is being typed in the inspector, its editor still open, taken into the object shown (the
    // editor's exit step: checked, written, or refused with its error told and the old value back),
    // so that the save that follows writes it and a save that fails keeps it on show. Every save the
    // user asks for (Save, Save As, Save As Template, Close, Exit, the project manager, leaving the
    // node) runs it first. False when the editor refused the value.
    bool TakeInOpenEdit();
    void FreePanel();
    void FreeActualPanel();
    void FreeActualMapPanel();
    void FreeDiagnosticPanel();
    void FreeAllPanels();

    // ---- Who shows an open panel object ----
    // A window or presenter that shows an open panel object, one of its groups or one of its devices
    // beyond one modal call holds it through a guard made here. Every road that frees or replaces a
    // panel object (the configured, actual, actual-map or diagnostic one: the Free... operations,
    // the setters, SaveOpenPanels with freeing, shut-down) runs each live guard's release first,
    // while the object still exists, with the object that goes: the holder lets go of it when it is
    // the one it holds (empties itself, closes, or shows something else) and keeps what it holds
    // otherwise. A guard is heard while the holder keeps the returned handle.
    using TPanelRelease = std::function<void(TPanelBase &aGoing)>;
    using TPanelGuard = std::shared_ptr<TPanelRelease>;
    [[nodiscard]] TPanelGuard GuardPanel(TPanelRelease aRelease);

    // ---- Menu settings that read the role and the open panel ----
    void SetMenusForPanelAndRole();
    void SetPanelReportMenus();
    void UpdateConfigureMenu(const TProjectNode *aNode);
    // Rebuilds the tree from the project (the open panels saved and freed first), then the Configure
    // menu for the selected root.
    void BuildProjectTree(const QString &aProjectName);
    // The project part of the window shown or hidden (closing frees the open panel and disables
    // Configure).
    void ShowProjectView();
    void CloseProjectView();
    bool ProjectViewVisible() const { return fProjectView; }
    // The narrator picture of the client area (imgNarrator): shown while training mode runs.
    bool NarratorPictureShown() const { return fNarratorPicture; }
    void ShowNarratorPicture(bool aShow);

    // ---- What the running program serves the window (main/MainWindowWiring.h) ----
    TMainWindowWiring &Wiring() { return fWiring; }
    // The object inspector emptied and hidden (the wiring's HideInspector).
    void HideInspector();

    // ---- Hooks the window's wiring fills ----
    // The facia pages hidden.
    std::function<void()> OnHideFaciaPages;
    // A please-wait box is open (the tree's clicks do nothing then).
    std::function<bool()> IsWaiting;
    // The tree selection of a node (the tree's change handler).
    std::function<void(TProjectNode *)> OnTreeSelection;
    // Project > "E&xit" (the form closes itself) and Help > "&About" (the about box, modal).
    std::function<void()> OnClose;
    std::function<void()> OnShowAbout;
    // A right click on a tree node, before the pop-up menu opens: the node selected and the pop-up
    // entries set for it (the project commands, main/ProjectMenu.h).
    std::function<void(TProjectNode *)> OnTreePopup;
    // Anything the window shows changed (project view, menus).
    std::function<void()> OnChange;
    // Shut-down, after the panels are saved and freed and before the conventional link and the
    // session objects go: what was made over them is freed here.
    std::function<void()> OnSessionEnding;
    // The conventional link's session as the dialer commands run it (filled by the conventional
    // link's events while they live; empty: no conventional link). UnderWay: a session is under way
    // (an operation, or a modem call left up after it). End: the session ended at once, the
    // operation under way stopped, told and put back into its own panel. EndOperation: End, when an
    // operation (not only a call left up) is under way. Leaving a panel asks before End;
    // SaveOpenPanels runs EndOperation before it saves, so nothing a read has put into the panel
    // so far is ever saved. EndBeforeExit: EndOperation as the program is about to end, what it
    // stopped told in a box. HoldEnds: the operation's ends wait while the returned handle lives
    // (the question on leaving stands); End takes them first. EditRefusal: why the open panel's
    // values take no edit now (its operation runs); empty: they do.
    struct TConvSessionHooks
    {
        std::function<bool()> UnderWay;
        std::function<void()> End;
        std::function<void()> EndOperation;
        std::function<void()> EndBeforeExit;
        std::function<std::shared_ptr<void>()> HoldEnds;
        std::function<QString()> EditRefusal;
    };
    TConvSessionHooks ConvSession;

    // ---- Tree handlers ----
    // A click: the selection runs again for a selected leaf, unless a please-wait box is open.
    void TreeClick();
    // Before the selection moves: the inspector's pending edits are validated (TakeInOpenEdit).
    // False when the inspector refused one: the selection stays where it is.
    bool TreeChanging();

private:
    void AfterLogon();
    // A role that may not save keeps the files its session learns in a session folder of its own
    // (foundation/SessionFolder.h): the project's folder is only read.
    void KeepSessionFilesApart();
    // Shut-down: the diagnostics keepers saved and freed (ReleaseDiagnosticsKeepers); a failed save
    // told in the words of a panel that could not be saved.
    void ReleaseDiagnostics();
    // Every live guard lets go of aPanel.
    void ReleasePanel(TPanelBase &aPanel);
    void LogActivity(const QString &aUserName, const char *aAction);
    void Changed();
    void MakeSession();

    TMainWindowEnvironment fEnv;
    TMainWindowWiring fWiring;
    std::unique_ptr<TDeferredDispatcher> fMessages;
    TMenuStateModel fMenus;
    TProjectTreeModel fTree;
    TGarbageCollector fGarbageCollector;
    std::unique_ptr<TFaciaModel> fFacia;
    std::unique_ptr<TInterlocks> fInterlocks;
    std::unique_ptr<TMainSession> fSession;
    std::unique_ptr<TCommunication> fCommunication;
    std::unique_ptr<TSessionFolder> fSessionFolder;
    std::unique_ptr<TPanelBase> fPanel;
    TPanelBase *Companion(TCompanion aWhich) const;
    std::unique_ptr<TPanelBase> &CompanionSlot(TCompanion aWhich) const;
    // Opened on first use (Companion), so they change under const accessors.
    mutable std::unique_ptr<TPanelBase> fActualPanel;
    mutable std::unique_ptr<TPanelBase> fActualMapPanel;
    mutable std::unique_ptr<TPanelBase> fDiagnosticPanel;
    TCompanionLoader fCompanionLoader;
    std::vector<std::weak_ptr<TPanelRelease>> fPanelGuards;
    mutable std::array<bool, 3> fCompanionPending{}; // may still be opened through the loader
    std::map<QString, std::function<void()>> fCommands;
    QObject fOwner; // owns what the session's objects hand to a QObject parent
    bool fNewUser = false;
    bool fLoggedOn = false;
    bool fWriteGateSet = false;         // this window set the projects' gate (Start, AfterLogon)
    TProjectWriteGateState fGateBefore; // the gate as it stood before, put back by the shut-down
    bool fTerminated = false;
    bool fStartRefused = false;
    bool fShutDown = false;
    bool fSavedForExit = false; // QueryClose saved (or the user discarded) what the shut-down would save
    bool fProjectView = false;
    bool fNarratorPicture = false;
};
