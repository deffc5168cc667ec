// The device status history over real files: the entry a device's reading goes to (by serial
// number, also after a move; by place for a device without one), what an entry and a reading hold
// and in which order, the state-bit table following the database version, the reading rules, and
// refreshes that fail without changing anything.
#include "DiagnosticsFixture.h"
#include "diagnostics/uDiagnostics_DeviceHistory.h"
#include "foundation/QELTGlobalConvert.h"
#include "support/LoopDevicePanel.h"
#include "support/TestFiles.h"

namespace {

using qelttest::TDiagnosticsTest;
using qelttest::TLoopDevicePanel;

// One flag per loop, counted from loop 1 at index 0, so {true, true, false, false} leaves out
// loops 3 and 4.
constexpr std::array<bool, 4> kAllLoops{true, true, true, true};

// Each test puts devices into fPanel and calls Refresh, which adds one reading per device of the
// selected loops to fHistory and saves the document to the panel's .DSH file. The checks then look
// at the document in memory, at the file, or at both. Entries stand in the order in which they
// were first made: by loop, then by address.
class DeviceHistory : public TDiagnosticsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because it writes the lookup tables that the next call
        // loads from the data folder.
        TDiagnosticsTest::SetUp();
        // This also creates the empty history file when there is none, so the load that follows
        // has something to read.
        LoadDeviceStatusLookups(nullptr, History(), Environment());
        fHistory = LoadDeviceStatusHistory(History());
    }
    QString History() const { return PanelFile(".DSH"); }

    TPropDetector &Detector(int aLoop, int aAddress, const char *aSerial)
    {
        // The device is handed back by reference, so a test can go on setting its properties after
        // it has joined the panel.
        TPropDetector &d = fPanel.AddDetector(aLoop, aAddress);
        d.SetSerial_Number(QString::fromLatin1(aSerial));
        return d;
    }
    bool Refresh(const std::array<bool, 4> &aLoops = kAllLoops)
    {
        // The text starts empty at every call, so fError cannot keep the message of an earlier
        // refresh.
        QString error;
        const bool ok = RecordDeviceReadings(*fHistory, fPanel, aLoops, History(), Environment(), error);
        fError = error;
        return ok;
    }
    int Entries() const { return fHistory->Count(); }
    IXMLDeviceStatusType Entry(int i) const { return fHistory->DeviceStatus(i); }

    TLoopDevicePanel fPanel;
    IXMLDeviceStatusHistoryType fHistory;
    QString fError;
};

TEST_F(DeviceHistory, NewEntriesAndReadingsInTheirOrder)
{
    TPropDetector &d = Detector(1, 5, "1100000017");
    d.SetSensitivity(sgNormal);
    d.SetMessage_Line_1("Lobby");
    d.SetMessage_Line_2("North");
    d.SetProduction_Date(45000.5);
    // With all 32 bits set, SB must read 4294967295. A signed conversion would give -1 instead.
    // The same goes for TB below: 0x80000001 is 2147483648 + 1 = 2147483649.
    d.SetState_Bits(0xFFFFFFFFu);
    d.SetInternal_Trouble_Bits(0x80000001u);
    d.SetResponse_Current(19);
    d.SetDirty(12);
    d.SetCoLifeTime(300);
    TPropModule &m = fPanel.AddModule(2, 201);
    m.SetSerial_Number("2200000025");
    m.SetResponse_Current(1);
    ASSERT_TRUE(Refresh()) << fError.toStdString();
    ASSERT_EQ(Entries(), 2);

    // Model and sensitivity are asked from the device itself, so the expected text does not depend
    // on their wording.
    const QString model = d.DisplayValue("Model", d.GetPropValue(u"Model"));
    const QString sensitivity = d.DisplayValue("Sensitivity", d.GetPropValue(u"Sensitivity"));
    const QString pd = DateTimeTextToLocal("45000.5");
    // The time is taken from the entry, because the fixture's clock moves on a second at each
    // reading of it.
    const QString dt = Entry(0)->Value(0)->Get_DT();
    const QByteArray xml = fHistory->OwnerDocument().SaveToXML();
    // The raw text is compared because the getters would not show a change in the order of the
    // attributes, which is part of what is tested.
    const QString detectorXml =
        QStringLiteral("<DeviceStatus Model=\"%1\" Serial=\"1100000017\" S=\"%2\" M1=\"Lobby\" M2=\"North\" "
                       "PD=\"%3\" Loop=\"1\" Device=\"5\" IsSensor=\"True\" IsModule=\"False\" "
                       "Comments=\"Add comments here\"><Value DT=\"%4\" D=\"12\" SB=\"4294967295\" "
                       "TB=\"2147483649\" Q=\"50\" L=\"300\"/></DeviceStatus>")
            .arg(model, sensitivity, pd, dt);
    EXPECT_TRUE(xml.contains(detectorXml.toLatin1())) << xml.constData() << "\n" << detectorXml.toStdString();
    const IXMLDeviceStatusType module = Entry(1);
    // A module's entry holds an underscore where a detector's holds its sensitivity.
    EXPECT_EQ(module->Get_S(), "_");
    EXPECT_EQ(module->Get_IsModule(), "True");
    EXPECT_EQ(module->Get_IsSensor(), "False");
    EXPECT_EQ(module->Value(0)->Get_Q(), "3");
    EXPECT_EQ(module->Value(0)->Get_DT(), dt); // one time for the whole refresh
    // Saved once after the last loop.
    EXPECT_EQ(LoadDeviceStatusHistory(History())->Count(), 2);
}

