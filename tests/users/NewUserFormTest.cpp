// "Add Administrator": its two pages, the checks of page 0 and the help pane.
#include "LogonFixture.h"
#include "foundation/HelpViewer.h"
#include "users/NewUserModel.h"
#include "users/forms/NewUserForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

using qelttest::TFormDriver;

// Adds nothing to the fixture; it only gives these tests a suite name of their own. None of them
// calls Account(), so they run on a users file that holds no user yet.
class NewUserTest : public LogonTest
{};

// The step given to On() runs while ShowNewUser() shows the dialog, so the checks after that call
// see what the closed dialog left in the model.
TEST_F(NewUserTest, PageZeroChecksNameAndPolicyThenTheSecurityPageFollows)
{
    // A remembered name is planted first, so that the checks inside the step prove it is forgotten
    // by the time the dialog is up; on untouched settings they could pass without proving
    // anything.
    fSettings.SetRememberUserName(true);
    fSettings.SetLastUser("someone");
    TNewUserModel model(*fContext);
    fDialogs.On("FormNewUser", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Add Administrator");
        EXPECT_EQ(d.size(), QSize(680, 370));
        const auto &pages = form.Find<QTabWidget>("pcUserDetails");
        EXPECT_TRUE(pages.isTabVisible(0));
        EXPECT_FALSE(pages.isTabVisible(1));
        EXPECT_EQ(form.Text("edUserName"), "tech") << "the account running the program";
        EXPECT_EQ(form.Find<QLineEdit>("edFirstName").maxLength(), 32);
        const auto &password = form.Find<QLineEdit>("edPassword");
        EXPECT_EQ(password.maxLength(), 16);
        EXPECT_EQ(password.contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(password.toolTip().contains("[!@#$&*]"));
        EXPECT_EQ(password.toolTipDuration(), 10000);
        const QWidget &advisor = form.Find<QWidget>("pnlAdvisor");
        EXPECT_GE(advisor.width(), 145);
        EXPECT_LE(advisor.width(), 190);
        EXPECT_EQ(form.Text("lblAdvisor"), " Advisor");
        const auto &browser = form.Find<QTextBrowser>("wbHelp");
        EXPECT_TRUE(browser.source().path().endsWith("/Embedded_Topics/NewUser.HTM"));
        // The topic reads whole in the pane, and speaks of what this dialog asks.
        QCoreApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll. The pending events are handled first
        // because the text's layout, and with it the scroll range, may not be settled before.
        EXPECT_EQ(browser.verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(browser.toPlainText().contains("role"));
        EXPECT_FALSE(fSettings.RememberUserName());
        EXPECT_EQ(fSettings.LastUser(), "");

        // Select all and Backspace empty the name that was filled in. The password is empty too,
        // yet one error is expected: the name is checked first and stops the rest.
        form.Key("edUserName", Qt::Key_A, Qt::ControlModifier);
        form.Key("edUserName", Qt::Key_Backspace);
        form.Click("BitBtnOk_UD");
        EXPECT_EQ(fPrompt.Errors, QStringList{"Please enter user name"});

        form.Type("edUserName", "chief");
        form.Type("edFirstName", "Ann");
        // Ten characters with upper and lower case, a # and a digit, so length and character kinds
        // are right; it is refused for holding the user name "chief" and the first name "Ann".
        form.Type("edPassword", "Ann#chief1");
        form.Click("BitBtnOk_UD");
        EXPECT_EQ(
            Last(fPrompt.Errors),
            "Password entered does not follow password policy settings. Please enter a valid password.\r\n\r\n"
            "For the Safety and Security of your account, your password must:\r\n"
            "> Be a minimum of 8 and a maximum of up to 16 characters in length.\r\n"
            "> Contain at least one uppercase, one lowercase, one special character [!@#$&*], and one number.\r\n"
            "> Not contain your username, first name, last name, or email ID.");
        // A refused password is wiped and the page stays, so the next attempt has to type it
        // again.
        EXPECT_EQ(form.Text("edPassword"), "");
        EXPECT_EQ(pages.currentIndex(), 0);

        const QPoint before = d.pos();
        form.Type("edPassword", "Fire#Alarm7");
        form.Click("BitBtnOk_UD");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.size(), QSize(800, 520));
        // The dialog grows by 120 x 150, from 680 x 370 to 800 x 520; moving it by half of that,
        // 60 left and 75 up, keeps its centre in place.
        EXPECT_EQ(d.pos(), before + QPoint(-60, -75));
        EXPECT_FALSE(pages.isTabVisible(0));
        EXPECT_EQ(pages.currentWidget()->objectName(), "tsSecurityDetails");
        EXPECT_FALSE(form.Enabled("BitBtnOK_SD"));
        // Row n takes item n, so no question is chosen twice, and "abc" has the 3 characters an
        // answer needs at least.
        for (int row = 1; row <= 5; ++row) {
            Choose(form, QStringLiteral("cbSecurityQuestion%1_SD").arg(row), row);
            form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), "abc");
        }
        form.Click("BitBtnOK_SD");
    });
    EXPECT_EQ(fUi.ShowNewUser(model), TDialogEnd::deOk);
    EXPECT_EQ(model.Field(TNewUserModel::nfUserName), "chief");
    EXPECT_EQ(model.Field(TNewUserModel::nfPassword), "Fire#Alarm7");
    // Each detail reads "question number=answer", in row order.
    QStringList details;
    model.SaveSecurityDetailsToList(details, true);
    EXPECT_EQ(details, (QStringList{"1=abc", "2=abc", "3=abc", "4=abc", "5=abc"}));
}

