// The project store and the project manager on real folders: listing, versions, changes text, name
// rule, create, rename, delete (project and version), user assignment and the rights the presenter
// checks itself.
#include "ProjectAdminFixture.h"

#include "foundation/QELTGlobalFiles.h"
#include "users/ProjectNameRule.h"
#include "users/StoreTemp.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Runs the project store and the manager model on real folders, without a window. Manager() builds
// the model and takes it through SetOperation, Shown and Activate; a test then selects rows, calls
// the click methods and checks folders, assignments, the activity log and the prompts. Replies
// come from fPrompt.Answers, typed names and chosen rows from fDialogs, so they have to be set
// before the click that asks for them.
class ProjectManagerTest : public ProjectAdminTest
{
protected:
    // aOpen and aOpenFolder tell the model which project and version count as open, which the
    // deletion tests need for their event. Without aStore the fixture's own store is used.
    std::unique_ptr<TProjectManagerModel> Manager(TFormOperation aOperation = foAll, const QString &aOpen = {},
                                                  const QString &aOpenFolder = {}, TProjectStore *aStore = nullptr)
    {
        auto manager = std::make_unique<TProjectManagerModel>(
            TProjectManagerEnvironment{aStore ? *aStore : fStore, *fUsers, *fProject, fPrompt, fDialogs, nullptr,
                                       [this] { return fNow; }, aOpen, aOpenFolder,
                                       [](const QDateTime &d) { return d.date().toString(Qt::ISODate); }});
        manager->SetOperation(aOperation);
        manager->Shown();
        manager->Activate();
        return manager;
    }
    // Names are taken from the front, one for each name dialog, and an empty list types nothing.
    // ChosenRows is not used up and applies again to a later user dialog.
    TAnsweredDialogs fDialogs;
};

TEST(ProjectNameRuleTest, TypingPastingAndWholeNames)
{
    EXPECT_EQ(TypeIntoProjectName({}, "My Site.1"), "My_Site1");
    // What is left is "a", "b", the characters -=[]_` and the accented letter, so letters outside
    // ASCII are allowed.
    EXPECT_EQ(TypeIntoProjectName({}, "a!\"#$%&'()*+,./:;<>?@\\^{|}~b-=[]_`\u00e9"), "ab-=[]_`\u00e9");
    // Typing stops at the limit: 31 characters and two more do not give 33. A paste of 33 below is
    // refused instead of being cut.
    EXPECT_EQ(TypeIntoProjectName(QString(31, 'x'), "yz").size(), ProjectNameMaxLength);
    EXPECT_FALSE(PasteProjectName("../x"));
    EXPECT_EQ(PasteProjectName("a b").value_or("?"), "a_b");
    EXPECT_FALSE(PasteProjectName(QString(33, 'x')));
    // Empty and blank names, dots at either end, both separators and a tab are refused, not
    // repaired. Blanks around a name are trimmed, and one inside becomes an underscore, as the
    // last check shows.
    for (const char *bad : {"", "  ", "..", "a/b", "a\\b", "x.", ".x", "a\tb"})
        EXPECT_FALSE(AcceptProjectName(bad)) << bad;
    EXPECT_EQ(AcceptProjectName(" Site 1 ").value_or("?"), "Site_1");
}

TEST_F(ProjectManagerTest, ListsOnlyAssignedValidProjectsAndNewestVersionFirst)
{
    MakeProject("Alpha", {"01_00_00", "02_00_00"});
    MakeVersion("Alpha", "1_0_0");    // no version name: listed nowhere
    MakeVersion("Other", "01_00_00"); // not assigned
    ASSERT_TRUE(QDir().mkpath(fFiles.ProjectsDir() + "bad name!"));
    ASSERT_EQ(::symlink(qPrintable(fFiles.GetProjPath("Alpha")), qPrintable(fFiles.ProjectsDir() + "Link")), 0);
    // The link is assigned to the user and its name is valid, so being a link is what keeps it out
    // of the list.
    fUsers->AddUserProj(0, "Link");
    // The line break is escaped twice: reading the XML gives the text "&#13;&#10;", and Changes()
    // has to turn that into a single newline.
    MakeVersion("Alpha", "03_00_00", "line one&amp;#13;&amp;#10;line two");
    // The version folder stays, so the version is still listed, but it has no date or changes text
    // of its own.
    QFile::remove(fFiles.GetProjectFileName("Alpha", "02_00_00")); // date repeats the row before

    auto m = Manager();
    ASSERT_EQ(m->Projects(), QStringList{"Alpha"});
    m->SelectProject(0);
    ASSERT_EQ(m->Versions().size(), 3);
    EXPECT_EQ(m->Versions()[0].Version, "03_00_00");
    EXPECT_EQ(m->Versions()[1].Version, "02_00_00");
    EXPECT_EQ(m->Versions()[1].Date, m->Versions()[0].Date);
    // Selecting a project also selects its newest version.
    EXPECT_EQ(m->SelectedVersion(), 0);
    EXPECT_EQ(m->Changes(), "line one\nline two");
    m->SelectVersion(1);
    EXPECT_EQ(m->Changes(), ""); // missing file: empty memo
    EXPECT_EQ(fStore.NewestVersion("Alpha"), "03_00_00");
}

