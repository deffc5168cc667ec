// "Update Account Security": its pages by mode, the new-password rules, the security page's moves and
// the forgotten-password road from the addressable logon, on a real users file.
#include "LogonFixture.h"
#include "users/ChangePasswordModel.h"
#include "users/LogonModel.h"
#include "users/forms/ChangePasswordForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using qelttest::TFormDriver;

// Drives the account security dialog as a user would, with scripted handlers. A test creates its
// accounts, calls Ready, queues a handler under the dialog's name with fDialogs.On and then shows
// the dialog through fUi or the logon model. The handler types and clicks while the dialog is
// open, and must be queued before the dialog is shown. Afterwards the test checks the returned
// end, the recorded messages and activities, and what the users file holds. The password here is
// the accounts' starting one, so later checks can tell a changed password from an untouched one.
constexpr const char *kPassword = "Pass#word1";

// Base for the tests that open the dialog directly for a user who is already logged on. The
// forgotten-password tests derive from it for its helpers but leave the user logged off.
class ChangePasswordTest : public LogonTest
{
protected:
    // "jsmith" (with the given account values) logged on.
    int LoggedOn(TAccount aAccount)
    {
        // Name and password are overwritten in the local copy, so callers set just the values
        // their case is about, such as ChangePassword or SecurityDetails.
        aAccount.Name = "jsmith";
        aAccount.Password = kPassword;
        const int user = Account(aAccount);
        Ready();
        // The users object must know the user as logged on before a model is made. EXPECT is used
        // because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(fUsers->Logon(user, kPassword));
        return user;
    }

    // Fills the five rows of the security page with questions 2, 4, … and answers "new1" … "new5".
    static void FillRows(const TFormDriver &aForm)
    {
        for (int row = 1; row <= 5; ++row) {
            // The chosen index is what gets stored in front of the answer: row 1 gives "2=new1"
            // and row 5 gives "10=new5". Even indexes keep the five questions distinct and differ
            // from the odd ones the accounts start with in the first two rows.
            Choose(aForm, QStringLiteral("cbSecurityQuestion%1_SD").arg(row), 2 * row);
            aForm.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("new%1").arg(row));
        }
    }

    static void NewPassword(const TFormDriver &aForm, const QString &aPassword)
    {
        // The order matters: the confirmation field sends the focus back as long as the new
        // password is not valid.
        aForm.Type("edtNewPassword", aPassword);
        aForm.Type("edtConfirmPassword", aPassword);
    }
};

TEST_F(ChangePasswordTest, EachModeOpensItsPageAndTellsItsNoticeOnce)
{
    LoggedOn({});
    // The update type picks the page: 0 for the password, 2 for the security details, also when
    // both are due, and 1 for the verification when Forgot is set. The two utPassword rows differ
    // in Expired alone, which changes the notice and nothing else. A null Notice means that no
    // message may appear.
    const struct
    {
        TUpdateType Type;
        bool Forgot;
        bool Expired;
        int Page;
        QSize Size;
        const char *Caption;
        const char *Notice;
    } cases[] = {
        {utBothPasswordAndSecurityDetails,
         false,
         false,
         2,
         {615, 515},
         "Update Account Security",
         "Your Password does not comply with password policy \r\nor is identical to the one time password set by the "
         "administrator. \r\nAlso, your account is not updated with security details. \r\nYou will not be able to "
         "log in until you update them."},
        {utPassword,
         false,
         true,
         0,
         {455, 365},
         "Update Account Security",
         "Your password is 90 days old and has expired. \r\nYou will not be able to log in until your password is "
         "reset."},
        {utPassword,
         false,
         false,
         0,
         {455, 365},
         "Update Account Security",
         "Your Password does not comply with password policy \r\nor is identical to the one time password set by the "
         "administrator. \r\nYou will not be able to log in until your password is reset."},
        {utSecurityDetails,
         false,
         false,
         2,
         {615, 515},
         "Update Account Security",
         "Your account is not updated with security details. \r\nYou will not be able to log in until you update "
         "it."},
        {utNone, true, false, 1, {615, 545}, "User Details Verification", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(EnumName(c.Type).toStdString());
        // Messages of the previous case must go, since the list is compared as a whole below.
        fPrompt.Informed.clear();
        TChangePasswordModel model(*fContext, c.Type, c.Forgot, c.Expired);
        fDialogs.On("FormChangePassword", [&](QDialog &d) {
            TFormDriver form(d);
            Activate(d);
            Activate(d); // once per dialog, however often it becomes active
            EXPECT_EQ(d.size(), c.Size);
            EXPECT_EQ(d.windowTitle(), c.Caption);
            const auto &pages = form.Find<QTabWidget>("pcUserDetails");
            EXPECT_EQ(pages.currentIndex(), c.Page);
            // The other pages must be hidden, not just unselected, so the user cannot switch to a
            // page that the mode does not offer.
            for (int page = 0; page < 3; ++page)
                EXPECT_EQ(pages.isTabVisible(page), page == c.Page) << page;
            // The way to the security page is offered in password mode alone. In the combined mode
            // the security page already comes first.
            EXPECT_EQ(form.Visible("btnUpdateSecurityDetails"), c.Type == utPassword);
            EXPECT_FALSE(form.Enabled("BitBtnOK_PR"));
            EXPECT_FALSE(form.Enabled("btnVerify_UD"));
            EXPECT_FALSE(form.Enabled("edtSecurityAnswer1_UD"));
        });
        // The handler clicks nothing that closes the dialog, so the result is that of a dismissed
        // dialog.
        EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deCancel);
        EXPECT_EQ(fPrompt.Informed, c.Notice ? QStringList{c.Notice} : QStringList{});
    }
}

