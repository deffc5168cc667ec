// The Project and Configure commands over a real project on disk: adding regions, sites and panels
// (and what the edition's table refuses), deleting by role, panels from templates, save-as into a new
// project, the inspector's rename, close, and the tree pop-up's entries by node and role.
#include "main/MainWindowModel.h"
#include "main/ProjectMenu.h"
#include "users/LogonDialogs.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectAdminFixture.h"
#include "users/SaveAsModel.h"

#include <QFileInfo>

namespace {

// Runs menu commands by name on a window model with no form, then checks the tree, the project,
// the files on disk and the recorded prompts. Setup makes the project Alpha and opens it through
// the project manager command, as later reopenings do. Dialogs are answered by functions which
// drive the dialog's model and report whether it ended with OK, while logon dialogs are cancelled.
// The menu shares the current project name and the export flag with the fixture, and it has to be
// destroyed before the window it refers to.
class TNoLogon final : public ILogonDialogs
{
public:
    TDialogEnd ShowKAVLogon(TKAVLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowLogon(TLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowChangePassword(TChangePasswordModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowNewUser(TNewUserModel &) override { return TDialogEnd::deCancel; }
};

// Each dialog answered by the test's function (none: Cancel).
class TMenuDialogs final : public IProjectMenuDialogs
{
public:
    std::function<bool(TProjectManagerModel &)> Manager;
    std::function<bool(TSaveAsModel &)> SaveAs;
    std::function<bool(TPanelTemplateModel &)> Templates;
    TAnsweredDialogs Inner;
    // The function is tested before the call because calling an empty std::function throws; an
    // unset one therefore gives false.
    bool RunProjectManager(TProjectManagerModel &m) override { return Manager && Manager(m); }
    bool RunSaveAs(TSaveAsModel &m) override { return SaveAs && SaveAs(m); }
    bool RunTemplates(TPanelTemplateModel &m) override
    {
        // Runs before the test's function, so functions for this dialog start on a shown model;
        // those for the manager and Save As call Shown themselves.
        m.Shown();
        return Templates && Templates(m);
    }
    IProjectDialogs &ProjectDialogs() override { return Inner; }
};

class ProjectMenuTest : public ProjectAdminTest
{
protected:
    void SetUp() override
    {
        ProjectAdminTest::SetUp();
        // Alpha has to be on disk before OpenAlpha, which picks it by its position in the
        // manager's list.
        MakeProject("Alpha", {"01_00_00"});
        Make(KAV_NRV);
        OpenAlpha();
    }
    void TearDown() override
    {
        // The menu holds a reference to the window, so it goes first, and both go before the base
        // fixture's project and users.
        fMenu.reset();
        fWindow.reset();
        ProjectAdminTest::TearDown();
    }
    // Builds the window model and its menu for one edition. A test calls it again to change the
    // edition, or after a new logon has replaced the user store, since both objects refer to the
    // store that existed when they were made. The project then has to be opened again in the new
    // window.
    void Make(TChannel aChannel)
    {
        // Both old objects are dropped before anything new is made; a plain assignment would build
        // the new window while the old menu and window still lived.
        fMenu.reset();
        fWindow.reset();
        fWindow = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = aChannel,
                                                                            .Files = fFiles,
                                                                            .Settings = *fSettings,
                                                                            .Project = *fProject,
                                                                            .Users = *fUsers,
                                                                            .Dialogs = fLogon,
                                                                            .Prompt = fPrompt,
                                                                            .MakeSession = false});
        // The clock is a function that reads fNow at each call, so a time changed by a test takes
        // effect without making the menu again.
        fMenu = std::make_unique<TProjectMenu>(TProjectMenuEnvironment{*fWindow, fFiles, *fProject, *fUsers,
                                                                       fPrompt, fDialogs, fCurrent, fExportAll,
                                                                       nullptr, [this] { return fNow; }});
    }
    // Project > Open, choosing Alpha.
    void OpenAlpha()
    {
        // This answer stays set after the call, so a later open command picks the first project
        // again unless the test replaces it.
        fDialogs.Manager = [](TProjectManagerModel &m) {
            m.Shown();
            m.Activate();
            m.SelectProject(0);
            return m.OpenClick() == TDialogEnd::deOk;
        };
        fWindow->Command("mnuOpenProject");
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(fCurrent, "Alpha");
    }
    TProjectNode &Root() { return fWindow->Tree().Root(); }
    // Reads one field of a panel by its zero-based region, site and panel positions in the
    // project, which can differ from its place in the tree.
    QString Panel(int r, int s, int p, const char *aField) { return fProject->GetPanelInfo(r, s, p, aField); }

    TNoLogon fLogon;
    TMenuDialogs fDialogs;
    QString fCurrent;
    bool fExportAll = false;
    std::unique_ptr<TMainWindowModel> fWindow;
    std::unique_ptr<TProjectMenu> fMenu;
};

// Checks both directions: what opening in the setup switched on, and that closing hides the
// project view and disables saving again.
TEST_F(ProjectMenuTest, OpeningBuildsTheTreeAndEnablesSaving)
{
    EXPECT_EQ(Root().Text, "Alpha");
    EXPECT_TRUE(fWindow->ProjectViewVisible());
    EXPECT_TRUE(fWindow->Menus().Enabled("mnuSave"));
    EXPECT_TRUE(fWindow->Menus().Enabled("mnuSaveAs"));
    EXPECT_TRUE(fWindow->Menus().Visible("mnuImport")) << "the archive windows are wired";
    EXPECT_FALSE(fWindow->Menus().Visible("mnuExportAllSysEvents"));
    fWindow->Command("mnuClose");
    EXPECT_FALSE(fWindow->ProjectViewVisible());
    EXPECT_FALSE(fWindow->Menus().Enabled("mnuSave"));
}

// Choosing management in the manager makes the command run the dialog a second time with the wider
// operation, all within one command.
TEST_F(ProjectMenuTest, ManagementRunsTheManagerAgainWithEveryOperation)
{
    fWindow->Command("mnuClose");
    QList<TFormOperation> runs;
    fDialogs.Manager = [&runs](TProjectManagerModel &m) {
        runs << m.Operation();
        m.Shown();
        m.Activate();
        // One function answers both runs, so the number of recorded operations tells them apart:
        // at size 1 it asks for management, at size 2 it opens the project.
        if (runs.size() == 1)
            return m.ManagementClick() == TDialogEnd::deOk;
        EXPECT_TRUE(m.UserAssociation());
        m.SelectProject(0);
        return m.OpenClick() == TDialogEnd::deOk;
    };
    fWindow->Command("mnuOpenProject");
    EXPECT_EQ(runs, (QList<TFormOperation>{foOpen, foAll}));
    EXPECT_TRUE(fWindow->ProjectViewVisible());
    EXPECT_EQ(Root().Text, "Alpha");
}

// A panel added to the root still gets a region and a site in the project, both with empty names.
// The tree leaves these out, so PANEL1 is a direct child of the root while the project stores it
// at 0, 0, 0.
TEST_F(ProjectMenuTest, AddPanelOnTheRootOfAnEmptyProject)
{
    fWindow->Tree().Select(&Root());
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(11));
    ASSERT_EQ(Root().Children.size(), 1u);
    EXPECT_EQ(Root().Children[0]->Text, "PANEL1");
    ASSERT_EQ(fProject->NumRegion(), 1);
    EXPECT_EQ(fProject->GetRegionInfo(0, "ItemName"), "");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "ItemName"), "");
    EXPECT_EQ(Panel(0, 0, 0, "ItemName"), "PANEL1");
    EXPECT_EQ(Panel(0, 0, 0, "PANELTYPE"), "WXLC");
    EXPECT_EQ(Panel(0, 0, 0, "Status"), "Draft");
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetPanelFileName("PANEL1")));
    EXPECT_EQ(fMenu->PanelType(), WXLC);
}

