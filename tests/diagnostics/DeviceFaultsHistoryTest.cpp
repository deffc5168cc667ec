// The Device Faults and Device History tabs over real ".DSH" files and lookup tables: the device-status
// rows and their counters, the row hint, a double click into the history, the readings of a picked
// device with their troubles and charts, the comment and the clearing of the history by role; and the
// form driven by clicks under the offscreen platform.
#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "foundation/QELTGlobalConvert.h"
#include "support/LoopDevicePanel.h"
#include "support/ScriptedPrompt.h"
#include "support/WithoutModule.h"
#include "foundation/forms/WindowExtras.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QtCharts/QChartView>

namespace {

using qelttest::TDiagnosticsTest;
using qelttest::TLoopDevicePanel;

// Builds a TDiagnosticsPresenter over an in-memory loop panel and real history files, then checks
// what the fault and history lists say. Tests put devices into fPanel, and a refresh turns their
// state bits into rows, counters and one saved reading per listed device. DeviceHistoryTab goes
// the other way: it writes entries straight into DeviceStatusHistory and has the presenter show
// them. The fixture's version number, the visitor flag and the scripted answers are shared state
// that a test sets before the call that reads them. The last tests drive the same presenter
// through the form with simulated mouse clicks.
class DeviceTabs : public TDiagnosticsTest
{
protected:
    // Built on first use, so a test can fill fPanel and set fVersion beforehand. Tests that write
    // history entries by hand call this once up front, before they touch DeviceStatusHistory.
    TDiagnosticsPresenter &Presenter()
    {
        if (!fPresenter) {
            fFiles.SetProjectFolderSource([this] { return DataFolder(); });
            TDiagnosticsHost host;
            host.CurrentPanelName = [] { return QStringLiteral("P1"); };
            // Hands out the fixture's own panel by address, so a device added or changed later is
            // seen at the next refresh without rebuilding the presenter.
            host.DiagnosticPanel = [this]() -> TKAVPanelDevices * { return &fPanel; };
            host.DiagnosticPanelLastModified = [] { return QStringLiteral("45352.5"); };
            // Read through the captured fixture at each call, which lets a test turn the user into
            // a visitor after the presenter exists.
            host.UserIsVisitor = [this] { return fVisitor; };
            fPresenter = std::make_unique<TDiagnosticsPresenter>(host, Environment(), fFiles, fPrompt);
            // EXPECT and not ASSERT: the fatal macros return without a value, which does not
            // compile in a function that returns a reference.
            EXPECT_TRUE(fPresenter->SetDiagnosticsPanel(QStringLiteral("P1")))
                << fPresenter->Error().toStdString();
        }
        return *fPresenter;
    }
    // Returns the panel's own detector, so a test can keep the reference and alter the device
    // between two refreshes. With no state bits given the device reads as Normal.
    TPropDetector &Detector(int aLoop, int aAddress, const char *aSerial, quint32 aStateBits = 0)
    {
        TPropDetector &d = fPanel.AddDetector(aLoop, aAddress);
        d.SetSerial_Number(QString::fromLatin1(aSerial));
        d.SetState_Bits(aStateBits);
        return d;
    }
    // The model as the user reads it, with a registered display text in place of the raw property
    // value.
    static QString Model(TPropDevice &aDevice)
    {
        return aDevice.DisplayValue("Model", aDevice.GetPropValue(u"Model"));
    }
    // Caption and condition of each row of a list.
    static QStringList Rows(const TListViewModel &aList)
    {
        QStringList rows;
        for (const TListItemModel &row : aList.Items)
            rows << row.Caption + QLatin1Char('/') + row.SubItems.value(0);
        return rows;
    }
    // Looks a serial number up in the history tab's device list. The caption is column 0, so
    // SubItems index 2 is column 3 of the list. The result follows the current sort and loop
    // boxes, and is -1 when the serial is not listed.
    int DeviceRow(const QString &aSerial)
    {
        const auto &items = Presenter().DeviceList().Items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].SubItems.value(2) == aSerial)
                return int(i);
        return -1;
    }

    // Declared ahead of fPresenter, hence destroyed after it: the host callback hands the
    // presenter a pointer to this object.
    TLoopDevicePanel fPanel;
    std::unique_ptr<TDiagnosticsPresenter> fPresenter;
    bool fVisitor = false;
    TScriptedPrompt fPrompt{TScriptedPrompt::psLocal};
};