TEST_F(ChangePasswordTest, TheNewPasswordMustFollowThePolicyAndDifferFromItsHistory)
{
    const int user = LoggedOn({.ChangePassword = Yes});
    // Puts a second password into the history, hashed for this user, so that a password other than
    // the current one can be refused as a reused one.
    ASSERT_TRUE(fUsers->SavePasswordHistory(user, fUsers->GetHashedValue(user, "Older#pass1")));
    TChangePasswordModel model(*fContext, utPassword, false, false);
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(form.Find<QLineEdit>("edtNewPassword").maxLength(), 16);
        EXPECT_EQ(form.Find<QLineEdit>("edtConfirmPassword").echoMode(), QLineEdit::Password);
        EXPECT_TRUE(
            form.Find<QPlainTextEdit>("memPolicy")
                .toPlainText()
                .endsWith(
                    "> Not be identical to the previous 8 passwords.\n> Not be identical to the one time password set by "
                    "the administrator."));
        // The refusals share one text, so each entry breaks a different rule: the first is too
        // short, and the last two meet the rules on form but were used before.
        const struct
        {
            const char *Typed;
            const char *Status;
        } refused[] = {
            {"Ab#1", "Password does not match password policy."},
            {"abcdefg#1", "Password does not match password policy."},   // no capital
            {"Myjsmith#1", "Password does not match password policy."},  // holds the user name
            {kPassword, "Password does not match password policy."},     // the current one
            {"Older#pass1", "Password does not match password policy."}, // still in the history
        };
        for (const auto &r : refused) {
            form.Type("edtNewPassword", r.Typed);
            EXPECT_EQ(Status(form, "sbValidationError"), r.Status) << r.Typed;
            EXPECT_TRUE(form.Visible("imgNewPassword"));
        }
        // Empties the field with keystrokes, as a user would, which leads to the blank message
        // instead of the policy one.
        form.Key("edtNewPassword", Qt::Key_A, Qt::ControlModifier);
        form.Key("edtNewPassword", Qt::Key_Backspace);
        EXPECT_EQ(Status(form, "sbValidationError"), "Password cannot be blank.");
        // The confirmation waits for a valid password: entering it sends the focus back.
        form.Enter("edtConfirmPassword");
        EXPECT_EQ(d.focusWidget(), &form.Find<QWidget>("edtNewPassword"));
        form.Type("edtNewPassword", "Brand#new22");
        // One character short of the new password, so both fields are filled and the new one is
        // valid, yet the pair must still be refused.
        form.Type("edtConfirmPassword", "Brand#new2");
        EXPECT_EQ(Status(form, "sbValidationError"), "Passwords do not match.");
        EXPECT_FALSE(form.Enabled("BitBtnOK_PR"));
        // Completing the confirmation clears the earlier message as well as enabling the button,
        // because the status line reflects the present state of both fields.
        form.Type("edtConfirmPassword", "Brand#new22");
        EXPECT_TRUE(form.Enabled("BitBtnOK_PR"));
        EXPECT_EQ(Status(form, "sbValidationError"), "") << "neither field is wrong any more";
        // Changing the password tests the confirmation again.
        form.Type("edtNewPassword", "Brand#new23");
        // The confirmation still holds "Brand#new22", so the pair no longer matches and OK must be
        // withdrawn, although the confirmation field itself was not touched.
        EXPECT_FALSE(form.Enabled("BitBtnOK_PR"));
        // A confirmation equal to a password the policy refuses enables nothing.
        form.Type("edtNewPassword", "short");
        form.Type("edtConfirmPassword", "short");
        EXPECT_FALSE(form.Enabled("BitBtnOK_PR"));
        form.Type("edtNewPassword", "Brand#new22");
        form.Type("edtConfirmPassword", "Brand#new22");
        form.Click("BitBtnOK_PR");
    });
    EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deOk);
    // The dialog hands the accepted password back through the model. Storing it is left to the
    // caller, as the logon does on the forgotten-password road.
    EXPECT_EQ(model.NewPassword(), "Brand#new22");
    EXPECT_TRUE(VerifyPassword(Value(user, "Password"), kPassword)) << "the dialog stores no password";
}

