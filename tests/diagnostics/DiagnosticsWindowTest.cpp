// The diagnostics window: its presenter over real diagnostics files (binding, polling, loop-status
// rows, analog points, counters) and the form driven by clicks under the offscreen platform.
#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "foundation/QELTGlobalConvert.h"
#include "support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using qelttest::TDiagnosticsTest;

// Fixture that puts a real presenter between a stub host and the panel files of the test's folder.
// The host answers with fixed values, except for the connection state, and logs each poll-rate
// call in fPolls. The history, analog and counter documents are reached through singletons, so a
// test fills them directly and the presenter sees the same data. Bind a panel first, then fill the
// documents, then call InitializeDiagnostics, because binding a new name loads that panel's
// documents in place of what is in memory.
class DiagnosticsWindow : public TDiagnosticsTest
{
protected:
    TDiagnosticsHost Host()
    {
        TDiagnosticsHost host;
        host.CurrentPanelName = [] { return QStringLiteral("P1"); };
        // Reads fConnected at the time of the call, so the answer follows the field even after the
        // presenter is built.
        host.ConnectedOrConnecting = [this] { return fConnected; };
        host.AdvancedCounters = [] { return true; };
        host.RefreshRateMs = [] { return 3000; };
        // Opening logs the rate doubled and closing logs it as given, so one open and close at
        // 3000 ms leaves 6000 and then 3000 in fPolls. A missing or repeated call shows up as a
        // different list.
        host.StatusPollOpened = [this](int rate) { fPolls.push_back(rate * 2); };
        host.StatusPollClosed = [this](int rate) { fPolls.push_back(rate); };
        return host;
    }
    // Builds the presenter on first use and hands back the same one afterwards. The folder source
    // is set before construction, so the files already resolve to the test folder. Settings passed
    // at construction are fixed from then on; to change them, reset fPresenter and call this
    // again.
    TDiagnosticsPresenter &Presenter()
    {
        if (!fPresenter) {
            fFiles.SetProjectFolderSource([this] { return DataFolder(); });
            fPresenter = std::make_unique<TDiagnosticsPresenter>(Host(), Environment(), fFiles, fPrompt);
        }
        return *fPresenter;
    }
    // Loop-status items, newest first: each a list of (byte number 1..21, value).
    void WriteLoopStatus(const std::vector<std::vector<std::pair<int, int>>> &aItems)
    {
        const IXMLLoopStatusType root = TPanelStatus::Instance().XMLLoopStatus();
        // The history is shared through the singleton, so items of an earlier call must go first
        // or they would join the new runs.
        root->Clear();
        for (std::size_t i = 0; i < aItems.size(); ++i) {
            const IXMLLoopStatusItemType item = root->Add();
            // Each later item is one day older: 45010, 45009, 45008. This keeps the dates in step
            // with the newest-first order.
            item->Set_DateTime(QString::number(45010 - int(i)));
            // Every byte gets a value before the listed ones are overwritten, so a byte the test
            // does not name reads as all bits clear. Values are stored as decimal text: 0x70
            // becomes "112".
            for (int b = 1; b <= 21; ++b)
                item->SetB(b, QStringLiteral("0"));
            for (const auto &[byte, value] : aItems[i])
                item->SetB(byte, QString::number(value));
        }
    }
    // Finds the history row whose Data holds the given lookup ID, or null when the condition is
    // not listed. The pointer form of any_cast yields null for another type, so such rows are
    // skipped without an exception. The result points into the presenter's list; look it up again
    // after the list is refilled.
    const TListItemModel *Row(int aID)
    {
        for (const TListItemModel &row : Presenter().LoopStatusList().Items)
            if (const int *id = std::any_cast<int>(&row.Data); id && *id == aID)
                return &row;
        return nullptr;
    }

    // Declared before fPresenter and therefore destroyed after it, so the prompt outlives the
    // presenter that was constructed with it.
    TScriptedPrompt fPrompt{TScriptedPrompt::psLocal};
    std::unique_ptr<TDiagnosticsPresenter> fPresenter;
    std::vector<int> fPolls;
    bool fConnected = false;
};

