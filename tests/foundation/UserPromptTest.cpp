#include "foundation/UserPrompt.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "support/ScriptedPrompt.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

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
        TPromptQuestion question{
            QStringLiteral("Disconnect?"), c.AllowCancel, true, QStringLiteral("yes hint"), {}};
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

namespace {

// The message boxes on screen, oldest first.
QList<QMessageBox *> OpenBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            boxes << b;
    return boxes;
}

QString OpenText()
{
    const QList<QMessageBox *> boxes = OpenBoxes();
    return boxes.size() == 1 ? boxes.front()->text() : QStringLiteral("%1 boxes").arg(boxes.size());
}

void Press(QMessageBox::StandardButton aButton)
{
    const QList<QMessageBox *> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1);
    boxes.front()->button(aButton)->click();
    DrainEvents();
}

} // namespace

// One box at a time: a notice and a question that come while a question is open wait, in order,
// until it is answered; what the answer asks comes after them.
TEST(UserPromptTest, NoticesAndQuestionsWaitTheirTurnBehindTheOpenQuestion)
{
    TMessageBoxPrompt prompt;
    QStringList events;
    prompt.AskLater({QStringLiteral("Overwrite TOLC data with panel data?"), false, false, {}, {}},
                    [&](TPromptAnswer a) {
                        events << QStringLiteral("overwrite %1").arg(int(a));
                        prompt.Inform(QStringLiteral("asked by the answer"));
                    });
    prompt.Inform(QStringLiteral("Read from panel complete")); // returns at once: the question stays on top
    prompt.AskLater({QStringLiteral("Second?"), true, false, {}, {}},
                    [&](TPromptAnswer a) { events << QStringLiteral("second %1").arg(int(a)); });
    DrainEvents();
    EXPECT_EQ(OpenText(), QStringLiteral("Overwrite TOLC data with panel data?"));
    EXPECT_EQ(prompt.Waiting(), 2);

    Press(QMessageBox::Yes);
    EXPECT_EQ(events, QStringList{QStringLiteral("overwrite 0")});
    EXPECT_EQ(OpenText(), QStringLiteral("Read from panel complete"));
    Press(QMessageBox::Ok);
    EXPECT_EQ(OpenText(), QStringLiteral("Second?"));
    Press(QMessageBox::Cancel);
    EXPECT_EQ(OpenText(), QStringLiteral("asked by the answer"));
    Press(QMessageBox::Ok);
    EXPECT_EQ(events, (QStringList{QStringLiteral("overwrite 0"), QStringLiteral("second 2")}));
    EXPECT_TRUE(OpenBoxes().isEmpty());
    EXPECT_FALSE(prompt.Busy());
}

// A question that waits for its answer (Ask) while another is open shows once that one is
// answered, and returns its own answer; nothing opens over it meanwhile.
TEST(UserPromptTest, AWaitingQuestionShowsAfterTheOpenOne)
{
    TMessageBoxPrompt prompt;
    TPromptAnswer first = TPromptAnswer::paCancel;
    prompt.AskLater({QStringLiteral("First?"), false, false, {}, {}}, [&](TPromptAnswer a) { first = a; });
    QStringList seen;
    // The user, from the event loop that the waiting question runs: answers each box as it comes.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<QMessageBox *> boxes = OpenBoxes();
        if (boxes.size() != 1)
            return;
        QMessageBox *box = boxes.front();
        if (!seen.isEmpty() && seen.last() == box->text())
            return;
        seen << box->text();
        if (box->text() == QStringLiteral("Later notice"))
            box->button(QMessageBox::Ok)->click();
        else
            box->button(box->text() == QStringLiteral("First?") ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    user.start(0);
    const TPromptAnswer second = prompt.Ask(QStringLiteral("Disconnect?"), false);
    prompt.Inform(QStringLiteral("Later notice")); // nothing open: shown now, and waited for
    user.stop();
    EXPECT_EQ(first, TPromptAnswer::paNo);
    EXPECT_EQ(second, TPromptAnswer::paYes);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("First?"), QStringLiteral("Disconnect?"),
                                 QStringLiteral("Later notice")}));
    EXPECT_FALSE(prompt.Busy());
}