// Bits 1 and 9 of one detector give two fault rows, bit 0 of another gives a trouble row, and a
// device with no bit set still gets one Normal row. Three devices therefore make four rows.
TEST_F(DeviceTabs, OneRowPerStateBitCountedByType)
{
    // Picks the lookup table that names the bits, so it has to be set before the rows are built.
    // The second half of the test switches to 18 for the four-loop table.
    fVersion = 17;
    TPropDetector &faulty = Detector(1, 1, "1100000001", (1u << 1) | (1u << 9));
    faulty.SetResponse_Current(19);
    Detector(1, 2, "1100000002").SetResponse_Current(1);
    Detector(1, 3, "1100000003", 1u << 0); // a trouble
    ASSERT_TRUE(Presenter().InitializeDiagnostics()) << Presenter().Error().toStdString();
    // Kept by reference on purpose: the later refresh refills this same list, and the checks after
    // it read the new rows through this name.
    const TListViewModel &list = Presenter().DeviceStatusList();
    EXPECT_EQ(Rows(list),
              (QStringList{"Fault/Alarm", "Fault/Open Fault", "Normal/No Faults", "Trouble/Alarm Verify"}));
    // The first figure counts devices and the other two count rows, so the detector with two
    // faults adds 1 to the first and 2 to the second.
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("3/2/1")); // devices / fault rows / trouble rows
    // Image 4 goes with a fault, 5 with a normal row and 3 with a trouble, in the order of the
    // rows above.
    const std::vector<int> images{4, 4, 5, 3};
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(list.Items[i].ImageIndex, images[i]) << i;
    // The response current as a share of 38: 19 * 100 / 38 = 50, padded with zeros to three
    // digits.
    EXPECT_EQ(list.Items[0].ColumnText(8), QStringLiteral("050"));
    EXPECT_EQ(list.Items[2].ColumnText(8), QStringLiteral("003")); // 100 / 38 = 2.63
    EXPECT_EQ(list.Items[0].ColumnText(7), QStringLiteral("1"));
    EXPECT_EQ(Presenter().DeviceStatusLastUpdate(), DateTimeTextToLocal(QStringLiteral("45352.5")));
    // Every refresh records one reading per listed device, saved.
    EXPECT_EQ(LoadDeviceStatusHistory(PanelFile(".DSH"))->Count(), 3);
    // One reading although this device fills two rows: readings are counted per device and not per
    // state bit.
    EXPECT_EQ(DeviceStatusHistory->DeviceStatus(0)->Count(), 1);

    // A state bit the table does not know; and the same bit under the four-loop table.
    fPanel.Remove(1, 3);
    // Replaces both earlier fault bits, so the device drops from two rows to one.
    faulty.SetState_Bits(1u << 31);
    fVersion = 18;
    ASSERT_TRUE(Presenter().Refresh_DeviceStatus());
    EXPECT_EQ(Rows(list), (QStringList{"Normal/Unused", "Normal/No Faults"}));
    // An "Unused" bit is listed as Normal and adds to neither the fault nor the trouble count.
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("2/0/0"));
    // The second refresh appended to the entry the device already had, so its count goes from 1 to
    // 2.
    EXPECT_EQ(DeviceStatusHistory->DeviceStatus(0)->Count(), 2);
}

