// Accounts: adding and deleting users, logon and lock-out, the password policy and history.
#include "UsersFixture.h"

#include <QRegularExpression>

namespace {

using qelttest::ReadWholeFile;

TEST_F(UsersTest, TheFirstUserTakesTheGivenPasswordTheOthersAOneTimePassword)
{
    ASSERT_TRUE(fUsers->AddUser(Administrator, kAdminPassword));
    EXPECT_TRUE(fUsers->LastTempPassword().isEmpty());
    EXPECT_EQ(fUsers->GetUser(0, "User_Name"), "User 1");
    EXPECT_EQ(fUsers->GetUser(0, "User_Type"), "Administrator");
    EXPECT_EQ(fUsers->GetUser(0, "TempPasswordAge"), "03/05/2024 06:00:07");
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword));

    ASSERT_TRUE(fUsers->AddUser(auOperator, "ignored"));
    const QString temp = fUsers->LastTempPassword();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(temp).hasMatch()) << temp.toStdString();
    const struct
    {
        const char *Prop;
        const char *Value;
    } expected[] = {{"User_ID", "2"},
                    {"User_Name", "User 2"},
                    {"User_Type", "auOperator"},
                    {"Change_Password", "Yes"},
                    {"Account_Locked", "No"},
                    {"Retry_Count", "0"},
                    {"PasswordSetDate", "03/05/2024"},
                    {"First_Name", ""}};
    for (const auto &e : expected)
        EXPECT_EQ(fUsers->GetUser(1, e.Prop), e.Value) << e.Prop;
    EXPECT_EQ(DecipheredAttribute(1, "ResetPassword"), "No");
    EXPECT_EQ(fUsers->PropUsers().size(), 2u);
    Reopen();
    EXPECT_TRUE(fUsers->Logon(1, temp));
    EXPECT_FALSE(fUsers->Logon(1, "ignored"));
}

TEST_F(UsersTest, IdsAreNeverGivenTwice)
{
    AddAdministrator();
    AddNamedUser(Editor, "b");
    AddNamedUser(Editor, "c");
    ASSERT_TRUE(fUsers->DeleteUser(1));
    EXPECT_EQ(fUsers->GetUser(0, "User_ID"), "1");
    EXPECT_EQ(fUsers->GetUser(1, "User_ID"), "3");
    EXPECT_EQ(LoadUsersXML(PlainOnDisk())->AttributeText("NextID"), "3");
    ASSERT_TRUE(fUsers->AddUser(Visitor, {}));
    EXPECT_EQ(fUsers->GetUser(2, "User_ID"), "4");
}

TEST_F(UsersTest, DeletingFindsTheCurrentUserAgainAndNeverDeletesTheLoggedOnOne)
{
    AddAdministrator();
    const int b = AddNamedUser(Editor, "b");
    const int c = AddNamedUser(Editor, "c");
    ASSERT_TRUE(fUsers->IsValidUserName("c"));
    ASSERT_EQ(fUsers->CurrentUser()->UserNum, c);
    ASSERT_TRUE(fUsers->DeleteUser(b));
    EXPECT_EQ(fUsers->CurrentUser()->UserNum, c - 1);
    EXPECT_EQ(fUsers->CurrentUser()->GetUser_Name(), "c");

    const QByteArray before = ReadWholeFile(fFile);
    EXPECT_FALSE(fUsers->DeleteUser(fUsers->LoggedOnUserNum()));
    EXPECT_EQ(fUsers->Error(), "Cannot delete the user that is logged on");
    EXPECT_EQ(ReadWholeFile(fFile), before);
}

