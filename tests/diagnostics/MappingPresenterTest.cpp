// The loop mapping window's presenter, headless: the loop list, the choice of layout, the grid's
// cells and totals, selection, Accept All and the mapping read, over two panels of real device
// objects and a scripted prompt.
#include "diagnostics/MappingPresenter.h"

#include "devices/PropDevice.h"
#include "foundation/WindowMessages.h"

#include "diagnostics/MapFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

using qelttest::MapPresenter;

TEST_F(MapPresenter, LoopListFollowsTheExpectedPanel)
{
    TMapPresenter p(Environment(), Prompt);
    EXPECT_EQ(p.LoopCaptions(), (QStringList{"Loop 1", "Loop 2"}));
    p.SelectLoop(7);
    EXPECT_EQ(p.LoopNumber(), 2);
}

TEST_F(MapPresenter, LayoutChoiceAndIncompleteMappingWarning)
{
    Installed(1, "0100000011", 1);
    TPropDevice &second = Installed(2, "0100000022", 2);

    MappingOn = false;
    TMapPresenter p(Environment(), Prompt);
    p.Show(7 + 77 * 3, 60); // three device columns
    EXPECT_FALSE(p.ShowDevicesAsMapped());
    EXPECT_TRUE(Prompt.Warned.isEmpty());
    ASSERT_NE(dynamic_cast<const TDisabledMap *>(p.Map()), nullptr);

    MappingOn = true;
    p.BuildMap();
    EXPECT_TRUE(p.ShowDevicesAsMapped());

    second.SetMapped(No);
    p.BuildMap();
    EXPECT_FALSE(p.ShowDevicesAsMapped());
    ASSERT_EQ(Prompt.Warned.size(), 1); // once per rebuild
    EXPECT_EQ(Prompt.Warned.first(), IncompleteMappingWarning());
    EXPECT_TRUE(Prompt.Warned.first().contains(QLatin1String("unmapped format.\r\rWait")));

    // An empty loop is fully mapped.
    p.SelectLoop(1);
    EXPECT_TRUE(p.ShowDevicesAsMapped());
    EXPECT_EQ(Prompt.Warned.size(), 1);
}

TEST_F(MapPresenter, GridCellsHeadersAndTotals)
{
    Installed(12, "0112345679", 3);
    Configured(12, "0112345679");
    Configured(13, "0100000022");
    TMapPresenter p(Environment(KAV_NRV), Prompt);
    p.Show(7 + 77 * 3, 60);
    EXPECT_EQ(p.RowCount(), 16);
    EXPECT_EQ(p.ColCount(), 26);
    EXPECT_EQ(TMapPresenter::RowHeader(5), "2");
    EXPECT_EQ(TMapPresenter::ColHeader(7), "     3");
    EXPECT_EQ(TMapPresenter::ColHeader(2), "");
    const TMapCell cell = p.Cell(1, 1);
    ASSERT_TRUE(cell.HasObject);
    EXPECT_TRUE(cell.Text.startsWith(QLatin1String("12\r\n")));
    EXPECT_TRUE(cell.Text.endsWith(QLatin1String("\r\n5679")));
    EXPECT_EQ(cell.Picture, 1);
    EXPECT_EQ(cell.Background, QColor(255, 255, 255));
    EXPECT_EQ(p.StatusTexts(), (QStringList{"Actual: 1", "Actual Detector: 1", "Actual Module: 0", "Expected: 2",
                                            "Expected Detector: 2", "Expected Module: 0"}));

    TMapPresenter noSerial(Environment(KAV_QYX), Prompt);
    noSerial.Show(7 + 77 * 3, 60);
    EXPECT_FALSE(noSerial.MatchByVisible());
    EXPECT_EQ(noSerial.MatchMode(), mmByAddress);
    EXPECT_EQ(noSerial.Cell(1, 1).Text.count(QLatin1String("\r\n")), 1);
}

TEST_F(MapPresenter, MappedLayoutPutsThePanelAtTheBottomOfItsCell)
{
    MappingOn = true;
    Installed(1, "0100000011", 1);
    TMapPresenter p(Environment(), Prompt);
    p.Show(800, 60);
    const TMapCell root = p.Cell(1, 1);
    EXPECT_EQ(root.Picture, 0);
    EXPECT_TRUE(root.PictureAtBottom);
    EXPECT_EQ(p.Cell(1, 2).WireKind, ckVertBar);
    EXPECT_FALSE(p.Cell(1, 3).PictureAtBottom);
}

