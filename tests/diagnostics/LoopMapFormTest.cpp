// The loop mapping windows driven by clicks (offscreen): a device cell opens the comparison, Accept
// Actual and Select Expected work through it, the mismatch lists open from the legend, closing saves
// the actual panel; an operator selects nothing.
#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/DeviceMismatchForm.h"
#include "diagnostics/forms/LoopMapWindows.h"
#include "diagnostics/forms/MapForm.h"
#include "foundation/forms/Clrgrid.h"

#include "diagnostics/MapFixture.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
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

} // namespace
