// The loop-device window under the offscreen platform, driven by clicks and keys: a model added from
// the list and the button, Ctrl+click, the keys that move the cell, a row dropped on another row,
// the numeric entry box's limits, and an operator's read-only window.
#include "devices/PropDevice.h"
#include "editors/forms/LoopDeviceForm.h"
#include "editors/forms/LoopDeviceNumericForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "sim/SimKAVWorld.h"
#include "support/HelpPages.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class LoopDeviceForm : public ::testing::Test
{
protected:
    void Open(TAuthority aRole = Administrator)
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 22, 2, QStringLiteral("Form"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        Address = std::make_unique<THelpAddress>(World.Files(), qelttest::HelpDir());
        Form = std::make_unique<TFormConfig>(
            *Panel, TLoopDeviceWindowDeps{World.Catalogue(), KAV_NRV, aRole, *Address, Prompt, {}});
        Form->resize(1200, 800);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    QTableWidget &Grid(int aGrid) { return Form->Grid(aGrid); }
    void ClickCell(int aGrid, int aRow, int aCol, Qt::KeyboardModifiers aMods = Qt::NoModifier)
    {
        QTableWidget &grid = Grid(aGrid);
        grid.scrollToItem(grid.item(aRow - 1, aCol));
        const QRect r = grid.visualRect(grid.model()->index(aRow - 1, aCol));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, aMods, r.center());
    }
    QPushButton &Button(const char *aName) { return *Form->findChild<QPushButton *>(QString::fromLatin1(aName)); }
    int ListRow(int aGrid, TDeviceModel aModel)
    {
        const auto &items = Form->Model().Models(aGrid);
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Model == aModel)
                return i;
        return -1;
    }

    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    TScriptedDialogRunner Dialogs;
    std::unique_ptr<THelpAddress> Address;
    std::unique_ptr<TFormConfig> Form;
};

