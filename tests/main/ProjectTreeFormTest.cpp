// The project part of the main window, driven by QTest: the tree buttons expand and collapse the
// whole tree or the selected branch, F1 and the keys no control takes reach the window's help and
// key handlers, and the caption buttons of the pane docked under the tree size it.
#include "PanelOpeningFixture.h"

#include "main/MainWindowHelp.h"
#include "main/forms/QELTForm.h"

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using qelttest::PanelOpeningTest;

class ProjectTreeFormTest : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        AddPanel("Lobby", WXLB);
        AddPanel("Office", KROA);
        // The window over the fixture's view hooks (no facia bound: the tree's own part only).
        Form = std::make_unique<TFormQELT>(*Window);
        Window->ShowProjectView();
        Build();
        Form->RefreshTree();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Tree = Form->findChild<QTreeWidget *>("fcTVProject");
    }
    void TearDown() override
    {
        Form.reset();
        PanelOpeningTest::TearDown();
    }

    QToolButton *Button(const char *aName) const
    {
        auto *bar = Form->findChild<QWidget *>("pnlTreeButtons");
        return bar ? bar->findChild<QToolButton *>(aName) : nullptr;
    }
    // Whether every item below (and with) aItem is expanded (aExpanded) or collapsed; items
    // without children count either way.
    static bool All(QTreeWidgetItem *aItem, bool aExpanded)
    {
        if (aItem->childCount() && aItem->isExpanded() != aExpanded)
            return false;
        for (int i = 0; i < aItem->childCount(); ++i)
            if (!All(aItem->child(i), aExpanded))
                return false;
        return true;
    }
    QTreeWidgetItem *Item(const QString &aText) const { return Form->ItemOf(Node(aText)); }
    TProjectNode *Node(const QString &aText) const
    {
        return const_cast<ProjectTreeFormTest *>(this)->PanelOpeningTest::Node(aText);
    }

    std::unique_ptr<TFormQELT> Form;
    QTreeWidget *Tree = nullptr;
};

TEST_F(ProjectTreeFormTest, TheTreeButtonsExpandAndCollapseByClick)
{
    const struct
    {
        const char *Name;
        const char *Hint;
    } buttons[] = {{"sbFullExpand", "Expand All"},
                   {"sbFullCollapse", "Collapse All"},
                   {"sbBranchExpand", "Expand Branch"},
                   {"sbBranchCollapse", "Collapse Branch"}};
    for (const auto &b : buttons) {
        ASSERT_NE(Button(b.Name), nullptr) << b.Name;
        EXPECT_EQ(Button(b.Name)->toolTip(), b.Hint);
        EXPECT_TRUE(Button(b.Name)->isVisible());
    }
    QTreeWidgetItem *root = Tree->topLevelItem(0);
    QTest::mouseClick(Button("sbFullExpand"), Qt::LeftButton);
    EXPECT_TRUE(All(root, true));
    EXPECT_TRUE(Tree->updatesEnabled());

    // The selected branch only: the other panel and the branch's parents stay as they are.
    Select(Sub("Lobby", 94));
    QTest::mouseClick(Button("sbBranchCollapse"), Qt::LeftButton);
    EXPECT_TRUE(All(Form->ItemOf(Sub("Lobby", 94)), false));
    EXPECT_TRUE(Item("Lobby")->isExpanded());
    EXPECT_TRUE(All(Item("Office"), true));

    QTest::mouseClick(Button("sbFullCollapse"), Qt::LeftButton);
    EXPECT_TRUE(All(root, false));
    Select(Node("Lobby"));
    QTest::mouseClick(Button("sbBranchExpand"), Qt::LeftButton);
    EXPECT_TRUE(All(Item("Lobby"), true));
    EXPECT_FALSE(Item("Office")->isExpanded());
}