// Follows the selection from node to node. Site numbers run on across the project: the site under
// the root is Site 1, so the one added below Region 1 is Site 2.
TEST_F(ProjectMenuTest, RegionsSitesAndPanelsGoWhereTheSelectedNodeSays)
{
    fWindow->Tree().Select(&Root());
    fWindow->Command("PopupAddRegion");
    // Adding the region left the root selected, which is why this site lands beside Region 1 and
    // not inside it.
    fWindow->Command("PopupAddSite");
    ASSERT_EQ(Root().Children.size(), 2u);
    EXPECT_EQ(Root().Children[0]->Text, "Region 1");
    EXPECT_EQ(Root().Children[1]->Text, "Site 1");
    fWindow->Tree().Select(Root().Children[0].get());
    fWindow->Command("PopupAddSite");
    TProjectNode *site = Root().Children[0]->Children[0].get();
    EXPECT_EQ(site->Text, "Site 2");
    fWindow->Tree().Select(site);
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(9));
    // Region 1 is region 0 and Site 2 is its first site, hence 0, 0, 0.
    EXPECT_EQ(Panel(0, 0, 0, "ItemName"), "PANEL1");
    EXPECT_EQ(Panel(0, 0, 0, "PANELTYPE"), "WXLA");
    // A site directly under the root is its own unnamed region's.
    fWindow->Tree().Select(Root().Children[1].get());
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(9));
    // The region is 1 here because the unnamed one made for Site 1 follows Region 1 in the
    // project.
    EXPECT_EQ(Panel(1, 0, 0, "ItemName"), "PANEL2");
    // A region cannot go below a site.
    fWindow->Command("PopupAddRegion");
    EXPECT_EQ(fPrompt.Informed.last(), "Cannot add region to panel");
}

