// The loop mapping windows driven by clicks (offscreen): a device cell opens the comparison, Accept
// Actual and Select Expected work through it, the mismatch lists open from the legend, closing saves
// the actual panel; an operator selects nothing.
#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/DeviceMismatchForm.h"
#include "diagnostics/forms/LoopMapWindows.h"
#include "diagnostics/forms/MapForm.h"
#include "editors/forms/PropGridWidgets.h"
#include "foundation/forms/Clrgrid.h"

#include "diagnostics/MapFixture.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

using qelttest::MapPresenter;

class LoopMapForm : public MapPresenter
{
protected:
    TScriptedDialogRunner Dialogs;

    static void ClickCell(TFormMap &aMap, int aCol, int aRow)
    {
        TNRVColorStringGrid *grid = aMap.Grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(aCol, aRow).center());
    }
    static QPushButton *Button(QWidget &aParent, const QString &aText)
    {
        for (QPushButton *b : aParent.findChildren<QPushButton *>())
            if (b->text() == aText)
                return b;
        return nullptr;
    }
};

TEST_F(LoopMapForm, ClickComparesAcceptsListsAndClosingSaves)
{
    Installed(1, "0100000011", 1);
    Configured(1, "0100000011");
    Installed(2, "0100000022", 2); // not configured
    Dialogs.On("FormMap", [this](QDialog &aDialog) {
        auto &map = static_cast<TFormMap &>(aDialog);
        auto *comparison = map.findChild<TFormActualExpected *>();
        ASSERT_NE(comparison, nullptr);
        EXPECT_FALSE(comparison->isVisible());
        ClickCell(map, 3, 1);
        ASSERT_TRUE(comparison->isVisible());
        EXPECT_GT(comparison->Grid(0)->rowCount(), 5);
        EXPECT_TRUE(comparison->AcceptButton()->isEnabled());
        QTest::mouseClick(comparison->AcceptButton(), Qt::LeftButton);
        ASSERT_NE(Expected.GetDeviceByAddr(1, 2), nullptr);
        EXPECT_EQ(Expected.GetDeviceByAddr(1, 2)->GetSerial_Number(), "0100000022");

        Dialogs.On("FormDeviceMismatches", [](QDialog &aLists) {
            auto &lists = static_cast<TFormDeviceMismatches &>(aLists);
            EXPECT_EQ(lists.UnconfiguredTotal(), "Total = 000");
            EXPECT_EQ(lists.UninstalledTotal(), "Total = 000");
            aLists.accept();
        });
        QTest::mouseClick(Button(map, QStringLiteral("Mismatches ...")), Qt::LeftButton);
        aDialog.accept();
    });
    OpenLoopMap(Environment(), Prompt);
    EXPECT_EQ(Dialogs.Ran, (QStringList{"FormMap", "FormDeviceMismatches"}));
    EXPECT_EQ(Events.back(), "save");
}

