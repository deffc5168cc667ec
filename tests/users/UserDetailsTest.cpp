// Security questions, project assignments, the property views and who may change what.
#include "UsersFixture.h"

namespace {

using qelttest::ReadWholeFile;

const QStringList kDetails = {"1=Rex", "4=Paris", "7=Blue", "9=Ford", "12=Smith"};

// Three equal answers of five verify, in any letter case; two do not; an answer that cannot be read
// never counts.
TEST_F(UsersTest, ThreeOfFiveAnswersVerify)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, kDetails));
    Reopen();
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    const struct
    {
        QStringList Typed;
        bool Verifies;
    } cases[] = {
        {{"1=REX", "4=paris", "7=bLUE", "9=x", "12=y"}, true},
        {{"1=x", "4=y", "7=Blue", "9=FORD", "12=smith"}, true},
        {{"1=Rex", "4=Paris", "7=x", "9=y", "12=z"}, false},
        {{"2=Rex", "4=Paris", "7=Blue", "9=x", "12=y"}, false}, // another question at a place
        {{"1=Rex", "4=Paris"}, false},
        {{}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fUsers->ValidateSecurityDetails(c.Typed), c.Verifies) << c.Typed.join(',').toStdString();

    EditOnDisk([&](IXMLUsers &document) {
        for (int i = 0; i < 3; ++i)
            document->User(tech)->SecurityDetails()->SecurityDetail(i)->Set_Answer("damaged");
    });
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_FALSE(fUsers->ValidateSecurityDetails({"1=", "4=", "7=", "9=Ford", "12=Smith"}));
}

TEST_F(UsersTest, SecurityDetailsTravelAsFiveLines)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    QStringList lines{"stale"};
    EXPECT_FALSE(fUsers->GetSecurityDetails(tech, lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(fUsers->IsSecurityDetailsUpdated(tech));

    // Four stored, then the five of the dialog: the five take their place.
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, kDetails.mid(0, 4)));
    EXPECT_FALSE(fUsers->IsSecurityDetailsUpdated(tech));
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, kDetails));
    EXPECT_TRUE(fUsers->IsSecurityDetailsUpdated(tech));
    EXPECT_TRUE(fUsers->GetSecurityDetails(tech, lines));
    EXPECT_EQ(lines, kDetails);
    EXPECT_EQ(fUsers->PropUserSecurityDetails().size(), 5u);
    EXPECT_EQ(fUsers->PropUserSecurityDetails()[1]->GetSecurity_Answer(), "Paris");

    // A line with no question from 1 to 15 stores nothing.
    const QByteArray before = ReadWholeFile(fFile);
    for (const QStringList &bad : {QStringList{}, QStringList{"16=x"}, QStringList{"0=x"}, QStringList{"Rex"}})
        EXPECT_FALSE(fUsers->AddSecurityDetails(tech, bad)) << bad.join(',').toStdString();
    EXPECT_FALSE(fUsers->UpdateSecurityDetails({"1=a", "x=b"}));
    EXPECT_EQ(ReadWholeFile(fFile), before);

    // Update writes line i over detail i of the user loaded last.
    ASSERT_TRUE(fUsers->UpdateSecurityDetails({"2=Rover", "4=Rome"}));
    EXPECT_TRUE(fUsers->GetSecurityDetails(tech, lines));
    EXPECT_EQ(lines, QStringList({"2=Rover", "4=Rome", "7=Blue", "9=Ford", "12=Smith"}));
    EXPECT_EQ(DecipheredAttribute(tech, "UserName"), "tech");
}

