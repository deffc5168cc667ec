// The project part of the main window, driven by QTest: the tree buttons expand and collapse the
// whole tree or the selected branch, F1 and the keys no control takes reach the window's help and
// key handlers, and the caption buttons of the pane docked under the tree size it.
#include "PanelOpeningFixture.h"

#include "main/MainWindowHelp.h"
#include "main/forms/QELTForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"
#include "support/HelpPages.h"

#include <QApplication>
#include <QMouseEvent>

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

// The inspector docked under the tree floats by a click on the pane's caption bar and docks again
// when it is let go over the project pane; let go over the client area it stays a window.
TEST_F(ProjectTreeFormTest, TheInspectorFloatsAndDocksBack)
{
    THelpAddress address(Files(), qelttest::HelpDir());
    QWidget *dock = Form->InspectorDock();
    auto *inspector = new TFormObjectInspector(address, Prompt, TInspectorServices{}, dock);
    dock->layout()->addWidget(inspector);
    inspector->OnDock = [this](QWidget &aControl, bool &aDocked) { Form->DockInspector(aControl, aDocked); };
    dock->show();
    auto *caption = Form->findChild<QWidget *>("pnlHelpDesc");
    auto *project = Form->findChild<QWidget *>("pnlProject");
    auto *client = Form->ClientArea();
    ASSERT_EQ(Form->DockedControl(), inspector);
    EXPECT_EQ(caption->findChild<QLabel *>("lblDockCaption")->text(), "Properties");

    QTest::mouseClick(caption, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(Form->DockedControl(), nullptr);
    EXPECT_TRUE(inspector->isWindow());
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(inspector->geometry().top(), project->mapToGlobal(QPoint(0, 0)).y() + project->height() / 2);

    // Dragged by its descriptor bar onto the client area and let go there: still a window.
    auto *bar = inspector->findChild<QWidget *>("PnlObjectInspector");
    const QPoint grip(2, 2);
    const QPoint overClient = client->mapToGlobal(QPoint(60, 40));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(overClient + grip), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(bar->mapToGlobal(grip), overClient + grip) << "the grip stays under the pointer";
    EXPECT_TRUE(inspector->isWindow());
    EXPECT_EQ(Form->DockedControl(), nullptr);

    // Let go over the project pane: docked again under the tree, with its caption bar.
    inspector->move(project->mapToGlobal(QPoint(10, 10)));
    const QRect docked = inspector->geometry();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_FALSE(inspector->isWindow());
    EXPECT_EQ(Form->DockedControl(), inspector);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->findChild<QLabel *>("lblDockCaption")->text(), "Properties");
    // A right button released over the bar floats it where it was before it docked.
    QTest::mouseClick(caption, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(inspector->isWindow());
    EXPECT_EQ(inspector->geometry().topLeft(), docked.topLeft());
}

// A value the inspector refuses keeps the tree's selection where it was: the click that tried to
// move it selects nothing and runs nothing; the next click moves it.
TEST_F(ProjectTreeFormTest, ARefusedEditKeepsTheSelection)
{
    Select(Node("Lobby"));
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    TPropKAVIPAccount &account = *panel->GetPropKAVIPAccounts(1);
    account.SetResponse_Time(30);
    THelpAddress address(Files(), qelttest::HelpDir());
    QWidget *dock = Form->InspectorDock();
    auto *inspector = new TFormObjectInspector(address, Prompt, TInspectorServices{}, dock);
    dock->layout()->addWidget(inspector);
    dock->show();
    QStringList shown;
    inspector->Model().OnShowError = [&shown](TPropEditorModel &, const QString &aText) { shown << aText; };
    Window->Wiring().ValidateInspector = [inspector] { return inspector->ValidateEdit(); };
    inspector->SetProp(&account);
    QApplication::setActiveWindow(Form.get());
    int row = 0;
    while (row < inspector->Model().PropCount() && inspector->Model().GetPropName(row) != "Response_Time")
        ++row;
    inspector->Model().SelectCell(row);
    auto *edit = inspector->EditorWidget(TPropEditorKind::ekInteger);
    ASSERT_TRUE(edit && edit->isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "999");

    TProjectNode *lobby = Node("Lobby");
    TProjectNode *contact = Sub("Lobby", 90);
    Tree->expandItem(Form->ItemOf(lobby));
    QTreeWidgetItem *item = Form->ItemOf(contact);
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, Tree->visualItemRect(item).center());
    QTest::qWait(0);
    EXPECT_EQ(shown, QStringList{account.ErrorStr(QStringLiteral("Response_Time"), MaxVal)});
    EXPECT_EQ(account.GetResponse_Time(), 30);
    EXPECT_EQ(Window->Tree().Selected(), lobby);
    EXPECT_EQ(Tree->currentItem(), Form->ItemOf(lobby));

    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, Tree->visualItemRect(item).center());
    EXPECT_EQ(Window->Tree().Selected(), contact);
    EXPECT_EQ(shown.size(), 1);
    Window->Wiring().ValidateInspector = nullptr;
    inspector->SetProp(nullptr);
}

} // namespace
