#pragma once
// TProjectMenu: the main window's Project and Configure commands and the project tree's pop-up menu
// entries, headless. It registers its handlers with TMainWindowModel::SetCommand under the menu item
// names, opens the project dialogs through IProjectMenuDialogs, and works on the project, the users
// and the tree the window holds.
//
// Commands: mnuNewProject and mnuManageProject (the project manager with every operation), mnuOpenProject
// (open only), mnuDeleteProject, mnuSave, mnuSaveAs, mnuSaveAsTemplate and PopUpSaveAsTemplate,
// mnuCreateFromTemplate and PopUpCreateFromTemplate, mnuDeleteTemplate, mnuClose, mnuExportAllSysEvents,
// mnuAddRegion/PopupAddRegion, MnuAddSite/PopupAddSite, every Add Panel entry of both menus, mnuDelete
// and PopupDelete. PopupMenu(node) sets the pop-up entries for the clicked node.
//
// Rights are checked here, whatever the menus show: adding and deleting nodes and the templates need
// an Administrator or Owner ("Insufficient privilege to add node" / "... to delete node"); the rename
// of the open project (RenameOpenProject, the inspector's name-exit event) an Administrator. Save,
// Save As and Close write nothing for a role that may not save (TMainWindowModel::MaySave).
//
// Every command that saves first takes in what is being typed in the inspector, its editor still
// open (TMainWindowModel::TakeInOpenEdit). A panel file that cannot be written is told with its name
// and reason by every command that saves, the edits kept in the window; Save As and Save As Template
// then stop (their copies would lack the edits), and Close, New and Open ask first
// (TMainWindowModel::SaveBeforeLeaving). Close, New and Open save the project's own fields too.
//
// What other parts of the window do is reached through the hooks below; a hook left empty does
// nothing (IsDuplicatePanel: a panel of that name, ignoring case, already in the project).
#include "property_model/PropertyType.h"
#include "users/ProjectManagerModel.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TKAVFiles;
class TMainWindowModel;
class TPanelTemplateModel;
class TPropProject;
class TSaveAsModel;
class TUserPrompt;
class TUsers;
struct TProjectNode;

// How the commands open their dialogs: the program runs the forms through the dialog runner
// (main/forms/ProjectMenuDialogs.h); tests answer them directly. True when the dialog closed with OK.
class IProjectMenuDialogs
{
public:
    virtual ~IProjectMenuDialogs() = default;
    virtual bool RunProjectManager(TProjectManagerModel &aModel) = 0;
    virtual bool RunSaveAs(TSaveAsModel &aModel) = 0;
    virtual bool RunTemplates(TPanelTemplateModel &aModel) = 0;
    // The project manager's own small dialogs.
    virtual IProjectDialogs &ProjectDialogs() = 0;
};

struct TProjectMenuEnvironment
{
    TMainWindowModel &Window;
    TKAVFiles &Files;
    TPropProject &Project;
    TUsers &Users;
    TUserPrompt &Prompt;
    IProjectMenuDialogs &Dialogs;
    // The program's project name (set when a project is opened, made or renamed) and its
    // all-system-events export flag; the start-up owns both.
    QString &CurrentProjectName;
    bool &ExportAllSystemEvents;
    IHelpViewer *Help = nullptr;
    std::function<QDateTime()> Now = {};
};

class TProjectMenu
{
public:
    explicit TProjectMenu(TProjectMenuEnvironment aEnv);
    ~TProjectMenu();
    TProjectMenu(const TProjectMenu &) = delete;
    TProjectMenu &operator=(const TProjectMenu &) = delete;

    // ---- Operations ----
    bool RunProjectManager(TFormOperation aOperation);
    // Adds a panel of aType under the selected node's container; false (nothing added, aName empty)
    // without a container, for a duplicate name or a failed write. The counter is consumed anyway.
    bool AddNewPanel(TPanelType aType, QString &aName);
    // Deletes the selected region, site or panel (after its question); the selection then runs for
    // the node that is selected afterwards (the root after a panel), so the inspector and the status
    // bar show it.
    void DeleteSelectedNode();
    // Sets the pop-up menu's entries for aNode (also selecting it).
    void PopupMenu(TProjectNode *aNode);
    // The inspector's rename of the open project; true when it happened.
    bool RenameOpenProject(const QString &aOld, const QString &aNew);
    TPanelType PanelType() const { return fPanelType; }

    // ---- Commands ----
    void ManageProject();
    void OpenProject();
    void Save();
    void SaveAs();
    void SaveAsTemplate();
    void CreateFromTemplate();
    void DeleteTemplate();
    void Close();
    void ExportAllSysEvents();
    void AddRegion();
    void AddSite();
    void AddPanel(int aTag);

    // ---- Hooks ----
    // Before the project manager runs: a connected session disconnected, the communication-status
    // window hidden.
    std::function<void()> OnBeforeProjectManager;
    // A project was opened: the inspector shows the project at the client area's origin (read-only for
    // Operators and Visitors) with RenameOpenProject as its name-exit event.
    std::function<void()> OnShowProjectInspector;
    // Close: the tool windows hidden.
    std::function<void()> OnHideToolWindows;
    // The open panel reopened from its file (after Save As and Create From Template); the name is
    // the panel's.
    std::function<void(const QString &)> OnReopenPanel;
    // The data migration of an addressable panel made from a template (project folder, panel name).
    std::function<void(const QString &, const QString &)> OnMigratePanel;
    // A panel of that name is in the project (shows its own message).
    std::function<bool(const QString &)> IsDuplicatePanel;
    // A delete freed the open panels: none is named any more (the status bar).
    std::function<void()> OnPanelsFreed;
    // The CSV export of the open panel's events.
    std::function<void()> OnExportCSV;
    // Errors of the inspector's rename are shown after the inspector's exit has finished.
    std::function<void(const QString &)> ShowErrorDeferred;
    std::function<void()> RefreshInspectorDeferred;

private:
    TAuthority Role() const;
    QString UserName() const;
    bool Connected() const;
    bool MayConfigure(QLatin1StringView aRefusal);
    void Log(const QString &aText);
    void ProjectOpened();
    // The save before the project manager runs (New, Open, Management > Project); false on Cancel.
    bool SaveBeforeManager();
    bool DuplicatePanel(const QString &aName);
    TProjectNode *Selected() const;
    // Runs aStep with the tree's change handler detached.
    void Detached(const std::function<void()> &aStep);
    void RemoveNode(TProjectNode *aNode);
    void CleanUpAfterDelete();
    // The stored type of the panel of aPanelNode (its project entry's "PANELTYPE").
    TPanelType PanelTypeOf(TProjectNode &aPanelNode);

    TProjectMenuEnvironment fEnv;
    TPanelType fPanelType = KROA;
};