// The devices are added after initialization, so the counts also show that changing a loop box
// reads the panel again.
TEST_F(DeviceTabs, LoopsWithoutDevicesAndUntickedLoops)
{
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    // The host still supplies "45352.5" here, but with no device listed there is no update time to
    // show.
    EXPECT_EQ(Presenter().DeviceStatusLastUpdate(), QStringLiteral("N/A"));
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("0/0/0"));
    Detector(1, 1, "1100000001");
    Detector(2, 1, "1100000002", 1u << 1);
    Presenter().LoopCheckBoxChanged('D', 2, false); // loop 2 is not ticked: neither listed nor recorded
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("1/0/0"));
    // One entry, for the loop 1 device. The loop 2 device was on the panel during that refresh but
    // left no trace in the history.
    EXPECT_EQ(DeviceStatusHistory->Count(), 1);
    Presenter().LoopCheckBoxChanged('D', 2, true);
    // Ticking the box brings the loop 2 device back, and its bit 1 supplies the single fault row.
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("2/1/0"));
}

// A loop the diagnostics read reached is offered and listed though no status record has said it
// is there (none came yet); a loop box the user cleared stays cleared after a later read.
TEST_F(DeviceTabs, EveryLoopTheReadReachedIsOffered)
{
    fPanel.Loops = 2;
    Detector(1, 1, "1100000001");
    Detector(2, 1, "1100000002");
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    EXPECT_TRUE(Presenter().LoopBoxVisible(2));
    // The array counts from 0, so loop n is at index n - 1: loops 1 and 2 are ticked, 3 and 4 are
    // not.
    EXPECT_EQ(Presenter().LoopsSelected(), (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(Presenter().DeviceCountersText(), QStringLiteral("2/0/0"));
    EXPECT_FALSE(Presenter().LoopBoxVisible(3));
    Presenter().LoopCheckBoxChanged('D', 2, false);
    // Stands for a later read arriving. It must tick newly reached loops without overriding a box
    // the user has cleared.
    ASSERT_TRUE(Presenter().OnDiagnosticsUploadReady());
    EXPECT_FALSE(Presenter().LoopsSelected()[1]) << "cleared by the user";
}

// Both detectors carry the same 300 days, so the difference in column 12 can come only from the
// model.
TEST_F(DeviceTabs, CoRunningDaysOnlyForCoModels)
{
    TPropDetector &plain = Detector(1, 1, "1100000001");
    plain.SetModel(KOVA_VQ12);
    plain.SetCoLifeTime(300);
    TPropDetector &co = Detector(1, 2, "1100000002");
    co.SetModel(KOVB_VQ31);
    co.SetCoLifeTime(300);
    // The display text is registered by hand because the test panel's device does not bring it
    // along. History entries name the model in this short form too.
    co.AddValueDisplayStr(QStringLiteral("Model"), QStringLiteral("KOVB_VQ31"),
                          QStringLiteral("VQ31")); // as the catalogue names it
    ASSERT_EQ(Model(co), QStringLiteral("VQ31"));
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    EXPECT_EQ(Presenter().DeviceStatusList().Items[0].ColumnText(12), QStringLiteral("N/A"));
    EXPECT_EQ(Presenter().DeviceStatusList().Items[1].ColumnText(12), QStringLiteral("300"));
}

// The module is added first but listed last, since rows follow the address: 0 is the detector at
// address 1, 1 the one at address 2, and 2 the module at 201. Bit 12 is set on all three devices
// and reads differently on each: "RED LED" on the module, "ION VALUE TOO LOW" on the VQ11, and
// nothing on the Normal device.
TEST_F(DeviceTabs, HintInItsOrderWithTheRedLedRule)
{
    fVersion = 17;
    TPropModule &module = fPanel.AddModule(1, 201);
    module.SetSerial_Number(QStringLiteral("2200000001"));
    module.SetState_Bits(1u << 1);
    // Bits 4 and 12 have names for a module. Bit 30 has none and falls back to "BIT 30", so an
    // unknown bit is shown and not dropped.
    module.SetInternal_Trouble_Bits((1u << 4) | (1u << 12) | (1u << 30));
    TPropDetector &ion = Detector(1, 1, "1100000001", 1u << 0);
    ion.SetModel(KOVA_VQ11);
    ion.SetInternal_Trouble_Bits(1u << 12);
    TPropDetector &quiet = Detector(1, 2, "1100000002"); // Normal: troubles are not listed
    quiet.SetInternal_Trouble_Bits(1u << 12);
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    const TListViewModel &list = Presenter().DeviceStatusList();
    ASSERT_EQ(list.Items.size(), 3u);
    // The middle of the hint repeats the row as "caption: text" lines. Building it from the list's
    // own columns keeps this test valid when a column is added or renamed.
    QString columns;
    for (std::size_t c = 0; c < list.Columns.size(); ++c)
        columns +=
            list.Columns[c].Caption + QStringLiteral(": ") + list.Items[2].ColumnText(int(c)) + QLatin1Char('\r');
    EXPECT_EQ(Presenter().DeviceStatusHint(2).toStdString(),
              (QStringLiteral("This device has a fault, double click for more details\r\r") + columns
               + QStringLiteral("\rInternal device troubles detected:\rLINE MONITOR TROUBLE\rRED LED\rBIT 30\r"
                                "\rDouble Click for more detail"))
                  .toStdString());
    EXPECT_TRUE(Presenter().DeviceStatusHint(0).startsWith(
        QStringLiteral("This device has a trouble, double click for more details\r\rStatus: Trouble\r")));
    EXPECT_TRUE(Presenter().DeviceStatusHint(0).endsWith(QStringLiteral(
        "\rInternal device troubles detected:\rION VALUE TOO LOW\r\rDouble Click for more detail")));
    EXPECT_TRUE(
        Presenter().DeviceStatusHint(1).startsWith(QStringLiteral("This device is operating properly\r\r")));
    EXPECT_TRUE(Presenter().DeviceStatusHint(1).endsWith(
        QStringLiteral("\rNo Internal device troubles found\rDouble Click for more detail")));
    // One past the last row gives an empty hint, not an error.
    EXPECT_EQ(Presenter().DeviceStatusHint(3), QString());
}

// Rows of the fault list are matched to the history by serial number, not by position, so the two
// lists may be sorted and filtered differently.
TEST_F(DeviceTabs, DoubleClickPicksTheSerialInTheHistoryUnlessItsLoopIsCleared)
{
    fPanel.Loops = 2;
    Detector(1, 1, "1100000001");
    Detector(1, 2, "1100000002");
    Detector(2, 1, "1100000003");
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    // 'D' is the set of loop boxes for the fault list and 'H' the one for the history list. They
    // are independent, which the second part of the test relies on.
    Presenter().LoopCheckBoxChanged('D', 2, true);
    Presenter().LoopCheckBoxChanged('H', 2, true);
    // The device list sorted by serial, descending; the double click applies that sort again.
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceHistory);
    // Column 3 holds the serial. The first call sorts ascending and the second, on the same
    // column, reverses it, so 1100000003 comes first.
    Presenter().SortList(Presenter().DeviceList(), 3);
    Presenter().SortList(Presenter().DeviceList(), 3);
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceFaults);
    ASSERT_TRUE(Presenter().DeviceStatusDoubleClicked(1));
    EXPECT_EQ(Presenter().ActiveTab(), TDiagnosticsPresenter::tabDeviceHistory);
    EXPECT_EQ(Presenter().DeviceList().Items.front().SubItems.value(2), QStringLiteral("1100000003"));
    EXPECT_EQ(Presenter().SelectedDevice(), DeviceRow(QStringLiteral("1100000002")));
    EXPECT_EQ(Presenter().DeviceDetails().Serial, QStringLiteral("1100000002"));

    Presenter().LoopCheckBoxChanged('H', 2, false);
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceFaults);
    // Succeeds because the history has an entry for the serial. The row is merely filtered out by
    // the cleared loop, so the tab changes and the selection is -1.
    ASSERT_TRUE(Presenter().DeviceStatusDoubleClicked(2)); // the loop-2 device: the tab, but no row
    EXPECT_EQ(Presenter().SelectedDevice(), -1);
    EXPECT_EQ(DeviceRow(QStringLiteral("1100000003")), -1);
    // A device the history does not know cannot be reached.
    DeviceStatusHistory->DeviceStatus(0)->Set_Serial(QStringLiteral("changed"));
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceFaults);
    // Here no entry carries the serial any more, so the call fails and the user stays on the fault
    // list.
    EXPECT_FALSE(Presenter().DeviceStatusDoubleClicked(0));
    EXPECT_EQ(Presenter().ActiveTab(), TDiagnosticsPresenter::tabDeviceFaults);
}