TEST_F(UsersTest, LogonRefusesWithTheTextsOfEachCase)
{
    AddAdministrator();
    Reopen();
    const QByteArray before = ReadWholeFile(fFile);
    EXPECT_FALSE(fUsers->Logon(0, "admin#2024"));
    EXPECT_EQ(fUsers->Error(), "Invalid Username or Password. You are left with %d more attempt(s).");
    EXPECT_TRUE(fUsers->ValidUserName());
    EXPECT_FALSE(fUsers->Logon(3, kAdminPassword));
    EXPECT_EQ(fUsers->Error(), "Invalid Username or Password.");
    EXPECT_FALSE(fUsers->ValidUserName());
    EXPECT_FALSE(fUsers->Logon(0, ""));
    EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
    EXPECT_EQ(ReadWholeFile(fFile), before);

    // A name in any letter case finds the account.
    EXPECT_FALSE(fUsers->IsValidUserName(""));
    ASSERT_TRUE(fUsers->IsValidUserName("ADMIN"));
    EXPECT_TRUE(fUsers->Logon(fUsers->CurrentUser()->UserNum, kAdminPassword));
    EXPECT_EQ(fUsers->LoggedOnUserNum(), 0);
}

// Five failures lock; the count survives a restart; a locked account is refused before its password
// is compared.
TEST_F(UsersTest, TheFifthFailureLocksTheAccount)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->SetUser(tech, "Retry_Count", "3"));
    const QString techPassword = "Tech#2024";
    ASSERT_TRUE(fUsers->SetUser(tech, "Password", fUsers->GetHashedValue(tech, techPassword)));
    Reopen();

    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_FALSE(fUsers->IsUserAccountLocked("tech"));
    EXPECT_EQ(fUsers->RetryCounter(), 3);
    EXPECT_FALSE(fUsers->Logon(tech, "wrong"));
    fUsers->UpdateRetryCount("TECH");
    EXPECT_EQ(DecipheredAttribute(tech, "RetryCount"), "4");

    Reopen(); // the count is stored
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_FALSE(fUsers->IsUserAccountLocked("tech"));
    EXPECT_EQ(fUsers->RetryCounter(), 4);
    fUsers->UpdateRetryCount("tech");
    EXPECT_EQ(fUsers->RetryCounter(), 5);
    fUsers->UpdateRetryCount("tech"); // at 5 nothing changes
    EXPECT_EQ(DecipheredAttribute(tech, "RetryCount"), "5");
    EXPECT_TRUE(fPrompt.Errors.isEmpty());

    const QString lockedOut = "You have exceeded the maximum number of attempts.\r\nYour account has been locked."
                              "\r\n\r\nPlease contact the administrator.";
    EXPECT_TRUE(fUsers->IsUserAccountLocked("tech"));
    EXPECT_EQ(fPrompt.Errors, QStringList{lockedOut});
    EXPECT_EQ(DecipheredAttribute(tech, "AccountLocked"), "Yes");
    EXPECT_EQ(DecipheredAttribute(tech, "ChangePassword"), "No");
    EXPECT_FALSE(fUsers->Logon(tech, techPassword));
    EXPECT_EQ(fUsers->Error(), lockedOut);
    EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
}

// The count of failed attempts is kept for the running program and never goes below the stored one:
// a failure the file cannot take (a full disk here) is refused with the write error and still
// counts, so the fifth locks the account. An administrator's reset, once stored, opens it again.
TEST_F(UsersTest, FailuresThatCannotBeStoredStillLockAtTheFifth)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    const QString techPassword = "Tech#2024";
    ASSERT_TRUE(fUsers->SetUser(tech, "Password", fUsers->GetHashedValue(tech, techPassword)));
    Reopen();
    const QByteArray before = ReadWholeFile(fFile);
    const QString lockedOut = "You have exceeded the maximum number of attempts.\r\nYour account has been locked."
                              "\r\n\r\nPlease contact the administrator.";
    {
        const qelttest::TScopedFileSizeLimit fullDisk(before.size() / 2);
        ASSERT_TRUE(fullDisk.Active());
        ASSERT_TRUE(fUsers->IsValidUserName("tech"));
        for (int count = 1; count <= 5; ++count) {
            EXPECT_FALSE(fUsers->IsUserAccountLocked("tech")) << count;
            EXPECT_FALSE(fUsers->Logon(tech, "wrong"));
            EXPECT_FALSE(fUsers->UpdateRetryCount("tech")) << count;
            EXPECT_TRUE(fUsers->Error().startsWith("Cannot write")) << fUsers->Error().toStdString();
            EXPECT_EQ(fUsers->RetryCounter(), count);
        }
        EXPECT_TRUE(fUsers->IsUserAccountLocked("tech"));
        EXPECT_EQ(fPrompt.Errors, QStringList{lockedOut});
        EXPECT_FALSE(fUsers->Logon(tech, techPassword)) << "locked before the password is compared";
        EXPECT_EQ(fUsers->Error(), lockedOut);
        EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
    }
    EXPECT_EQ(ReadWholeFile(fFile), before);

    // The disk takes writes again: the administrator's reset, though the file still holds 0, is
    // stored and is the count from then on.
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_TRUE(fUsers->IsUserAccountLocked("tech")) << "still locked in this run";
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword));
    ASSERT_TRUE(fUsers->SetUser(tech, "Retry_Count", "0"));
    ASSERT_TRUE(fUsers->SetUser(tech, "Account_Locked", "No"));
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_FALSE(fUsers->IsUserAccountLocked("tech"));
    EXPECT_TRUE(fUsers->Logon(tech, techPassword)) << fUsers->Error().toStdString();
}

