#pragma once
// TPanelOpening: the one road by which a panel reaches the screen (the main window's DisplayPanel).
// At most one panel is open: a conventional panel is one object, an addressable panel four of the
// same model class (configured ".XML", actual ".ACT", actual-map ".AMP", diagnostic ".DIA"), kept in
// the main window model's open-panel set. DisplayPanel opens the panel of the selected panel node
// when another one (or none) is open, picks the facia page, binds the panel's events and puts the
// facia and the inspector in their starting places; a second node of the panel on show reopens
// nothing.
//
// Leaving a panel whose session is under way for another panel (either family for either) asks "Do
// you want to disconnect from communication?" first (ConfirmDisconnectBeforeSwitch): No keeps the
// panel on show and saves nothing, Yes ends the session before anything of the panel is saved.
//
// Opening always saves and frees what was open first (a file that cannot be written is asked about,
// and Cancel keeps the panel on show), and writes nothing of the panel it opens. An
// addressable panel's documents are brought to the current data version before any object reads them
// (MigratePanelData: only an upgrade writes, with its backups); its companions open when first asked
// for, and one that fails to open is absent; a configured panel that fails leaves no panel.
// Panel names reach paths only through TKAVFiles (its name checks).
//
// Headless: the facia, the communication windows, the please-wait box and the form are reached
// through TPanelViewHooks; questions and messages through the prompt; the panel's own error events
// become deferred error boxes (the window's dispatcher, WM_SHOW_ERROR_TEXT).
#include "main/MainWindowModel.h"
#include "main/NodeNumbers.h"
#include "main/PanelViewHooks.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

class TDefaultDevices;
class TDisplayMsg;
class TKAVFiles;
class TKAVPanel;
class TKAVTemplateCache;
class TMainWindowModel;
class TObjectInspectorModel;
class TPropProject;
class TUserPrompt;
struct TProjectNode;

struct TPanelOpeningEnvironment
{
    TMainWindowModel &Window; // the open-panel set, the tree, the menus, the dispatcher, the session
    TPropProject &Project;
    TKAVFiles &Files;
    TPanelDeps Deps; // what every panel object is made with
    TUserPrompt &Prompt;
    TKAVTemplateCache &Templates; // the system-event template of the data upgrade
    TChannel Channel = ZMB;
    TDisplayMsg *Notice = nullptr;      // the once-per-run smoke-verification notice
    TDefaultDevices *Devices = nullptr; // the device catalogue (addressable editions)
    TObjectInspectorModel *Inspector = nullptr;
    QString SettingsFile = {}; // where the default documents read their codes (empty: the user's store)
};

class TPanelOpening
{
public:
    TPanelOpening(TPanelOpeningEnvironment aEnv, TPanelViewHooks &aHooks);
    ~TPanelOpening();
    TPanelOpening(const TPanelOpening &) = delete;
    TPanelOpening &operator=(const TPanelOpening &) = delete;

    // Shows the panel of the current tree selection as aType. False when the user kept the panel
    // on show whose session is under way (ConfirmDisconnectBeforeSwitch), or whose edits could not
    // be saved (Cancel;
    // nothing opened, the tree back on the node before), and when the panel did not open (its message
    // shown; no panel is open and no facia shown then, and TakeOpenFailed() says so once); True
    // otherwise, also for the types that open nothing here (3 to 5, 9 to 11: the tree opens those
    // as 6 to 8).
    bool DisplayPanel(TPanelType aType);
    // True once after a DisplayPanel whose panel did not open.
    bool TakeOpenFailed() { return std::exchange(fOpenFailed, false); }
    // True once after a DisplayPanel that kept the panel on show (the user stayed with it): the tree
    // is back on its node, to be shown again.
    bool TakeStayed() { return std::exchange(fStayed, false); }
    // True when the panel on show may be left for another panel: no session of it is under way, or
    // the user agreed to "Do you want to disconnect from communication?". An addressable session is under way while connected or while an operation
    // runs; a conventional one while a dialer command's call is in progress (the line being set
    // up or dialled, a modem call up, a request waiting for its reply, a write or read not ended).
    // Yes ends it before this returns: the addressable operation under way told as stopped, then
    // the panel disconnected and the status window hidden; the conventional session ended at once,
    // its operation told as stopped and a read put back into its own panel. No puts the tree
    // selection back, and nothing is saved or opened.
    bool ConfirmDisconnectBeforeSwitch();

    // Replace the open panel by the named one. A configured panel that fails to open shows its
    // message and leaves no panel.
    void OpenConvPanel(TPanelType aType, const QString &aPanelName);
    void OpenPLMPanel(TPanelType aType, const QString &aPanelName);
    void OpenKAVPanel(TPanelType aType, const QString &aPanelName);
    // The addressable facia set up for the open panel (after every display of one).
    void PrepareKAVFacia();