// A history entry written as the file holds it: readings (DT, SB, TB, D, Q, L) oldest first.
struct TReading
{
    // Held as text, as in the file, so that a test can write values that are no numbers. SB and TB
    // are bit masks in decimal: 4112 is 4096 + 16, bits 12 and 4. D, Q and L come back as the
    // dirty, quality and CO days details.
    const char *DT, *SB, *TB, *D, *Q, *L;
};

// Call order matters here: Presenter() first, then AddEntry() for each device, then Show(). The
// panel holds no device in the tests that use Show(), so its refresh adds no reading of its own to
// the hand-written ones.
class DeviceHistoryTab : public DeviceTabs
{
protected:
    // Adds to the history in memory and does not save it. Entries are shown in the order they were
    // added, so the first is row 0 for SelectDevice(). An empty reading list is allowed and gives
    // a device without data.
    IXMLDeviceStatusType AddEntry(const char *aSerial, const char *aModel, bool aSensor,
                                  std::initializer_list<TReading> aReadings)
    {
        const IXMLDeviceStatusType entry = DeviceStatusHistory->Add();
        entry->Set_Device(QStringLiteral("7"));
        entry->Set_Loop(QStringLiteral("1"));
        entry->Set_Serial(QLatin1String(aSerial));
        entry->Set_Model(QLatin1String(aModel));
        entry->Set_IsSensor(aSensor ? QStringLiteral("True") : QStringLiteral("False"));
        entry->Set_S(QStringLiteral("Normal"));
        entry->Set_PD(QStringLiteral("01/02/2023"));
        entry->Set_Comments(QStringLiteral("Add comments here"));
        for (const TReading &r : aReadings) {
            const IXMLValueType value = entry->Add();
            value->Set_DT(QLatin1String(r.DT));
            value->Set_SB(QLatin1String(r.SB));
            value->Set_TB(QLatin1String(r.TB));
            value->Set_D(QLatin1String(r.D));
            value->Set_Q(QLatin1String(r.Q));
            value->Set_L(QLatin1String(r.L));
        }
        return entry;
    }
    // Returns void because ASSERT_TRUE needs it. Entries to be tested have to be in place before
    // this call opens the tab.
    void Show()
    {
        ASSERT_TRUE(Presenter().InitializeDiagnostics()) << Presenter().Error().toStdString();
        Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceHistory);
    }
    // One text per trouble row: name, description and image index, joined by slashes.
    QStringList Troubles()
    {
        QStringList rows;
        for (const TListItemModel &row : Presenter().TroubleBitList().Items)
            rows << row.Caption + QLatin1Char('/') + row.SubItems.value(0) + QLatin1Char('/')
                        + QString::number(row.ImageIndex);
        return rows;
    }
};

