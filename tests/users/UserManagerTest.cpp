// The user manager's presenter on a real users file: adding and deleting users, the rename checks, the
// password reset, the role filter and project assignment, with the activity log they write.
#include "property_model/PropertyUser.h"
#include "users/UserManagerModel.h"

#include "ProjectAdminFixture.h"

#include <QRegularExpression>

namespace {

// Stands in for the inspector pane. It keeps the last user it was given, which is null once the
// presenter closes, and counts repaints, so a test can check what the presenter told its view.
class TRecordingInspector final : public IUserInspector
{
public:
    void ShowUser(TPropUser *aUser) override { Shown = aUser; }
    void Repaint() override { ++Repaints; }
    TPropUser *Shown = nullptr;
    int Repaints = 0;
};

// Joins the presenter to the fixture's real users, project and store. The two dialogs become
// lambdas that answer at once, so a click handler runs to its end inside the test.
class UserManagerTest : public ProjectAdminTest
{
protected:
    // The environment's lambdas hold this and read fAddRole, fChosen and fNow only when they are
    // called. A test may therefore set those fields after the presenter is built, but the
    // presenter must not outlive the fixture.
    std::unique_ptr<TUserManagerModel> Manager()
    {
        auto model = std::make_unique<TUserManagerModel>(TUserManagerEnvironment{.Users = *fUsers,
                                                                                 .Project = *fProject,
                                                                                 .Store = fStore,
                                                                                 .Prompt = fPrompt,
                                                                                 .Inspector = fInspector,
                                                                                 .RunAddUserType =
                                                                                     [this](TAddUserTypeModel &m) {
                                                                                         m.Select(fAddRole);
                                                                                         m.Ok();
                                                                                         return true;
                                                                                     },
                                                                                 .RunUserProj =
                                                                                     [this](TUserProjModel &m) {
                                                                                         // Returning true is what accepts this dialog; unlike
                                                                                         // the role dialog above, no Ok is called on its
                                                                                         // model.
                                                                                         m.SetSelected(fChosen);
                                                                                         return true;
                                                                                     },
                                                                                 .Now = [this] { return fNow; }});
        // The tests read the list and the inspector straight after this helper returns, so the
        // presenter has to be shown here first.
        model->Shown();
        return model;
    }
    // Names come in row order, so comparing them checks the order of the list as well as its
    // content.
    QStringList Names(const TUserManagerModel &aModel)
    {
        QStringList names;
        for (const auto &row : aModel.Users())
            names << row.UserName;
        return names;
    }
    // Gives a row of the visible list, not an index into the users store; the two part as soon as
    // a role is filtered out. The search respects case and gives -1 when the name is not listed.
    int RowOf(const TUserManagerModel &aModel, const QString &aName) { return int(Names(aModel).indexOf(aName)); }