// A node collapsed by hand while "Map" is the selected node becomes the selected node, and its
// selection runs.
TEST_F(ProjectTreeFormTest, ExpandingByHandWhileMapIsSelectedSelectsTheNode)
{
    QTest::mouseClick(Button("sbFullExpand"), Qt::LeftButton);
    Select(Sub("Lobby", 90));
    // "Map" selected as the map window leaves it when it cannot move on (no selection runs).
    auto selection = std::move(Window->Tree().OnSelect);
    Window->Tree().Select(Sub("Lobby", 992));
    Window->Tree().OnSelect = std::move(selection);
    QTreeWidgetItem *cms = Form->ItemOf(Sub("Lobby", 94));
    ASSERT_TRUE(cms->isExpanded());
    ASSERT_EQ(Window->Tree().Selected(), Sub("Lobby", 992));
    cms->setExpanded(false);
    EXPECT_EQ(Window->Tree().Selected(), Sub("Lobby", 94)) << Window->Tree().Selected()->Text.toStdString();
    EXPECT_FALSE(Sub("Lobby", 94)->Expanded);
    EXPECT_TRUE(Tabs.contains("tsKAVCMS/")) << Tabs.join(',').toStdString();
}

// Keys: F1 in the tree opens the help file; an arrow key moves the tree's selection and never
// reaches the inspector; a key nothing takes reaches the inspector's handler.
TEST_F(ProjectTreeFormTest, F1AndTheKeysNoControlTakesReachTheHandlers)
{
    QStringList inspectorKeys;
    qelttest::TRecordingHelp viewer;
    const QStringList &topics = viewer.Topics;
    TMainWindowHelp help({.Window = *Window,
                          .Files = Files(),
                          .Help = &viewer,
                          .InspectorKeyDown = [&](int aKey, Qt::KeyboardModifiers) {
                              inspectorKeys << QKeySequence(aKey).toString();
                              return true;
                          }});
    Form->SetHelp(&help);
    Tree->setFocus();
    QTest::keyClick(Tree, Qt::Key_F1);
    EXPECT_EQ(topics, QStringList{Files().HelpFile()});
    Window->Tree().Select(Node("Sim"));
    QTest::keyClick(Tree, Qt::Key_Down);
    EXPECT_TRUE(inspectorKeys.isEmpty()) << "the tree took the arrow";
    QTest::keyClick(Form.get(), Qt::Key_F5);
    EXPECT_EQ(inspectorKeys, QStringList{"F5"});
    Form->SetHelp(nullptr);
    QTest::keyClick(Tree, Qt::Key_F1);
    EXPECT_EQ(topics.size(), 1);
}

// The pane docked under the tree shows its caption bar; minimize leaves the bar alone, restore
// gives bar and pane half the project part's height.
TEST_F(ProjectTreeFormTest, TheDockedPanesCaptionButtonsSizeIt)
{
    auto *caption = Form->findChild<QWidget *>("pnlHelpDesc", Qt::FindChildrenRecursively);
    QWidget *dock = Form->InspectorDock();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isVisible()) << "no pane docked";
    auto *docked = new QWidget(dock);
    docked->setWindowTitle("Properties");
    dock->layout()->addWidget(docked);
    dock->show();
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->findChild<QLabel *>("lblDockCaption")->text(), "Properties");
    auto *project = Form->findChild<QWidget *>("pnlProject");
    QTest::mouseClick(caption->findChild<QToolButton *>("sbMinimize"), Qt::LeftButton);
    QTest::qWait(0);
    project->layout()->activate();
    EXPECT_EQ(dock->height(), 0);
    EXPECT_EQ(caption->height(), 19);
    QTest::mouseClick(caption->findChild<QToolButton *>("sbMaxRestore"), Qt::LeftButton);
    project->layout()->activate();
    EXPECT_EQ(caption->height() + dock->height(), project->height() / 2);
    dock->hide();
    EXPECT_FALSE(caption->isVisible());
}

} // namespace