TEST_F(DeviceHistoryTab, ReadingsNewestFirstWithTroublesAndCharts)
{
    fVersion = 17;
    Presenter();
    AddEntry("2200000001", "M01", false,
             {{"45000.5", "0", "4096", "3", "50", "0"}, {"45001.5", "514", "4112", "4", "48", "0"}});
    // State bit 1 is set so that this reading counts as a fault. In a Normal reading trouble bit
    // 12 (4096) would not be listed.
    AddEntry("1100000001", "VQ11", true, {{"45002.5", "2", "4096", "9", "47", "0"}});
    AddEntry("1100000002", "VQ31", true, {{"45003.5", "0", "0", "1", "40", "120"}});
    Show();
    ASSERT_TRUE(Presenter().SelectDevice(0));
    const TDeviceDetails &d = Presenter().DeviceDetails();
    // The details come from the newest reading, which is the last one in the entry, not the first.
    EXPECT_EQ(d.Dirty, QStringLiteral("4"));
    EXPECT_EQ(d.Quality, QStringLiteral("48"));
    EXPECT_EQ(d.CoDays, QStringLiteral("N/A"));
    EXPECT_EQ(d.LastUpdate, DateTimeTextToLocal(QStringLiteral("45001.5")));
    EXPECT_EQ(Presenter().DeviceComment(), QStringLiteral("Add comments here"));
    // Newest reading first, one row per set bit (514 = bits 1 and 9).
    EXPECT_EQ(Rows(Presenter().DeviceHistoryList()),
              (QStringList{"Fault/Alarm", "Fault/Open Fault", "Normal/No Faults"}));
    EXPECT_EQ(Presenter().DeviceHistoryList().Items[2].SubItems.value(1),
              DateTimeTextToLocal(QStringLiteral("45000.5")));
    // A module's bit 12 is the red LED; a grey reading lists no troubles even with TB set.
    Presenter().SelectDeviceHistoryRow(0);
    EXPECT_EQ(Troubles(),
              (QStringList{"LINE MONITOR TROUBLE/Measured voltage on the communications line monitor input "
                           "circuit was outside the normal range./4",
                           "RED LED/RED LED supervision Fault/4"}));
    // The argument is a row of the trouble list, not a bit number: row 1 is bit 12 of this
    // reading.
    Presenter().SelectTroubleBit(1);
    EXPECT_EQ(Presenter().TroubleBitDescription(), QStringLiteral("RED LED supervision Fault"));
    // Row 2 is the older reading, with state bits 0 and trouble bits 4096.
    Presenter().SelectDeviceHistoryRow(2);
    EXPECT_EQ(Troubles(), QStringList{QStringLiteral("No Internal device troubles found/-/5")});
    // Picking another reading drops the description of the trouble picked before.
    EXPECT_EQ(Presenter().TroubleBitDescription(), QString());
    // The charts run oldest to newest, the reverse of the history list. The reference is kept
    // across the later SelectDevice() calls, which refill the same charts.
    const auto &charts = Presenter().DeviceCharts();
    EXPECT_EQ(charts[TDiagnosticsPresenter::chDirty].X, (std::vector<double>{45000.5, 45001.5}));
    EXPECT_EQ(charts[TDiagnosticsPresenter::chQuality].Y, (std::vector<double>{50, 48}));
    EXPECT_TRUE(charts[TDiagnosticsPresenter::chQuality].Visible);
    EXPECT_FALSE(charts[TDiagnosticsPresenter::chCoLife].Visible);

    // A VQ11's own bit 12; a CO model's running days and chart.
    ASSERT_TRUE(Presenter().SelectDevice(1));
    Presenter().SelectDeviceHistoryRow(0);
    EXPECT_EQ(Troubles(), QStringList{QStringLiteral("ION VALUE TOO LOW/Filtered Ion Test value too small./4")});
    ASSERT_TRUE(Presenter().SelectDevice(2));
    EXPECT_EQ(Presenter().DeviceDetails().CoDays, QStringLiteral("120"));
    EXPECT_TRUE(charts[TDiagnosticsPresenter::chCoLife].Visible);
    EXPECT_EQ(charts[TDiagnosticsPresenter::chCoLife].Y, std::vector<double>{120});
    EXPECT_TRUE(fPrompt.Informed.isEmpty());
}