TEST_F(UsersTest, ProjectNamesCompareIgnoringCase)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddUserProj(tech, "Alpha"));
    EXPECT_FALSE(fUsers->AddUserProj(tech, "ALPHA"));
    EXPECT_EQ(fUsers->Error(), "Duplicate project name");
    ASSERT_TRUE(fUsers->AddUserProj(tech, "Beta"));
    ASSERT_TRUE(fUsers->AddUserProj(0, "alpha"));
    EXPECT_EQ(fUsers->NumProjs(tech), 2);
    EXPECT_TRUE(fUsers->IsProjAssignedToUser(2, "aLPHA"));
    EXPECT_FALSE(fUsers->IsProjAssignedToUser(9, "Alpha"));

    ASSERT_TRUE(fUsers->RenameProject("ALPHA", "Gamma"));
    fUsers->LoadUserProjs(tech);
    EXPECT_EQ(fUsers->GetPropUserProj(tech, 0)->GetProject_Name(), "Gamma");
    EXPECT_EQ(fUsers->GetUserProj(0, 0, "Project_Name"), "Gamma");
    EXPECT_FALSE(fUsers->RenameProject("Alpha", "Delta"));

    ASSERT_TRUE(fUsers->DeleteProject("gamma")); // every user's entry, whatever its case
    EXPECT_EQ(fUsers->NumProjs(0), 0);
    EXPECT_EQ(fUsers->NumProjs(tech), 1);
    EXPECT_FALSE(fUsers->DeleteProject("gamma"));

    EXPECT_FALSE(fUsers->DeleteUserProj(tech, 1));
    ASSERT_TRUE(fUsers->AddUserProj(tech, "Epsilon"));
    ASSERT_TRUE(fUsers->DeleteUserProj(tech, 0));
    EXPECT_EQ(fUsers->GetUserProj(tech, 0, "Project_Name"), "Epsilon");
    ASSERT_TRUE(fUsers->DeleteAllUserProjs(tech));
    EXPECT_EQ(fUsers->NumProjs(tech), 0);
}

// The property objects are views: a read re-reads the document, a write saves the file.
TEST_F(UsersTest, PropertyObjectsAreViewsOnTheFile)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    TPropUser *view = fUsers->GetPropUser(tech);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetUser_Name(), "tech");
    ASSERT_TRUE(fUsers->SetUser(tech, "Last_Name", "Lovel"));
    EXPECT_EQ(view->GetLast_Name(), "Lovel");
    view->SetUser_Type(Owner);
    view->SetE_Mail("tech@example.com");
    EXPECT_EQ(DecipheredAttribute(tech, "Authority"), "Owner");
    EXPECT_EQ(DecipheredAttribute(tech, "EMail"), "tech@example.com");
    EXPECT_EQ(fUsers->GetPropUser(5), nullptr);

    // The current user is a second view on the user it holds.
    ASSERT_TRUE(fUsers->LoadUserDetails(tech));
    EXPECT_EQ(fUsers->CurrentUser()->GetE_Mail(), "tech@example.com");
    EXPECT_FALSE(fUsers->LoadUserDetails(-1));
    EXPECT_FALSE(fUsers->SetUser(tech, "User_ID", "7"));
    EXPECT_FALSE(fUsers->SetUser(tech, "Nickname", "x"));
    EXPECT_FALSE(fUsers->SetUser(tech, "Retry_Count", "6"));
    EXPECT_FALSE(fUsers->SetUser(tech, "Change_Password", "Maybe"));
    EXPECT_FALSE(fUsers->SetUser(tech, "PasswordSetDate", "2024-03-05"));
    EXPECT_EQ(fUsers->GetUser(tech, "User_ID"), "2");
}

// The views' setters fire when a read refreshes them; that writes nothing and needs no right.
TEST_F(UsersTest, ReadingThroughTheViewsWritesNothing)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddUserProj(tech, "Alpha"));
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, kDetails));
    LogOnAs(Visitor, "visitor", "Visit#2024");
    const QByteArray before = ReadWholeFile(fFile);
    fUsers->LoadUserProjs(tech);
    fUsers->LoadUserSecurityDetails(tech);
    EXPECT_EQ(fUsers->GetPropUserProj(tech, 0)->GetProject_Name(), "Alpha");
    EXPECT_EQ(fUsers->PropUserSecurityDetails()[2]->GetSecurity_Answer(), "Blue");
    EXPECT_EQ(fUsers->PropUserSecurityDetails()[2]->GetSecurity_Question(), "7");
    EXPECT_EQ(fUsers->GetPropUser(tech)->GetUser_Type(), Editor);
    EXPECT_TRUE(fUsers->Error().isEmpty()) << fUsers->Error().toStdString();
    EXPECT_EQ(ReadWholeFile(fFile), before);
}