// A Cancel of the user's answers the open question Cancel, whatever its buttons, before it asks its
// own; a notice on screen is no question, and stays.
TEST(UserPromptTest, DismissingAnswersTheOpenQuestionCancel)
{
    TMessageBoxPrompt prompt;
    for (const bool allowCancel : {false, true}) {
        QList<TPromptAnswer> answers;
        prompt.AskLater({QStringLiteral("Overwrite the IP address?"), allowCancel, false, {}, {}},
                        [&](TPromptAnswer a) { answers << a; });
        DrainEvents();
        ASSERT_TRUE(prompt.DismissOpenQuestion());
        EXPECT_EQ(answers, QList<TPromptAnswer>{TPromptAnswer::paCancel});
        prompt.AskLater({QStringLiteral("Are you sure that you want to disconnect?"), false, false, {}, {}},
                        [&](TPromptAnswer a) { answers << a; });
        DrainEvents();
        EXPECT_EQ(OpenText(), QStringLiteral("Are you sure that you want to disconnect?"));
        Press(QMessageBox::Yes);
        EXPECT_EQ(answers.size(), 2);
        EXPECT_EQ(answers.last(), TPromptAnswer::paYes);
    }
    EXPECT_FALSE(prompt.DismissOpenQuestion()); // nothing open
    prompt.AskLater({QStringLiteral("Q?"), false, false, {}, {}}, nullptr);
    prompt.Inform(QStringLiteral("N"));
    Press(QMessageBox::No);
    EXPECT_EQ(OpenText(), QStringLiteral("N"));
    EXPECT_FALSE(prompt.DismissOpenQuestion());
    Press(QMessageBox::Ok);
}

// Waits inside waits: with a question open, a waiting Ask, and a second waiting Ask made from inside
// the first one's wait (a timer), the inner one runs the outer one's loop and so is served first: the
// open question answered, the inner box shows, then the outer one; each call returns its own answer.
TEST(UserPromptTest, AWaitInsideAnotherWaitIsServedFirst)
{
    auto prompt = std::make_unique<TMessageBoxPrompt>();
    prompt->AskLater({QStringLiteral("Open?"), false, false, {}, {}}, nullptr);
    DrainEvents();
    QStringList seen;
    TPromptAnswer inner = TPromptAnswer::paCancel, outer = TPromptAnswer::paCancel;
    bool innerReturned = false;
    // The user answers each box as it comes: the open one once both calls wait behind it.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<QMessageBox *> boxes = OpenBoxes();
        if (boxes.size() != 1 || (!seen.isEmpty() && seen.last() == boxes.front()->text()))
            return;
        QMessageBox *box = boxes.front();
        if (box->text() == QStringLiteral("Open?") && prompt->Waiting() < 2)
            return;
        seen << box->text();
        box->button(box->text() == QStringLiteral("Outer?") ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    user.start(0);
    // A frozen queue would hold both calls for ever: the prompt is then let go, which ends them.
    QTimer::singleShot(10000, [&] {
        if (seen.size() < 3) {
            ADD_FAILURE() << "the waits froze; seen: " << seen.join('|').toStdString();
            for (QMessageBox *box : OpenBoxes())
                box->reject();
            prompt.reset();
        }
    });
    QTimer::singleShot(0, [&] {
        inner = prompt->Ask(QStringLiteral("Inner?"), false);
        innerReturned = true;
    });
    outer = prompt->Ask(QStringLiteral("Outer?"), false);
    user.stop();
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Open?"), QStringLiteral("Inner?"), QStringLiteral("Outer?")}));
    EXPECT_EQ(inner, TPromptAnswer::paYes);
    EXPECT_EQ(outer, TPromptAnswer::paNo);
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->Busy());
}

// A notice given without waiting (a link's, while a reply is handled) returns at once: with nothing
// open its box is up with no loop of its own; behind an open question it waits its turn.
TEST(UserPromptTest, NoticesGivenLaterNeverWait)
{
    TMessageBoxPrompt prompt;
    prompt.NotifyLater(TPromptNotice::pnWarn, QStringLiteral("Panel type mismatch"));
    EXPECT_EQ(OpenText(), QStringLiteral("Panel type mismatch"));
    EXPECT_EQ(OpenBoxes().front()->icon(), QMessageBox::Warning);
    Press(QMessageBox::Ok);
    prompt.AskLater({QStringLiteral("Migrate?"), false, false, {}, {}}, nullptr);
    prompt.NotifyLater(TPromptNotice::pnError, QStringLiteral("Incompatible Database versions"));
    EXPECT_EQ(OpenText(), QStringLiteral("Migrate?"));
    EXPECT_EQ(prompt.Waiting(), 1);
    Press(QMessageBox::No);
    EXPECT_EQ(OpenText(), QStringLiteral("Incompatible Database versions"));
    EXPECT_EQ(OpenBoxes().front()->icon(), QMessageBox::Critical);
    Press(QMessageBox::Ok);
    EXPECT_FALSE(prompt.Busy());
}