// Three ways to have no usable data: no readings at all, state bits "x" in the second of two
// readings, and a quality of "fifty". In each case the selection fails with the same message.
TEST_F(DeviceHistoryTab, ReadingsThatAreNoNumbersShowNoData)
{
    Presenter();
    AddEntry("1", "VQ12", true, {});
    AddEntry("2", "VQ12", true, {{"45000.5", "0", "0", "3", "50", "0"}, {"45001.5", "x", "0", "3", "50", "0"}});
    AddEntry("3", "VQ12", true, {{"45000.5", "0", "0", "3", "fifty", "0"}});
    Show();
    for (int row = 0; row < 3; ++row) {
        // Emptied per row so that the check proves one message for this device and not one left
        // from the previous pass.
        fPrompt.Informed.clear();
        EXPECT_FALSE(Presenter().SelectDevice(row)) << row;
        EXPECT_EQ(fPrompt.Informed, QStringList{QStringLiteral("Could not find any data")}) << row;
        EXPECT_EQ(Presenter().DeviceDetails().Serial, QString::number(row + 1)); // filled before the error
    }
    EXPECT_EQ(Presenter().DeviceDetails().Quality, QStringLiteral("fifty"));
    // The last entry's state bits of 0 are still valid and give their one row, although its
    // quality text is no number.
    EXPECT_EQ(Presenter().DeviceHistoryList().Items.size(), 1u);
}