// Binding is checked by its effect on an item that was never saved: it survives a second call with
// the same name and is gone once another panel's document is loaded.
TEST_F(DiagnosticsWindow, BindingCreatesTheSixFilesAndRebindsOnlyForANewName)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1"))) << Presenter().Error().toStdString();
    for (const char *extension : {".DLP", ".DLS", ".DSH", ".DAS", ".DME", ".DMC"})
        EXPECT_TRUE(QFileInfo::exists(PanelFile(extension))) << extension;
    // Same name: the unsaved item in memory stays; a new name loads that panel's (new) document.
    TAnalogStatus::Instance().XMLAnalogStatus()->Add()->Set_AC(100);
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus()->Count(), 1);
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P2")));
    EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus()->Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(fDir.filePath(QStringLiteral("P2.DMC"))));
}

// The host's 3000 ms is doubled to 6000 ms while the window is open, which the caption text gives
// as 6 sec.
TEST_F(DiagnosticsWindow, PollingAtTwiceTheRateWhileOpenAndBackAtClose)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    ASSERT_TRUE(Presenter().InitializeDiagnostics()) << Presenter().Error().toStdString();
    EXPECT_EQ(Presenter().RefreshRateText(), QStringLiteral("(Refresh Rate: 6 sec)"));
    EXPECT_EQ(Presenter().Caption(), QStringLiteral("Diagnostics for P1"));
    // The periodic save writes the analog readings while the window stays open.
    TAnalogStatus::Instance().XMLAnalogStatus()->Add()->Set_AC(100);
    ASSERT_TRUE(Presenter().SaveReadings()) << Presenter().Error().toStdString();
    // Reads the file again from disk instead of asking the singleton, which would hold the item
    // even if nothing had been saved.
    EXPECT_EQ(LoadAnalogStatus(PanelFile(".DAS"))->Count(), 1);
    ASSERT_TRUE(Presenter().Close());
    EXPECT_EQ(fPolls, (std::vector<int>{6000, 3000}));
}

// A condition is dated by the oldest item of the unbroken run that reaches back from the newest
// one, not by the newest item itself.
TEST_F(DiagnosticsWindow, LoopStatusRowsAreDatedByTheStartOfTheirRun)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    // ID 2 (B1 bit 6) set in every item; ID 3 (B1 bit 5) only in the newest; ID 4 in the two newest.
    WriteLoopStatus({{{1, 0x70}}, {{1, 0x50}}, {{1, 0x40}}});
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    const IXMLLoopStatusType root = TPanelStatus::Instance().XMLLoopStatus();
    // Item is the index where the run starts. The bytes 0x70, 0x50 and 0x40 all hold bit 6, so ID
    // 2 goes back to item 2. Bit 5 is only in 0x70, so ID 3 starts at item 0. Bit 4 is in the
    // first two, so ID 4 starts at item 1.
    struct
    {
        int ID;
        int Item;
    } cases[] = {{2, 2}, {3, 0}, {4, 1}};
    for (const auto &c : cases) {
        const TListItemModel *row = Row(c.ID);
        // Stops here on a missing row, because the next check dereferences the pointer.
        ASSERT_NE(row, nullptr) << c.ID;
        EXPECT_EQ(row->SubItems.value(2), DateTimeTextToLocal(root->LoopStatusItem(c.Item)->Get_DateTime()))
            << c.ID;
    }
    EXPECT_EQ(Row(2)->Caption, QStringLiteral("Fault"));
    EXPECT_EQ(Row(2)->SubItems.value(0), QStringLiteral("Card"));
    EXPECT_EQ(Row(2)->ImageIndex, 4);
}

// The same loop-4 condition is written twice, first alone and then with loop 2 available. Only the
// second time may it be listed, although loop 4 itself is not reported as available.
TEST_F(DiagnosticsWindow, LoopFourRowsOnlyWithAFurtherLoopAvailable)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    // ID 20 is a loop-4 condition (B3 bit 4); B16 bit 6 makes loop 2 available.
    WriteLoopStatus({{{3, 0x10}}});
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    EXPECT_EQ(Row(20), nullptr);
    EXPECT_FALSE(Presenter().Loops()[1].PanelVisible);
    WriteLoopStatus({{{3, 0x10}, {16, 0x40}}});
    // A second call on the same presenter works out the available loops afresh from the rewritten
    // history.
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    EXPECT_NE(Row(20), nullptr);
    EXPECT_TRUE(Presenter().Loop2AvailableAtShow());
    EXPECT_TRUE(Presenter().Loops()[1].PanelVisible);
    // Availability is per loop: the bit for loop 2 brings up that panel and leaves loop 3 hidden.
    // Index 0 is loop 1.
    EXPECT_FALSE(Presenter().Loops()[2].PanelVisible);
    EXPECT_EQ(Presenter().LoopsSelected(), (std::array<bool, 4>{true, true, false, false}));
}