TEST_F(ProjectMenuTest, AnEntryWithoutATypeAddsNothingAndConsumesNoCounter)
{
    // The conventional editions name no addressable type.
    Make(NRV);
    // The window and menu are new, so Alpha has to be opened in them before its root can be
    // selected.
    OpenAlpha();
    fWindow->Tree().Select(&Root());
    fWindow->Command(TMenuStateModel::AddPanelItem(9));
    EXPECT_TRUE(Root().Children.empty());
    EXPECT_EQ(fProject->NumRegion(), 0);
    // Entry 6 has a type in this edition. The name PANEL1 proves that the refused entry 9 took no
    // number; otherwise this panel would be PANEL2.
    fWindow->Command(TMenuStateModel::AddPanelItem(6));
    ASSERT_EQ(Root().Children.size(), 1u);
    EXPECT_EQ(Root().Children[0]->Text, "PANEL1");
    EXPECT_EQ(Panel(0, 0, 0, "PANELTYPE"), "PLMA");
}

// The role is checked in the commands themselves, not just in which menu entries are shown, so an
// editor is refused on each path tried here.
TEST_F(ProjectMenuTest, DeletingAndAddingNeedTheRightRoleWhateverCalls)
{
    fWindow->Tree().Select(&Root());
    // Added while the administrator is logged on, so that the editor has a node to try to delete.
    fWindow->Command("PopupAddRegion");
    fMenu.reset();
    fWindow.reset(); // the store is made anew for the editor's logon
    const int editor = LogOnAs(Editor, "eddie", "Editor#2024x");
    // Alpha is assigned to the editor before the project manager is opened under that logon.
    ASSERT_TRUE(fUsers->AddUserProj(editor, "Alpha"));
    Make(KAV_NRV);
    OpenAlpha();
    fWindow->Tree().Select(Root().Children[0].get());
    // A yes is waiting, so if the role check came after the question the deletion would go through
    // and the region count would show it. The empty list of questions confirms that the refusal
    // comes first.
    fPrompt.Answers = {TPromptAnswer::paYes};
    fWindow->Command("PopupDelete");
    // Calls the method directly, without the menu command, and expects the same refusal; this
    // gives the second of the two equal messages.
    fMenu->DeleteSelectedNode();
    fWindow->Command("PopupAddSite");
    EXPECT_EQ(fPrompt.Informed,
              (QStringList{"Insufficient privilege to delete node", "Insufficient privilege to delete node",
                           "Insufficient privilege to add node"}));
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
    EXPECT_EQ(fProject->NumRegion(), 1);
    EXPECT_TRUE(fProject->IsDisable("Project_Name")); // only an administrator renames
    // The rename is refused by role too, and the folder on disk keeps its old name.
    EXPECT_FALSE(fMenu->RenameOpenProject("Alpha", "Other"));
    EXPECT_TRUE(QFileInfo(fFiles.GetProjPath("Alpha")).isDir());
}