TEST_F(ProjectManagerTest, OperationSetsButtonsPlacesCaptionAndHeight)
{
    auto m = Manager(foOpen);
    EXPECT_EQ(m->Caption(), "Open Project");
    using M = TProjectManagerModel;
    EXPECT_TRUE(m->ButtonVisible(M::bnOpen));
    EXPECT_FALSE(m->ButtonVisible(M::bnNew));
    EXPECT_FALSE(m->ButtonVisible(M::bnDelete));
    // The visible buttons close up without gaps. A place is ButtonHeight + 15 high, so Open,
    // Rename and Management stand 0, 1 and 2 places below the top of the list.
    EXPECT_EQ(m->ButtonRect(M::bnOpen).top(), M::ProjectListRect.top());
    EXPECT_EQ(m->ButtonRect(M::bnRename).top(), M::ProjectListRect.top() + M::ButtonHeight + 15);
    EXPECT_EQ(m->ButtonRect(M::bnManagement).top(), M::ProjectListRect.top() + 2 * (M::ButtonHeight + 15));
    m->ShowUserAssociation(false);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the 150 pixels
    // below the list.
    EXPECT_EQ(m->Size().height(), M::ProjectListRect.bottom() + 1 + 150);
    // Odd screen sizes show the rounding: 1025 / 2 gives 512 and 769 / 2 gives 384, with half the
    // window taken off afterwards.
    EXPECT_EQ(m->Position(QSize(1025, 769)), QPoint(512 - M::Width / 2, 384 - m->Size().height() / 2));
    EXPECT_TRUE(m->HelpTopic().endsWith("OpenProject.HTM"));
    m->SetOperation(foAll);
    EXPECT_EQ(m->Caption(), "Project Manager");
    EXPECT_FALSE(m->ButtonVisible(M::bnManagement));
}

TEST_F(ProjectManagerTest, OpenNeedsSelectionsAndOpensTheVersion)
{
    MakeProject("Alpha", {"01_00_00"});
    auto m = Manager(foOpen);
    EXPECT_EQ(m->OpenClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Errors, QStringList{"Please select a project"});
    // One selection is enough, because the newest version is selected along with the project.
    m->SelectProject(0);
    ASSERT_EQ(m->OpenClick(), TDialogEnd::deOk);
    EXPECT_EQ(fProject->GetFolder(), fFiles.GetProjectVersionPath("Alpha", "01_00_00"));
    EXPECT_EQ(Activities(1), QStringList{"Project Accessed: Alpha"});
}

TEST_F(ProjectManagerTest, UnparsableProjectFileListsEmptyAndOpeningFailsWithoutChange)
{
    MakeProject("Alpha", {"01_00_00"});
    // The document is cut off after its first tag name. The version is listed by its folder name,
    // so it can still be selected, and the failure shows when it is opened.
    qelttest::WriteWholeFile(fFiles.GetProjectFileName("Alpha", "01_00_00"), "<Project");
    auto m = Manager(foOpen);
    m->SelectProject(0);
    EXPECT_EQ(m->Changes(), "");
    EXPECT_EQ(m->OpenClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Errors.size(), 1);
    // The bytes are compared to show that a failed opening does not write the file anew.
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.GetProjectFileName("Alpha", "01_00_00")), "<Project");
}

TEST_F(ProjectManagerTest, NewProjectCreatesFoldersAssignsAndRefusesDuplicatesIgnoringCase)
{
    MakeProject("Alpha", {"01_00_00"});
    // The two clicks on New take one name each. The second differs from the existing Alpha in case
    // alone and has to count as a duplicate, although the file system may tell the two apart.
    fDialogs.Names = {"My Site.1", "alpha"};
    auto m = Manager(foAll);
    m->NewClick();
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetProjectFileName("My_Site1", "01_00_00")));
    // The check wants the User_ID stored in row 0, not the row number.
    EXPECT_TRUE(fUsers->IsProjAssignedToUser(fUsers->GetUser(0, "User_ID").toInt(), "My_Site1"));
    EXPECT_EQ(m->Projects(), (QStringList{"Alpha", "My_Site1"}));
    EXPECT_EQ(m->Projects()[m->SelectedProject()], "My_Site1");
    EXPECT_EQ(Activities(1), QStringList{"Project Created: My_Site1"});
    m->NewClick();
    EXPECT_EQ(fPrompt.Errors, QStringList{"Duplicated Project: alpha"});
    EXPECT_EQ(fStore.Projects(), (QStringList{"Alpha", "My_Site1"}));
}