// The same history is shown under two channels, and the row, the indicators of loop 1 and the
// mapping-errors tab must appear or disappear together.
TEST_F(DiagnosticsWindow, MappingEnabledIsHiddenInTheQyxEdition)
{
    // ID 33 (B5 bit 7): "Mapping Enabled" of loop 1.
    for (TChannel channel : {KAV_NRV, KAV_QYX}) {
        fChannel = channel;
        // Drops the presenter of the previous pass, so that the next Presenter() call constructs
        // one after the channel has changed. Without this the second pass would test the first
        // presenter again.
        fPresenter.reset();
        ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
        WriteLoopStatus({{{5, 0x80}}});
        ASSERT_TRUE(Presenter().InitializeDiagnostics());
        const bool shown = channel == KAV_NRV;
        EXPECT_EQ(Row(33) != nullptr, shown) << int(channel);
        EXPECT_EQ(Presenter().Loops()[0].MappingIndicatorsVisible, shown);
        EXPECT_EQ(Presenter().TabVisible(TDiagnosticsPresenter::tabMappingErrors), shown);
    }
}

// Items are stored newest first but plotted oldest first, and the stored integers are hundredths:
// AC 12000, 11900, 11800 becomes 118, 119, 120 at x 0, 1, 2.
TEST_F(DiagnosticsWindow, AnalogPointsOldestFirstAndAxesKeepTheirSpan)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    const IXMLAnalogStatusType root = TAnalogStatus::Instance().XMLAnalogStatus();
    for (int i = 0; i < 3; ++i) { // newest first
        const IXMLAnalogStatusItemType item = root->Add();
        item->Set_DateTime(QString::number(45010.5 - i));
        item->Set_AC(12000 - i * 100);
        item->Set_BV(2700);
        item->Set_CC(0);
    }
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    const TAnalogSeries &ac = Presenter().AnalogSeries()[0];
    EXPECT_EQ(ac.X, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(ac.Y, (std::vector<double>{118, 119, 120}));
    EXPECT_EQ(ac.LatestValue, QStringLiteral("120"));
    // The axis ends a tenth above the highest point: 120 gives 132.
    EXPECT_DOUBLE_EQ(ac.AxisMaximum, 132);
    EXPECT_EQ(Presenter().AnalogSeries()[1].LatestValue, QStringLiteral("27"));
    // A series of zeros keeps the initial span.
    EXPECT_DOUBLE_EQ(Presenter().AnalogSeries()[2].AxisMaximum, 726);
    // After "Clear" the points go on at the next x.
    ASSERT_TRUE(Presenter().ClearAnalog());
    // Inserted at index 0 because the newest item comes first. After the clear only this point is
    // plotted, and it takes x 3 since 0 to 2 were used before.
    const IXMLAnalogStatusItemType next = root->Insert(0);
    next->Set_DateTime(QStringLiteral("45011"));
    next->Set_AC(100);
    next->Set_BV(100);
    next->Set_CC(100);
    Presenter().Refresh_AnalogStatus();
    EXPECT_EQ(Presenter().AnalogSeries()[0].X, (std::vector<double>{3}));

    // For 1000 by 800 the four charts are 490 by 380. The second column starts at 500 and the
    // second row at 390, which leaves a gap of 10 both ways.
    const TAnalogLayout layout = TDiagnosticsPresenter::AnalogLayout(1000, 800);
    EXPECT_EQ(QSize(layout.Width, layout.Height), QSize(490, 380));
    EXPECT_EQ(layout.Positions,
              (std::array<QPoint, 4>{QPoint(0, 0), QPoint(500, 0), QPoint(0, 390), QPoint(500, 390)}));
}