TEST_F(ChangePasswordTest, BothModeStoresTheDetailsThenAsksThePasswordAndCancelThereCancels)
{
    // Four stored details are one short of the five required, so the security page starts with OK
    // disabled until the rows are filled.
    const int user = LoggedOn({.ChangePassword = Yes, .SecurityDetails = 4});
    TChangePasswordModel model(*fContext, utBothPasswordAndSecurityDetails, false, false);
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_FALSE(form.Enabled("BitBtnOK_SD"));
        FillRows(form);
        form.Click("BitBtnOK_SD");
        // In this mode OK on the security page is a step, not the end: the dialog stays open,
        // moves to the password page and takes that page's smaller size.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(model.Page(), TChangePasswordModel::PagePassword);
        EXPECT_EQ(d.size(), QSize(455, 365));
        form.Click("BitBtnCancel_RP");
    });
    // Cancelling the second step decides the result, so the caller sees a cancel even though the
    // first step has already been stored.
    EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deCancel);
    QStringList stored;
    EXPECT_TRUE(fUsers->GetSecurityDetails(user, stored));
    // The details were written at the first OK and are not undone by the later Cancel. The entry
    // is the question's index, then the answer.
    EXPECT_EQ(stored.value(0), "2=new1");
    EXPECT_EQ(Last(fPrompt.Informed), "Security Details updated successfully.");
    EXPECT_EQ(Last(Activities()), "jsmith: Security Details updated successfully.");
}

TEST_F(ChangePasswordTest, PasswordModeEditsTheStoredDetailsAndGoesBackToThePasswordPage)
{
    const int user = LoggedOn({.ChangePassword = Yes});
    TChangePasswordModel model(*fContext, utPassword, false, false);
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        // From password mode the security page is a side trip: its OK and its closing both lead
        // back to the password page, and the dialog ends from there.
        form.Click("btnUpdateSecurityDetails");
        EXPECT_EQ(model.Page(), TChangePasswordModel::PageSecurity);
        EXPECT_EQ(form.Text("edtSecurityAnswer2_SD"), "answer1");
        // Five stored details fill the rows, so the page is complete and OK is enabled without
        // typing.
        EXPECT_TRUE(form.Enabled("BitBtnOK_SD"));
        // Unchanged: nothing stored, no notice, back to the password page.
        form.Click("BitBtnOK_SD");
        EXPECT_EQ(model.Page(), TChangePasswordModel::PagePassword);
        EXPECT_TRUE(fPrompt.Informed.filter("Security Details").isEmpty());
        // Closing the window on the security page goes back to the password page.
        form.Click("btnUpdateSecurityDetails");
        // reject() is what closing the window triggers. On this page it must be taken as going
        // back, or the user would lose the password step.
        d.reject();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(model.Page(), TChangePasswordModel::PagePassword);
        form.Click("btnUpdateSecurityDetails");
        // Changing one answer is enough to make OK store the details and show the notice, unlike
        // the unchanged visit before.
        form.Type("edtSecurityAnswer2_SD", "changed");
        form.Click("BitBtnOK_SD");
        EXPECT_EQ(Last(fPrompt.Informed), "Security Details updated successfully.");
        NewPassword(form, "Brand#new22");
        form.Click("BitBtnOK_PR");
    });
    EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deOk);
    QStringList stored;
    EXPECT_TRUE(fUsers->GetSecurityDetails(user, stored));
    // Row 2 keeps its question 3 and takes the new answer, while row 1 keeps "1=answer0": an edit
    // does not disturb the other rows.
    EXPECT_EQ(stored.value(1), "3=changed");
    EXPECT_EQ(stored.value(0), "1=answer0");
}