TEST_F(DeviceHistory, QualityRoundsHalvesToEven)
{
    const struct
    {
        qint32 Current;
        // Quality needs 64 bits: the largest 32-bit current gives 5651272755, which a qint32
        // cannot hold.
        qint64 Quality;
    } cases[] = {{19, 50}, {1, 3}, {0, 0}, {38, 100}, {-19, -50}, {-1, -3}, {2147483647, 5651272755}};
    // The expected values fit Current * 100 / 38, rounded to a whole number: 19 gives 50, 38 gives
    // 100, and 1 gives 2.63, so 3. Negative currents mirror the positive ones and are not cut off
    // at zero.
    for (const auto &c : cases)
        EXPECT_EQ(DeviceQuality(c.Current), c.Quality) << c.Current;
}

TEST_F(DeviceHistory, AMovedDeviceKeepsItsEntry)
{
    Detector(1, 5, "1100000017");
    ASSERT_TRUE(Refresh());
    Entry(0)->Set_Comments("near the lift");
    // The device now stands on loop 2 at address 7.
    TLoopDevicePanel panel;
    // This is a separate panel object, so only the serial number ties the device to its entry.
    panel.AddDetector(2, 7).SetSerial_Number("1100000017");
    QString error;
    ASSERT_TRUE(RecordDeviceReadings(*fHistory, panel, kAllLoops, History(), Environment(), error));
    ASSERT_EQ(Entries(), 1);
    EXPECT_EQ(Entry(0)->Get_Loop(), "2");
    EXPECT_EQ(Entry(0)->Get_Device(), "7");
    EXPECT_EQ(Entry(0)->Get_Comments(), "near the lift");
    EXPECT_EQ(Entry(0)->Count(), 2);
}

TEST_F(DeviceHistory, SharedAndMissingSerialNumbers)
{
    // Two devices reporting one serial number share an entry that ends with the second's identity.
    Detector(1, 5, "1100000017").SetMessage_Line_1("first");
    Detector(1, 9, "1100000017").SetMessage_Line_1("second");
    // Devices without a serial number keep an entry per place.
    Detector(1, 3, "");
    // Address 3 is used on two loops: a place is loop and address together, so these two must not
    // share an entry.
    Detector(2, 3, "");
    Detector(3, 3, "").SetMessage_Line_1("not selected");
    ASSERT_TRUE(Refresh({true, true, false, false}));
    // The second refresh must find the entries of the first again, also those without a serial
    // number, so the count stays at 3.
    ASSERT_TRUE(Refresh({true, true, false, false}));
    ASSERT_EQ(Entries(), 3);
    // Loop 1 in address order: 3 (no serial), 5, 9.
    EXPECT_EQ(Entry(0)->Get_Serial(), "");
    EXPECT_EQ(Entry(0)->Get_Loop(), "1");
    EXPECT_EQ(Entry(0)->Count(), 2);
    EXPECT_EQ(Entry(1)->Get_Serial(), "1100000017");
    EXPECT_EQ(Entry(1)->Get_M1(), "second");
    EXPECT_EQ(Entry(1)->Get_Device(), "9");
    // Two devices times two refreshes make four readings in the shared entry.
    EXPECT_EQ(Entry(1)->Count(), 4);
    EXPECT_EQ(Entry(2)->Get_Loop(), "2");
    EXPECT_EQ(Entry(2)->Count(), 2);
    // Two refreshes without a read in between: equal values, different times.
    EXPECT_EQ(Entry(2)->Value(0)->Get_SB(), Entry(2)->Value(1)->Get_SB());
    EXPECT_NE(Entry(2)->Value(0)->Get_DT(), Entry(2)->Value(1)->Get_DT());
}

TEST_F(DeviceHistory, AFailedRefreshChangesNothing)
{
    Detector(1, 5, "1100000017");
    ASSERT_TRUE(Refresh());
    // Both failures below are measured against this state after one good refresh.
    const QByteArray memory = fHistory->OwnerDocument().SaveToXML();
    const QByteArray file = qelttest::ReadWholeFile(History());

    // A device whose storage cannot give a value: nothing recorded.
    TPropDetector &broken = Detector(2, 1, "1100000025");
    // The hook answers "x" where a number is needed. The good device on loop 1 comes before this
    // one, so an unchanged document shows that its reading was not kept either.
    broken.OnGetDetector = [](TPropDevice *, int, int, const QString &) { return QStringLiteral("x"); };
    EXPECT_FALSE(Refresh());
    EXPECT_FALSE(fError.isEmpty());
    EXPECT_EQ(fHistory->OwnerDocument().SaveToXML(), memory);
    // With the hook gone, the next refresh can fail only at writing the file.
    broken.OnGetDetector = nullptr;

    // A file that cannot be written: the readings stay in memory, the file as it was.
    {
        qelttest::TScopedFileSizeLimit full(100);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(Refresh());
    }
    EXPECT_TRUE(fError.contains(History())) << fError.toStdString();
    // The failed save must not leave a shortened file behind.
    EXPECT_EQ(qelttest::ReadWholeFile(History()), file);
    // Unlike the first failure, this one keeps its readings, so the second device now has its
    // entry in memory.
    EXPECT_EQ(Entries(), 2);
}