TEST_F(DeviceHistoryTab, CommentUpdateAndClearByRole)
{
    Presenter();
    AddEntry("1", "VQ12", true, {{"45000.5", "0", "0", "3", "50", "0"}});
    Show();
    ASSERT_TRUE(Presenter().SelectDevice(0));
    ASSERT_TRUE(Presenter().UpdateDeviceComment(QStringLiteral("Replaced in May")))
        << Presenter().Error().toStdString();
    // The file is loaded afresh, which proves that the comment was saved and not just changed in
    // memory.
    EXPECT_EQ(LoadDeviceStatusHistory(PanelFile(".DSH"))->DeviceStatus(0)->Get_Comments(),
              QStringLiteral("Replaced in May"));

    // Answers for the two clear requests below, in order: the first is declined and must leave the
    // file as it is, the second goes through.
    fPrompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    EXPECT_FALSE(Presenter().ClearDeviceHistory());
    EXPECT_EQ(LoadDeviceStatusHistory(PanelFile(".DSH"))->Count(), 1);
    ASSERT_TRUE(Presenter().ClearDeviceHistory()) << Presenter().Error().toStdString();
    EXPECT_EQ(fPrompt.Asked.value(0),
              QStringLiteral("Are you sure you want to delete the entire device history for this panel?"));
    EXPECT_EQ(LoadDeviceStatusHistory(PanelFile(".DSH"))->Count(), 0);
    EXPECT_TRUE(Presenter().DeviceList().Items.empty());

    // The history is empty after the clearing, so there must be an entry again for the visitor's
    // refusal to protect.
    AddEntry("1", "VQ12", true, {{"45000.5", "0", "0", "3", "50", "0"}});
    fVisitor = true;
    // The tab is left and entered again so that it opens with the new entry and under the visitor
    // role.
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceFaults);
    Presenter().TabChanged(TDiagnosticsPresenter::tabDeviceHistory);
    EXPECT_FALSE(Presenter().ClearDeviceHistoryEnabled());
    EXPECT_FALSE(Presenter().ClearDeviceHistory()); // refused without asking
    // Still the two questions from before: the role is checked ahead of the prompt.
    EXPECT_EQ(fPrompt.Asked.size(), 2);
    EXPECT_EQ(DeviceStatusHistory->Count(), 1);
}

