/*
 * Carries out the project, template, configure and delete commands of the main window. The
 * constructor binds menu entry names to methods, and these keep three things in step: the project
 * data, the tree nodes that show it and the files on disk. Commands that copy or replace the open
 * project first take in the inspector's open edit and save, and stop when that does not go
 * through. Adding and deleting work out positions in the project data from a node's place among
 * its siblings, so tree and data must keep the same order. What other windows have to do is asked
 * of them through optional callbacks.
 */
#include "main/ProjectMenu.h"

#include "comm/uKAVSessionManager.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/NodeNumbers.h"
#include "panels/KAVPanel.h"
#include "panels/PanelBase.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyProject.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"
#include "users/ProjectStore.h"
#include "users/SaveAsModel.h"
#include "users/UserComponent.h"

#include <algorithm>

using namespace ProjectMsg;

namespace {

QString Latin(const char *aText)
{
    return QString::fromLatin1(aText);
}

// The node's place among its parent's children.
int IndexOf(const TProjectNode *aNode)
{
    // A null node and the root both give 0, the same as a first child; a caller that must tell
    // them apart checks the parent itself.
    if (!aNode || !aNode->Parent)
        return 0;
    const auto &siblings = aNode->Parent->Children;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [aNode](const auto &p) { return p.get() == aNode; });
    // The distance from the start is the zero-based position: the third child gives 2.
    return int(it - siblings.begin());
}

// What follows the question about the edits that could not be saved.
constexpr char kAskBeforeManager[] = QELT_TR_NOOP("before the project manager opens");
constexpr char kAskBeforeClose[] = QELT_TR_NOOP("before the project closes");

// The constants hold the untranslated text; it is translated here, when the question is asked.
QString AskedBefore(const char *aNext)
{
    return TranslateText(QString::fromLatin1(aNext)); // QELT_TR_NOOP texts
}

// Also serves as the position of the next child to be added: with three children at 0 to 2, the
// new one goes to 3. The node must not be null.
int ChildCount(const TProjectNode *aNode)
{
    return int(aNode->Children.size());
}

// Closes the node and its whole subtree by flag only; no tree event is raised.
void Collapse(TProjectNode &aNode)
{
    aNode.Expanded = false;
    for (const auto &child : aNode.Children)
        Collapse(*child);
}

} // namespace

TProjectMenu::TProjectMenu(TProjectMenuEnvironment aEnv) : fEnv(std::move(aEnv))
{
    // An empty clock is replaced by the system time, so the project manager can be handed fEnv.Now
    // without a test.
    if (!fEnv.Now)
        fEnv.Now = [] { return QDateTime::currentDateTime(); };
    TMainWindowModel &w = fEnv.Window;
    const auto on = [&w](const char *aName, std::function<void()> aHandler) {
        w.SetCommand(Latin(aName), std::move(aHandler));
    };
    on("mnuNewProject", [this] { ManageProject(); });
    on("mnuManageProject", [this] { ManageProject(); });
    on("mnuOpenProject", [this] { OpenProject(); });
    on("mnuDeleteProject", [this] { RunProjectManager(foDelete); });
    on("mnuSave", [this] { Save(); });
    on("mnuSaveAs", [this] { SaveAs(); });
    // The main menu's entry and its pop-up twin run the same method.
    for (const char *name : {"mnuSaveAsTemplate", "PopUpSaveAsTemplate"})
        on(name, [this] { SaveAsTemplate(); });
    for (const char *name : {"mnuCreateFromTemplate", "PopUpCreateFromTemplate"})
        on(name, [this] { CreateFromTemplate(); });
    on("mnuDeleteTemplate", [this] { DeleteTemplate(); });
    on("mnuClose", [this] { Close(); });
    on("mnuExportAllSysEvents", [this] { ExportAllSysEvents(); });
    for (const char *name : {"mnuAddRegion", "PopupAddRegion"})
        on(name, [this] { AddRegion(); });
    for (const char *name : {"MnuAddSite", "PopupAddSite"})
        on(name, [this] { AddSite(); });
    // The tag is captured by value, so each handler keeps its own number after the loop has ended.
    // Nine tags with two entries each make eighteen commands.
    for (int tag = 3; tag <= 11; ++tag) {
        w.SetCommand(TMenuStateModel::AddPanelItem(tag), [this, tag] { AddPanel(tag); });
        w.SetCommand(TMenuStateModel::PopupAddPanelItem(tag), [this, tag] { AddPanel(tag); });
    }
    for (const char *name : {"mnuDelete", "PopupDelete"})
        on(name, [this] {
            // The menus are refreshed whether or not anything was deleted, and Selected() is read
            // again afterwards because the node selected before may be gone.
            DeleteSelectedNode();
            fEnv.Window.SetPanelReportMenus();
            fEnv.Window.UpdateConfigureMenu(Selected());
        });
    w.Menus().HideUnwiredProjectEntries();
}

