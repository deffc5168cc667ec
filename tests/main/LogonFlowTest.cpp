// The start-up's logon flows on a real users file, with the program's dialogs driven by the scripted
// runner: the addressable and the conventional logon, the account-security check and the first
// administrator.
#include "main/LogonFlow.h"
#include "users/ChangePasswordModel.h"
#include "users/LogonFixture.h"

#include <QTabWidget>

namespace {

using qelttest::TFormDriver;

constexpr const char *kPassword = "Pass#word1";
// Differs from kPassword, so a check on the stored hash can tell a renewed password from a kept
// one.
constexpr const char *kNewPassword = "Brand#new22";

class LogonFlowTest : public LogonTest
{
protected:
    // The flow over the store as it is now (made after the accounts, as start-up makes it).
    TLogonFlow &Flow()
    {
        fFlow = std::make_unique<TLogonFlow>(*fContext, fUi);
        // Counts how often the main window would take over. A test that sets its own AfterLogon
        // replaces this one and has to count for itself.
        fFlow->AfterLogon = [this] { ++fAfterLogon; };
        return *fFlow;
    }

    // The addressable logon dialog: name and password, OK.
    void QueueKAVLogon(const QString &aPassword = kPassword)
    {
        // The handler runs later, when the dialog opens, so it keeps its own copy of the password.
        // The name is fixed, so the test must have made an account called jsmith.
        fDialogs.On("FormKAVLogon", [aPassword](QDialog &d) {
            TFormDriver form(d);
            form.Type("meUserID", "jsmith");
            form.Type("mePassword", aPassword);
            form.Click("BitBtnOk");
        });
    }
    // The account-security dialog: the page it opens on, then a new password and OK, or Cancel.
    void QueueChangePassword(int aStartPage, bool aOk)
    {
        fDialogs.On("FormChangePassword", [aStartPage, aOk](QDialog &d) {
            TFormDriver form(d);
            // Checked before the cancel branch, so a cancelled dialog must open on the right page
            // too.
            EXPECT_EQ(form.Find<QTabWidget>("pcUserDetails").currentIndex(), aStartPage);
            if (!aOk) {
                form.Click("BitBtnCancel_RP");
                return;
            }
            form.Type("edtNewPassword", kNewPassword);
            form.Type("edtConfirmPassword", kNewPassword);
            form.Click("BitBtnOK_PR");
        });
    }

    int fAfterLogon = 0;
    std::unique_ptr<TLogonFlow> fFlow;
};

// The limit lies between 89 and 90 days, and a set date in the future counts as expired too.
// Expiry outranks the rest: at 120 days with a detail missing the answer is utPassword, while the
// same account set today gets utBothPasswordAndSecurityDetails. Five details are complete, four
// are not.
TEST_F(LogonFlowTest, TheAccountSecurityCheckFollowsAgeFlagAndDetails)
{
    const struct
    {
        const char *Case;
        // Counts back from the fixture's date, so -90 puts the set date 90 days ahead.
        std::optional<int> SetDaysAgo;
        TNoYes Change;
        int Details;
        TUpdateType Expected;
        bool Expired;
    } cases[] = {
        {"set 89 days ago", 89, No, 5, utNone, false},
        {"set 90 days ago", 90, No, 5, utPassword, true},
        {"set 90 days ahead", -90, No, 5, utPassword, true},
        {"expired, details missing", 120, Yes, 4, utPassword, true},
        {"must change, 4 details", 0, Yes, 4, utBothPasswordAndSecurityDetails, false},
        {"must change, 5 details", 0, Yes, 5, utPassword, false},
        {"no change, 4 details", 0, No, 4, utSecurityDetails, false},
    };
    TLogonFlow &flow = Flow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        const int user = Account({.Name = c.Case,
                                  .Password = kPassword,
                                  .ChangePassword = c.Change,
                                  .SetDaysAgo = c.SetDaysAgo,
                                  .SecurityDetails = c.Details});
        // CheckAccountSecurity takes no user, so the account has to be loaded first for the check
        // to look at it.
        ASSERT_TRUE(fUsers->LoadUserDetails(user));
        // Starts as the opposite of the expected value, so the check has to write its result in
        // both cases.
        bool expired = !c.Expired;
        EXPECT_EQ(flow.CheckAccountSecurity(expired), c.Expected);
        EXPECT_EQ(expired, c.Expired);
    }
    // A set date that cannot be read counts as due.
    const int user = Account({.Name = "unreadable", .Password = kPassword});
    Ready();
    // The text is encrypted like a real value, so it is the date itself that cannot be read and
    // not the attribute. The logon below still succeeds; the bad date shows only in the security
    // check.
    RawAttribute(user, "PasswordSetDate", EncryptWithInstallKey("someday"));
    ASSERT_TRUE(fUsers->Logon(user, kPassword));
    bool expired = false;
    EXPECT_EQ(Flow().CheckAccountSecurity(expired), utPassword);
    EXPECT_TRUE(expired);
}