// Without a logged-on administrator, each kind of change is refused with the same text and nothing
// written, except what the account rules and the user's own password allow.
TEST_F(UsersTest, OnlyALoggedOnAdministratorChangesAccounts)
{
    AddAdministrator();
    const int other = AddNamedUser(Editor, "other");
    ASSERT_TRUE(fUsers->SetUser(other, "Account_Locked", "Yes"));
    const int self = LogOnAs(Editor, "self", "Self#2024");
    const QString refused = "Only an administrator can change user accounts.";
    const QByteArray before = ReadWholeFile(fFile);
    const struct
    {
        const char *Case;
        std::function<bool()> Change;
    } refusedCases[] = {
        {"add a user", [&] { return fUsers->AddUser(Editor, {}); }},
        {"delete a user", [&] { return fUsers->DeleteUser(other); }},
        {"rename another user", [&] { return fUsers->SetUser(other, "User_Name", "x"); }},
        {"change one's own role", [&] { return fUsers->SetUser(self, "User_Type", "Administrator"); }},
        {"reset another's password",
         [&] { return fUsers->SetUser(other, "Password", fUsers->GetHashedValue(other, "Abcdef1!")); }},
        {"unlock another", [&] { return fUsers->SetUser(other, "Account_Locked", "No"); }},
        {"lock another", [&] { return fUsers->SetUser(0, "Account_Locked", "Yes"); }},
        {"a new one-time password time",
         [&] { return fUsers->SetUser(self, "TempPasswordAge", "03/05/2024 07:00:00"); }},
        {"assign a project to another", [&] { return fUsers->AddUserProj(other, "Alpha"); }},
        {"remove a project entry", [&] { return fUsers->DeleteAllUserProjs(self); }},
        {"delete a project", [&] { return fUsers->DeleteProject("Alpha"); }},
        {"rename a project", [&] { return fUsers->RenameProject("Alpha", "Beta"); }},
        {"another's security details", [&] { return fUsers->AddSecurityDetails(other, kDetails); }},
    };
    for (const auto &c : refusedCases) {
        EXPECT_FALSE(c.Change()) << c.Case;
        EXPECT_EQ(fUsers->Error(), refused) << c.Case;
    }
    EXPECT_EQ(ReadWholeFile(fFile), before);

    // One's own password, history, security details and projects.
    const QString hash = fUsers->GetHashedValue("Self#2025");
    EXPECT_TRUE(fUsers->SetUser(self, "Password", hash));
    EXPECT_TRUE(fUsers->SavePasswordHistory(self, hash));
    EXPECT_TRUE(fUsers->SetUser(self, "Change_Password", "No"));
    EXPECT_TRUE(fUsers->SetUser(self, "Retry_Count", "0"));
    EXPECT_TRUE(fUsers->AddSecurityDetails(self, kDetails));
    EXPECT_TRUE(fUsers->AddUserProj(self, "Alpha"));
}

// Before anyone logs on: the account rules of a logon tighten the current account; a user who
// answered its questions sets its own password; the first user of a store is filled in.
TEST_F(UsersTest, WithoutALogonOnlyTheAccountRulesAndVerifiedUsersWrite)
{
    ASSERT_TRUE(fUsers->AddUser(Administrator, kAdminPassword));
    EXPECT_TRUE(fUsers->SetUser(0, "User_Name", "admin")); // the first user is being set up
    EXPECT_TRUE(fUsers->AddSecurityDetails(0, kDetails));
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword));
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, kDetails));
    Reopen();

    EXPECT_FALSE(fUsers->SetUser(0, "Phone", "1")); // set-up ends at the first logon
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_TRUE(fUsers->SetUser(tech, "Retry_Count", "2"));
    EXPECT_FALSE(fUsers->SetUser(tech, "Retry_Count", "0"));
    EXPECT_FALSE(fUsers->SetUser(0, "Account_Locked", "Yes")); // not the current user
    EXPECT_FALSE(fUsers->SetUser(tech, "Password", fUsers->GetHashedValue("Tech#2024")));

    ASSERT_TRUE(fUsers->ValidateSecurityDetails({"1=rex", "4=paris", "7=blue", "9=", "12="}));
    const QString hash = fUsers->GetHashedValue("Tech#2024");
    EXPECT_TRUE(fUsers->SetUser(tech, "Password", hash));
    EXPECT_TRUE(fUsers->SavePasswordHistory(tech, hash));
    EXPECT_TRUE(fUsers->SetUser(tech, "Retry_Count", "0"));
    EXPECT_FALSE(fUsers->SetUser(tech, "User_Type", "Administrator"));
    // Verification belongs to the user that answered.
    ASSERT_TRUE(fUsers->IsValidUserName("admin"));
    EXPECT_FALSE(fUsers->SetUser(0, "Password", fUsers->GetHashedValue("Admin#2025")));
    EXPECT_TRUE(fUsers->Logon(tech, "Tech#2024"));
}

} // namespace