TProjectMenu::~TProjectMenu() = default;

// ---- Helpers ----

TAuthority TProjectMenu::Role() const
{
    return fEnv.Window.Role();
}

QString TProjectMenu::UserName() const
{
    return fEnv.Window.UserName();
}

bool TProjectMenu::Connected() const
{
    // No session counts as not connected; any status other than ctDisconnected counts as
    // connected.
    TMainSession *session = fEnv.Window.Session();
    return session && session->Manager().SMConnectionStatus() != ctDisconnected;
}

// The refusal is told to the user here, so callers simply return on false. Where a command also
// tests the node, this check stands after that test, so that the message does not appear for a
// node the command would ignore anyway.
bool TProjectMenu::MayConfigure(QLatin1StringView aRefusal)
{
    const TAuthority role = Role();
    if (role == Administrator || role == Owner)
        return true;
    fEnv.Prompt.Inform(ProjectText(aRefusal));
    return false;
}

void TProjectMenu::Log(const QString &aText)
{
    fEnv.Project.AddActivity(UserName(), aText);
}

TProjectNode *TProjectMenu::Selected() const
{
    return fEnv.Window.Tree().Selected();
}

// Runs a step with the tree's selection handler taken off, so that selections made while nodes are
// built or removed do not reach it. The handler is put back on both ways out. A caller that wants
// the final selection acted on must select again afterwards, and a handler set during the step
// would be overwritten.
void TProjectMenu::Detached(const std::function<void()> &aStep)
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    std::function<void(TProjectNode *)> handler = std::exchange(tree.OnSelect, nullptr);
    try {
        aStep();
    } catch (...) {
        // Put back before the exception travels on, or the tree would stay deaf to selections
        // after a failed step.
        tree.OnSelect = std::move(handler);
        throw;
    }
    tree.OnSelect = std::move(handler);
}

void TProjectMenu::ProjectOpened()
{
    fEnv.Window.Menus().SetProjectOpen(true);
    // The name can be edited by an administrator only, the same role that RenameOpenProject
    // demands.
    if (Role() == Administrator)
        fEnv.Project.Enable(QStringLiteral("Project_Name"));
    else
        fEnv.Project.Disable(QStringLiteral("Project_Name"));
    if (OnShowProjectInspector)
        OnShowProjectInspector();
}

