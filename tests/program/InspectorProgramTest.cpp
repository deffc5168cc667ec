// The object inspector in the running program: a value out of range is reported on every way out of
// its editor and keeps the tree where it was; the rows move by the wheel and the arrow keys; the
// loop-device window's inspector follows its pages.
#include "ProgramFixture.h"

#include "devices/PropDevice.h"
#include "editors/forms/LoopDeviceForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <stdexcept>

namespace qeltprogram {
namespace {

class InspectorProgramTest : public ProgramTest
{
protected:
    // A first start with project "Alpha" holding one new addressable panel of aType; its name.
    QString StartWithPanel(const QString &aType)
    {
        FirstStart("Alpha");
        Popup({"Alpha"}, {"Add Panel", aType});
        // The keys go where a user's would: the window is the active one.
        QApplication::setActiveWindow(&Window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
        const QTreeWidgetItem *alpha = Node({"Alpha"});
        return alpha && alpha->childCount() ? alpha->child(0)->text(0) : QString();
    }
    // The main window's inspector, docked or floating (it has no meta-object of its own: each child
    // is checked for what it is).
    TFormObjectInspector &Inspector() const
    {
        for (QWidget *child : Window().findChildren<QWidget *>())
            if (auto *inspector = dynamic_cast<TFormObjectInspector *>(child))
                return *inspector;
        throw std::logic_error("no inspector");
    }
    QTableWidget &Values() const { return *Inspector().findChild<QTableWidget *>("DrawGridPropValue"); }
    int RowOf(const QString &aName) const
    {
        for (int r = 0; r < Inspector().Model().PropCount(); ++r)
            if (Inspector().Model().GetPropName(r) == aName)
                return r;
        return -1;
    }
    void ClickRow(const QString &aName)
    {
        const int row = RowOf(aName);
        ASSERT_GE(row, 0) << aName.toStdString();
        QTableWidget &grid = Values();
        grid.scrollToItem(grid.item(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualItemRect(grid.item(row, 0)).center());
    }
    TKAVPanel &Panel() const { return *dynamic_cast<TKAVPanel *>(Model().Panel()); }
    // Types aText over the integer editor on show, key by key.
    void TypeInEditor(const QString &aText)
    {
        QWidget *edit = Inspector().EditorWidget(TPropEditorKind::ekInteger);
        ASSERT_TRUE(edit && edit->isVisible());
        QApplication::setActiveWindow(&Window()); // back from the message box
        edit->setFocus();                         // the user's click lands on the editor over the cell
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, aText);
    }
};

// 99999 in "Primary Port": the range message on a tree click (the selection stays), Tab, Enter and
// the program's exit, the old port back each time.
TEST_F(InspectorProgramTest, APortOutOfRangeIsReportedOnEveryWayOut)
{
    const QString panel = StartWithPanel("QYXD");
    ASSERT_FALSE(panel.isEmpty());
    ClickNode({"Alpha", panel, "CMS", "IP Accounts", "IP Account1"});
    ASSERT_TRUE(WaitUntil([this] { return Inspector().isVisible() && RowOf("TCP_IP_Port") >= 0; }));
    TPropKAVIPAccount &account = *Panel().GetPropKAVIPAccounts(1);
    const int port = account.GetTCP_IP_Port();
    const QString error = account.ErrorStr(QStringLiteral("TCP_IP_Port"), MaxVal);
    ASSERT_FALSE(error.isEmpty());
    const auto reported = [&] { return WaitUntil([&] { return Answers().Boxes.contains(error); }); };
    QTreeWidget *tree = Window().findChild<QTreeWidget *>("fcTVProject");
    TProjectNode *selected = Model().Tree().Selected();
    QTreeWidgetItem *selectedItem = tree->currentItem();

    // A click on another node: reported, and the tree stays on the account.
    ClickRow("TCP_IP_Port");
    TypeInEditor("99999");
    ClickNode({"Alpha", panel, "Contact"});
    EXPECT_TRUE(reported());
    EXPECT_EQ(account.GetTCP_IP_Port(), port);
    EXPECT_EQ(tree->currentItem(), selectedItem);
    EXPECT_EQ(Model().Tree().Selected(), selected);
    Answers().TakeBoxes();

    // Tab.
    ClickRow("TCP_IP_Port");
    TypeInEditor("99999");
    QTest::keyClick(Inspector().EditorWidget(TPropEditorKind::ekInteger), Qt::Key_Tab);
    EXPECT_TRUE(reported());
    EXPECT_EQ(account.GetTCP_IP_Port(), port);
    Answers().TakeBoxes();

    // Enter.
    ClickRow("TCP_IP_Port");
    TypeInEditor("99999");
    QTest::keyClick(Inspector().EditorWidget(TPropEditorKind::ekInteger), Qt::Key_Return);
    EXPECT_TRUE(reported());
    EXPECT_EQ(account.GetTCP_IP_Port(), port);
    Answers().TakeBoxes();

    // A port in range stands, and the tree moves on.
    ClickRow("TCP_IP_Port");
    TypeInEditor("4000");
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_TRUE(WaitUntil([&] { return Model().Tree().Selected() != selected; }));
    EXPECT_FALSE(Answers().Boxes.contains(error));

    // The program's exit.
    ClickNode({"Alpha", panel, "CMS", "IP Accounts", "IP Account1"});
    ASSERT_TRUE(WaitUntil([this] { return RowOf("TCP_IP_Port") >= 0; }));
    EXPECT_EQ(Panel().GetPropKAVIPAccounts(1)->GetTCP_IP_Port(), 4000);
    ClickRow("TCP_IP_Port");
    TypeInEditor("99999");
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(Answers().Boxes.contains(error));
}

// The panel's rows: the wheel over the grid and the arrow keys reach the last row, far down.
TEST_F(InspectorProgramTest, TheWheelAndTheArrowKeysMoveThroughThePanelsRows)
{
    const QString panel = StartWithPanel("QYXD");
    ClickNode({"Alpha", panel, "Banner"});
    ClickNode({"Alpha", panel});
    ASSERT_TRUE(WaitUntil([this] { return Inspector().isVisible() && Inspector().Model().PropCount() > 20; }));
    const int loops = Inspector().Model().PropCount() - 1; // the last row, far below the grid's height
    QTableWidget &grid = Values();
    while (Inspector().Model().Row() + QApplication::wheelScrollLines() <= loops) {
        const int before = Inspector().Model().Row();
        QWheelEvent wheel(QPointF(5, 5), grid.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
        ASSERT_GT(Inspector().Model().Row(), before) << "the wheel moves the rows";
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    while (Inspector().Model().Row() < loops)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Inspector().Model().Row(), loops);
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualItemRect(grid.item(loops, 0)).center()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Inspector().Model().Row(), loops - 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The loop-device window: its inspector empties on a page where no cell is chosen and shows the
// page's own device again on the way back; the module addresses read whole.
TEST_F(InspectorProgramTest, TheLoopDeviceWindowsInspectorFollowsThePage)
{
    const QString panel = StartWithPanel("QYXF");
    bool ran = false;
    On("FormConfig", [&ran](QDialog &aDialog) {
        auto &form = static_cast<TFormConfig &>(aDialog);
        const auto clickCell = [&form](int aGrid, int aRow, int aCol) {
            QTableWidget &grid = form.Grid(aGrid);
            grid.scrollToItem(grid.item(aRow - 1, aCol));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid.visualRect(grid.model()->index(aRow - 1, aCol)).center());
        };
        form.ModelList(1).setCurrentRow(0);
        clickCell(1, 1, 3);
        QTest::mouseClick(form.findChild<QPushButton *>("btnAddDevice"), Qt::LeftButton);
        clickCell(1, 1, 3);
        TPropBase *shown = form.Inspector().Model().Prop();
        EXPECT_NE(shown, nullptr);
        form.Pages().setCurrentIndex(1);
        EXPECT_EQ(form.Inspector().Model().Prop(), nullptr) << "the module page has no chosen cell";
        QTableWidget &modules = form.Grid(2);
        EXPECT_EQ(modules.item(0, 0)->text(), "201");
        const QFontMetrics metrics = modules.fontMetrics();
        for (int r : {0, modules.rowCount() - 1})
            EXPECT_GT(modules.columnWidth(0), metrics.horizontalAdvance(modules.item(r, 0)->text()) + 6)
                << modules.item(r, 0)->text().toStdString() << " in " << modules.columnWidth(0);
        form.Pages().setCurrentIndex(0);
        EXPECT_EQ(form.Inspector().Model().Prop(), shown);
        ran = true;
        QTest::mouseClick(form.findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    });
    ClickNode({"Alpha", panel, "Devices", "Configuration"});
    ASSERT_TRUE(WaitUntil([&ran] { return ran; }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