namespace {

// One kind of question, asked of the program's prompt while the user presses Escape on its box.
struct TEscapeRow
{
    const char *Kind;
    // Asks the question; the answer in words (the button's caption for a choice, "none" for -1).
    std::function<QString(TMessageBoxPrompt &)> Ask;
    QString Expected;
    bool StaysOpen; // Escape leaves the box open (the user then presses its first button)
};

void PrintTo(const TEscapeRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Kind;
}

QString AnswerName(TPromptAnswer aAnswer)
{
    switch (aAnswer) {
    case TPromptAnswer::paYes: return QStringLiteral("Yes");
    case TPromptAnswer::paNo: return QStringLiteral("No");
    case TPromptAnswer::paCancel: return QStringLiteral("Cancel");
    }
    return QString();
}

std::function<QString(TMessageBoxPrompt &)> Choice(const QStringList &aButtons,
                                                   TPromptNotice aKind = TPromptNotice::pnInform)
{
    return [aButtons, aKind](TMessageBoxPrompt &aPrompt) {
        const int i = aPrompt.Choose(QStringLiteral("Choose"), aButtons, aKind);
        return i < 0 ? QStringLiteral("none") : aButtons.value(i);
    };
}

class PromptEscapeTest : public ::testing::TestWithParam<TEscapeRow>
{};

} // namespace

// Escape answers Cancel on every question that has one: the waiting question, the one asked later,
// and the choices with a Cancel (the leave and save question's Save, Discard, Cancel; OK, Cancel). A
// question without Cancel keeps its own answer to Escape: No, or none for a choice among named
// buttons, whose box stays until a button is pressed. The key comes through the box's window, as the
// window system delivers a user's.
TEST_P(PromptEscapeTest, EscapeAnswersCancelWhereTheQuestionHasOne)
{
    const TEscapeRow &row = GetParam();
    TMessageBoxPrompt prompt;
    bool stayed = false;
    bool pressed = false;
    QString answer;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<QMessageBox *> boxes = OpenBoxes();
        if (pressed || boxes.size() != 1 || !boxes.front()->windowHandle())
            return;
        pressed = true;
        QPointer<QMessageBox> box = boxes.front(); // a box answered later deletes itself
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        stayed = box && box->isVisible();
        if (stayed)
            box->buttons().constFirst()->click();
    });
    user.start(0);
    // A box left open for ever is let go, so that the case ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the box was never answered";
        for (QMessageBox *box : OpenBoxes())
            box->reject();
    });
    guard.start(kGuardMs);
    answer = row.Ask(prompt);
    EXPECT_TRUE(pressed) << "no box to press Escape on";
    EXPECT_EQ(stayed, row.StaysOpen);
    EXPECT_EQ(answer, row.Expected);
    EXPECT_FALSE(prompt.Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, PromptEscapeTest,
    ::testing::Values(
        TEscapeRow{"ask_with_cancel",
                   [](TMessageBoxPrompt &p) { return AnswerName(p.Ask(QStringLiteral("Save?"), true)); }, "Cancel",
                   false},
        TEscapeRow{"ask_without_cancel",
                   [](TMessageBoxPrompt &p) { return AnswerName(p.Ask(QStringLiteral("Disconnect?"), false)); },
                   "No", false},
        TEscapeRow{"later_with_cancel",
                   [](TMessageBoxPrompt &p) {
                       QString a;
                       p.AskLater({QStringLiteral("Overwrite?"), true, false, {}, {}},
                                  [&a](TPromptAnswer x) { a = AnswerName(x); });
                       // A wait run out to its guard answers nothing the row expects.
                       if (!WaitFor([&a] { return !a.isEmpty(); }))
                           return QStringLiteral("(no answer)");
                       return a;
                   },
                   "Cancel", false},
        TEscapeRow{"save_discard_cancel", Choice({"Save", "Discard", "Cancel"}, TPromptNotice::pnWarn), "Cancel",
                   false},
        TEscapeRow{"ok_cancel", Choice({"OK", "Cancel"}), "Cancel", false},
        TEscapeRow{"choice_without_cancel", Choice({"Yes", "No", "No to All", "Yes to All"}), "Yes", true}),
    [](const ::testing::TestParamInfo<TEscapeRow> &aInfo) { return std::string(aInfo.param.Kind); });