    TRecordingInspector fInspector;
    int fAddRole = 0;
    QSet<int> fChosen;
};

TEST_F(UserManagerTest, TheLastAdministratorAndTheLoggedOnUserAreNeverDeleted)
{
    auto model = Manager();
    ASSERT_EQ(model->Users().size(), 1);
    EXPECT_EQ(fInspector.Shown, fUsers->GetPropUser(0));
    model->DeleteUserClick();
    // The only account is both the last administrator and the one logged on. The text expected
    // here fixes which of the two refusals is told.
    EXPECT_EQ(fPrompt.Informed, QStringList{"Cannot delete last administrator"});
    EXPECT_EQ(fUsers->NumUsers(), 1);

    // With two administrators the first rule no longer applies, so deleting admin now reaches the
    // check for the logged-on user.
    AddNamedUser(Administrator, "second");
    model = Manager();
    model->SelectUser(0); // admin, logged on
    model->DeleteUserClick();
    EXPECT_EQ(fPrompt.Informed.last(), "Cannot delete the user that is logged on");
    model->SelectUser(RowOf(*model, "second"));
    model->DeleteUserClick();
    EXPECT_EQ(Names(*model), QStringList{"admin"});
    EXPECT_EQ(model->SelectedUser(), 0);
    EXPECT_EQ(Activities(1), QStringList{"User Deleted: second"});
}

TEST_F(UserManagerTest, AddedUsersGetAOneTimePasswordShownOnceAndNeverLogged)
{
    auto model = Manager();
    // Hides the Operators before one is added, so the new account exists in the store but has no
    // row.
    model->ToggleRole(auOperator);
    EXPECT_FALSE(model->RoleShown(auOperator));
    model->AddUserOfRole(auOperator);
    ASSERT_EQ(fUsers->NumUsers(), 2);
    EXPECT_EQ(Names(*model), QStringList{"admin"}); // Operators are not listed
    EXPECT_EQ(model->SelectedUser(), 0);            // the last visible item
    ASSERT_EQ(fPrompt.Informed.size(), 1);
    // The group captures the eight hex digits of the password, which are then searched for in the
    // raw bytes of the activity log.
    const QRegularExpression box(
        "^Temporary password for this user account is ([0-9a-f]{8}) and it will expire in "
        "6Hrs.\r\nPlease change the password before it expires.$");
    const auto match = box.match(fPrompt.Informed[0]);
    ASSERT_TRUE(match.hasMatch()) << fPrompt.Informed[0].toStdString();
    // The account has index 1 in the store but is logged under the name it was created with, "User
    // 2".
    EXPECT_EQ(Activities(1), QStringList{"Added User: User 2"});
    EXPECT_FALSE(qelttest::ReadWholeFile(fFiles.ActivityFileName()).contains(match.captured(1).toLatin1()));
    EXPECT_EQ(fUsers->GetUser(1, "Change_Password"), "Yes");

    // The button with its dialog, a double click on a role, a drop with and without a role.
    fAddRole = Editor;
    model->AddUserClick();
    model->RoleDropped(); // no role selected: nothing
    EXPECT_EQ(fUsers->NumUsers(), 3);
    // The double click and the drop add one Visitor each, taking the count from 3 to 5. The store
    // then holds admin, the Operator, the Editor and the two Visitors at indexes 0 to 4.
    model->SelectRole(Visitor);
    model->RoleDoubleClick();
    model->RoleDropped();
    EXPECT_EQ(fUsers->NumUsers(), 5);
    EXPECT_EQ(fUsers->GetUser(2, "User_Type"), "Editor");
    EXPECT_EQ(fUsers->GetUser(4, "User_Type"), "Visitor");
    // The selection is a row, so it ends at the size of the list less one and not at 4: the hidden
    // Operator takes a store index but no row.
    EXPECT_EQ(model->SelectedUser(), int(model->Users().size()) - 1);
}

// The name editor has already written the new name when ExitName checks it. A refusal must
// therefore put the old name back in three places: the store, the list and the caller's newName.
TEST_F(UserManagerTest, RenameChecks)
{
    AddNamedUser(Editor, "Bob");
    auto model = Manager();
    model->SelectUser(RowOf(*model, "Bob"));
    // "ADMIN" collides with "admin" because names are compared without regard to case.
    const struct
    {
        QString NewName;
        const char *Message;
    } refused[] = {{"ADMIN", "Duplicate user name"}, {"", "User name cannot be Empty."}};
    for (const auto &c : refused) {
        fPrompt.Informed.clear();
        ASSERT_TRUE(fUsers->SetUser(1, "User_Name", c.NewName)); // what the name editor wrote
        QString oldName = "Bob", newName = c.NewName;
        EXPECT_FALSE(model->ExitName(oldName, newName)) << c.Message;
        EXPECT_EQ(fPrompt.Informed, QStringList{c.Message});
        EXPECT_EQ(newName, "Bob");
        EXPECT_EQ(fUsers->GetUser(1, "User_Name"), "Bob");
        EXPECT_EQ(Names(*model), (QStringList{"admin", "Bob"}));
    }
    // The duplicate check must leave out the user being renamed, or "bob" would collide with
    // "Bob". Nothing wrote the store beforehand this time, so the new name in the list comes from
    // ExitName itself.
    QString oldName = "Bob", newName = "bob";
    EXPECT_TRUE(model->ExitName(oldName, newName)); // its own name in another case
    EXPECT_EQ(Names(*model), (QStringList{"admin", "bob"}));
    // Edits in the inspector reach the list.
    fUsers->GetPropUser(1)->SetPropValue(u"Last_Name", "Builder");
    // No refresh is asked for between the edit and this read; the row follows the change by
    // itself.
    EXPECT_EQ(model->Users()[1].LastName, "Builder");
}

TEST_F(UserManagerTest, PasswordResetUnlocksTheAccount)
{
    const int bob = AddNamedUser(Editor, "Bob");
    // The three values start as the opposite of what the reset must leave, so the checks below
    // cannot pass by default.
    ASSERT_TRUE(fUsers->SetUser(bob, "Account_Locked", "Yes"));
    ASSERT_TRUE(fUsers->SetUser(bob, "Retry_Count", "5"));
    ASSERT_TRUE(fUsers->SetUser(bob, "Change_Password", "No"));
    // Late evening on the last day of the year shows the stored form: month before day, a 24-hour
    // clock and padded digits, as in 12/31/2024 23:05:09.
    fNow = QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9));
    auto model = Manager();
    model->SelectUser(RowOf(*model, "Bob"));
    EXPECT_TRUE(model->ExitPassword());
    EXPECT_EQ(fUsers->GetUser(bob, "Account_Locked"), "No");
    EXPECT_EQ(fUsers->GetUser(bob, "Retry_Count"), "0");
    EXPECT_EQ(fUsers->GetUser(bob, "Change_Password"), "Yes");
    EXPECT_EQ(fUsers->GetUser(bob, "TempPasswordAge"), "12/31/2024 23:05:09");
    EXPECT_EQ(Activities(1), QStringList{"Unlocked account:Bob"});
    // A lower bound, so further repaints do not fail the test.
    EXPECT_GE(fInspector.Repaints, 3);
}