    // The open addressable panel was renamed to aPanelName (its files, companions' too, moved with
    // it): the actual, actual-map and diagnostic companions are opened again from the new name's
    // files, the actual one then emptied of every device (the actual map keeps the last complete
    // mapping its file holds). The objects under the old name go unsaved: saving them would write the
    // old name's files again.
    void ReopenCompanions(const QString &aPanelName);
    // The diagnostic companion read again from its file in place (the session keeps
    // its reference): a diagnostics read that did not reach its end has replaced part of it, and the
    // file holds the last complete read. A file that does not open shows its message and leaves the
    // companion as it was.
    void ReloadDiagnosticCompanion();
    // The same for the actual and the actual-map companions after a read from the panel that did not
    // reach its end (it emptied and part filled them).
    void ReloadReadCompanions();
    // The actual map alone, after a mapping read that did not reach its end: it holds the last
    // complete mapping (its file's devices) again.
    void ReloadMapCompanion();
    // The open panel was renamed since it was opened (set by the rename; cleared by the reload and by
    // opening another panel).
    void SetPanelRenamed(bool aRenamed) { fPanelRenamed = aRenamed; }
    // The open panel took the name aPanelName (its files are named so now): the status bar names it.
    void ShowRenamedPanel(const QString &aPanelName);
    bool PanelRenamed() const { return fPanelRenamed; }
    // When the panel was renamed: the tree's top item selected, then the item that was selected, so
    // the tree selection saves, frees and opens the panel objects again under the current file names.
    void ReloadRenamedPnl();

    // The open panel's name (the panel node's text when it was shown).
    const QString &PanelName() const { return fPanelName; }
    // The status bar's text: " PANEL:  " + name, or the project, region or site shown by name.
    const QString &StatusText() const { return fStatusText; }
    // The facia page of the panel on show ("pcKROA" … "pcPLMC", "pcKAV"); empty before the first.
    const QString &Page() const { return fPage; }
    bool PageShown() const { return fPageShown; }
    // Every facia page hidden (the project, region and site nodes; closing the project view).
    void HidePages();
    // A project (aCode 0), region (1) or site (2) node is shown: no page, and the status bar names it
    // (" Project:  " + aName, " Region:  ", " Site:  ").
    void ShowContainer(int aCode, const QString &aName);
    // The project view closed, or a delete freed the panels: no panel is on show, so none is named
    // (the status bar's text empty) and no page is shown.
    void PanelViewClosed();
    // The please-wait box of an addressable open is up (the tree's selections do nothing then).
    bool Waiting() const { return fWaiting; }
    // The conventional panel's place in the project (set when it opens).
    const TNodeNumbers &PanelNumbers() const { return fNumbers; }
    // The help sub-folder of the panel family last opened ("KRO_CONV\", "KRO_PLUS\", "KAV\").
    const QString &HelpFolder() const { return fHelpFolder; }

    // The node selected when the previous tree selection ended (the tree selection keeps it): a refused
    // switch goes back to it.
    TProjectNode *SelectedNode() const { return fSelectedNode; }
    // That node while it is still in the tree; null otherwise.
    TProjectNode *SelectedNodeInTree() const;
    void SetSelectedNode(TProjectNode *aNode) { fSelectedNode = aNode; }

    // The connection of the addressable session; each defaults to the window's session manager.
    std::function<bool()> IsConnected;
    std::function<bool()> KAVOperationUnderWay;
    std::function<void()> Disconnect;
    // The status text or the page changed.
    std::function<void()> OnChange;

    // A deferred error box (the window's dispatcher).
    void ShowErrorDeferred(const QString &aText);

private:
    bool AnotherPanel() const;
    static bool OpensAPanel(TPanelType aType);
    // Before another panel opens in place of the one on show: a session under way asked about
    // (ConfirmDisconnectBeforeSwitch, whatever the family of either panel), then the open panels
    // saved and freed, a file that cannot be written asked about. False (the tree back on the node
    // of the panel on show) when the user stays.
    bool LeaveShownPanel();
    void StayOnShownPanel();
    // " PANEL:  " + the name; with aKind, that kind's word in place of "PANEL".
    static QString StatusTextOf(const QString &aPanelName, const char *aKind = nullptr);
    void ShowPage(const QString &aPage);
    bool OpenConvPanelFile(TPanelBase &aPanel, const QString &aPanelName, const QString &aHelpFolder);
    bool OpenKAVPanelFile(TKAVPanel &aPanel, const QString &aPanelName);
    // Sets the window's loader of the actual, actual-map and diagnostic companions, each with the
    // devices its file holds: each opens when first asked for; one that fails is absent (its message
    // shown then). aEmptied: the actual one loses every device as it opens (after a rename).
    void OpenCompanions(TPanelType aType, const QString &aPanelName, bool aEmptied = false);
    // The file of companion aWhich of panel aPanelName.
    QString CompanionFile(TMainWindowModel::TCompanion aWhich, const QString &aPanelName) const;
    // Companion aWhich read again from its file in place, when it is open and its file is there.
    void ReloadCompanion(TMainWindowModel::TCompanion aWhich);
    std::unique_ptr<TPanelBase> OpenCompanionOf(TMainWindowModel::TCompanion aWhich, TPanelType aType,
                                                const QString &aPanelName, bool aEmptied);
    // aNew: a panel object just made (its groups are created); otherwise one read again in place.
    bool OpenCompanion(TKAVPanel &aPanel, const QString &aFile, const QString &aPanelName, bool aLoadDevices,
                       bool aNew = true);
    void AfterKAVOpen();
    QString CannotOpen(const QString &aPanelName) const;
    void BindErrors();
    void Changed();

    TPanelOpeningEnvironment fEnv;
    TPanelViewHooks &fHooks;
    QString fPanelName;
    QString fStatusText;
    QString fPage;
    bool fPageShown = false;
    TNodeNumbers fNumbers;
    QString fHelpFolder;
    TProjectNode *fSelectedNode = nullptr;
    bool fWaiting = false;
    bool fPanelRenamed = false;
    bool fOpenFailed = false;
    bool fStayed = false;
    std::shared_ptr<char> fLife = std::make_shared<char>(); // the companion loader lapses with this object
};