// A hash of fewer iterations than the store makes (one was accepted) is made again, under the same
// salt, at the next good logon; a stored count above the highest the store takes stays refused.
TEST_F(UsersTest, AHashOfFewerIterationsIsMadeAgainAtTheNextGoodLogon)
{
    AddAdministrator();
    const QByteArray salt = PasswordSaltOf(fUsers->GetUser(0, "Password"));
    EditOnDisk(
        [&](IXMLUsers &document) { document->User(0)->Set_Password(HashPassword(kAdminPassword, salt, 1)); });
    ASSERT_TRUE(StoredAttribute(0, "Password").startsWith("pbkdf2$1$"));
    EXPECT_FALSE(fUsers->Logon(0, "Admin#2025"));
    EXPECT_TRUE(StoredAttribute(0, "Password").startsWith("pbkdf2$1$")) << "a wrong password changes nothing";
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword)) << fUsers->Error().toStdString();
    const QString stored = StoredAttribute(0, "Password");
    EXPECT_TRUE(stored.startsWith("pbkdf2$3$")) << stored.toStdString();
    EXPECT_EQ(PasswordSaltOf(stored), salt);
    EXPECT_TRUE(VerifyPassword(stored, kAdminPassword));

    const QString excessive = QStringLiteral("pbkdf2$%1$%2$%3")
                                  .arg(kMaxPasswordIterations + 1)
                                  .arg(QString::fromLatin1(salt.toBase64()),
                                       QString::fromLatin1(QByteArray(kPasswordHashBytes, 'h').toBase64()));
    EditOnDisk([&](IXMLUsers &document) { document->User(0)->Set_Password(excessive); });
    EXPECT_FALSE(fUsers->Logon(0, kAdminPassword));
    EXPECT_EQ(StoredAttribute(0, "Password"), excessive);
}

// A digest of an earlier version still logs on, and is replaced by a hash at that logon.
TEST_F(UsersTest, ALegacyDigestIsReplacedAtTheNextGoodLogon)
{
    AddAdministrator();
    EditOnDisk([](IXMLUsers &document) {
        document->User(0)->Set_Password(MD5Hex(kAdminPassword).toUpper());
        document->User(0)->Set_PasswordSetDate({});
    });
    EXPECT_FALSE(fUsers->Logon(0, "Admin#2025"));
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword)) << fUsers->Error().toStdString();
    const QString stored = StoredAttribute(0, "Password");
    EXPECT_TRUE(stored.startsWith("pbkdf2$3$")) << stored.toStdString();
    EXPECT_EQ(DecipheredAttribute(0, "PasswordSetDate"), "03/05/2024");
    Reopen();
    EXPECT_TRUE(fUsers->Logon(0, kAdminPassword));
    EXPECT_EQ(StoredAttribute(0, "Password"), stored);
}