TEST_F(MapPresenter, SelectionComparesOnePairAndRefusesDetectorAgainstModule)
{
    Installed(1, "0100000011", 1);
    Installed(2, "0100000022", 2);
    TPropDevice &e1 = Configured(1, "0100000011");
    Expected.AddModule(1, 2).SetSerial_Number(QStringLiteral("0100000022"));
    TMapPresenter p(Environment(), Prompt);
    p.Show(7 + 77 * 3, 60);
    ASSERT_TRUE(p.SelectCell(1, 1));
    EXPECT_EQ(p.Selection().Expected, &e1);
    EXPECT_FALSE(p.SelectCell(3, 1));
    EXPECT_EQ(Prompt.Informed, (QStringList{"A module cannot be compared to a detector!"}));
    EXPECT_FALSE(p.SelectCell(5, 1)); // no device there

    // The wheel moves two rows within the grid.
    p.SelectCell(1, 1);
    EXPECT_EQ(p.WheelRow(false), -1);
    EXPECT_EQ(p.WheelRow(true), 3);
}

// A configured device selected on the map takes the map's rules while the map is open, beside the
// handler its owner gave it; closing the map ends the rules and leaves that handler in place.
TEST_F(MapPresenter, MapRulesLastWhileTheMapIsOpenAndLeaveTheDevicesHandler)
{
    Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    e.SetDevice_Type(dtHeat_Supv_Smoke_Latching);
    int heard = 0;
    e.OnUpdate = [&](TPropBase *, const QString &) { return ++heard > 0; };
    {
        TMapPresenter p(Environment(), Prompt);
        p.Show(800, 60);
        e.SetAltOperation(Yes);
        EXPECT_EQ(e.GetAlt_Personality(), 0) << "not selected: no rules";
        ASSERT_TRUE(p.SelectCell(1, 1));
        e.SetAltOperation(No);
        EXPECT_EQ(e.GetAlt_Personality(), 50);
        EXPECT_EQ(heard, 2);
    }
    e.SetAltOperation(Yes);
    EXPECT_EQ(e.GetAlt_Personality(), 50) << "the map closed: its rules went with it";
    EXPECT_EQ(heard, 3);
}

TEST_F(MapPresenter, OperatorSelectsNothingAndCannotAcceptOrRead)
{
    Installed(1, "0100000011", 1);
    TMapPresenter p(Environment(KAV_NRV, true), Prompt);
    p.Show(800, 60);
    EXPECT_FALSE(p.LegendEnabled());
    EXPECT_FALSE(p.SelectCell(1, 1));
    p.AcceptAll();
    p.RetrieveData();
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    EXPECT_FALSE(PendingRead);
    EXPECT_EQ(Expected.GetNumDevices(1), 0);
    p.SelectLoop(1); // the loop list stays usable
    EXPECT_EQ(p.LoopNumber(), 2);
}

TEST_F(MapPresenter, AcceptAllReplacesMovesAndSkipsReleasingModules)
{
    // 5: unmatched; a DZQ group (start 4, one address + 2) occupies it. 9: matched by serial at 3,
    // which moves. 11: a releasing module, skipped. 30: configured, untouched.
    Installed(5, "0100000055", 5);
    Installed(9, "0100000099", 9);
    Installed(11, "0100000111", 11).SetModel(KOVA_VM43);
    for (int a : {4, 5, 6}) {
        TPropDevice &m = Expected.AddModule(1, a);
        m.SetModel(TDeviceModel(73));
        m.SetStart_Address(4);
        m.SetNumberAddresses(1);
    }
    Configured(3, "0100000099");
    Configured(30, "0100000300");

    TMapPresenter p(Environment(), Prompt);
    p.Show(7 + 77 * 3, 60);
    Prompt.Answers = {TPromptAnswer::paNo};
    p.AcceptAll();
    EXPECT_TRUE(Events.empty());

    Prompt.Answers = {TPromptAnswer::paYes};
    p.AcceptAll();
    EXPECT_EQ(Prompt.Asked.last(),
              "Accepting All may result in the modification of expected devices.\r\nDo you wish to proceed?");
    EXPECT_EQ(Events,
              (std::vector<QString>{"delete 4", "delete 5", "delete 6", "accept 5", "move 3 9", "accept 9"}));
    ASSERT_NE(Expected.GetDeviceByAddr(1, 5), nullptr);
    EXPECT_EQ(Expected.GetDeviceByAddr(1, 5)->GetSerial_Number(), "0100000055");
    EXPECT_NE(Expected.GetDeviceByAddr(1, 9), nullptr);
    EXPECT_EQ(Expected.GetDeviceByAddr(1, 11), nullptr);
    EXPECT_NE(Expected.GetDeviceByAddr(1, 30), nullptr);
    EXPECT_TRUE(Actual.GetDeviceByAddr(1, 5)->GetReconciled());
    EXPECT_FALSE(Actual.GetDeviceByAddr(1, 11)->GetReconciled());
    EXPECT_EQ(p.Cell(1, 1).Background, QColor(0, 128, 255));
}