TEST_F(LogonFlowTest, AGoodAccountLogsOnAndTheMainWindowTakesOver)
{
    // 89 days is the last age at which no change is asked for, so the logon dialog is the one
    // dialog that may run.
    const int user = Account({.Name = "jsmith", .Password = kPassword, .SetDaysAgo = 89});
    Ready();
    TLogonFlow &flow = Flow();
    // The checks sit inside the callback because they are about order: the user must be logged on
    // and the activity written by the time it is called.
    flow.AfterLogon = [&] {
        EXPECT_EQ(fUsers->LoggedOnUserNum(), user);
        EXPECT_EQ(Last(Activities()), "jsmith: User Logon") << "logged before the main window goes on";
        ++fAfterLogon;
    };
    QueueKAVLogon();
    EXPECT_TRUE(flow.Logon(KAV_WRT, false));
    EXPECT_FALSE(flow.NewUser());
    EXPECT_EQ(fAfterLogon, 1);
    EXPECT_EQ(fDialogs.Ran, QStringList{"FormKAVLogon"});
}

TEST_F(LogonFlowTest, AnExpiredPasswordIsRenewedWithItsHistoryAndDate)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword, .SetDaysAgo = 90});
    Ready();
    TLogonFlow &flow = Flow();
    QueueKAVLogon();
    fDialogs.On("FormChangePassword", [](QDialog &d) {
        Activate(d);
        TFormDriver form(d);
        form.Type("edtNewPassword", kNewPassword);
        form.Type("edtConfirmPassword", kNewPassword);
        form.Click("BitBtnOK_PR");
    });
    EXPECT_TRUE(flow.KAVLogon(KAV_QYX));
    EXPECT_EQ(fPrompt.Informed,
              QStringList{"Your password is 90 days old and has expired. \r\nYou will not be able "
                          "to log in until your password is reset."});
    // The store holds a hash, so the new password is verified against it and not compared as text.
    EXPECT_TRUE(VerifyPassword(Value(user, "Password"), kNewPassword));
    EXPECT_EQ(Value(user, "PasswordSetDate"), "03/05/2024");
    // One entry from the creation of the account and one from the renewal.
    EXPECT_EQ(fUsers->NumPasswords(user), 2);
    EXPECT_EQ(Value(user, "Change_Password"), "No");
    // The last two activities are compared in order: the reset is logged before the logon it made
    // possible.
    EXPECT_EQ(Activities().mid(Activities().size() - 2),
              (QStringList{"jsmith: Password reset successfully.", "jsmith: User Logon"}));
    EXPECT_EQ(fAfterLogon, 1);
}

TEST_F(LogonFlowTest, ACancelledChangeLeavesTheAccountAndFailsTheLogon)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword, .ChangePassword = Yes});
    Ready();
    TLogonFlow &flow = Flow();
    QueueKAVLogon();
    QueueChangePassword(TChangePasswordModel::PagePassword, false);
    // Read before the flow starts, so that the comparison afterwards shows the stored hash
    // untouched.
    const QString hash = Value(user, "Password");
    EXPECT_FALSE(flow.KAVLogon(KAV_QYX));
    EXPECT_EQ(Value(user, "Password"), hash);
    EXPECT_EQ(Value(user, "Change_Password"), "Yes");
    EXPECT_EQ(fUsers->NumPasswords(user), 1);
    // The name and password were right, yet no logon is logged, because the required change was
    // not made.
    EXPECT_TRUE(Activities().filter("User Logon").isEmpty());
}