// Three counters cover an error-free one, one with errors and one on a loop the panel does not
// have.
TEST_F(DiagnosticsWindow, CountersListSelectedLoopsUnsignedWithTheirPicture)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    const IXMLMessageCountersType root = TMessageCounter::Instance().XMLMessageCounters();
    // A Count of -1 stands for a counter with all 32 bits set; it must be listed as 4294967295,
    // not as a negative number.
    struct
    {
        int Loop, Count, Error;
    } counters[] = {{1, 5, 0}, {1, -1, 2}, {3, 7, 0}};
    for (const auto &c : counters) {
        const IXMLMessageCounterType item = root->Add();
        item->Set_ID(0);
        item->Set_Loop(c.Loop);
        item->Set_Count(c.Count);
        item->Set_Error(c.Error);
    }
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    const auto &rows = Presenter().MessageCounterList().Items;
    ASSERT_EQ(rows.size(), 2u); // loop 3 is not on a one-loop panel
    // The picture follows the Error value: 0 gives picture 2, and 2 gives picture 4.
    EXPECT_EQ(rows[0].ImageIndex, 2);
    EXPECT_EQ(rows[1].ImageIndex, 4);
    EXPECT_EQ(rows[1].SubItems.value(1), QStringLiteral("4294967295"));
}

TEST_F(DiagnosticsWindow, DeviceHistoryListsTheDevicesOfTheTickedLoops)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    // The entries for "9" and "x" are no valid loop numbers here. They must stay out of the list
    // and must not disturb the entries around them.
    for (const char *loop : {"1", "2", "9", "x"}) {
        const IXMLDeviceStatusType entry = DeviceStatusHistory->Add();
        entry->Set_Device(QStringLiteral("12"));
        entry->Set_Serial(QStringLiteral("S") + QLatin1String(loop));
        entry->Set_Loop(QLatin1String(loop));
    }
    ASSERT_TRUE(Presenter().InitializeDiagnostics());
    // Fetches the list anew on each call, so it can be used before and after the box changes.
    // Sub-item 2 holds the serial number.
    const auto serials = [this] {
        QStringList list;
        for (const TListItemModel &row : Presenter().DeviceList().Items)
            list << row.SubItems.value(2);
        return list;
    };
    EXPECT_EQ(serials(), QStringList{QStringLiteral("S1")}); // loop 2 is not on a one-loop panel
    // Ticking the box refills the list at once, with no further InitializeDiagnostics, and lets in
    // loop 2 even though the panel has one loop.
    Presenter().LoopCheckBoxChanged('H', 2, true);
    EXPECT_EQ(serials(), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
}

// Runs the whole path through the widgets: the click on a box reaches the presenter's selection,
// the tree is refilled, and closing the form ends the polling.
TEST_F(DiagnosticsWindow, FormShowsTheTabsAndClearsALoopBoxByClick)
{
    ASSERT_TRUE(Presenter().SetDiagnosticsPanel(QStringLiteral("P1")));
    WriteLoopStatus({{{16, 0x40}}}); // loop 2 available
    const IXMLMessageCountersType root = TMessageCounter::Instance().XMLMessageCounters();
    for (int loop : {1, 2}) {
        const IXMLMessageCounterType item = root->Add();
        item->Set_ID(0);
        item->Set_Loop(loop);
        item->Set_Count(1);
        item->Set_Error(0);
    }
    ASSERT_TRUE(Presenter().InitializeDiagnostics()) << Presenter().Error().toStdString();
    TFormDiagnostics form(Presenter());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTabWidget *tabs = form.Tabs();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Loop Status"));
    EXPECT_FALSE(tabs->isTabVisible(TDiagnosticsPresenter::tabMappingErrors));
    EXPECT_TRUE(tabs->isTabVisible(TDiagnosticsPresenter::tabAdvancedCounters));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Diagnostics for P1"));

    // The page must be current before its boxes are examined, because Qt reports widgets on a
    // hidden page as not visible. The check that loop 3's box is hidden would then pass for the
    // wrong reason.
    tabs->setCurrentIndex(TDiagnosticsPresenter::tabAdvancedCounters);
    auto *counters = form.findChild<QTreeWidget *>(QStringLiteral("lvMessageCounters"));
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("ACLoop2"));
    // findChild returns null when no child has that name and type, so both pointers are checked
    // before use.
    ASSERT_TRUE(counters && box);
    EXPECT_EQ(counters->topLevelItemCount(), 2);
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("ACLoop3"))->isVisible());
    ASSERT_TRUE(box->isVisibleTo(&form)) << box->isChecked();
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    // Index 1 is loop 2. Its counter leaves the tree and the one of loop 1 remains.
    EXPECT_FALSE(Presenter().ACLoopsSelected()[1]);
    EXPECT_EQ(counters->topLevelItemCount(), 1);
    form.close();
    // The last logged rate is the normal one, so closing the form by itself reaches the
    // presenter's close step.
    EXPECT_EQ(fPolls.back(), 3000);
}

} // namespace