TEST_F(ProjectMenuTest, DeletingAPanelRemovesItsEntryNodeAndFiles)
{
    fWindow->Tree().Select(&Root());
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(9));
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(9));
    ASSERT_EQ(Root().Children.size(), 2u);
    // Deleting from a sub-node acts on the panel that owns it, as the name in the question shows.
    fWindow->Tree().Select(Root().Children[0]->Children[0].get()); // a sub-node of PANEL1
    fPrompt.Answers = {TPromptAnswer::paYes};
    fWindow->Command("PopupDelete");
    EXPECT_EQ(fPrompt.Asked, QStringList{"Are you sure to delete the panel PANEL1?"});
    ASSERT_EQ(Root().Children.size(), 1u);
    EXPECT_EQ(Root().Children[0]->Text, "PANEL2");
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetPanelFileName("PANEL1")));
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetPanelFileName("PANEL2")));
    // Each panel added to the root has its own unnamed region, so deleting one of two panels takes
    // the count from 2 to 1.
    EXPECT_EQ(fProject->NumRegion(), 1);
    // The deleted node must not stay selected, so the selection falls back to the root.
    EXPECT_EQ(fWindow->Tree().Selected(), &Root());
}

TEST_F(ProjectMenuTest, CreateFromTemplateCopiesTheTemplateIntoEveryFileOfTheNewPanel)
{
    // T1 from a real panel of the model, marked so its bytes are told from a new panel's.
    ASSERT_TRUE(fProject->NewPanel(WXLC, "SRC"));
    // The marker is an XML comment after the document's end: the file still parses, yet its bytes
    // differ from those of a newly made WXLC panel. Equal bytes later can therefore come only from
    // copying the template.
    const QByteArray xml = qelttest::ReadWholeFile(fFiles.GetPanelFileName("SRC")) + "<!--T1-->";
    const QByteArray ext = qelttest::ReadWholeFile(fFiles.GetPanelExtensionFileName("SRC")) + "<!--T1 ext-->";
    qelttest::WriteWholeFile(fFiles.TemplateDir() + "T1.XML", xml);
    qelttest::WriteWholeFile(fFiles.TemplateDir() + "T1.EXT", ext);
    // Well-formed XML with the wrong root element, so the refusal rests on the kind of document
    // and not on a parse error.
    qelttest::WriteWholeFile(fFiles.TemplateDir() + "Bad.XML", "<Users/>");
    fDialogs.Templates = [](TPanelTemplateModel &m) {
        m.Click(int(m.Entries().indexOf("T1")));
        return m.CreateClick() == TDialogEnd::deOk;
    };
    fWindow->Tree().Select(&Root());
    fWindow->Command("PopUpCreateFromTemplate");
    ASSERT_EQ(Root().Children.size(), 1u) << fPrompt.Errors.join('|').toStdString();
    // The type is read from the template, since this command names none.
    EXPECT_EQ(Panel(0, 0, 0, "PANELTYPE"), "WXLC");
    for (const QString &file :
         {fFiles.GetPanelFileName("PANEL1"), fFiles.GetActualPanelFileName("PANEL1"),
          fFiles.GetActualMapPanelFileName("PANEL1"), fFiles.GetDiagnosticPanelFileName("PANEL1")})
        EXPECT_EQ(qelttest::ReadWholeFile(file), xml) << file.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.GetPanelExtensionFileName("PANEL1")), ext);

    // A template that is no panel document adds nothing.
    fDialogs.Templates = [](TPanelTemplateModel &m) {
        m.Click(int(m.Entries().indexOf("Bad")));
        // Returns OK without going through CreateClick, so the refusal has to come from the menu
        // command after the dialog has closed.
        return true;
    };
    fWindow->Tree().Select(&Root());
    fWindow->Command("PopUpCreateFromTemplate");
    EXPECT_EQ(fPrompt.Errors.last(), "The template Bad is not a panel configuration.");
    EXPECT_EQ(Root().Children.size(), 1u);
}

