// The main window's share of showing a panel, driven by clicks on its tree: the status bar names
// the panel on show, the addressable facia page appears with an addressable panel and goes with the
// project node, and the please-wait box is gone once the panel is open.
#include "PanelOpeningFixture.h"

#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "reports/forms/WaitingForm.h"

#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using qelttest::PanelOpeningTest;

TEST_F(PanelOpeningTest, ClickingTheTreeShowsThePanelInTheWindow)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    QStringList waiting;
    auto showWaiting = View->Hooks().ShowWaiting;
    View->Hooks().ShowWaiting = [&](const QString &aTitle) {
        waiting << aTitle;
        showWaiting(aTitle);
    };
    Window->ShowProjectView();
    Build();
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *tree = window.findChild<QTreeWidget *>("fcTVProject");
    auto *kav = window.findChild<QTabWidget *>("pcKAV");
    const auto click = [&](const QString &aText) {
        QTreeWidgetItem *item = window.ItemOf(Node(aText));
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };

    click("Lobby");
    EXPECT_EQ(window.statusBar()->currentMessage(), " PANEL:  Lobby");
    EXPECT_TRUE(kav->isVisible());
    EXPECT_EQ(waiting, QStringList{"Loading panel data. . ."});
    EXPECT_TRUE(window.findChildren<TFormWaiting *>().isEmpty() || !window.findChild<TFormWaiting *>()->isVisible());

    click("Office");
    EXPECT_EQ(window.statusBar()->currentMessage(), " PANEL:  Office");
    EXPECT_FALSE(kav->isVisible());
    EXPECT_EQ(waiting.size(), 1) << "a conventional panel opens without the box";
    click("Sim");
    EXPECT_EQ(Window->Panel(), nullptr) << "the project node saves and frees the panel";
}

} // namespace