TEST_F(LogonFlowTest, AStoreThatRefusesTheNewPasswordFailsTheLogonAndKeepsTheOldOne)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword, .ChangePassword = Yes});
    Ready();
    TLogonFlow &flow = Flow();
    QueueKAVLogon();
    // From the change dialog's OK on, the disk takes no file larger than 64 bytes.
    std::optional<qelttest::TScopedFileSizeLimit> fullDisk;
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        form.Type("edtNewPassword", kNewPassword);
        form.Type("edtConfirmPassword", kNewPassword);
        // The limit starts right before OK, so the logon and the opening of the dialog still work
        // on a normal disk and the saving of the new password is what fails.
        fullDisk.emplace(64);
        form.Click("BitBtnOK_PR");
    });
    const QString hash = Value(user, "Password");
    EXPECT_FALSE(flow.KAVLogon(KAV_QYX));
    // Lifted before the store is opened again, so that the checks below run without the limit.
    fullDisk.reset();
    EXPECT_EQ(fPrompt.Errors.size(), 1) << fPrompt.Errors.join("|").toStdString();
    // The message shown to the user must not contain the password that could not be stored.
    EXPECT_FALSE(Last(fPrompt.Errors).contains(kNewPassword));
    // Opening the store again makes the checks below look at what the file holds, not at values
    // left in memory.
    Reopen();
    EXPECT_EQ(Value(user, "Password"), hash);
    EXPECT_EQ(Value(user, "Change_Password"), "Yes");
    EXPECT_EQ(fUsers->NumPasswords(user), 1);
    EXPECT_EQ(fAfterLogon, 0);
}

TEST_F(LogonFlowTest, SecurityDetailsAloneLeaveThePasswordAsItWas)
{
    // A password 30 days old is not due, so the missing details are the sole reason for the
    // dialog.
    const int user = Account({.Name = "jsmith", .Password = kPassword, .SetDaysAgo = 30, .SecurityDetails = 0});
    Ready();
    TLogonFlow &flow = Flow();
    QueueKAVLogon();
    fDialogs.On("FormChangePassword", [](QDialog &d) {
        TFormDriver form(d);
        for (int row = 1; row <= 5; ++row) {
            // Rows 1 to 5 choose entries 6 to 10, so no question is chosen twice.
            Choose(form, QStringLiteral("cbSecurityQuestion%1_SD").arg(row), row + 5);
            form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), "abc");
        }
        form.Click("BitBtnOK_SD");
    });
    const QString hash = Value(user, "Password");
    EXPECT_TRUE(flow.KAVLogon(KAV_QYX));
    EXPECT_EQ(Value(user, "Password"), hash);
    // The set date still lies 30 days back: saving details must not restart the password's age.
    EXPECT_EQ(Value(user, "PasswordSetDate"), UserDateText(fNow.date().addDays(-30)));
    EXPECT_TRUE(fUsers->IsSecurityDetailsUpdated(user));
    EXPECT_TRUE(Activities().filter("Password reset").isEmpty());
}

TEST_F(LogonFlowTest, TheLegacyLogonEndsAfterTheThirdWrongAttempt)
{
    Account({.Name = "tech", .Password = kPassword});
    Ready();
    TLogonFlow &flow = Flow();
    // Three handlers for three attempts, each serving one run of the dialog. The flow has to give
    // up by itself after the third.
    for (int i = 0; i < 3; ++i)
        fDialogs.On("FormLogon", [](QDialog &d) {
            TFormDriver form(d);
            EXPECT_EQ(form.Text("mePassword"), "") << "emptied for each attempt";
            form.Type("mePassword", "wrong");
            form.Click("BitBtnOk");
        });
    // QYX leads to FormLogon, where KAV_QYX leads to FormKAVLogon: the channel picks the dialog.
    EXPECT_FALSE(flow.Logon(QYX, false));
    EXPECT_EQ(fDialogs.Ran, (QStringList{"FormLogon", "FormLogon", "FormLogon"}));
}

TEST_F(LogonFlowTest, TheLegacyLogonAppliesTheAccountRulesAndRenewsAPasswordToBeChanged)
{
    // A locked account is refused before its password is compared.
    Account({.Name = "locked", .Password = kPassword, .AccountLocked = Yes});
    const int user = Account({.Name = "tech", .Password = kPassword, .ChangePassword = Yes, .SetDaysAgo = 200});
    Ready();
    TLogonFlow &flow = Flow();
    // The password typed here is the right one, so the refusal can come from the lock alone. The
    // dialog then runs again for the second handler.
    fDialogs.On("FormLogon", [](QDialog &d) {
        TFormDriver form(d);
        form.Type("meUserID", "locked");
        form.Type("mePassword", kPassword);
        form.Click("BitBtnOk");
    });
    fDialogs.On("FormLogon", [](QDialog &d) {
        TFormDriver form(d);
        form.Type("meUserID", "tech");
        form.Type("mePassword", kPassword);
        form.Click("BitBtnOk");
    });
    QueueChangePassword(TChangePasswordModel::PagePassword, true);
    EXPECT_TRUE(flow.LegacyLogon(NRV));
    // The value call gives an empty string if no error was shown, so the test fails here without
    // reading past the list.
    EXPECT_TRUE(fPrompt.Errors.value(0).startsWith("You have exceeded the maximum number of attempts."));
    EXPECT_TRUE(VerifyPassword(Value(user, "Password"), kNewPassword));
    EXPECT_EQ(Value(user, "Change_Password"), "No");
    EXPECT_EQ(Value(user, "PasswordSetDate"), "03/05/2024");
    EXPECT_EQ(fUsers->NumPasswords(user), 2);
}

