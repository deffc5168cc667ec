#include "foundation/UserPrompt.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "support/ScriptedPrompt.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(UserPromptTest, HeadlessDefaultNeverAgrees)
{
    SetUserPrompt(nullptr);
    EXPECT_EQ(UserPrompt().Ask("Overwrite?", true), TPromptAnswer::paCancel);
    EXPECT_EQ(UserPrompt().Ask("Overwrite?", false), TPromptAnswer::paNo);
}

TEST(UserPromptTest, ScriptedPromptAnswersInOrderAndRestores)
{
    {
        TScriptedPrompt prompt;
        prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paNo};
        UserPrompt().Warn("careful");
        EXPECT_EQ(UserPrompt().Ask("first", true), TPromptAnswer::paYes);
        EXPECT_EQ(UserPrompt().Ask("second", true), TPromptAnswer::paNo);
        EXPECT_EQ(prompt.Warned, QStringList{"careful"});
        EXPECT_EQ(prompt.Asked, (QStringList{"first", "second"}));
    }
    EXPECT_EQ(UserPrompt().Ask("after", true), TPromptAnswer::paCancel);
}

// A question asked without waiting is answered from the event loop, never inside the call: the
// headless default with Cancel (No where cancel is not offered), the program's box once a button
// is pressed, with no nested event loop while the box is open.
TEST(UserPromptTest, QuestionsAskedLaterAreAnsweredFromTheEventLoop)
{
    SetUserPrompt(nullptr);
    QList<TPromptAnswer> answers;
    const auto record = [&](TPromptAnswer a) { answers << a; };
    UserPrompt().AskLater({QStringLiteral("Overwrite?"), true, false, {}, {}}, record);
    UserPrompt().AskLater({QStringLiteral("Overwrite?"), false, false, {}, {}}, record);
    EXPECT_TRUE(answers.isEmpty());
    DrainEvents();
    EXPECT_EQ(answers, (QList<TPromptAnswer>{TPromptAnswer::paCancel, TPromptAnswer::paNo}));

    struct TCase
    {
        bool AllowCancel;
        QMessageBox::StandardButton Press; // NoButton: the box is closed with Escape
        TPromptAnswer Expected;
    };
    const TCase cases[] = {
        {false, QMessageBox::Yes, TPromptAnswer::paYes},
        {false, QMessageBox::No, TPromptAnswer::paNo},
        {true, QMessageBox::Cancel, TPromptAnswer::paCancel},
        {false, QMessageBox::NoButton, TPromptAnswer::paNo},
        {true, QMessageBox::NoButton, TPromptAnswer::paCancel},
    };
    TMessageBoxPrompt prompt;
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Press));
        answers.clear();
        TPromptQuestion question{QStringLiteral("Disconnect?"), c.AllowCancel, true, QStringLiteral("yes hint"), {}};
        prompt.AskLater(question, record);
        // The call has returned with the box open and no answer: no loop of its own waits for it.
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Disconnect?"));
        EXPECT_EQ(box->button(QMessageBox::Yes)->toolTip(), QStringLiteral("yes hint"));
        EXPECT_EQ(box->button(QMessageBox::Cancel) != nullptr, c.AllowCancel);
        EXPECT_TRUE(answers.isEmpty());
        if (c.Press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(c.Press)->click();
        ASSERT_TRUE(WaitFor([&] { return !answers.isEmpty(); }));
        EXPECT_EQ(answers, QList<TPromptAnswer>{c.Expected});
        DrainEvents(); // the box deletes itself
    }
}