TEST_F(LoopMapForm, SelectExpectedThroughTheDialog)
{
    Installed(1, "0100000011", 1);
    Installed(7, "0100000077", 5);
    TPropDevice &chosen = Configured(9, "0000000000");
    Configured(1, "0100000011");
    TLoopMapWindows windows(Environment(), Prompt);
    windows.Map().show();
    ClickCell(windows.Map(), 3, 1);
    Dialogs.On("FormSelectExpected", [](QDialog &aDialog) {
        auto &select = static_cast<TFormSelectExpected &>(aDialog);
        ASSERT_EQ(select.Grid()->RowCount(), 3); // header, 1 and 9
        select.Grid()->SetCurrentCell(0, 2);
        QTest::mouseClick(select.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    QTest::mouseClick(windows.Comparison().SelectButton(), Qt::LeftButton);
    EXPECT_EQ(chosen.GetSerial_Number(), "0100000077");
    EXPECT_EQ(quint32(chosen.GetShort_Address()), 0x80000005u);
    EXPECT_EQ(windows.ComparisonPresenter().Expected(), &chosen);
}

TEST_F(LoopMapForm, OperatorChangesLoopsButOpensNoComparison)
{
    Installed(1, "0100000011", 1);
    Installed(2, "0100000022", 2);
    TLoopMapWindows windows(Environment(KAV_NRV, true), Prompt);
    windows.Map().show();
    EXPECT_FALSE(windows.Map().Legend()->isEnabled());
    EXPECT_TRUE(windows.Map().LoopSelection()->isEnabled());
    ClickCell(windows.Map(), 3, 1);
    EXPECT_FALSE(windows.Comparison().isVisible());
    EXPECT_EQ(windows.Map().LoopSelection()->count(), 2);
}

TEST_F(LoopMapForm, WheelMovesTwoRowsAndOpensNothing)
{
    Installed(1, "0100000011", 1);
    TLoopMapWindows windows(Environment(), Prompt);
    windows.Map().show();
    QWidget *viewport = windows.Map().Grid()->viewport();
    const auto wheel = [&](int aDelta) {
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, aDelta),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(-120);
    EXPECT_EQ(windows.Map().Grid()->Row(), 3);
    wheel(120);
    wheel(120); // already at the top
    EXPECT_EQ(windows.Map().Grid()->Row(), 1);
    EXPECT_FALSE(windows.Comparison().isVisible());
}

// The comparison's grids by clicks and keys: a click on a configured value puts its editor there,
// typing changes the configured device and colours the description, Down moves the three grids; a
// check-box row toggles on the configured side only; "C" centres the text typed.
TEST_F(LoopMapForm, ComparisonGridsEditByClicksAndKeys)
{
    TPropDevice &a = Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    for (TPropDevice *d : {&a, &e}) {
        d->AddBaseType(QStringLiteral("AltOperation"), btCheckBox);
        d->AddBaseType(QStringLiteral("Message_Line_2"), btCenter);
        d->SetAltOperation(No);
    }
    TLoopMapWindows windows(Environment(), Prompt);
    windows.Map().show();
    ClickCell(windows.Map(), 1, 1);
    TFormActualExpected &form = windows.Comparison();
    ASSERT_TRUE(form.isVisible());
    TComparisonGrid &grid = windows.ComparisonPresenter().Grid();
    const auto rowOf = [&](const char *aName) {
        const std::vector<TComparisonRow> rows = windows.ComparisonPresenter().Rows();
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].Name == QLatin1String(aName))
                return r;
        return -1;
    };
    const auto click = [&](int aTag, const char *aName) {
        QTableWidget *table = form.Grid(aTag);
        const int row = rowOf(aName);
        form.ScrollBar()->setValue(row); // brought into view as the user scrolls
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row, 0)).center());
    };

    click(csExpected, "Message_Line_1");
    QWidget *editor = form.EditorWidget(TPropEditorKind::ekString);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(
        form.Grid(csExpected)
            ->visualItemRect(form.Grid(csExpected)->item(grid.Row(), 0))
            .intersects(QRect(form.Grid(csExpected)->viewport()->mapFrom(editor->parentWidget(), editor->pos()),
                              editor->size())));
    QTest::keyClicks(editor, QStringLiteral("HALL"));
    EXPECT_EQ(e.GetMessage_Line_1(), "HALL");
    QApplication::processEvents(); // the queued repaint of the rows
    EXPECT_EQ(form.Grid(0)->item(rowOf("Message_Line_1"), 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(form.Grid(0)->item(rowOf("Message_Line_1"), 0)->foreground().color(), QColor(255, 0, 0));
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), rowOf("Message_Line_2"));
    EXPECT_EQ(form.Grid(0)->currentRow(), grid.Row());
    EXPECT_EQ(form.Grid(csActual)->currentRow(), grid.Row());

    ASSERT_TRUE(form.InvokeButton()->isVisible());
    EXPECT_EQ(form.InvokeButton()->text(), "C");
    QTest::keyClicks(editor, QStringLiteral("AB"));
    QTest::mouseClick(form.InvokeButton(), Qt::LeftButton);
    EXPECT_EQ(e.GetMessage_Line_2(), QString(9, u' ') + QStringLiteral("AB"));
    EXPECT_EQ(static_cast<QLineEdit *>(editor)->text(), e.GetMessage_Line_2());

    click(csExpected, "AltOperation");
    EXPECT_EQ(e.GetAltOperation(), Yes);
    EXPECT_EQ(form.Grid(csExpected)->item(rowOf("AltOperation"), 0)->data(kPropCheckRole).toInt(), 2);
    click(csActual, "AltOperation");
    EXPECT_EQ(a.GetAltOperation(), No);
    EXPECT_EQ(form.Grid(csActual)->item(rowOf("AltOperation"), 0)->data(kPropCheckRole).toInt(), 1);
}

// A mapping read replaces the installed devices (the session deletes them and makes new ones from
// the panel's replies): the comparison lets go of the pair it shows when the read starts, so nothing
// reads a device the read has deleted (the window repaints while the read goes on).
TEST_F(LoopMapForm, AMappingReadLetsGoOfTheComparedPairBeforeItReplacesTheDevices)
{
    Installed(1, "0100000011", 1);
    Configured(1, "0100000011");
    TLoopMapWindows windows(Environment(), Prompt);
    windows.Map().show();
    ClickCell(windows.Map(), 1, 1);
    ASSERT_TRUE(windows.Comparison().isVisible());
    ASSERT_NE(windows.ComparisonPresenter().Actual(), nullptr);
    MappingOn = true;                   // the loop's mapping switched on at the panel meanwhile
    windows.Presenter().RetrieveData(); // the map's Retrieve Data
    ASSERT_TRUE(PendingRead) << "no mapping read started";
    EXPECT_EQ(windows.ComparisonPresenter().Actual(), nullptr)
        << "the comparison kept the device the read replaces";
    Actual.Remove(1, 1);
    windows.Comparison().Refresh();
    windows.Comparison().repaint();
    QApplication::processEvents();
}

} // namespace