TEST_F(LogonFlowTest, TheFirstAdministratorIsCreatedFromTheDialogAndLoggedOn)
{
    // The store has no users yet, which is why Logon asks for a new user instead of a name and
    // password. One handler fills both steps, since the first OK leads on to the security details
    // in the same dialog.
    fDialogs.On("FormNewUser", [](QDialog &d) {
        TFormDriver form(d);
        form.Type("edUserName", "chief");
        form.Type("edFirstName", "Ann");
        form.Type("edLastName", "Lee");
        form.Type("edPhone", "555-0100");
        form.Type("edEMail", "ann@example.org");
        form.Type("edPassword", "Fire#Alarm7");
        form.Click("BitBtnOk_UD");
        for (int row = 1; row <= 5; ++row) {
            Choose(form, QStringLiteral("cbSecurityQuestion%1_SD").arg(row), row);
            form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
        }
        form.Click("BitBtnOK_SD");
    });
    TLogonFlow &flow = Flow();
    EXPECT_TRUE(flow.Logon(KAV_QYX, false));
    EXPECT_TRUE(flow.NewUser());
    EXPECT_EQ(fAfterLogon, 1);
    Reopen();
    ASSERT_EQ(fUsers->NumUsers(), 1);
    const struct
    {
        const char *Prop;
        const char *Value;
    } expected[] = {{"User_Name", "chief"},        {"First_Name", "Ann"},
                    {"Last_Name", "Lee"},          {"Phone", "555-0100"},
                    {"E_Mail", "ann@example.org"}, {"User_Type", "Administrator"},
                    {"Change_Password", "No"},     {"PasswordSetDate", "03/05/2024"},
                    {"Account_Locked", "No"},      {"TempPasswordAge", ""},
                    {"Retry_Count", "0"}};
    for (const auto &e : expected)
        EXPECT_EQ(Value(0, e.Prop), e.Value) << e.Prop;
    EXPECT_EQ(fUsers->NumPasswords(0), 1);
    QStringList details;
    EXPECT_TRUE(fUsers->GetSecurityDetails(0, details));
    // A detail is kept as the chosen entry, an equals sign and the answer: row 1 chose entry 1 and
    // typed ans1.
    EXPECT_EQ(details.value(0), "1=ans1");
    EXPECT_TRUE(fUsers->Logon(0, "Fire#Alarm7"));
    EXPECT_EQ(Last(Activities()), "chief: User Logon");
    // The user name must not stand in the file as readable text.
    EXPECT_FALSE(qelttest::ReadWholeFile(fFiles.UserFileName()).contains("chief"));
}

TEST_F(LogonFlowTest, NoAdministratorIsMadeWhenCancelledOrWhenTheUsersFileIsCorrupt)
{
    TLogonFlow &flow = Flow();
    // The true argument reports a corrupt users file. The flow then refuses at once without a
    // dialog, so an unreadable file does not lead to a new administrator.
    EXPECT_FALSE(flow.Logon(KAV_QYX, true));
    EXPECT_TRUE(fDialogs.Ran.isEmpty());
    fDialogs.On("FormNewUser", [](QDialog &d) { TFormDriver(d).Click("BitBtnCancel_UD"); });
    // The cancel handler is queued after the first call and serves this one. A cancelled dialog
    // leaves the store without users, and AfterLogon is not called.
    EXPECT_FALSE(flow.Logon(ZMB, false));
    EXPECT_FALSE(flow.NewUser());
    EXPECT_EQ(fUsers->NumUsers(), 0);
    EXPECT_EQ(fAfterLogon, 0);
}

} // namespace