// Saves twice over an existing template, first answering No, which must leave the old bytes, then
// Yes, which replaces them and also writes the extension file.
TEST_F(ProjectMenuTest, SaveAsTemplateAsksBeforeOverwriting)
{
    fWindow->Tree().Select(&Root());
    fWindow->Command(TMenuStateModel::PopupAddPanelItem(9));
    qelttest::WriteWholeFile(fFiles.TemplateDir() + "T.XML", "old");
    fDialogs.Templates = [](TPanelTemplateModel &m) {
        m.TypeName("T");
        return m.SaveClick() == TDialogEnd::deOk;
    };
    fPrompt.Answers = {TPromptAnswer::paNo};
    fWindow->Command("PopUpSaveAsTemplate");
    EXPECT_EQ(fPrompt.Asked, QStringList{"Overwrite existing template T?"});
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.TemplateDir() + "T.XML"), "old");
    // The list is set afresh for the second question, so each run finds exactly one answer.
    fPrompt.Answers = {TPromptAnswer::paYes};
    fWindow->Command("PopUpSaveAsTemplate");
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.TemplateDir() + "T.XML"),
              qelttest::ReadWholeFile(fFiles.GetPanelFileName("PANEL1")));
    EXPECT_TRUE(QFileInfo::exists(fFiles.TemplateDir() + "T.EXT"));
}

TEST_F(ProjectMenuTest, SaveAsToANewNameAssignsItAndRenamesTheRoot)
{
    fDialogs.SaveAs = [](TSaveAsModel &m) {
        m.Shown();
        // Backspace turns the proposed Alpha into Alph, and the typed letter makes it AlphB.
        m.BackspaceProjectName();
        m.TypeProjectName("B");
        return m.OkClick() == TDialogEnd::deOk;
    };
    fWindow->Command("mnuSaveAs");
    EXPECT_EQ(Root().Text, "AlphB");
    EXPECT_EQ(fCurrent, "AlphB");
    // User 0 already has Alpha at position 0, so the new project is the second entry, at 1.
    EXPECT_EQ(fUsers->GetUserProj(0, 1, "Project_Name"), "AlphB");
    EXPECT_EQ(Activities(1), QStringList{"Project: AlphB  Version: 01_00_00 saved"});
    // The same name in another letter case: a new version of the same project, nothing assigned.
    fDialogs.SaveAs = [](TSaveAsModel &m) {
        // ALPHB matches AlphB when letter case is ignored. The count stays at 2 (Alpha and AlphB),
        // the root keeps the stored spelling, and major 2 gives the version folder 02_00_00 under
        // AlphB.
        m.PasteProject_Name("ALPHB");
        m.SetValue(TSaveAsModel::vpMajor, 2);
        return m.OkClick() == TDialogEnd::deOk;
    };
    fWindow->Command("mnuSaveAs");
    EXPECT_EQ(fUsers->NumProjs(0), 2);
    EXPECT_EQ(Root().Text, "AlphB");
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetProjectFileName("AlphB", "02_00_00")));
}

// A refused rename must change nothing; an accepted one has to carry the folder, the open
// project's own path, the user's assignment and the activity log along together.
TEST_F(ProjectMenuTest, InspectorRenameRefusesDuplicatesAndRenamesOtherwise)
{
    MakeProject("Beta", {"01_00_00"});
    // The name on disk is Beta, so the comparison with existing projects ignores letter case.
    EXPECT_FALSE(fMenu->RenameOpenProject("Alpha", "beta"));
    EXPECT_EQ(fPrompt.Errors, QStringList{"Duplicated Project: beta"});
    EXPECT_EQ(fProject->GetProject_Name(), "Alpha");
    EXPECT_TRUE(QFileInfo(fFiles.GetProjPath("Alpha")).isDir());
    // A name holding a path separator is refused as a file name; Alpha stays in place, as the
    // successful rename after it needs.
    EXPECT_FALSE(fMenu->RenameOpenProject("Alpha", "../evil"));
    EXPECT_EQ(fPrompt.Errors.last(), "Invalid file name");
    ASSERT_TRUE(fMenu->RenameOpenProject("Alpha", "Gamma"));
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetProjectFileName("Gamma", "01_00_00")));
    EXPECT_EQ(fProject->GetFolder(), fFiles.GetProjectVersionPath("Gamma", "01_00_00"));
    EXPECT_EQ(fUsers->GetUserProj(0, 0, "Project_Name"), "Gamma");
    EXPECT_EQ(Activities(1), QStringList{"Project Renamed: Alpha -> Gamma"});
}