TEST_F(ProjectManagerTest, FailedNewProjectReportsAndRemovesWhatItMade)
{
    // The assignment cannot be saved: a folder stands where the users file is written.
    ASSERT_TRUE(QFile::remove(fFile));
    // A folder in the file's place makes saving fail for root too, which taking away write rights
    // would not.
    ASSERT_TRUE(QDir().mkdir(fFile));
    fDialogs.Names = {"Beta"};
    auto m = Manager(foAll);
    m->NewClick();
    // The folder is removed and the users file written again before the EXPECTs, so the fixture
    // has its file back whatever they find.
    ASSERT_TRUE(QDir().rmdir(fFile));
    ASSERT_TRUE(fUsers->SaveUser());
    EXPECT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Beta")));
    // The assignment has to be taken back in memory as well, not just the new folder on disk.
    EXPECT_EQ(fUsers->NumProjs(0), 0);
    EXPECT_TRUE(m->Projects().isEmpty());
}

TEST_F(ProjectManagerTest, RenameMovesTheFolderOrRefusesWithoutMovingAnything)
{
    MakeProject("Alpha", {"01_00_00"});
    MakeProject("Beta", {"01_00_00"});
    auto m = Manager();
    // Row 1 is Beta, as the list is in name order. "alpha" collides with the other project, not
    // with the one being renamed.
    m->SelectProject(1);
    fDialogs.Names = {"alpha"};
    m->RenameClick();
    EXPECT_EQ(fPrompt.Errors, QStringList{"Duplicated Project: alpha"});
    EXPECT_TRUE(QFileInfo(fFiles.GetProjPath("Beta")).isDir());

    fDialogs.Names = {"Gamma"};
    m->SelectProject(1);
    m->RenameClick();
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Beta")));
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetProjectFileName("Gamma", "01_00_00")));
    // The assignment keeps its place: entry 1 of user 0 was Beta and now carries the new name.
    EXPECT_EQ(fUsers->GetUserProj(0, 1, "Project_Name"), "Gamma");
    EXPECT_EQ(Activities(1), QStringList{"Project Renamed: Beta -> Gamma"});
    // The store never moves over an existing folder, nor a name the rule refuses.
    EXPECT_FALSE(fStore.RenameProject("Gamma", "../x"));
    EXPECT_FALSE(fStore.RenameProject("Gamma", "Alpha"));
    EXPECT_TRUE(QFileInfo(fFiles.GetProjPath("Gamma")).isDir());
}