TEST_F(DeviceHistoryTab, FormDoubleClickOpensTheHistoryWithTheDevicePicked)
{
    Detector(1, 1, "1100000001", 1u << 1);
    Detector(1, 2, "1100000002");
    fVisitor = true;
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    TFormDiagnostics form(Presenter());
    form.show();
    // The clicks below use item rectangles, which are reliable only once the window is laid out
    // and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The enumerators serve directly as page indexes, so the order of the form's tabs must match
    // them.
    form.Tabs()->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
    auto *status = form.findChild<QTreeWidget *>(QStringLiteral("lvDeviceStatus"));
    ASSERT_TRUE(status);
    ASSERT_EQ(status->topLevelItemCount(), 2);
    const QRect rect = status->visualItemRect(status->topLevelItem(1));
    // The view reports a double click only on an item it has already seen pressed, hence the
    // single click first. Both go to the viewport because visualItemRect() is in its coordinates.
    QTest::mouseClick(status->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(status->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(form.Tabs()->currentIndex(), TDiagnosticsPresenter::tabDeviceHistory);
    auto *devices = form.findChild<QTreeWidget *>(QStringLiteral("lvDevices"));
    ASSERT_TRUE(devices && devices->currentItem());
    EXPECT_EQ(devices->currentItem()->text(3), QStringLiteral("1100000002"));
    // There is something to plot because initialization recorded a reading for each of the two
    // detectors.
    EXPECT_TRUE(form.findChild<QChartView *>(QStringLiteral("chDirty"))->isVisible());
    EXPECT_FALSE(form.findChild<QChartView *>(QStringLiteral("ChCoLife"))->isVisible());
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("btnClearDeviceHistory"))->isEnabled());
    // Picking the other device by a click, then the LED timer's refresh keeps the pick.
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                      devices->visualItemRect(devices->topLevelItem(0)).center());
    // A refresh fills the lists anew, so the pick has to be restored in the tree and in the
    // presenter's details.
    form.Refresh();
    EXPECT_EQ(devices->currentItem()->text(3), QStringLiteral("1100000001"));
    EXPECT_EQ(Presenter().DeviceDetails().Serial, QStringLiteral("1100000001"));
    form.close();
}

// Without the module of charts the window still opens and works; each chart's place says why.
TEST_F(DeviceHistoryTab, WithoutTheChartsModuleEachChartSaysWhy)
{
    // With the module loaded the labels checked below would not exist, so the case is skipped in
    // an ordinary run.
    if (WindowExtras())
        GTEST_SKIP() << "the module is in reach: ChartsModuleMissing runs this case without it";
    Detector(1, 1, "1100000001", 1u << 1);
    fVisitor = true;
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    TFormDiagnostics form(Presenter());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QList<QLabel *> missing = form.findChildren<QLabel *>(QStringLiteral("lblUnavailable"));
    EXPECT_EQ(missing.size(), 3); // the analog tab's
    // The device picked by a double click in the device faults: its charts show.
    form.Tabs()->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
    auto *status = form.findChild<QTreeWidget *>(QStringLiteral("lvDeviceStatus"));
    ASSERT_TRUE(status && status->topLevelItemCount() == 1);
    const QRect rect = status->visualItemRect(status->topLevelItem(0));
    QTest::mouseClick(status->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(status->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(form.Tabs()->currentIndex(), TDiagnosticsPresenter::tabDeviceHistory);
    // The replacement label takes the chart's object name, so the lookup that finds a QChartView
    // when the module is there finds a QLabel here.
    auto *dirty = form.findChild<QLabel *>(QStringLiteral("chDirty"));
    ASSERT_TRUE(dirty);
    EXPECT_TRUE(dirty->isVisible());
    EXPECT_TRUE(
        dirty->text().startsWith(QStringLiteral("Charts unavailable: the module libqelt_extras.so is missing")))
        << dirty->text().toStdString();
    // Looked up as a plain QWidget, as only visibility matters: a chart that does not apply to the
    // model stays hidden even as a label.
    EXPECT_FALSE(form.findChild<QWidget *>(QStringLiteral("ChCoLife"))->isVisible());
    form.close();
}

TEST(ChartsModuleMissing, TheDiagnosticsWindowRunsWithoutIt)
{
    // The text is the suite and test name of the case above, which the compiler cannot check.
    // Renaming that test means changing it here as well.
    EXPECT_TRUE(qelttest::RunCaseWithoutWindowExtras("DeviceHistoryTab.WithoutTheChartsModuleEachChartSaysWhy"));
}

} // namespace