TEST_F(ChangePasswordTest, PasswordModeGivesAnAccountWithoutItsFiveDetailsTheRowsAsNewDetails)
{
    // An expired password with questions missing asks for the password only; the details the user
    // then adds through "Update Security Details" replace the incomplete ones whole.
    const int user = LoggedOn({.SetDaysAgo = 120, .SecurityDetails = 3});
    // The model is told of the expiry by its last argument; it is the caller that decides it. The
    // password was set 120 days ago, past the 90 days the notice names.
    TChangePasswordModel model(*fContext, utPassword, false, true);
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        form.Click("btnUpdateSecurityDetails");
        EXPECT_EQ(form.Text("edtSecurityAnswer1_SD"), "") << "three details fill no rows";
        EXPECT_FALSE(form.Enabled("BitBtnOK_SD"));
        FillRows(form);
        form.Click("BitBtnOK_SD");
        // Here too the security page returns to the password page, whether it edited old details
        // or took new ones.
        EXPECT_EQ(model.Page(), TChangePasswordModel::PagePassword);
        form.Click("BitBtnCancel_RP");
    });
    EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deCancel);
    QStringList stored;
    EXPECT_TRUE(fUsers->GetSecurityDetails(user, stored));
    // The three old entries are gone: the list is exactly the five new ones, with none of the
    // former answers mixed in.
    EXPECT_EQ(stored, (QStringList{"2=new1", "4=new2", "6=new3", "8=new4", "10=new5"}));
}

TEST_F(ChangePasswordTest, SecurityDetailsModeClosesWithOkOnceStored)
{
    // With no details stored and no password due, storing the rows completes the task.
    const int user = LoggedOn({.SecurityDetails = 0});
    TChangePasswordModel model(*fContext, utSecurityDetails, false, false);
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        FillRows(form);
        form.Click("BitBtnOK_SD");
    });
    // The same button that leads on to the password page in the combined mode ends this dialog
    // with deOk, since no second step is due.
    EXPECT_EQ(fUi.ShowChangePassword(model), TDialogEnd::deOk);
    EXPECT_TRUE(fUsers->IsSecurityDetailsUpdated(user));
}

// ---- The forgotten-password road ----------------------------------------------------------------

class ForgotPasswordTest : public ChangePasswordTest
{
protected:
    // The logon dialog: "Forgot Password?" first, then Cancel when it is shown again.
    void QueueLogon()
    {
        // Handlers queued under the same name are used up in order. The logon dialog returns after
        // the password dialog closes, so the second handler is needed to end the run with Cancel.
        fDialogs.On("FormKAVLogon", [](QDialog &d) { TFormDriver(d).Click("lblForgotPassword"); });
        fDialogs.On("FormKAVLogon", [](QDialog &d) { TFormDriver(d).Click("BitBtnCancel"); });
    }
    // The verification page: GO with aName, then the answers (empty ones left out) and Verify.
    static void Verify(const TFormDriver &aForm, const QStringList &aAnswers)
    {
        // QStringList::value gives an empty string past the end of the list, so short lists leave
        // the remaining rows blank. It also overwrites what an earlier attempt left there.
        for (int row = 1; row <= 5; ++row)
            aForm.Type(QStringLiteral("edtSecurityAnswer%1_UD").arg(row), aAnswers.value(row - 1));
        aForm.Click("btnVerify_UD");
    }
    // The road for "jsmith": six verifications with two right answers of five, then Cancel.
    void QueueSixFailedVerifications()
    {
        QueueLogon();
        // Captures nothing, because it runs when the logon is executed, after this helper has
        // returned.
        fDialogs.On("FormChangePassword", [](QDialog &d) {
            TFormDriver form(d);
            form.Type("edtUsername", "jsmith");
            form.Click("btnGo");
            // Two right answers are one below the three required, so each attempt fails. Five
            // attempts reach the limit, and the sixth shows what an account that is already locked
            // answers.
            for (int i = 0; i < 6; ++i)
                Verify(form, {"answer0", "answer1"});
            form.Click("BitBtnCancel_UD");
        });
    }
};

