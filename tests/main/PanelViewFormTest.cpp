// The main window's share of showing a panel, driven by clicks on its tree: the status bar names
// the panel on show, the addressable facia page appears with an addressable panel and goes with the
// project node, and the please-wait box is gone once the panel is open.
#include "PanelOpeningFixture.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "reports/forms/WaitingForm.h"

#include <QApplication>
#include <QLayout>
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

// The window as the program makes it: the inspector docked under the tree and the panel view over
// its presenter. Building the tree opens no panel; a click on a panel shows it in the inspector.
TEST_F(PanelOpeningTest, TheProgramsWindowOpensTheClickedPanelOnly)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    TFormQELT window(*Window);
    const THelpAddress help(Files(), THelpAddress::ProgramHelpRoot());
    auto *inspector = new TFormObjectInspector(help, Prompt, TInspectorServices{}, window.InspectorDock());
    window.InspectorDock()->layout()->addWidget(inspector);
    inspector->hide();
    window.InspectorDock()->show();
    View.reset();
    TPanelDeps deps{Files(), Prompt, Status, Reports, [] { return QStringLiteral("Sim"); }, [] { return FixedNow(); }};
    View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *Window,
                                                                 .Project = Project,
                                                                 .Files = Files(),
                                                                 .Deps = deps,
                                                                 .Prompt = Prompt,
                                                                 .Templates = Templates,
                                                                 .Channel = KAV_NRV,
                                                                 .Notice = &Notice,
                                                                 .Devices = DefaultDevices,
                                                                 .Inspector = &inspector->Model()});
    BindPanelView(window, *View, inspector);
    Window->ShowProjectView();
    const std::string before = Fingerprint();
    Window->BuildProjectTree(QStringLiteral("Sim")); // the selections attached, as in the program
    EXPECT_EQ(Window->Panel(), nullptr) << "building the tree opens no panel";
    EXPECT_EQ(Fingerprint(), before);
    ASSERT_NE(Window->OnTreeSelection, nullptr) << "the tree's selection is attached again";
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *tree = window.findChild<QTreeWidget *>("fcTVProject");
    const auto click = [&](const QString &aText) {
        QTreeWidgetItem *item = window.ItemOf(Node(aText));
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };

    click("Lobby");
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(View->Opening().PanelName(), "Lobby");
    EXPECT_EQ(inspector->Model().Prop(), panel->GetPropPanel());
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(Window->Facia().Panel(), panel) << "the facia shows the clicked panel";
    EXPECT_TRUE(Window->Facia().PagesVisible());
    EXPECT_EQ(Window->Interlocks().Panel(), panel);

    click("Office");
    ASSERT_NE(Window->Panel(), nullptr);
    EXPECT_EQ(Window->Facia().Panel(), Window->Panel());
    EXPECT_EQ(Window->Facia().Facia(), TFacia::KROA);
    EXPECT_TRUE(Window->Facia().PageVisible(TFacia::KROA));
    EXPECT_EQ(Window->Interlocks().Panel(), Window->Panel());
    click("Sim");
    EXPECT_EQ(Window->Facia().Panel(), nullptr);
    EXPECT_EQ(Window->Panel(), nullptr);
}

} // namespace