// Deleting the last version removes the project and its assignments. The folders leave the listing by
// one rename each before they are deleted: a deletion that fails after that (as a kill cuts it short)
// leaves only hidden folders, which the start-up removes. A project whose folder cannot be taken out
// of the listing (it went meanwhile) is reported and keeps its assignments.
TEST_F(ProjectManagerTest, DeletingTheLastVersionRemovesProjectAndAssignments)
{
    const int editor = AddNamedUser(Editor, "eddie");
    MakeProject("Alpha", {"01_00_00"});
    ASSERT_TRUE(fUsers->AddUserProj(editor, "Alpha"));
    // The second argument stands in for the deletion of a folder and reports failure on every
    // call, while the renames before it still work. The click has to succeed without an error
    // message all the same.
    TProjectStore store(fFiles, [](const QString &) { return false; });
    fPrompt.Answers = {TPromptAnswer::paYes};
    // Alpha's one version is passed as the open one, so its deletion has to raise OnDeleteProject
    // exactly once.
    auto m = Manager(foAll, "Alpha", fFiles.GetProjectVersionPath("Alpha", "01_00_00"), &store);
    int deletedEvents = 0;
    m->OnDeleteProject = [&] { ++deletedEvents; };
    m->SelectProject(0);
    m->DeleteVersionClick();
    EXPECT_EQ(fPrompt.Asked.last(), "Are you sure to delete version 01_00_00?");
    EXPECT_TRUE(fPrompt.Errors.isEmpty()) << fPrompt.Errors.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Alpha")));
    // Both the editor and the administrator lose the assignment, not just the user who deletes.
    EXPECT_EQ(fUsers->NumProjs(editor), 0);
    EXPECT_EQ(fUsers->NumProjs(0), 0);
    EXPECT_TRUE(m->Projects().isEmpty());
    EXPECT_EQ(deletedEvents, 1); // the open version went
    EXPECT_EQ(Activities(1), QStringList{"Deleted Project: Alpha;  Version: 01_00_00"});
    // The project is gone from the listing, yet one folder, found through QDir::Hidden, remains
    // because its deletion failed. CleanUpStore then removes it.
    EXPECT_EQ(QDir(fFiles.ProjectsDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    CleanUpStore(fFiles);
    EXPECT_TRUE(QDir(fFiles.ProjectsDir()).isEmpty());

    MakeProject("Beta", {"01_00_00"});
    auto n = Manager(foAll);
    n->SelectProject(0);
    // The folder goes after the row was selected, so the model still shows Beta and the rename out
    // of the listing is what fails.
    ASSERT_TRUE(DeleteFolderTree(fFiles.GetProjPath("Beta")));
    fPrompt.Answers = {TPromptAnswer::paYes};
    n->DeleteClick();
    EXPECT_EQ(fPrompt.Errors, QStringList{"Invalid file operation"});
    EXPECT_EQ(fUsers->NumProjs(0), 1);
}

TEST_F(ProjectManagerTest, DeleteProjectNeverFollowsALinkInside)
{
    MakeProject("Alpha", {"01_00_00"});
    QTemporaryDir outside;
    qelttest::WriteWholeFile(outside.filePath("keep.txt"), "keep");
    // The link stands inside the project. Deleting has to remove the link itself and leave the
    // folder it points at alone.
    ASSERT_EQ(::symlink(qPrintable(outside.path()), qPrintable(fFiles.GetProjPath("Alpha") + "out")), 0);
    fPrompt.Answers = {TPromptAnswer::paYes};
    // The open project is given in lower case, while its folder is "Alpha".
    auto m = Manager(foAll, "alpha");
    int deletedEvents = 0;
    m->OnDeleteProject = [&] { ++deletedEvents; };
    m->SelectProject(0);
    m->DeleteClick();
    EXPECT_EQ(fPrompt.Asked.last(), "Are you sure you want to delete project Alpha");
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Alpha")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.txt")));
    EXPECT_EQ(deletedEvents, 1); // the open project, named in another case
    EXPECT_EQ(Activities(1), QStringList{"Project Deleted: Alpha"});
}

TEST_F(ProjectManagerTest, AssignAndRemoveUsers)
{
    MakeProject("Alpha", {"01_00_00"});
    AddNamedUser(Editor, "e1");
    AddNamedUser(Editor, "e2");
    AddNamedUser(Editor, "e3");
    auto m = Manager();
    m->SelectProject(0);
    // Rows of the user dialog, standing for the three editors. With the administrator, assigned by
    // MakeProject, the project then has four users.
    fDialogs.ChosenRows = {1, 2, 3};
    m->AssignUsersClick();
    ASSERT_EQ(m->Users().size(), 4);
    EXPECT_EQ(Activities(1), QStringList{"Project Alpha assigned to user e3"});
    // Nothing is selected in the user list after the assignment, so the click just warns and
    // removes nobody.
    m->RemoveUsersClick();
    EXPECT_EQ(fPrompt.Warned, QStringList{"No user is selected for removal!"});
    // Row 0, the administrator, is left out and is the one user who remains.
    m->SetSelectedUsers({1, 2, 3});
    fPrompt.Answers = {TPromptAnswer::paYes};
    m->RemoveUsersClick();
    EXPECT_EQ(fPrompt.Asked.last(), "Are you sure to remove selected users?");
    EXPECT_EQ(m->Users().size(), 1);
    // Activities() returns the newest entry first, so e3 at the top means the users were removed
    // in the order e1, e2, e3.
    EXPECT_EQ(Activities(3),
              (QStringList{"Removed user e3 from project Alpha", "Removed user e2 from project Alpha",
                           "Removed user e1 from project Alpha"}));
}

TEST_F(ProjectManagerTest, RolesAreCheckedByThePresenter)
{
    MakeProject("Alpha", {"01_00_00"});
    // The editor is logged on before the model is built and gets the project assigned, since an
    // unassigned one would not be listed and could not be selected.
    const int editor = LogOnAs(Editor, "eddie", "Editor#2024x");
    ASSERT_TRUE(fUsers->AddUserProj(editor, "Alpha"));
    auto m = Manager();
    m->SelectProject(0);
    EXPECT_FALSE(m->ButtonEnabled(TProjectManagerModel::bnNew));
    // The methods are called directly although New is disabled: a button's state does not protect
    // them, so they check the role themselves. Three errors and no question show that the refusal
    // comes before the confirmation.
    m->NewClick();
    m->DeleteClick();
    m->RenameClick();
    EXPECT_EQ(fPrompt.Errors.size(), 3);
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
    EXPECT_TRUE(QFileInfo(fFiles.GetProjPath("Alpha")).isDir());
}

} // namespace