TEST_F(LoopDeviceForm, AddByListAndButtonThenMoveByKeysAndDrop)
{
    Open();
    EXPECT_EQ(Form->windowTitle(), "Configuration");
    EXPECT_EQ(Form->Pages().tabText(1), "Loop 1 Modules");
    EXPECT_FALSE(Form->Pages().isTabVisible(4)); // two loops
    Form->Pages().setCurrentIndex(1);
    EXPECT_EQ(Form->Model().ActiveGrid(), 2);
    EXPECT_EQ(Grid(2).item(0, 0)->text(), "126");

    // Pick VM29 in the list, type a quantity of 2, click row 130, press "&Add Device".
    const int row = ListRow(2, KOVA_VM29);
    ASSERT_GE(row, 0);
    Form->ModelList(2).setCurrentRow(row);
    QLineEdit &quantity = Form->QuantityEdit(2);
    quantity.selectAll();
    QTest::keyClicks(&quantity, "2");
    EXPECT_EQ(Form->Model().QuantityText(2), "2");
    ClickCell(2, 5, 3);
    QTest::mouseClick(&Button("btnAddDevice"), Qt::LeftButton);
    EXPECT_EQ(Grid(2).item(4, 3)->text(), "Loop 1 Device 130");
    EXPECT_EQ(Grid(2).item(5, 3)->text(), "Loop 1 Device 131");
    EXPECT_TRUE(Panel->FindDevice(1, 131));
    EXPECT_TRUE(Prompt.Informed.isEmpty()) << Prompt.Informed.join('|').toStdString();

    // Ctrl+click adds the second row to the selection; Tab and the arrows move the cell.
    ClickCell(2, 5, 3);
    ClickCell(2, 6, 3, Qt::ControlModifier);
    EXPECT_EQ(Form->Model().SelectedAddresses(), (QList<int>{130, 131}));
    QTest::keyClick(&Grid(2), Qt::Key_Tab);
    EXPECT_EQ(Form->Model().CurrentCol(2), 4);
    QTest::keyClick(&Grid(2), Qt::Key_Tab);
    EXPECT_EQ(Form->Model().CurrentCol(2), 1);
    EXPECT_EQ(Form->Model().CurrentRow(2), 7);
    QTest::keyClick(&Grid(2), Qt::Key_Up);
    EXPECT_EQ(Form->Model().CurrentRow(2), 6);
    // The wheel over the focused grid moves one row each way; an unfocused grid swallows it.
    const auto wheel = [&](int aDelta) {
        QWheelEvent event(QPointF(10, 10), Grid(2).viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, aDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid(2).viewport(), &event);
    };
    Grid(2).setFocus();
    ASSERT_TRUE(Grid(2).hasFocus());
    wheel(-120);
    EXPECT_EQ(Form->Model().CurrentRow(2), 7);
    wheel(120);
    EXPECT_EQ(Form->Model().CurrentRow(2), 6);
    Grid(1).setFocus();
    wheel(-120);
    EXPECT_EQ(Form->Model().CurrentRow(2), 6) << "an unfocused grid swallows the wheel";

    // A row dropped on a free row moves the device there (the drop event's handling: offscreen Qt
    // delivers no drop without a running drag).
    QMimeData mime;
    mime.setData(TFormConfig::RowMimeType(), "6");
    const QRect target = Grid(2).visualRect(Grid(2).model()->index(9, 1));
    Form->Dropped(2, target.center(), mime, &Grid(2)); // what the viewport's drop event does
    EXPECT_TRUE(Panel->FindDevice(1, 135));
    EXPECT_FALSE(Panel->FindDevice(1, 131));

    // Change Address through the numeric box: beyond the grid the box shows the limit and stays.
    ClickCell(2, 5, 1);
    Dialogs.On("FormNumeric", [](QDialog &aBox) {
        auto &box = static_cast<TFormNumeric &>(aBox);
        box.Edit().setText("999");
        QTest::mouseClick(box.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        EXPECT_EQ(box.Edit().text(), "250");
        EXPECT_TRUE(box.isVisible());
        box.Edit().setText("140");
        QTest::mouseClick(box.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(&Button("btnChangeAddress"), Qt::LeftButton);
    EXPECT_TRUE(Panel->FindDevice(1, 140));
    EXPECT_FALSE(Panel->FindDevice(1, 130));

    // Select All and Delete Selected empty the page.
    QTest::mouseClick(&Button("btnSelectAll"), Qt::LeftButton);
    QTest::mouseClick(&Button("btnDeleteSelected"), Qt::LeftButton);
    EXPECT_EQ(Panel->GetNumDevices(1), 0);
}

// The inspector shows what the page on show has chosen: nothing on a page where no cell was chosen,
// the chosen device again when its page comes back; the module addresses read whole.
TEST_F(LoopDeviceForm, TheInspectorFollowsThePageAndAddressesReadWhole)
{
    Open();
    QString error;
    ASSERT_TRUE(World.AddDevices(*Panel, 1, 2, 0, error)) << error.toStdString();
    Form->Refresh();
    ClickCell(1, 1, 3);
    TPropDevice *detector = Panel->GetDeviceByAddr(1, 1);
    ASSERT_TRUE(detector);
    EXPECT_EQ(Form->Inspector().Model().Prop(), detector);

    Form->Pages().setCurrentIndex(1);
    EXPECT_EQ(Form->Inspector().Model().Prop(), nullptr) << "no cell chosen on the module page";
    // On a small screen too: the address is never cut, whatever the other columns give up.
    QTableWidget &modules = Grid(2);
    for (const QSize size : {QSize(1200, 800), QSize(640, 480)}) {
        Form->resize(size);
        QApplication::processEvents();
        for (int r : {0, modules.rowCount() - 1}) {
            const QString text = modules.item(r, 0)->text();
            EXPECT_GE(modules.columnWidth(0), modules.fontMetrics().horizontalAdvance(text) + 8)
                << text.toStdString() << " at " << size.width() << " wide";
        }
    }

    Form->Pages().setCurrentIndex(0);
    EXPECT_EQ(Form->Inspector().Model().Prop(), detector) << "the page's own chosen device";
}

TEST_F(LoopDeviceForm, AnOperatorCannotChangeAnything)
{
    Open(auOperator);
    EXPECT_FALSE(Button("btnAddDevice").isEnabled());
    EXPECT_FALSE(Button("btnDeleteSelected").isEnabled());
    EXPECT_FALSE(Form->ModelList(1).isEnabled());
    EXPECT_FALSE(Form->QuantityEdit(1).isEnabled());
    ASSERT_TRUE(Panel->AddDevice(1, 3, KOVA_VQ11, true, 1));
    Form->Refresh();
    ClickCell(1, 3, 3);
    EXPECT_FALSE(Form->findChild<QWidget *>("PropStringEditor")->isVisible());
    EXPECT_EQ(Form->Model().Inspected().size(), 1); // the inspector still shows it
}

} // namespace
