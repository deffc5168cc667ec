// The security-questions rows, headless and in the page's form: marks, messages, OK and the keys an
// answer takes.
#include "LogonFixture.h"
#include "users/ChangePasswordModel.h"
#include "users/forms/ChangePasswordForm.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using qelttest::TFormDriver;

TEST(SecurityRows, TheQuestionListIsFixedByNumber)
{
    const QStringList questions = TBaseSecurityDetailsModel::Questions();
    ASSERT_EQ(questions.size(), 16);
    EXPECT_EQ(questions.first(), "Please Select Your Security Question");
    EXPECT_EQ(questions.at(7), "What was the name of your elementary / primary school?");
    EXPECT_EQ(questions.last(), "Where did you travel for the first time?");
    EXPECT_EQ(TBaseSecurityDetailsModel::QuestionNumber("Who is your favorite musician?"), 11);
    EXPECT_EQ(TBaseSecurityDetailsModel::RowLabel(5), "Security Question 5:");
}

TEST(SecurityRows, ChoicesAndAnswersMarkTheRowAndGateOk)
{
    TBaseSecurityDetailsModel rows;
    QStringList focus;
    rows.OnFocus = [&](const QString &name) { focus << name; };
    rows.PrepareSecurityRows();
    EXPECT_EQ(rows.AnswerHint(), "Answer should be alphanumeric with range 3 to 40 character.");
    EXPECT_FALSE(rows.SecurityOkEnabled());

    rows.SelectQuestion(1, 4);
    EXPECT_EQ(rows.QuestionMark(1), TMark::mkCorrect);
    EXPECT_EQ(rows.QuestionHint(1), "What is your preferred musical genre?");
    EXPECT_EQ(focus, QStringList{"edtSecurityAnswer1_SD"});
    rows.AnswerChanged(1, "jazz");
    EXPECT_EQ(rows.AnswerMark(1), TMark::mkCorrect);

    // The same question in a later row: that row is wrong and its answer emptied.
    rows.SelectQuestion(2, 6);
    rows.AnswerChanged(2, "Mrs Smith");
    rows.SelectQuestion(2, 4);
    EXPECT_EQ(rows.SecurityValidationMsg(), "Duplicate Security Question is not allowed.");
    EXPECT_EQ(rows.QuestionMark(2), TMark::mkWrong);
    EXPECT_FALSE(rows.QuestionValid(2));
    EXPECT_EQ(rows.Answer(2), "");
    EXPECT_EQ(rows.QuestionMark(1), TMark::mkCorrect) << "the earlier row keeps its question";
    // Typing while the question is wrong shows no mark; entering the answer sends the focus back.
    rows.AnswerChanged(2, "abc");
    EXPECT_EQ(rows.AnswerMark(2), TMark::mkHidden);
    focus.clear();
    rows.EnterAnswer(2);
    EXPECT_EQ(focus, QStringList{"cbSecurityQuestion2_SD"});

    rows.SelectQuestion(3, 0);
    EXPECT_EQ(rows.SecurityValidationMsg(), "Please select a question.");
    EXPECT_EQ(rows.QuestionMark(3), TMark::mkWrong);

    // Five different questions with answers of 3 characters or more enable OK; a short one disables it.
    const int questions[] = {1, 6, 8, 10, 12};
    for (int row = 1; row <= 5; ++row) {
        rows.SelectQuestion(row, questions[row - 1]);
        rows.AnswerChanged(row, "abc");
    }
    EXPECT_TRUE(rows.SecurityOkEnabled());
    EXPECT_EQ(rows.SecurityValidationMsg(), "") << "no row is wrong";
    rows.AnswerChanged(5, "ab");
    EXPECT_EQ(rows.AnswerMark(5), TMark::mkWrong);
    EXPECT_EQ(rows.SecurityValidationMsg(), "Answer should be alphanumeric with range 3 to 40 character.");
    EXPECT_FALSE(rows.SecurityOkEnabled());
    rows.AnswerChanged(5, "a.b");
    EXPECT_TRUE(rows.SecurityOkEnabled());
    EXPECT_EQ(rows.SecurityValidationMsg(), "");

    QStringList lines;
    rows.SaveSecurityDetailsToList(lines, true);
    EXPECT_EQ(lines, (QStringList{"1=abc", "6=abc", "8=abc", "10=abc", "12=a.b"}));
}