TEST_F(MapPresenter, AcceptAllDeletesNoMoreThanTheOccupyingDevicesSpan)
{
    Installed(5, "0100000055", 5);
    for (int a = 1; a <= 40; ++a)
        Configured(a, QStringLiteral("01000%1").arg(a, 5, 10, QLatin1Char('0')));
    // A broken record: the device at 5 claims to start at 1 and span 1000 addresses.
    Expected.GetDeviceByAddr(1, 5)->SetStart_Address(1);
    Expected.GetDeviceByAddr(1, 5)->SetNumberAddresses(1000);
    TMapPresenter p(Environment(), Prompt);
    p.Show(800, 60);
    Prompt.Answers = {TPromptAnswer::paYes};
    p.AcceptAll();
    EXPECT_EQ(Expected.GetDeviceByAddr(1, 21)->GetSerial_Number(), "0100000021");
    EXPECT_EQ(Expected.GetNumDevices(1), 40 - 20 + 1);
}

TEST_F(MapPresenter, MappingReadLogsThenSavesThenRebuildsFromThePostedMessage)
{
    Installed(1, "0100000011", 1);
    TMapPresenter p(Environment(), Prompt);
    int rebuilt = 0;
    p.OnMapRebuilt = [&] { ++rebuilt; };
    p.Show(800, 60);
    EXPECT_EQ(p.Map()->MapObjCount(), 1);

    p.RetrieveData();
    ASSERT_TRUE(PendingRead);
    EXPECT_EQ(rebuilt, 1) << "the window kept the devices the read replaces";
    rebuilt = 0;
    Installed(2, "0100000022", 2); // what the read brought
    PendingRead();
    EXPECT_EQ(Events, (std::vector<QString>{"Mapping upload successful", "save"}));
    EXPECT_EQ(rebuilt, 0); // not inside the link's event
    EXPECT_EQ(p.Map()->MapObjCount(), 1);
    QCoreApplication::sendPostedEvents(&p.Messages());
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(p.Map()->MapObjCount(), 2);
}

TEST_F(MapPresenter, RefusedMappingReadKeepsTheMap)
{
    Installed(1, "0100000011", 1);
    TMapPresenter p(Environment(), Prompt);
    p.Show(800, 60);
    p.RetrieveData(); // the session refuses: Ready never runs
    Installed(2, "0100000022", 2);
    QCoreApplication::sendPostedEvents(&p.Messages());
    EXPECT_EQ(p.Map()->MapObjCount(), 1);
    EXPECT_TRUE(Events.empty());
}