TEST_F(ForgotPasswordTest, ThreeRightAnswersLetTheUserSetANewPassword)
{
    // The account starts with a forced change, an old password date and two failed logons, so that
    // the checks after the reset can see each of these values change.
    const int user = Account(
        {.Name = "jsmith", .Password = kPassword, .ChangePassword = Yes, .SetDaysAgo = 200, .RetryCount = 2});
    Ready();
    TKAVLogonModel logon(*fContext, KAV_QYX);
    QueueLogon();
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        Activate(d);
        // An unknown name must leave the name field and GO usable, as the next lines correct the
        // name in the same dialog.
        form.Type("edtUsername", "nobody");
        form.Click("btnGo");
        EXPECT_EQ(Status(form, "sbValidationError_UD"), "Invalid username.");
        // The name is matched without regard to letter case, and the questions found are those of
        // "jsmith".
        form.Type("edtUsername", "JSmith");
        form.Click("btnGo");
        EXPECT_EQ(Status(form, "sbValidationError_UD"), "Answer any 3 Security Questions.");
        EXPECT_EQ(form.Text("edtSecurityQuestion2_UD"), "Who was your childhood hero?");
        // Once the questions are shown, the name is fixed, so the answers cannot be given for one
        // account and the new password set for another.
        EXPECT_FALSE(form.Enabled("btnGo"));
        EXPECT_FALSE(form.Enabled("edtUsername"));
        EXPECT_TRUE(form.Enabled("btnVerify_UD"));
        // Rows 1, 3 and 5 are right, in whatever letter case, which makes the three needed. The
        // blank in row 2 and the wrong answer in row 4 do not count against them.
        Verify(form, {"ANSWER0", "", "answer2", "wrong", "Answer4"});
        EXPECT_EQ(form.Find<QTabWidget>("pcUserDetails").currentIndex(), TChangePasswordModel::PagePassword);
        EXPECT_EQ(d.windowTitle(), "Update Account Security");
        EXPECT_EQ(d.size(), QSize(455, 365));
        // The verification page's message stays on that page.
        EXPECT_EQ(Status(form, "sbValidationError"), "");
        form.Type("edtNewPassword", "short");
        // The two pages have separate status lines: the password error appears on its own page,
        // and the text of the verification page stays as it was.
        EXPECT_EQ(Status(form, "sbValidationError"), "Password does not match password policy.");
        EXPECT_EQ(Status(form, "sbValidationError_UD"), "Answer any 3 Security Questions.");
        NewPassword(form, "Brand#new22");
        form.Click("BitBtnOK_PR");
    });
    // The reset does not log the user on. The logon dialog comes back, the second handler cancels
    // it, and so Execute returns false.
    EXPECT_FALSE(logon.Execute(fUi));
    EXPECT_EQ(fDialogs.Ran, (QStringList{"FormKAVLogon", "FormChangePassword", "FormKAVLogon"}));
    EXPECT_EQ(logon.UserID(), "JSmith") << "the name the user typed to be verified";
    EXPECT_EQ(Last(fPrompt.Informed), "Password reset successfully.");
    EXPECT_TRUE(VerifyPassword(Value(user, "Password"), "Brand#new22"));
    // The reset also clears the forced change and the failed logons and renews the password date.
    // Otherwise the user would be asked again, or would be closer to a lock, at the next logon.
    EXPECT_EQ(Value(user, "Change_Password"), "No");
    EXPECT_EQ(Value(user, "Retry_Count"), "0");
    EXPECT_EQ(Value(user, "PasswordSetDate"), "03/05/2024");
    EXPECT_EQ(fUsers->NumPasswords(user), 2);
    EXPECT_EQ(Last(Activities()), "jsmith: Password reset successfully.");
    // The user then logs on with the new password.
    Reopen();
    fDialogs.On("FormKAVLogon", [](QDialog &d) {
        TFormDriver form(d);
        form.Type("meUserID", "jsmith");
        form.Type("mePassword", "Brand#new22");
        form.Click("BitBtnOk");
    });
    EXPECT_TRUE(TKAVLogonModel(*fContext, KAV_QYX).Execute(fUi));
}