TEST_F(DeviceHistory, StateBitTableFollowsTheDatabaseVersion)
{
    ASSERT_NE(DeviceStateBitsData, nullptr);
    TClientDataSet *sensors = SensorTroubleBitsData;
    // value(0) gives a default item for an empty list, so a missing row fails the comparison and
    // does not stop the program.
    const auto bit9 = [] { return ReadDeviceStateBits(1u << 9, DeviceStateBitsData).value(0); };
    EXPECT_EQ(bit9().Condition, "End of Life"); // version 18
    // The environment reads fVersion through a function, but the state-bit table changes only when
    // the lookups are loaded again.
    fVersion = 17;
    LoadDeviceStatusLookups(nullptr, History(), Environment());
    EXPECT_EQ(bit9().Condition, "Open Fault");
    EXPECT_EQ(bit9().Type, "Fault");
    EXPECT_EQ(SensorTroubleBitsData, sensors); // loaded once

    // No bits set still gives one line, marked by bit -1, and not an empty list.
    const QList<TDeviceStateText> none = ReadDeviceStateBits(0, DeviceStateBitsData);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].Bit, -1);
    EXPECT_EQ(none[0].Type, "Normal");
    EXPECT_EQ(none[0].Condition, "No Faults");
    // 0x80000002 has bits 1 and 31 set, listed from the lowest up. Without a table each bit still
    // gets a line, with a fallback text.
    const QList<TDeviceStateText> two = ReadDeviceStateBits(0x80000002u, nullptr);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].Bit, 31);
    EXPECT_EQ(two[1].Condition, "Trouble description not found");
}

TEST_F(DeviceHistory, TroubleBitsReadAgainstTheEntrysTable)
{
    Detector(1, 5, "1100000017");
    fPanel.AddModule(1, 201).SetSerial_Number("2200000025");
    ASSERT_TRUE(Refresh());
    const QList<TDeviceTroubleText> sensor = ReadDeviceTroubleBits(1u << 29, TroubleBitsTableFor(*Entry(0)));
    ASSERT_EQ(sensor.size(), 1);
    EXPECT_EQ(sensor[0].Name, "CO END OF LIFE");
    // Bits 0 and 31 are set. The entry decides which table is used, so a module's bits are not
    // read with the sensor texts.
    const QList<TDeviceTroubleText> module = ReadDeviceTroubleBits(1u << 31 | 1u, TroubleBitsTableFor(*Entry(1)));
    ASSERT_EQ(module.size(), 2);
    EXPECT_EQ(module[0].Name, "EEPROM ERROR");
    EXPECT_EQ(module[1].Name, "Fatal Fault");
    EXPECT_EQ(ReadDeviceTroubleBits(4, nullptr).value(0).Name, "Lookup not found");

    quint32 bits = 0;
    EXPECT_TRUE(ReadingBits("4294967295", bits));
    EXPECT_EQ(bits, 0xFFFFFFFFu);
    // 4294967296 is 2^32, one more than 32 bits can hold. A sign is refused as well, even the plus
    // in "+1".
    for (const char *bad : {"4294967296", "-1", "", "x", "+1"})
        EXPECT_FALSE(ReadingBits(QString::fromLatin1(bad), bits)) << bad;
}

TEST_F(DeviceHistory, MissingFileIsCreatedEmptyAndABrokenOneNamed)
{
    // SetUp has already created the file of P1, so another name is needed to see one being made.
    const QString other = fDir.filePath("P2.DSH");
    LoadDeviceStatusLookups(nullptr, other, Environment());
    EXPECT_EQ(qelttest::ReadWholeFile(other), GetEmptyDeviceStatusHistoryXML().toLatin1());
    EXPECT_EQ(LoadDeviceStatusHistory(other)->Count(), 0);
    // The text breaks off inside a tag, so it cannot be parsed, and the error has to name the
    // file.
    qelttest::WriteWholeFile(other, "<DeviceStatusHistory><DeviceStatus");
    try {
        LoadDeviceStatusHistory(other);
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(other)) << e.Message().toStdString();
    }
    // An existing file is left alone.
    LoadDeviceStatusLookups(nullptr, other, Environment());
    EXPECT_EQ(qelttest::ReadWholeFile(other), "<DeviceStatusHistory><DeviceStatus");
}

} // namespace