// The security page by the keyboard alone: arrows step through a row's questions with the focus
// kept on the box, Tab goes on to the answer, and the red line goes once every row is right.
TEST_F(NewUserTest, TheSecurityPageIsFilledByKeysAlone)
{
    TNewUserModel model(*fContext);
    fDialogs.On("FormNewUser", [&](QDialog &d) {
        TFormDriver form(d);
        form.Type("edUserName", "chief");
        form.Type("edPassword", "Fire#Alarm7");
        form.Click("BitBtnOk_UD");
        // An ASSERT in here leaves only this step, not the test; the one on ShowNewUser() below
        // stops the test itself.
        ASSERT_FALSE(form.Enabled("BitBtnOK_SD"));
        // The focused widget is looked up again for each key, left to right, so a key sent after a
        // Tab goes to the widget the Tab reached.
        const auto keys = [&d](auto... aKeys) { (QTest::keyClick(d.focusWidget(), aKeys), ...); };
        form.Find<QComboBox>("cbSecurityQuestion1_SD").setFocus();
        for (int row = 1; row <= 5; ++row) {
            SCOPED_TRACE(row);
            const QString box = QStringLiteral("cbSecurityQuestion%1_SD").arg(row);
            // Row 1 gets the focus from setFocus(); later rows must get it from the Tab that left
            // the answer before.
            ASSERT_EQ(d.focusWidget(), &form.Find<QWidget>(box));
            // Down to question row + 1, then back up one.
            for (int step = 0; step <= row; ++step)
                keys(Qt::Key_Down);
            EXPECT_EQ(d.focusWidget()->objectName(), box) << "stepping keeps the focus on the question";
            // From item 0, row 1 goes down to 2 and back to 1; row 5 goes down to 6 and back to 5.
            keys(Qt::Key_Up, Qt::Key_Tab);
            EXPECT_EQ(d.focusWidget()->objectName(), QStringLiteral("edtSecurityAnswer%1_SD").arg(row));
            if (row == 2) {
                // A short answer first: the red line, then an answer that is right.
                QTest::keyClicks(d.focusWidget(), "ab");
                // Two characters are one too few, and the line shows while typing, before the
                // focus leaves the field.
                EXPECT_EQ(Status(form, "sbValidationError_SD"),
                          "Answer should be alphanumeric with range 3 to 40 character.");
                keys(Qt::Key_Backspace, Qt::Key_Backspace);
            }
            QTest::keyClicks(d.focusWidget(), QStringLiteral("ans%1").arg(row));
            // The model follows the keys at once, without waiting for OK.
            EXPECT_EQ(model.Question(row), row);
            EXPECT_EQ(model.Answer(row), QStringLiteral("ans%1").arg(row));
            keys(Qt::Key_Tab);
        }
        EXPECT_EQ(Status(form, "sbValidationError_SD"), "") << "every row is right";
        EXPECT_TRUE(form.Enabled("BitBtnOK_SD"));
        // Tab passes over disabled widgets, so the last Tab lands here only because the fifth
        // answer has enabled the button.
        ASSERT_EQ(d.focusWidget()->objectName(), "BitBtnOK_SD");
        keys(Qt::Key_Space);
    });
    ASSERT_EQ(fUi.ShowNewUser(model), TDialogEnd::deOk);
    QStringList details;
    model.SaveSecurityDetailsToList(details, true);
    EXPECT_EQ(details, (QStringList{"1=ans1", "2=ans2", "3=ans3", "4=ans4", "5=ans5"}));
}

TEST_F(NewUserTest, EitherCancelClosesWithCancel)
{
    // Each page has its own Cancel. A new model for each pass starts the dialog on page 0 again.
    for (const char *cancel : {"BitBtnCancel_UD", "BitBtnCancel_SD"}) {
        TNewUserModel model(*fContext);
        fDialogs.On("FormNewUser", [&](QDialog &d) {
            TFormDriver form(d);
            if (QString(cancel).endsWith("_SD")) {
                // The second page is reached only past the checks of page 0; the name already
                // filled in will do, so a password is enough.
                form.Type("edPassword", "Fire#Alarm7");
                form.Click("BitBtnOk_UD");
            }
            form.Click(cancel);
        });
        EXPECT_EQ(fUi.ShowNewUser(model), TDialogEnd::deCancel) << cancel;
    }
}

TEST_F(NewUserTest, TheHelpTopicGoesToTheViewerItIsGiven)
{
    // Stands in for the help pane and keeps the topics it is asked to show, so the address is
    // checked without a dialog.
    struct TRecorder final : IHelpViewer
    {
        void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
        void ShowLastHelpTopic() override {}
        QStringList Topics;
    } viewer;
    TNewUserModel(*fContext).LoadHelp(viewer);
    EXPECT_EQ(viewer.Topics, QStringList{"its:" + fFiles.EmbbedTopic() + "NewUser.HTM"});
}

} // namespace