TEST_F(ForgotPasswordTest, FiveFailedVerificationsLockTheAccountAndCancelChangesNothing)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword});
    // This account has one detail fewer than the five the verification needs, so it is treated as
    // having no questions at all.
    const int few = Account({.Name = "few", .Password = kPassword, .SecurityDetails = 4});
    Ready();
    Q_UNUSED(few);
    // The raw bytes are compared after the first visit, so that even a rewritten counter or date
    // would show.
    const QByteArray before = qelttest::ReadWholeFile(fFiles.UserFileName());
    TKAVLogonModel logon(*fContext, KAV_QYX);
    QueueLogon();
    fDialogs.On("FormChangePassword", [&](QDialog &d) {
        TFormDriver form(d);
        form.Type("edtUsername", "few");
        form.Click("btnGo");
        EXPECT_EQ(Status(form, "sbValidationError_UD"), "No Security Questions Found.");
        EXPECT_FALSE(form.Enabled("btnVerify_UD"));
        form.Click("BitBtnCancel_UD");
    });
    EXPECT_FALSE(logon.Execute(fUi));
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.UserFileName()), before);

    // The same logon model is executed a second time. The failed lookup of "few" must not count as
    // an attempt against "jsmith".
    QueueSixFailedVerifications();
    EXPECT_FALSE(logon.Execute(fUi));
    const QString locked =
        "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\n"
        "Please contact the administrator.";
    // The number is five less the failures so far: the first failure leaves 4 and the fourth
    // leaves 1. The fifth gives the lock message instead.
    const QString failed = "Verification unsuccessful. You are left with %1 more attempt(s).";
    EXPECT_EQ(fPrompt.Informed, (QStringList{failed.arg(4), failed.arg(3), failed.arg(2), failed.arg(1), locked}));
    EXPECT_EQ(fPrompt.Errors, QStringList{locked}) << "the sixth: the store's lock test";
    EXPECT_EQ(Value(user, "Account_Locked"), "Yes");
    // One entry for six attempts: the lock is logged when it happens, not again when the locked
    // account is tried.
    EXPECT_EQ(Activities().filter("locked"), QStringList{"jsmith: Account is locked."});
}

// The security-answer road counts the same way: failures the users file cannot take are refused with
// the write error, and the fifth locks the account all the same.
TEST_F(ForgotPasswordTest, VerificationsTheFileCannotTakeLockAtTheFifth)
{
    Account({.Name = "jsmith", .Password = kPassword});
    Ready();
    // The helper makes the users file refuse writes and returns the error text expected for it. It
    // comes after Ready, which still needs the account written.
    const QString writeError = UnwritableUsersFile();
    TKAVLogonModel logon(*fContext, KAV_QYX);
    QueueSixFailedVerifications();
    EXPECT_FALSE(logon.Execute(fUi));
    const QString locked =
        "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\n"
        "Please contact the administrator.";
    // The four "attempts left" notices are missing here, because the write error takes their
    // place. The fifth failure still gives the lock notice, so the count cannot depend on the file
    // having stored the earlier failures.
    EXPECT_EQ(fPrompt.Informed, QStringList{locked}) << fPrompt.Informed.join('|').toStdString();
    // Four write errors for attempts one to four, then the lock text for the sixth, which is
    // refused as an error just as it is with a writable file.
    EXPECT_EQ(fPrompt.Errors, (QStringList{writeError, writeError, writeError, writeError, locked}))
        << fPrompt.Errors.join('|').toStdString();
}

} // namespace