// A filled IsDuplicatePanel replaces the search below altogether. Otherwise every panel entry of
// the project is compared without regard to case, so "PANEL1" clashes with "Panel1".
bool TProjectMenu::DuplicatePanel(const QString &aName)
{
    if (IsDuplicatePanel)
        return IsDuplicatePanel(aName);
    TPropProject &p = fEnv.Project;
    for (int r = 0; r < p.NumRegion(); ++r)
        for (int s = 0; s < p.NumSite(r); ++s)
            for (int n = 0; n < p.NumPanel(r, s); ++n)
                if (p.GetPanelInfo(r, s, n, QStringLiteral("ItemName")).compare(aName, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

// ---- Project manager ----

bool TProjectMenu::RunProjectManager(TFormOperation aOperation)
{
    // Runs the dialog and, when a project comes out of it, makes that project the current one and
    // shows its tree. True means a project is on show; the callers then do the rest of the opening
    // through ProjectOpened.
    TProjectStore store(fEnv.Files);
    TProjectManagerModel manager({store, fEnv.Users, fEnv.Project, fEnv.Prompt, fEnv.Dialogs.ProjectDialogs(),
                                  fEnv.Help, fEnv.Now, fEnv.CurrentProjectName,
                                  fEnv.Window.ProjectViewVisible() ? fEnv.Project.GetFolder() : QString()});
    // Set by the manager while its dialog runs and read after the dialog has closed. It is tested
    // before the dialog's result, which is therefore dropped when the full manager is wanted next.
    bool again = false;
    manager.OnManagement = [&again] { again = true; };
    // Deleting the project clears the window from the outside in: the facia pages are hidden
    // before the panels they show are freed, then the tree goes and the menus follow.
    manager.OnDeleteProject = [this] {
        if (fEnv.Window.OnHideFaciaPages)
            fEnv.Window.OnHideFaciaPages();
        if (fEnv.Window.Panel())
            fEnv.Window.FreeAllPanels();
        fEnv.Window.CloseProjectView();
        fEnv.Window.Menus().SetProjectOpen(false);
    };
    manager.SetOperation(aOperation);
    manager.ShowUserAssociation(aOperation == foAll);
    // Renaming in the manager is for when no project is on show; one that is open goes through
    // RenameOpenProject, which also updates the tree and the project object.
    manager.SetRenameAllowed(!fEnv.Window.ProjectViewVisible() && Role() == Administrator);
    const bool ok = fEnv.Dialogs.RunProjectManager(manager);
    if (again)
        return RunProjectManager(foAll);
    if (!ok || manager.CurProj().isEmpty())
        return false;
    fEnv.CurrentProjectName = manager.CurProj();
    fEnv.Project.SetProject_Name(manager.CurProj());
    // The name is set before the tree is built, and the build runs detached so that selections
    // made on the way do not reach the selection handler.
    Detached([this] { fEnv.Window.BuildProjectTree(fEnv.CurrentProjectName); });
    fEnv.Window.ShowProjectView();
    fEnv.Window.Menus().SetProjectOpen(true);
    return true;
}

bool TProjectMenu::SaveBeforeManager()
{
    // The project manager may open another version or project, or make a new one, into the project
    // object: the project's own fields (a region's, a site's) are saved with the open panels first, or
    // asked about, as closing the project does.
    return fEnv.Window.SaveBeforeLeaving(TSaveScope::ProjectAndPanels, TAfterSave::KeepOpen,
                                         AskedBefore(kAskBeforeManager));
}

void TProjectMenu::ManageProject()
{
    // Comes before the save, so that text still being typed in the inspector is part of what is
    // saved.
    fEnv.Window.TakeInOpenEdit();
    if (OnBeforeProjectManager)
        OnBeforeProjectManager();
    if (!SaveBeforeManager())
        return;
    if (RunProjectManager(foAll))
        ProjectOpened();
}

void TProjectMenu::OpenProject()
{
    fEnv.Window.TakeInOpenEdit();
    if (OnBeforeProjectManager)
        OnBeforeProjectManager();
    if (!SaveBeforeManager())
        return;
    fEnv.Window.ShowNarratorPicture(false);
    if (!RunProjectManager(foOpen))
        return;
    // Reached only once a project has been opened; the pages still belong to the panel shown
    // before.
    if (fEnv.Window.OnHideFaciaPages)
        fEnv.Window.OnHideFaciaPages();
    fEnv.Window.SetMenusForPanelAndRole();
    ProjectOpened();
    fEnv.Window.SetPanelReportMenus();
}

// ---- Save ----

namespace {

// The technician's own save (Save, Save As) stores the COM port that the addressable panel on show
// offers while none is chosen, the one its inspector shows and its sessions open: from then on it is
// the panel's choice. Exit, Close and leaving the panel save its edits without it.
void StoreShownComPort(TMainWindowModel &aWindow)
{
    // The cast gives null for no panel and for a conventional one; neither has an offered port to
    // store.
    if (auto *panel = dynamic_cast<TKAVPanel *>(aWindow.Panel()))
        panel->StoreOfferedComPort();
}

} // namespace

void TProjectMenu::Save()
{
    // What is being typed in the inspector is saved with the rest; a save that fails keeps it.
    fEnv.Window.TakeInOpenEdit();
    if (!fEnv.Window.MaySave())
        return;
    // Done before the panels are saved, so that the port is written by this same save.
    StoreShownComPort(fEnv.Window);
    QStringList failures;
    // A project that cannot be written does not keep the panels from being saved; the errors of
    // both are gathered and told together.
    const bool projectSaved = fEnv.Project.SaveProject();
    if (!projectSaved)
        failures << fEnv.Project.LastError();
    const QStringList panelFailures = fEnv.Window.SaveOpenPanels(TAfterSave::KeepOpen);
    TPanelBase *panel = fEnv.Window.Panel();
    // An empty name stands for a part without failure. If the project is written but "Panel3" is
    // not, the list holds the panel's errors, the project name is empty and the panel name is
    // "Panel3".
    fEnv.Window.TellUnsaved(failures + panelFailures, projectSaved ? QString() : fEnv.Project.GetProject_Name(),
                            panelFailures.isEmpty() || !panel ? QString() : panel->PanelName(),
                            PanelSaveNext::KeptForNextSave);
}

void TProjectMenu::SaveAs()
{
    fEnv.Window.TakeInOpenEdit();
    // The old name is kept for the comparison further down; without a name there is no project to
    // copy.
    const QString oldName = fEnv.Project.GetProject_Name();
    if (oldName.isEmpty() || !fEnv.Window.MaySave())
        return;
    // The new version is a copy of the files: a panel that could not be written would be copied
    // without its edits, and the copy then opened in its place.
    StoreShownComPort(fEnv.Window);
    const QStringList failures = fEnv.Window.SaveOpenPanels(TAfterSave::KeepOpen);
    if (!failures.isEmpty()) {
        TPanelBase *panel = fEnv.Window.Panel();
        fEnv.Window.TellUnsaved(failures, QString(), panel ? panel->PanelName() : QString(),
                                PanelSaveNext::SaveAsNotMade);
        return;
    }
    TProjectStore store(fEnv.Files);
    TSaveAsModel saveAs(store, fEnv.Project, fEnv.Prompt);
    saveAs.NotSaved = [](const QString &aProject, const QString &aPanel, const QStringList &aErrors) {
        return NotSavedText(aProject, aPanel, aErrors, QString::fromLatin1(PanelSaveNext::SaveAsNotMade));
    };
    saveAs.SetProject_Name(oldName);
    if (!fEnv.Dialogs.RunSaveAs(saveAs))
        return;
    const QString name = saveAs.SavedName();
    // A new version under the same name needs neither a new user link nor a new root text. Case is
    // ignored here, so going from "School" to "school" counts as the same project.
    if (name.compare(oldName, Qt::CaseInsensitive) != 0) {
        fEnv.Users.AddUserProj(fEnv.Users.LoggedOnUserNum(), name); // false when it had it already
        fEnv.Window.Tree().Root().Text = name;
        if (fEnv.Window.Tree().OnStructureChange)
            fEnv.Window.Tree().OnStructureChange();
    }
    Log(ProjectFormat(ProjectSaved, name, saveAs.Version()));
    // The project object moves over to the version just written, so later edits and saves go there
    // and the earlier version stays as it was.
    if (!fEnv.Project.OpenProject(fEnv.Files.GetProjectFileName(name, saveAs.Version())))
        fEnv.Prompt.Error(fEnv.Project.LastError());
    fEnv.CurrentProjectName = fEnv.Project.GetProject_Name();
    // The panel on show was loaded from the earlier version and is opened again by name.
    if (TPanelBase *panel = fEnv.Window.Panel(); panel && OnReopenPanel)
        OnReopenPanel(panel->PanelName());
}

// ---- Templates ----

void TProjectMenu::SaveAsTemplate()
{
    TProjectNode *node = Selected();
    // Images 0, 1 and 2 are the project, region and site nodes, which stand above any panel. The
    // role check comes last because it shows a message.
    if (!node || (node->ImageIndex >= 0 && node->ImageIndex <= 2) || !MayConfigure(InsufficientPrivilege))
        return;
    // The selection may be a node below the panel; the template is made from the panel it belongs
    // to.
    TProjectNode *panelNode = TProjectTreeModel::FindPanelNode(node);
    if (!panelNode)
        return;
    fEnv.Window.TakeInOpenEdit();
    TPanelTemplates templates(fEnv.Files);
    TPanelTemplateModel dialog(templates, fEnv.Prompt, poSave);
    if (!fEnv.Dialogs.RunTemplates(dialog))
        return;
    const QString name = dialog.Name().trimmed();
    // The question is put only when the name is taken, and any answer but Yes leaves the existing
    // template alone.
    if (templates.Exists(name)
        && fEnv.Prompt.Ask(ProjectText(OverwriteTemplate) + name + QLatin1Char('?'), false)
               != TPromptAnswer::paYes)
        return;
    // The template is a copy of the panel's file: one that could not be written would leave out the
    // edits.
    if (TPanelBase *panel = fEnv.Window.Panel();
        panel && !fEnv.Window.SavePanelOnRoad(*panel, PanelSaveNext::TemplateNotMade))
        return;
    const QString panelName = panelNode->Text;
    // Only an addressable panel has an extension file; a conventional one is its ".XML" alone.
    const QString extension = PanelFamilyOf(PanelTypeOf(*panelNode)) == TPanelFamily::pfKAV
                                  ? fEnv.Files.GetPanelExtensionFileName(panelName)
                                  : QString();
    if (!templates.Save(name, fEnv.Files.GetPanelFileName(panelName), extension))
        fEnv.Prompt.Error(templates.Error());
}

// Reads the type from the project entry at the node's position, not from a loaded panel, so the
// panel need not be the one on show.
TPanelType TProjectMenu::PanelTypeOf(TProjectNode &aPanelNode)
{
    const TNodeNumbers numbers = GetNodeNumbers(&aPanelNode);
    return StrToPanelType(
        fEnv.Project.GetPanelInfo(numbers.Region, numbers.Site, numbers.Panel, QStringLiteral("PANELTYPE")));
}

void TProjectMenu::CreateFromTemplate()
{
    if (!Selected() || !MayConfigure(AddNodePrivilege))
        return;
    TPanelTemplates templates(fEnv.Files);
    TPanelTemplateModel dialog(templates, fEnv.Prompt, poCreate);
    // A negative selection means that no template was picked.
    if (!fEnv.Dialogs.RunTemplates(dialog) || dialog.Selected() < 0)
        return;
    const QString templateName = dialog.SelectedName();
    // The type comes from the template itself; without it no panel can be made, so this is settled
    // before anything is added to the project.
    const std::optional<TPanelType> type = templates.Model(templateName);
    if (!type) {
        fEnv.Prompt.Error(templates.Error());
        return;
    }
    fPanelType = *type;
    QString name;
    // The panel is first made in the ordinary way, which fills in its name; the file names below
    // are built from that name and the template's content is then copied to them.
    if (!AddNewPanel(fPanelType, name))
        return; // nothing was added: nothing to copy to
    TKAVFiles &files = fEnv.Files;
    const bool addressable = PanelFamilyOf(fPanelType) == TPanelFamily::pfKAV;
    // The panel file and its companions; the extension file only for an addressable panel (a
    // conventional template has none).
    const QStringList targets{files.GetPanelFileName(name), files.GetActualPanelFileName(name),
                              files.GetActualMapPanelFileName(name), files.GetDiagnosticPanelFileName(name)};
    if (!templates.CopyTo(templateName, targets,
                          addressable ? files.GetPanelExtensionFileName(name) : QString())) {
        fEnv.Prompt.Error(templates.Error());
        return;
    }
    // Comes before the reopening, so that the panel is loaded after the migration step and not
    // before it.
    if (addressable && OnMigratePanel)
        OnMigratePanel(fEnv.Project.GetFolder(), name);
    if (OnReopenPanel)
        OnReopenPanel(name);
}

void TProjectMenu::DeleteTemplate()
{
    if (!MayConfigure(InsufficientPrivilege))
        return;
    TPanelTemplates templates(fEnv.Files);
    TPanelTemplateModel dialog(templates, fEnv.Prompt, poDelete);
    // The result is not needed: the model was made for deleting and holds the templates and the
    // prompt, so nothing is left to do here.
    fEnv.Dialogs.RunTemplates(dialog);
}

// ---- Close, export ----

void TProjectMenu::Close()
{
    // Checked before anything is taken in or saved, so a refusal leaves the project and its
    // windows untouched.
    if (Connected()) {
        fEnv.Prompt.Inform(ProjectText(CannotCloseConnected));
        return;
    }
    // What is being typed in the inspector is taken in, and the project's own edits are kept as
    // Exit keeps them (a role that may not save had nothing to edit); a file that cannot be written
    // is asked about, and Cancel keeps the project open.
    fEnv.Window.TakeInOpenEdit();
    if (!fEnv.Window.SaveBeforeLeaving(TSaveScope::ProjectAndPanels, TAfterSave::Free,
                                       AskedBefore(kAskBeforeClose)))
        return;
    if (OnHideToolWindows)
        OnHideToolWindows();
    // From here on nothing asks again: the edits were dealt with above. The panels go before the
    // tree, and the menus change last.
    fEnv.Window.FreeAllPanels();
    fEnv.Window.CloseProjectView();
    fEnv.Window.Menus().SetProjectOpen(false);
}

void TProjectMenu::ExportAllSysEvents()
{
    // OnExportCSV takes no argument, so the wish for all events travels in this flag, which must
    // be set before the call.
    fEnv.ExportAllSystemEvents = true;
    if (OnExportCSV)
        OnExportCSV();
}

// ---- Configure ----

void TProjectMenu::AddRegion()
{
    TProjectNode *node = Selected();
    if (!node || !MayConfigure(AddNodePrivilege))
        return;
    if (node->ImageIndex > 1) {
        fEnv.Prompt.Inform(ProjectText(CannotAddRegion));
        return;
    }
    const int region = ChildCount(node);
    const QString name = ProjectText(RegionPrefix) + QString::number(fEnv.Project.GetRegionCounter());
    // The project data is changed first and the node added only on success, so a refused region
    // leaves no node behind.
    if (!fEnv.Project.AddRegion(region, name)) {
        fEnv.Prompt.Error(fEnv.Project.LastError());
        return;
    }
    node->Add(name, 1, 1);
    node->Expanded = true;
    if (fEnv.Window.Tree().OnStructureChange)
        fEnv.Window.Tree().OnStructureChange();
}

void TProjectMenu::AddSite()
{
    TProjectNode *node = Selected();
    // A site can hang under the project node (0) or a region (1); other nodes are ignored without
    // a message.
    if (!node || node->ImageIndex > 1 || node->ImageIndex < 0 || !MayConfigure(AddNodePrivilege))
        return;
    const QString name = ProjectText(SitePrefix) + QString::number(fEnv.Project.GetSiteCounter());
    // A site directly under the root is stored as a region of its own. With two children under the
    // root it becomes region 2; under the region at place 1 that has three sites it becomes site 3
    // of region 1.
    const bool added = node->ImageIndex == 0 ? fEnv.Project.AddSiteAsRegion(ChildCount(node), name)
                                             : fEnv.Project.AddSite(IndexOf(node), ChildCount(node), name);
    if (!added) {
        fEnv.Prompt.Error(fEnv.Project.LastError());
        return;
    }
    node->Add(name, 2, 2);
    node->Expanded = true;
    if (fEnv.Window.Tree().OnStructureChange)
        fEnv.Window.Tree().OnStructureChange();
}

void TProjectMenu::AddPanel(int aTag)
{
    if (!Selected() || !MayConfigure(AddNodePrivilege))
        return;
    // Which type a tag stands for depends on the edition's channel, and a tag may stand for none.
    const std::optional<TPanelType> type = TMenuStateModel::AddPanelType(aTag, fEnv.Window.Channel());
    if (!type)
        return; // the entry names no panel type in this edition: nothing is added
    fPanelType = *type;
    QString name;
    // AddNewPanel leaves the new panel's node selected; for tags 9 to 11 a further selection is
    // asked for, and only if the panel was really added.
    if (AddNewPanel(fPanelType, name) && aTag >= 9)
        fEnv.Window.Tree().SelectPanelNode(9, false);
}

// Adds a panel in three steps: the entry in the project data, the panel itself through NewPanel,
// then the tree nodes. The tree is touched only after the first two have succeeded.
bool TProjectMenu::AddNewPanel(TPanelType aType, QString &aName)
{
    // Stays empty on every failure; the name is handed out only at the very end.
    aName.clear();
    TProjectNode *container = TProjectTreeModel::FindContainerNode(Selected());
    if (!container || !MayConfigure(AddNodePrivilege))
        return false;
    const QString name = PanelPrefix + QString::number(fEnv.Project.GetPanelCounter());
    if (DuplicatePanel(name))
        return false;
    TPropProject &p = fEnv.Project;
    bool added = false;
    int region = 0, site = 0, panel = 0;
    try {
        // The depth of the container decides the position. Under a root with four children the
        // panel makes region 4; under region 1 with two sites it makes site 2 there; under the
        // site at place 1 of region 2 with three panels it becomes panel 3 at (2, 1). For a site
        // directly under the root, the site number stays 0.
        switch (container->ImageIndex) {
        case 0:
            region = ChildCount(container);
            added = p.AddPanelAsRegion(region, name, aType);
            break;
        case 1:
            region = IndexOf(container);
            site = ChildCount(container);
            added = p.AddPanelAsSite(region, site, name, aType);
            break;
        case 2:
            if (container->Parent && container->Parent->ImageIndex == 0)
                region = IndexOf(container); // a site directly under the root is an unnamed region's
            else
                region = IndexOf(container->Parent), site = IndexOf(container);
            panel = ChildCount(container);
            added = p.AddPanel(region, site, panel, name, aType);
            break;
        default: return false;
        }
        // Run only after the entry has been added, as the second half of making the panel.
        if (added && !p.NewPanel(aType, name)) {
            fEnv.Prompt.Error(p.LastError());
            return false;
        }
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        return false;
    }
    if (!added) {
        fEnv.Prompt.Error(p.LastError());
        return false;
    }
    TProjectNode *node = container->Add(name, 0, TProjectTreeModel::PanelImageIndex(aType));
    auto item = std::make_unique<TPanelItem>(region, site, panel);
    // The node holds a plain pointer; ownership moves to the window's garbage collector in the
    // next step, so the address has to be taken before the move.
    node->Data = item.get();
    fEnv.Window.GarbageCollector().push_back(std::move(item));
    if (PanelFamilyOf(aType) == TPanelFamily::pfKAV)
        TProjectTreeModel::AddKAVPanelSubNodes(*node, TProjectTreeModel::PanelNodeCode(aType));
    else
        TProjectTreeModel::AddConvPanelSubNodes(*node, TProjectTreeModel::PanelNodeCode(aType), aType);
    container->Expanded = true;
    // The view is told of the new nodes before one of them is selected.
    if (fEnv.Window.Tree().OnStructureChange)
        fEnv.Window.Tree().OnStructureChange();
    fEnv.Window.Tree().Select(node);
    // Closes only the new panel's own subtree; its container stays open, so the panel can be seen.
    Collapse(*node);
    aName = name;
    return true;
}

// ---- Delete ----

void TProjectMenu::RemoveNode(TProjectNode *aNode)
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    tree.Select(&tree.Root()); // nothing keeps pointing into the subtree that goes
    auto &siblings = aNode->Parent->Children;
    // Erasing frees the node and all below it, so aNode must not be used after this. The node must
    // have a parent; its data object lives on in the garbage collector.
    siblings.erase(siblings.begin() + IndexOf(aNode));
    if (tree.OnStructureChange)
        tree.OnStructureChange();
}

void TProjectMenu::CleanUpAfterDelete()
{
    // The inspector lets go of the panel's objects before these are freed; OnPanelsFreed is told
    // only when they are gone.
    fEnv.Window.HideInspector();
    fEnv.Window.FreeAllPanels();
    if (OnPanelsFreed)
        OnPanelsFreed();
}

void TProjectMenu::DeleteSelectedNode()
{
    TProjectNode *node = Selected();
    if (!node || !MayConfigure(DeleteNodePrivilege))
        return;
    TPropProject &p = fEnv.Project;
    TProjectTreeModel &tree = fEnv.Window.Tree();
    const TTreeNodeKind kind = TreeNodeKindOfImage(node->ImageIndex);
    // The project node cannot be deleted here, and RemoveNode needs a parent to take the node
    // from.
    if (kind == TTreeNodeKind::tnProject || !node->Parent)
        return;
    // Says whether the selection is made once more after the detached step, whose own selections
    // the handler did not see. For a panel it turns true only once the panel has been removed, so
    // a refused or declined deletion leaves the selection alone.
    bool reselect = true;
    try {
        // A return inside this step leaves only the step: the code after the try block still runs.
        Detached([&] {
            if (kind == TTreeNodeKind::tnRegion || kind == TTreeNodeKind::tnSite) {
                const bool region = kind == TTreeNodeKind::tnRegion;
                if (fEnv.Prompt.Ask(ProjectText(region ? ConfirmDeleteRegion : ConfirmDeleteSite), false)
                    != TPromptAnswer::paYes)
                    return;
                // Mirrors AddSite: a site directly under the root is a region in the data. At
                // place 2 under the root it is DeleteRegion(2); at place 2 in region 1 it is
                // DeleteSite(1, 2).
                const bool underRoot = node->Parent->ImageIndex == 0;
                const bool deleted = region || underRoot ? p.DeleteRegion(IndexOf(node))
                                                         : p.DeleteSite(IndexOf(node->Parent), IndexOf(node));
                if (!deleted)
                    fEnv.Prompt.Error(p.LastError());
                CleanUpAfterDelete();
                RemoveNode(node);
                return;
            }
            reselect = false;
            if (Connected()) {
                fEnv.Prompt.Inform(ProjectText(CannotDeleteConnected));
                return;
            }
            // A node below a panel stands for the whole panel, which is what gets deleted.
            TProjectNode *panelNode = TProjectTreeModel::FindPanelNode(node);
            if (!panelNode || !panelNode->Parent)
                return;
            // The question names the project entry that goes.
            const TNodeNumbers n = GetNodeNumbers(panelNode);
            QString question = ProjectText(ConfirmDeletePanel);
            const QString name = p.GetPanelInfo(n.Region, n.Site, n.Panel, QStringLiteral("ItemName"));
            question.replace(QLatin1String("%s"), name);
            if (fEnv.Prompt.Ask(question, false) != TPromptAnswer::paYes)
                return;
            // Hidden while the panel still exists, before CleanUpAfterDelete frees it.
            if (fEnv.Window.OnHideFaciaPages)
                fEnv.Window.OnHideFaciaPages();
            TProjectNode *parent = panelNode->Parent;
            // Parent and place are read while the node is still in the tree.
            const int index = IndexOf(panelNode);
            // The four cases undo what AddNewPanel did: a panel under the root goes with its
            // region, one under a region with its site. Under a site directly below the root the
            // position is (site's place, 0, index), otherwise (region, site, index).
            bool deleted = false;
            if (parent->ImageIndex == 0)
                deleted = p.DeleteRegion(index);
            else if (parent->ImageIndex == 1)
                deleted = p.DeleteSite(IndexOf(parent), index);
            else if (parent->Parent && parent->Parent->ImageIndex == 0)
                deleted = p.DeletePanel(IndexOf(parent), 0, index);
            else
                deleted = p.DeletePanel(IndexOf(parent->Parent), IndexOf(parent), index);
            if (!deleted)
                fEnv.Prompt.Error(p.LastError());
            CleanUpAfterDelete();
            RemoveNode(panelNode);
            // The root is selected: the inspector and the status bar show it, not what went.
            reselect = true;
        });
    } catch (const EQeltError &e) {
        // By now Detached has put the selection handler back, so a selection made below reaches
        // it.
        fEnv.Prompt.Error(e.Message());
    }
    // Selecting the current node again, now with the handler in place, brings the rest of the
    // window up to date; the root stands in when nothing is selected.
    if (reselect)
        tree.Select(tree.Selected() ? tree.Selected() : &tree.Root());
}

// ---- Pop-up menu and rename ----

void TProjectMenu::PopupMenu(TProjectNode *aNode)
{
    if (!aNode)
        return;
    // The pop-up's commands act on the selected node, so the clicked node has to be selected
    // before the menu is shown.
    fEnv.Window.Tree().Select(aNode);
    fEnv.Window.Menus().SetPopupMenu(TreeNodeKindOfImage(aNode->ImageIndex), Role(),
                                     fEnv.Window.PanelFamily() == TPanelFamily::pfKAV, bool(OnExportCSV));
}

bool TProjectMenu::RenameOpenProject(const QString &aOld, const QString &aNew)
{
    // Common way out for a refused rename: tells the reason if there is one, puts the old name
    // back into the node and the project object, and returns false for the caller to pass on.
    const auto refuse = [&](const QString &aText) {
        if (!aText.isEmpty()) {
            if (ShowErrorDeferred)
                ShowErrorDeferred(aText);
            else
                fEnv.Prompt.Error(aText);
        }
        if (TProjectNode *node = Selected())
            node->Text = aOld;
        fEnv.Project.SetProject_Name(aOld);
        if (fEnv.Window.Tree().OnStructureChange)
            fEnv.Window.Tree().OnStructureChange();
        return false;
    };
    if (Role() != Administrator)
        return refuse(ProjectText(InsufficientPrivilege));
    const std::optional<QString> name = AcceptProjectName(aNew);
    if (!name)
        return refuse(ProjectText(InvalidFileName));
    // An unchanged name is no error: false only says that no rename took place, and no message
    // appears.
    if (*name == aOld)
        return false;
    TProjectStore store(fEnv.Files);
    // The stored project is renamed before anything in memory follows, so on failure putting the
    // old name back is enough.
    if (!store.RenameProject(aOld, *name))
        return refuse(store.Error());
    fEnv.Users.RenameProject(aOld, *name); // false also when nobody had it
    // Read before the project is opened again, since both the file name and the folder below are
    // built from it.
    const QString version = fEnv.Project.GetVersion();
    if (!fEnv.Project.OpenProject(fEnv.Files.GetProjectFileName(*name, version)))
        fEnv.Prompt.Error(fEnv.Project.LastError());
    // Folder and name are set before the save, so that it goes to the renamed project and under
    // its new name.
    fEnv.Project.SetFolder(fEnv.Files.GetProjectVersionPath(*name, version));
    fEnv.Project.SetProject_Name(*name);
    fEnv.Project.SaveProject();
    fEnv.CurrentProjectName = *name;
    if (TProjectNode *node = Selected())
        node->Text = *name;
    if (RefreshInspectorDeferred)
        RefreshInspectorDeferred();
    Log(ProjectText(ProjectRenamed) + aOld + QStringLiteral(" -> ") + *name);
    return true;
}