TEST_F(UserManagerTest, ProjectAssignment)
{
    MakeVersion("Alpha", "01_00_00");
    MakeVersion("Beta", "01_00_00");
    const int bob = AddNamedUser(Editor, "Bob");
    ASSERT_TRUE(fUsers->AddUserProj(bob, "Beta"));
    auto model = Manager();
    model->SelectUser(RowOf(*model, "Bob"));
    EXPECT_EQ(model->Projects(), QStringList{"Beta"});
    fChosen = {0, 1}; // Alpha, Beta (already assigned)
    model->AssignProjectClick();
    // Beta was assigned before, so it keeps its single entry and Alpha is appended after it.
    EXPECT_EQ(model->Projects(), (QStringList{"Beta", "Alpha"}));
    EXPECT_EQ(Activities(2), (QStringList{"Bob assigned to project Beta", "Bob assigned to project Alpha"}));

    // The answers are used in order: the first removal is declined and changes nothing, the second
    // goes through. No project is selected by hand, and the question names Beta, the first in the
    // list.
    fPrompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    model->RemoveProjectClick();
    EXPECT_EQ(model->Projects().size(), 2);
    model->RemoveProjectClick();
    EXPECT_EQ(fPrompt.Asked.last(), "Are you sure to remove project \"Beta\"?");
    EXPECT_EQ(model->Projects(), QStringList{"Alpha"});
    EXPECT_EQ(Activities(1), QStringList{"Bob unassigned from project Beta"});

    fPrompt.Answers = {TPromptAnswer::paYes};
    model->RemoveAllProjectsClick();
    EXPECT_TRUE(model->Projects().isEmpty());
    EXPECT_EQ(model->SelectedProject(), -1);
    EXPECT_EQ(Activities(1), QStringList{"Bob unassigned from all projects"});
    model->RemoveAllProjectsClick(); // nothing selected: no question
    EXPECT_TRUE(fPrompt.Answers.empty());
}

// The store holds admin, Bob and the logged-on owner, so a count of 3 means that nothing was added
// or deleted. The add, the delete and the password reset each report one error, which arrives as
// an error and not as information.
TEST_F(UserManagerTest, OnlyAnAdministratorChangesAccounts)
{
    AddNamedUser(Editor, "Bob");
    LogOnAs(Owner, "owner", "Owner#2024");
    auto model = Manager();
    model->AddUserOfRole(Visitor);
    model->SelectUser(RowOf(*model, "Bob"));
    model->DeleteUserClick();
    EXPECT_FALSE(model->ExitPassword());
    EXPECT_EQ(fUsers->NumUsers(), 3);
    EXPECT_EQ(fPrompt.Errors,
              (QStringList{"Insufficient privilege", "Insufficient privilege", "Insufficient privilege"}));
}

TEST_F(UserManagerTest, ClosingDetachesTheListFromTheUsers)
{
    auto model = Manager();
    model->Close();
    // Closing also clears the inspector, so it keeps no pointer to a user's view.
    EXPECT_EQ(fInspector.Shown, nullptr);
    model.reset();
    fUsers->GetPropUser(0)->SetPropValue(u"First_Name", "Ann"); // no handler of a gone window runs
    EXPECT_EQ(fUsers->GetUser(0, "First_Name"), "Ann");
}

// The users are one document: the list hears its accounts' changes through the document's notifier,
// beside any other listener, and leaves the objects' own handlers alone.
TEST_F(UserManagerTest, TheListHearsTheUsersDocument)
{
    auto model = Manager();
    QStringList heard;
    // The subscription is held in a local that lasts to the end of the test, so this listener is
    // still there after the presenter closes.
    const TDocSubscription other =
        fUsers->DocNotifier().Subscribe([&](const TDocChange &aChange) { heard << aChange.PropName; }, DocValue);
    TPropUser *first = fUsers->GetPropUser(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->OnUpdate);

    const int row = RowOf(*model, first->GetUser_Name());
    ASSERT_GE(row, 0);
    first->SetPropValue(u"First_Name", "Ann");
    EXPECT_EQ(heard, QStringList{"First_Name"});
    model->SelectUser(row);
    first->SetUser_Type(Owner); // the list is built again, the role in its row
    // The row is looked up again by name, since rebuilding the list may have moved the user.
    EXPECT_EQ(model->Users()[RowOf(*model, first->GetUser_Name())].Role, int(Owner));

    model->Close();
    first->SetPropValue(u"Last_Name", "Lee"); // the closed list hears nothing; the other listener does
    // One entry for each of the three edits: rebuilding the list after the role change adds none
    // of its own.
    EXPECT_EQ(heard, (QStringList{"First_Name", "User_Type", "Last_Name"}));
}

} // namespace