TEST(SecurityRows, LoadedRowsAreRightAndAnswersKeepOnlyTheirCharacters)
{
    TBaseSecurityDetailsModel rows;
    rows.PrepareSecurityRows();
    rows.LoadSecurityRows(LogonDetails());
    EXPECT_TRUE(rows.SecurityOkEnabled());
    EXPECT_EQ(rows.Question(3), 5);
    EXPECT_EQ(rows.Answer(3), "answer2");
    // A pasted text loses what an answer does not take, and stops at 40 characters.
    rows.AnswerChanged(1, "a b-c\t" + QString(50, 'x'));
    EXPECT_EQ(rows.Answer(1), "abc" + QString(37, 'x'));
}

// The page in a dialog: keys, leaving a short answer, the marks and the red status bar.
class SecurityPageTest : public LogonTest
{
protected:
    // "Update Account Security" shown on its security page, for a user who has no details yet.
    void OpenSecurityPage()
    {
        const int user =
            Account({.Name = "jsmith", .Password = "Pass#word1", .ChangePassword = Yes, .SecurityDetails = 0});
        Ready();
        ASSERT_TRUE(fUsers->Logon(user, "Pass#word1"));
        fModel = std::make_unique<TChangePasswordModel>(*fContext, utSecurityDetails, false, false);
        fDialog = std::make_unique<TFormChangePassword>(*fModel);
        fDialog->show();
    }
    void TearDown() override
    {
        fDialog.reset();
        fModel.reset();
        LogonTest::TearDown();
    }

    std::unique_ptr<TChangePasswordModel> fModel;
    std::unique_ptr<TFormChangePassword> fDialog;
};

TEST_F(SecurityPageTest, AnswerFieldsTakeOnlyTheirKeysAndAShortAnswerIsRefusedOnLeaving)
{
    ASSERT_NO_FATAL_FAILURE(OpenSecurityPage());
    TChangePasswordModel &model = *fModel;
    TFormDriver form(*fDialog);
    auto &answer = form.Find<QLineEdit>("edtSecurityAnswer1_SD");
    EXPECT_EQ(answer.maxLength(), 40);
    EXPECT_EQ(answer.contextMenuPolicy(), Qt::NoContextMenu);

    Choose(form, "cbSecurityQuestion1_SD", 2);
    EXPECT_TRUE(form.Visible("imgSecurityQuestion1_SD"));
    form.Type("edtSecurityAnswer1_SD", "a b-c.d");
    EXPECT_EQ(form.Text("edtSecurityAnswer1_SD"), "abc.d") << "blank and hyphen dropped";
    form.Type("edtSecurityAnswer1_SD", "ab");
    form.Leave("edtSecurityAnswer1_SD");
    EXPECT_EQ(Status(form, "sbValidationError_SD"), "Answer should be alphanumeric with range 3 to 40 character.");
    EXPECT_TRUE(form.Visible("imgSecurityAnswer1_SD"));
    EXPECT_EQ(model.AnswerMark(1), TMark::mkWrong);
    EXPECT_FALSE(form.Enabled("BitBtnOK_SD"));

    // A duplicate in the form: the later box marked wrong, its answer emptied.
    form.Type("edtSecurityAnswer1_SD", "abc");
    Choose(form, "cbSecurityQuestion2_SD", 2);
    EXPECT_EQ(Status(form, "sbValidationError_SD"), "Duplicate Security Question is not allowed.");
    EXPECT_EQ(form.Text("edtSecurityAnswer2_SD"), "");
    EXPECT_EQ(form.Text("edtSecurityAnswer1_SD"), "abc");
    const QLabel &status = form.Find<QLabel>("sbValidationError_SDPanel");
    EXPECT_TRUE(status.font().bold());
    EXPECT_EQ(status.palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(SecurityPageTest, TabEnterAndEscapePassTheAnswerFields)
{
    ASSERT_NO_FATAL_FAILURE(OpenSecurityPage());
    QDialog &dialog = *fDialog;
    TFormDriver form(dialog);
    Choose(form, "cbSecurityQuestion1_SD", 1);
    Choose(form, "cbSecurityQuestion2_SD", 2);
    auto &first = form.Find<QLineEdit>("edtSecurityAnswer1_SD");
    auto &second = form.Find<QLineEdit>("edtSecurityAnswer2_SD");
    first.setFocus();
    QTest::keyClicks(&first, "abc");
    // Tab leaves the answer; the next answer is reached by Tab past its question.
    QTest::keyClick(&first, Qt::Key_Tab);
    EXPECT_NE(dialog.focusWidget(), &first);
    for (int step = 0; step < 3 && dialog.focusWidget() != &second; ++step)
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), &second);
    QTest::keyClicks(&second, "def");
    EXPECT_EQ(first.text(), "abc");
    EXPECT_EQ(second.text(), "def");
    // Enter reaches the field (and so the dialog's default button); Escape cancels the dialog.
    QSignalSpy entered(&second, &QLineEdit::returnPressed);
    QTest::keyClick(&second, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