// A mapping read that ends without reaching its end saves nothing, now or as the window closes. One
// that had begun (its devices put back: the actual panel holds what its file holds) has the map built
// again from the event loop, with no device pair left selected; one refused or never started leaves
// the map as it was. While a read is under way the close leaves the actual panel to it.
TEST_F(MapPresenter, MappingReadThatEndsUnfinishedSavesNothing)
{
    struct TCase
    {
        const char *What;
        bool PutBack;
        int ObjectsAfter; // map objects once the posted messages ran
        bool SavesOnClose;
    };
    const TCase cases[] = {{"failed after it had begun", true, 0, false}, {"refused at once", false, 1, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        Events.clear();
        while (Actual.GetNumDevices(1) > 0)
            Actual.Remove(1, Actual.GetDevice(1, 0)->GetDevice_Address());
        Installed(1, "0100000011", 1);
        TMapPresenter p(Environment(), Prompt);
        int rebuilt = 0;
        p.OnMapRebuilt = [&] { ++rebuilt; };
        p.Show(800, 60);
        EXPECT_TRUE(p.SelectCell(1, 1));
        EXPECT_TRUE(p.SavesActualOnClose());
        p.RetrieveData();
        ASSERT_TRUE(PendingUnfinished);
        EXPECT_EQ(p.Selection().Actual, nullptr) << "the read's start left a device it replaces selected";
        rebuilt = 0;
        EXPECT_FALSE(p.SavesActualOnClose()) << "the close would save a read under way";
        if (c.PutBack)
            Actual.Remove(1, 1); // what the file holds: no device object
        PendingUnfinished(c.PutBack);
        if (c.PutBack) {
            EXPECT_EQ(p.Selection().Actual, nullptr) << "a put-back device stays selected";
            EXPECT_EQ(rebuilt, 1) << "the comparison still shows a put-back device";
        }
        QCoreApplication::sendPostedEvents(&p.Messages());
        EXPECT_EQ(p.Map()->MapObjCount(), c.ObjectsAfter);
        EXPECT_TRUE(Events.empty()) << "a read that did not complete logged or saved";
        EXPECT_EQ(p.SavesActualOnClose(), c.SavesOnClose);
        // A later read that completes is saved as ever, and so is the close after it.
        p.RetrieveData();
        PendingRead();
        EXPECT_EQ(Events, (std::vector<QString>{"Mapping upload successful", "save"}));
        EXPECT_TRUE(p.SavesActualOnClose());
    }
}

// A mapping read that completes after its window closed is written at its end all the same (the log
// line, then the save); the window's close had left the actual panel to it.
TEST_F(MapPresenter, MappingReadCompletingAfterTheWindowClosedIsWrittenAtItsEnd)
{
    Installed(1, "0100000011", 1);
    {
        TMapPresenter p(Environment(), Prompt);
        p.Show(800, 60);
        p.RetrieveData();
        EXPECT_FALSE(p.SavesActualOnClose());
    }
    ASSERT_TRUE(PendingRead);
    PendingRead();
    EXPECT_EQ(Events, (std::vector<QString>{"Mapping upload successful", "save"}));
}

// The line about the last mapping read: none while it runs or after it completed; after one that did
// not complete (or did not start), what the map shows; gone when the next read starts. A window opened
// after one that did not complete starts with it.
TEST_F(MapPresenter, SaysInALineWhenTheLastReadDidNotComplete)
{
    Installed(1, "0100000011", 1);
    TMapPresenter p(Environment(), Prompt);
    int rebuilt = 0;
    p.OnMapRebuilt = [&] { ++rebuilt; };
    p.Show(800, 60);
    EXPECT_TRUE(p.ReadNotice().isEmpty());
    p.RetrieveData();
    EXPECT_TRUE(p.ReadNotice().isEmpty());
    rebuilt = 0;
    PendingUnfinished(true);
    EXPECT_EQ(p.ReadNotice(), "The mapping read did not complete: the map shows the last complete mapping.");
    EXPECT_GE(rebuilt, 1) << "the window was not told";
    p.RetrieveData();
    EXPECT_TRUE(p.ReadNotice().isEmpty()) << "the line stayed as the next read started";
    rebuilt = 0;
    PendingUnfinished(false);
    EXPECT_EQ(p.ReadNotice(), "The mapping read did not start: the map shows the last complete mapping.");
    EXPECT_EQ(rebuilt, 1) << "the window was not told";
    p.RetrieveData();
    PendingRead();
    EXPECT_TRUE(p.ReadNotice().isEmpty());
    // A window opened after a read that put the actual panel back (started here or not) says so
    // from the start, until its own read starts.
    TMapEnvironment env = Environment();
    env.LastReadPutBack = true;
    TMapPresenter q(std::move(env), Prompt);
    q.Show(800, 60);
    EXPECT_EQ(q.ReadNotice(), "The mapping read did not complete: the map shows the last complete mapping.");
    EXPECT_TRUE(q.SavesActualOnClose());
    q.RetrieveData();
    EXPECT_TRUE(q.ReadNotice().isEmpty()) << "the line stayed as the next read started";
}

TEST_F(MapPresenter, ModuleGroupsFromVersion15)
{
    const char *rel[] = {"0400000007", "0400000001", "0400000003", "0400000002",
                         "0400000005", "0400000004", "0400000006"};
    int address = 100;
    for (const char *serial : rel) {
        TPropDevice &m = Actual.AddModule(2, ++address);
        m.SetModel(KOVA_VM43);
        m.SetSerial_Number(QString::fromLatin1(serial));
    }
    DatabaseVersion = 14;
    TMapPresenter old(Environment(), Prompt);
    old.Show(800, 60);
    EXPECT_TRUE(old.RelModules().isEmpty());

    DatabaseVersion = 15;
    TMapPresenter p(Environment(), Prompt);
    p.Show(800, 60);
    ASSERT_EQ(p.RelModules().size(), 7);
    EXPECT_EQ(p.RelModules().first(), "0400000001-1=0400000001");
    EXPECT_EQ(p.RelModules().at(5), "0400000006-6=0400000006");
    EXPECT_EQ(p.RelModules().at(6), "0400000007-1=0400000007");
}

} // namespace