// Needs no project or window: the menu state alone decides the entries from node kind, role and
// whether the panel is addressable.
TEST(ProjectMenuPopup, EntriesByNodeKindAndRole)
{
    // The rows below are filled by position, so the order of these fields has to match the order
    // of the values.
    struct TCase
    {
        TTreeNodeKind Node;
        TAuthority Role;
        bool Addressable;
        bool Region, Site, Panel, Delete, Create, SaveTemplate, Export;
    };
    // The first two rows differ only in role: an administrator may create from a template on the
    // project node, an owner may not. The last row shows Delete to an editor on a panel, but
    // neither the template nor the export entry for a panel that is not addressable.
    const TCase cases[] = {
        {TTreeNodeKind::tnProject, Administrator, false, true, true, true, false, true, false, false},
        {TTreeNodeKind::tnProject, Owner, false, true, true, true, false, false, false, false},
        {TTreeNodeKind::tnRegion, Administrator, false, false, true, true, true, true, false, false},
        {TTreeNodeKind::tnSite, Administrator, false, false, false, true, true, true, false, false},
        {TTreeNodeKind::tnPanelOrSubNode, Owner, true, false, false, false, true, false, true, true},
        {TTreeNodeKind::tnPanelOrSubNode, Editor, false, false, false, false, true, false, false, false},
    };
    for (const TCase &c : cases) {
        // A new model for each row keeps the visibility set by one case from reaching the next.
        TMenuStateModel menus(KAV_NRV);
        menus.SetPopupMenu(c.Node, c.Role, c.Addressable);
        EXPECT_EQ(menus.Visible("PopupAddRegion"), c.Region);
        EXPECT_EQ(menus.Visible("PopupAddSite"), c.Site);
        EXPECT_EQ(menus.Visible("PopupAddPanel"), c.Panel);
        EXPECT_EQ(menus.Visible("PopupDelete"), c.Delete);
        EXPECT_EQ(menus.Visible("PopupSeparator"), c.Delete);
        EXPECT_EQ(menus.Visible("PopUpCreateFromTemplate"), c.Create);
        EXPECT_EQ(menus.Visible("PopUpSaveAsTemplate"), c.SaveTemplate);
        EXPECT_EQ(menus.Visible("mnuExportSysEvents"), c.Export);
        EXPECT_FALSE(menus.Visible("mnuExportAllSysEvents")) << "no all-events export wired";
        EXPECT_FALSE(menus.Visible("PopUpChangePanelToKROD"));
        // The added argument says that the all-events export is wired; the entry then appears
        // exactly where the single-panel export does.
        menus.SetPopupMenu(c.Node, c.Role, c.Addressable, true);
        EXPECT_EQ(menus.Visible("mnuExportAllSysEvents"), c.Export) << "the all-events export wired";
    }
}

// The pop-up's all-events entry runs the export wired in (the program's dialer-export command) with
// the all-events flag set (the table above: the pop-up offers it only once it is wired).
TEST_F(ProjectMenuTest, AllSystemEventsEntryRunsTheWiredExport)
{
    int runs = 0;
    fMenu->OnExportCSV = [&] {
        ++runs;
        // Checked inside the hook because the flag has to be set before the export starts, not
        // merely by the time the command returns.
        EXPECT_TRUE(fExportAll);
    };
    // Cleared first, so the true seen in the hook can come only from this command.
    fExportAll = false;
    fWindow->Command("mnuExportAllSysEvents");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fExportAll);
}

} // namespace
