// A menu left open (a submenu open under it too) closes as a modal window of the program comes, so
// that nothing chosen in it acts behind that window: a box of the prompt, asked without waiting or
// waited for, and a dialog of the dialog runner. Nothing of the menu is chosen on the way. (Qt closes
// the pop-ups as a modal window shows on both platforms the tests run on; the program's own closing,
// CloseOpenMenus, is seen on its own below.)
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WindowStack.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

namespace {

// What brings the modal window up.
enum class TModalKind { BoxAskedLater, BoxWaitedFor, RunnerDialog };

void PrintTo(TModalKind aKind, std::ostream *aOut)
{
    *aOut << (aKind == TModalKind::BoxAskedLater  ? "BoxAskedLater"
              : aKind == TModalKind::BoxWaitedFor ? "BoxWaitedFor"
                                                  : "RunnerDialog");
}

// The message box of the prompt on screen; null when none.
QMessageBox *ShownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

class MenuUnderModalTest : public ::testing::TestWithParam<TModalKind>
{};

TEST_P(MenuUnderModalTest, AMenuLeftOpenClosesAsTheModalWindowComes)
{
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("Panel"));
    int chosen = 0;
    QObject::connect(menu.addAction(QStringLiteral("Read")), &QAction::triggered, [&] { ++chosen; });
    QObject::connect(sub->addAction(QStringLiteral("History")), &QAction::triggered, [&] { ++chosen; });
    menu.popup(QPoint(10, 10));
    sub->popup(QPoint(120, 10));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible() && sub->isVisible(); }));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);

    // What the modal window sees as it stands: whether a menu was still open over the program.
    bool menuOpenUnderIt = true;
    const auto look = [&] {
        menuOpenUnderIt = QApplication::activePopupWidget() || menu.isVisible() || sub->isVisible();
    };
    TMessageBoxPrompt prompt;
    switch (GetParam()) {
    case TModalKind::BoxAskedLater: {
        bool answered = false;
        prompt.AskLater({QStringLiteral("Are you sure that you want to disconnect?"), false, false, {}, {}},
                        [&](TPromptAnswer) { answered = true; });
        ASSERT_NE(ShownBox(), nullptr);
        look();
        ShownBox()->button(QMessageBox::No)->click();
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        break;
    }
    case TModalKind::BoxWaitedFor:
        QTimer::singleShot(0, [&] {
            look();
            if (QMessageBox *box = ShownBox())
                box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(prompt.Ask(QStringLiteral("Do you want to disconnect from communication?"), false),
                  TPromptAnswer::paNo);
        break;
    case TModalKind::RunnerDialog: {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("FormSelectHistoryFilter"));
        QTimer::singleShot(0, &dialog, [&] {
            look();
            dialog.reject();
        });
        EXPECT_EQ(DialogRunner().Run(dialog), int(QDialog::Rejected));
        break;
    }
    }
    EXPECT_FALSE(menuOpenUnderIt) << "the menu stayed open under the modal window";
    DrainEvents();
    EXPECT_EQ(chosen, 0) << "an entry of the menu acted";
}

// The program's own closing, as the prompt and the runner call it before they open their window: a
// menu and its submenu, every pop-up open, closed.
TEST(CloseOpenMenusTest, ClosesEveryPopupOpen)
{
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("Panel"));
    sub->addAction(QStringLiteral("History"));
    menu.popup(QPoint(10, 10));
    sub->popup(QPoint(120, 10));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible() && sub->isVisible(); }));
    CloseOpenMenus();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(sub->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuUnderModalTest,
                         ::testing::Values(TModalKind::BoxAskedLater, TModalKind::BoxWaitedFor,
                                           TModalKind::RunnerDialog),
                         [](const ::testing::TestParamInfo<TModalKind> &aInfo) {
                             std::ostringstream name;
                             PrintTo(aInfo.param, &name);
                             return name.str();
                         });

} // namespace