TEST_F(UsersTest, PasswordPolicy)
{
    const struct
    {
        QString Password;
        bool Passes;
    } cases[] = {
        {"Abcdef1!", true},
        {"Zz9@Zz9@Zz9@Zz9@", true},
        {"abcdef1!", false},          // no capital
        {"Abcdefg1", false},          // no special character
        {"Abcde1!", false},           // 7 characters
        {"Abcdefgh1!Abcdefg", false}, // 17 characters
        {"Abcd ef1!", false},         // a blank
        {"Abcdef1!%", false},         // a character outside the allowed set
        {"Abcdef1!\n", false},        // a line end the pattern's "$" would let pass
        {QString::fromUtf8("Abcdéf1!"), false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fUsers->PasswordValidation({}, c.Password, "", "", "", "", false), c.Passes)
            << c.Password.toStdString();
    EXPECT_EQ(fUsers->Error(), "Password does not match password policy.");

    // No name of the user, in any case; empty names are not tested.
    EXPECT_FALSE(fUsers->PasswordValidation({}, "xJSMITH1!a", "jsmith", "", "", "", false));
    EXPECT_FALSE(fUsers->PasswordValidation({}, "Ann#1ann2", "", "ANN", "", "", false));
    EXPECT_FALSE(fUsers->PasswordValidation({}, "Lee#1x2y", "", "", "lee", "", false));
    EXPECT_FALSE(fUsers->PasswordValidation({}, "Q#1a@b.cz", "", "", "", "a@b.c", false));
    EXPECT_TRUE(fUsers->PasswordValidation({}, "Abcdef1!", "jsmith", "", "", "", false));
}

// The history holds the last 8 passwords, the current one included: P2 … P9 are refused, P1 is free.
TEST_F(UsersTest, TheLastEightPasswordsCannotBeTakenAgain)
{
    AddAdministrator();
    const auto password = [](int i) { return QStringLiteral("Passw0rd#%1").arg(i); };
    for (int i = 1; i <= 9; ++i) {
        const QString hash = fUsers->GetHashedValue(password(i));
        ASSERT_TRUE(fUsers->SetUser(0, "Password", hash));
        ASSERT_TRUE(fUsers->SavePasswordHistory(0, hash));
    }
    EXPECT_EQ(fUsers->NumPasswords(0), 8);
    const QString current = fUsers->GetUser(0, "Password");
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(fUsers->PasswordValidation(current, password(i), "admin", "", "", "", true), i == 1) << i;
    EXPECT_TRUE(fUsers->PasswordValidation(current, password(9), "admin", "", "", "", false));

    // One salt per user: the current password and its history share it.
    const QByteArray salt = PasswordSaltOf(current);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PasswordSaltOf(fUsers->GetUserPassword(0, i, "Password")), salt);
}

TEST_F(UsersTest, PasswordsAreStoredOnlyAsHashes)
{
    AddAdministrator();
    const QByteArray before = ReadWholeFile(fFile);
    for (const QString &value : {QString("Admin#2025"), MD5Hex("Admin#2025"), QString("pbkdf2$3$x$y")}) {
        EXPECT_FALSE(fUsers->SetUser(0, "Password", value)) << value.toStdString();
        EXPECT_FALSE(fUsers->SavePasswordHistory(0, value)) << value.toStdString();
    }
    EXPECT_EQ(ReadWholeFile(fFile), before);
    EXPECT_FALSE(PlainOnDisk().contains(kAdminPassword));

    // A history entry set through its view stores the hash of the password under the user's salt.
    ASSERT_TRUE(fUsers->SavePasswordHistory(0, fUsers->GetHashedValue("Admin#2023")));
    fUsers->LoadUserPasswords(0);
    ASSERT_EQ(fUsers->PropUserPasswords().size(), 1u);
    fUsers->PropUserPasswords()[0]->SetPassword("Admin#2025");
    const QString entry = fUsers->GetUserPassword(0, 0, "Password");
    EXPECT_TRUE(VerifyPassword(entry, "Admin#2025"));
    EXPECT_EQ(PasswordSaltOf(entry), PasswordSaltOf(fUsers->GetUser(0, "Password")));
}

} // namespace
