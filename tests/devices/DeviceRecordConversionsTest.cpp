// The record conversions of loop devices: a detector written and read back against bytes from the
// offset tables, the edge cases of the conversions in one table, records of two panels of different
// versions, hostile input, and an installed device accepted onto a configured one.
#include "DeviceDoubles.h"
#include "KAVDeviceFixtures.h"
#include "RecordFixtures.h"

#include "devices/ActualDeviceRecord.h"
#include "devices/DeviceComponent.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/EventNotification.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace recordtest;

namespace {

// Indexed by activation type from daActive on. The record holds them as two bytes, high byte
// first: 373 is 01 75 and 614 is 02 66 in RelayDetectorGolden.
constexpr int kCIDs[kActivationTypeCount] = {110, 373, 570, 118, 118, 393, 614, 200};
// Two lines padded to 20 characters and a closing zero byte, 41 bytes in all. In the record they
// start at offset 46 and end just before the first reporting entry at 87.
const QByteArray kLabel = QByteArray("Lobby") + QByteArray(15, ' ') + "North" + QByteArray(15, ' ') + '\0';

TPropNotification &Row(TPropDevice &aDevice, int aType)
{
    // A row's place in the device is not taken to equal its activation type; NotificationRowOf
    // translates. The result is a reference through the row pointer, so the device must outlive
    // it.
    return *aDevice.GetEventNotification(NotificationRowOf(TDeviceActivationType(aType)));
}

// A VQ12 detector on a relay base that follows the alarm, at loop 1 address 5.
void MakeRelayDetector(TPropDetector &d)
{
    // RelayDetectorGolden spells out the bytes for exactly these values, so a change here needs
    // the matching change there. Many tests also start from this detector and alter one or two
    // values.
    d.LoopNum = 1;
    d.SetModel(KOVA_VQ12);
    d.SetModelID(2);
    d.SetPanelModelID(2);
    d.SetDevice_Type(dtSmoke);
    d.SetCard_Address(1);
    d.SetDevice_Address(5);
    d.SetSerial_Number(QStringLiteral("0112345679"));
    d.SetShort_Address(3);
    d.SetBase(Relay);
    d.SetFollow_Option(foFollow_Alarm);
    d.SetVerification(Yes);
    d.SetAlt_Verification(Yes);
    d.SetSensitivity(sgNormal);
    d.SetPre_Alarm(TKovaPreAlarm(5)); // 70 %
    d.SetAlt_Sensitivity(sgLeast);
    d.SetMapped(Yes);
    d.SetNode_Type(3);
    d.SetBalanced(Yes);
    d.SetNext_Address(6);
    d.SetLevel(2);
    d.SetM_Link_Id(1);
    // Zones are a bit mask on the device but a number in the record: bit 4 is zone 5, the 05 at
    // offset 45.
    d.SetZone(1 << 4);
    d.SetCorrelation_OUT(QStringLiteral("10"));
    d.SetMessage_Line_1(QStringLiteral("Lobby"));
    d.SetMessage_Line_2(QStringLiteral("North"));
    d.SetCoder1(1);
    d.SetCoder2(2);
    d.SetCoder3(3);
    d.SetCoder4(4);
    // Every row gets the same options and its own CID, so a row written at another row's offset
    // shows by its CID. Only types 3 and 4 share one, 118.
    for (int k = daActive; k <= daActive3; ++k) {
        TPropNotification &row = Row(d, k);
        row.SetTelco_Account(atAccount_1);
        row.SetIP_Account(QStringLiteral("1,2"));
        row.SetPrinter(Yes);
        row.SetLCD(Yes);
        row.SetCID(QString::number(kCIDs[k]));
    }
}

// The detector's record at version 16, from the offset table and the catalogue rows of model 2 and
// type 4 (family 12, hardware 85; personality, active and alternate types 5, trouble type 29).
QByteArray RelayDetectorGolden()
{
    // Each entry is an offset with the bytes expected from there on. The serial number's middle
    // digits 1234567 stand as 12 D6 87 at offset 7. Reporting entries follow each other every 9
    // bytes from 87 to 141, an option byte and then the CID; the eighth, daActive3, stands apart
    // at 234. The eight bytes from 226 are the IP account masks, one for each activation type.
    return Golden(247, {{0, Hex("00 02 00 01 00 05 01 12 D6 87 03 00 02 4C 55 05 05 1D 00 31 31 02 80 73 05 1E"
                                "00 00 B8 00 06 02 01 00 00 00 04")},
                        {45, Hex("05") + kLabel},
                        {87, Hex("AC 00 6E 05 00 01 02 03 04")},
                        {96, Hex("AE 01 75")},
                        {105, Hex("AC 02 3A")},
                        {114, Hex("AC 00 76")},
                        {123, Hex("AC 00 76")},
                        {132, Hex("AC 01 89")},
                        {141, Hex("AC 02 66")},
                        {201, Hex("08")},
                        {226, Hex("C0 C0 C0 C0 C0 C0 C0 C0")},
                        {234, Hex("AC 00 C8")},
                        {243, Hex("00 05 00 00")}});
}

// Every published value of the device and the values a conversion sets, as text.
QStringList Snapshot(TPropDevice &aDevice)
{
    // Published values carry their names; those added after the loop are told apart by position
    // alone. Two snapshots can be compared only if both were built by this same function.
    QStringList values;
    for (const QString &name : aDevice.AllPropNames())
        values << name + QLatin1Char('=') + aDevice.GetPropValue(name);
    values << QString::number(aDevice.GetShort_Address()) << QString::number(aDevice.GetFamily_Type())
           << QString::number(aDevice.GetCard_Address()) << QString::number(aDevice.GetStart_Address())
           << QString::number(aDevice.LoopNum) << QString::number(aDevice.Group);
    return values;
}

// An empty text means that nothing was thrown. Only EQeltError is caught, so an exception of
// another type still fails the test.
QString ErrorOf(const std::function<void()> &aOperation)
{
    try {
        aOperation();
    } catch (const EQeltError &e) {
        return e.Message();
    }
    return QString();
}

// The catalogue is loaded once and shared by all tests of the suite, while F is built anew for
// each test. A version or channel set through F therefore ends with the test, but blocks within
// one test share it and must put it back.
class RecordConversions : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sCatalogue = new TLoadedCatalogue; }
    static void TearDownTestSuite()
    {
        delete sCatalogue;
        sCatalogue = nullptr;
    }

    // The record the detector or module writes at the fixture panel's version.
    QByteArray Saved(TPropDevice &aDevice)
    {
        // Besides filling the stream, saving leaves a copy in the Downloaded folder, which some
        // tests read and one removes first.
        QByteArray stream;
        aDevice.SaveExpectedToStream(stream, F.Context);
        return stream;
    }
    // A record of the fixture panel's version with some fields set, read back into aDevice.
    void Load(TPropDevice &aDevice, const std::function<void(TConfiguredDevice &)> &aFill)
    {
        // The record is built for the panel's current version, so F.Panel.Version must be set
        // before Load is called; a record of another version is refused. The address is set before
        // aFill runs, so aFill can replace it.
        TConfiguredDevice record(StrictDatabaseVersion(F.Panel.Version));
        record.SetCardAddr(1);
        record.SetDeviceAddr(5);
        aFill(record);
        aDevice.LoadExpectedFromRecord(record, F.Context);
    }

    static TLoadedCatalogue *sCatalogue;
    // Needs sCatalogue to be set already. That holds because SetUpTestSuite runs before the first
    // test object of the suite is built.
    TRecordContextFixture F{*sCatalogue->Records};
};
TLoadedCatalogue *RecordConversions::sCatalogue = nullptr;

} // namespace

TEST_F(RecordConversions, ADetectorIsWrittenAsTheOffsetTableSaysAndReadBack)
{
    TPropDetector detector;
    MakeRelayDetector(detector);
    const QByteArray record = Saved(detector);
    // FirstByteDifference gives an empty text when the two records are equal.
    EXPECT_EQ(FirstByteDifference(record, RelayDetectorGolden()), "");
    EXPECT_EQ(qelttest::ReadWholeFile(F.Copies.FilePath(TBlockCopyFolder::Downloaded, "Device_1_005.bin")),
              record);

    // Read back through the reply reader: the record, then the byte pool.
    TPropDetector back;
    // Only the model is given up front; the other values MakeRelayDetector chose have to come out
    // of the bytes.
    back.SetModel(KOVA_VQ12);
    back.SetPanelModelID(2);
    // The two bytes after the 247 of the record are the byte pool. They come back as the text 0AFF
    // and are not part of the copy in the Uploaded folder.
    LoadExpectedFromReply(back, record + Hex("0A FF"), F.Context);
    EXPECT_EQ(qelttest::ReadWholeFile(F.Copies.FilePath(TBlockCopyFolder::Uploaded, "Device_1_005.bin")), record);
    EXPECT_EQ(back.GetByte_Pool(), "0AFF");
    EXPECT_EQ(back.GetShort_Address(), 3);
    EXPECT_EQ(back.GetFamily_Type(), 12);
    EXPECT_EQ(back.GetHardware_Type(), 85);
    EXPECT_EQ(back.GetCard_Address(), 1);
    EXPECT_EQ(back.LoopNum, 1);
    EXPECT_EQ(back.GetDevice_Address(), 5);
    EXPECT_EQ(back.GetStart_Address(), 5);
    // The last digit, 9, is not among the four serial number bytes 01 12 D6 87, yet the full ten
    // digits must come back.
    EXPECT_EQ(back.GetSerial_Number(), "0112345679");
    EXPECT_EQ(back.GetDevice_Type(), dtSmoke);
    EXPECT_EQ(back.GetOperation(), dtSmoke);
    EXPECT_EQ(back.GetAlt_Personality(), 5);
    EXPECT_EQ(back.GetNext_Address(), 6);
    EXPECT_EQ(back.GetLevel(), 2);
    EXPECT_EQ(back.GetM_Link_Id(), 1);
    // 0x1E at offset 25, the output group written for this relay base.
    EXPECT_EQ(back.Group, 30);
    EXPECT_EQ(back.GetMapped(), Yes);
    EXPECT_EQ(back.GetNode_Type(), 3);
    // MakeRelayDetector does not set Eol_Anchor; it is expected as Yes after reading all the same.
    EXPECT_EQ(back.GetEol_Anchor(), Yes);
    EXPECT_EQ(back.GetBalanced(), Yes);
    EXPECT_EQ(back.GetMessage_Line_1(), "Lobby");
    EXPECT_EQ(back.GetMessage_Line_2(), "North");
    EXPECT_EQ(back.GetZone(), 16);
    EXPECT_EQ(back.GetCoder4(), 4);
    EXPECT_EQ(back.GetCorrelation_OUT(), "10");
    EXPECT_TRUE(back.GetIsInput());
    EXPECT_TRUE(back.GetIsOutput());
    EXPECT_EQ(back.GetBase(), Relay);
    EXPECT_EQ(back.GetFollow_Option(), foFollow_Alarm);
    EXPECT_EQ(back.GetVerification(), Yes);
    EXPECT_EQ(back.GetSensitivity(), sgNormal);
    EXPECT_EQ(back.GetPre_Alarm(), TKovaPreAlarm(5));
    EXPECT_EQ(back.GetAlt_Sensitivity(), sgLeast);
    EXPECT_EQ(back.GetAlt_Pre_Alarm(), paNone);
    for (int k = daActive; k <= daActive3; ++k) {
        TPropNotification &row = Row(back, k);
        EXPECT_EQ(row.GetTelco_Account(), atAccount_1) << k;
        EXPECT_EQ(row.GetIP_Account(), "1,2") << k;
        EXPECT_EQ(row.GetPrinter(), Yes) << k;
        EXPECT_EQ(row.GetCID(), QString::number(kCIDs[k])) << k;
    }
    // The same detector for a version-13 panel, then again for version 16: each record takes the
    // version of the panel it is for.
    F.Panel.Version = "13";
    // 199 bytes end before offset 226, so a version 13 record has no room for the IP account masks
    // or the daActive3 entry that version 16 holds there.
    EXPECT_EQ(Saved(detector).size(), 199);
    F.Panel.Version = "16";
    EXPECT_EQ(Saved(detector).size(), 247);
}

// A device's rows stand in its element's order; each activation type reaches its own row.
TEST_F(RecordConversions, ActivationTypesReachTheirRowsOfTheElement)
{
    // Borrows another test fixture as a plain object. The using lines make its protected members
    // reachable, and TestBody needs an override because it is pure virtual in the test base class.
    struct TPanel : NewPanelFile
    {
        using NewPanelFile::fRoot;
        using NewPanelFile::SetUp;
        void TestBody() override {}
    } panel;
    // Called by hand, since the framework runs SetUp only for the fixture of the running test.
    panel.SetUp();
    TPropDetector detector;
    detector.LoopNum = 1;
    detector.SetDevice_Address(7);
    // The storage finds devices through this function, which gives the same detector for any loop
    // and address. It holds a reference, so the detector is declared before the storage.
    TKAVDocumentDeviceStorage storage(panel.fRoot, KAVEventNotificationRouting(),
                                      [&](int, int) -> TPropDevice * { return &detector; });
    QString error;
    ASSERT_TRUE(storage.AddDeviceToStorage(1, 7, detector, error)) << error.toStdString();
    const char *names[kActivationTypeCount] = {"Active",       "Trouble",           "Disable", "Pre Alarm",
                                               "Alarm Verify", "Maintenance Alert", "Test",    "Active3"};
    // The event text identifies the row itself, so a row reached by the wrong index gives another
    // name.
    for (int k = daActive; k <= daActive3; ++k)
        EXPECT_EQ(Row(detector, k).GetEvent(), names[k]) << k;
}

TEST_F(RecordConversions, EdgeCasesOfTheParts)
{
    {
        SCOPED_TRACE("sensitivity byte 0");
        TPropDetector d;
        // Zero is a valid byte here and means the least sensitivity without a pre-alarm.
        Load(d, [](TConfiguredDevice &r) { r.SetAltSens0(0); });
        EXPECT_EQ(d.GetSensitivity(), sgLeast);
        EXPECT_EQ(d.GetPre_Alarm(), paNone);
    }
    {
        SCOPED_TRACE("version 13, relay base following the head");
        F.Panel.Version = "13";
        TPropDetector d;
        MakeRelayDetector(d);
        // This option does not survive version 13 unchanged: it is written as A0 at offset 22 with
        // output group 0 at offset 25, and those bytes read back as foFollow_Alarm_Verify.
        d.SetFollow_Option(foFollow_Head);
        const QByteArray record = Saved(d);
        EXPECT_EQ(quint8(record[22]), 0xA0);
        EXPECT_EQ(quint8(record[25]), 0);
        TPropDetector back;
        Load(back, [&](TConfiguredDevice &r) {
            // ReadStream fills the record from the saved bytes, over the address set by Load. The
            // assertion leaves only this lambda when it fails, so Load would still go on.
            QString error;
            ASSERT_TRUE(r.ReadStream(record, error));
        });
        EXPECT_EQ(back.GetFollow_Option(), foFollow_Alarm_Verify);
        // Later blocks count on version 16, so each block that changes the version ends by setting
        // it back.
        F.Panel.Version = "16";
    }
    {
        SCOPED_TRACE("output groups, version 14");
        F.Panel.Version = "14";
        struct TGroup
        {
            TKovaBaseType Base;
            int Loop;
            TLoopFastGroupRange Range;
            const char *Out;
            int Group;
        };
        // Each row gives the base, loop, range and output text, then the group expected at offset
        // 25. The same text, 10, gives 6 for a sounder base on loop 1 without a range, 30 for a
        // relay base there, and 29 for a sounder base on loop 3 with range 1 to 25.
        const TGroup groups[] = {
            {Sounder, 1, grNone, "10", 6}, {Sounder, 1, grNone, "40000000", 29},
            {Relay, 1, grNone, "10", 30},  {Sounder, 3, gr1To25, "10", 29},
            {Sounder, 2, gr1To25, "1", 2}, {Sounder, 4, gr101To125, "100000000000000000000000010", 6},
        };
        for (const TGroup &g : groups) {
            TPropDetector d;
            MakeRelayDetector(d);
            d.SetBase(g.Base);
            d.SetFollow_Option(foFollow_Alarm);
            d.LoopNum = g.Loop;
            d.SetCorrelation_OUT(QString::fromLatin1(g.Out));
            // Set for every row, also with grNone, so a range from the row before does not carry
            // over. It is always entry 1 of Loops, whichever loop the detector is on.
            F.Panel.Loops[1].SetFast_Group_Range(g.Range);
            EXPECT_EQ(quint8(Saved(d)[25]), g.Group) << g.Base << " loop " << g.Loop << " " << g.Out;
        }
        F.Panel.Version = "16";
    }
    {
        SCOPED_TRACE("option byte C4, version 14; the daActive3 row from version 15 on");
        F.Panel.Version = "14";
        TPropDetector d;
        // A value that the record does not contain. If it is still there after loading, the row
        // was left alone, as version 14 requires; version 15 replaces it with 200.
        Row(d, daActive3).SetCID(QStringLiteral("999"));
        const auto fill = [](TConfiguredDevice &r) {
            // C4 is 80, 40 and 04: the first two give both telco accounts and 04 gives LCD. Bits
            // 20 for the IP accounts and 08 for the printer are clear, hence None and No. With 80
            // alone, the daActive3 row below gets account 1.
            r.ReportingConfigs(daActive).SetDeviceReportOptionBits(0xC4);
            r.ReportingConfigs(daActive3).SetDeviceReportOptionBits(0x80);
            r.ReportingConfigs(daActive3).SetDeviceCID(200);
        };
        Load(d, fill);
        EXPECT_EQ(Row(d, daActive).GetTelco_Account(), atAccount_1_2);
        EXPECT_EQ(Row(d, daActive).GetLCD(), Yes);
        EXPECT_EQ(Row(d, daActive).GetPrinter(), No);
        EXPECT_EQ(Row(d, daActive).GetIP_Account(), "None");
        EXPECT_EQ(Row(d, daActive3).GetCID(), "999");
        F.Panel.Version = "15";
        // The same detector and the same fields as before, so the version alone makes the
        // difference.
        Load(d, fill);
        EXPECT_EQ(Row(d, daActive3).GetCID(), "200");
        EXPECT_EQ(Row(d, daActive3).GetTelco_Account(), atAccount_1);
        F.Panel.Version = "16";
    }
    {
        SCOPED_TRACE("IP accounts by version");
        // For accounts 1,2 the option byte is AC in both versions, but the mask C0 is written only
        // from version 15 on. With None, bit 20 leaves the option byte, which gives 8C, and the
        // mask is 0.
        for (const auto &[version, ip, option, mask] :
             {std::tuple{"15", "1,2", 0xAC, 0xC0}, std::tuple{"14", "1,2", 0xAC, 0x00},
              std::tuple{"15", "None", 0x8C, 0x00}}) {
            F.Panel.Version = version;
            TPropDetector d;
            MakeRelayDetector(d);
            Row(d, daTest).SetIP_Account(QString::fromLatin1(ip));
            const QByteArray record = Saved(d);
            // daTest is activation type 6, so its option byte stands at 87 + 6 * 9 = 141 and its
            // mask at 226 + 6 = 232.
            EXPECT_EQ(quint8(record[141]), option) << version << ip;
            EXPECT_EQ(quint8(record[226 + daTest]), mask) << version << ip;
        }
        F.Panel.Version = "16";
    }
    {
        SCOPED_TRACE("zones");
        TPropDetector d;
        // Zone number n becomes bit n - 1, so 3 gives 1 << 2 = 4. Number 0 means no zone and must
        // clear the 4 left by the first load.
        Load(d, [](TConfiguredDevice &r) { r.SetDeviceZoneID(3); });
        EXPECT_EQ(d.GetZone(), 4);
        Load(d, [](TConfiguredDevice &r) { r.SetDeviceZoneID(0); });
        EXPECT_EQ(d.GetZone(), 0);
        MakeRelayDetector(d);
        // The record has room for one zone number. With bits 4 and 9 set, the lower one is
        // written, as 5.
        d.SetZone((1 << 4) | (1 << 9));
        EXPECT_EQ(quint8(Saved(d)[45]), 5);
    }
    {
        SCOPED_TRACE("no serial number in the editions that number devices by address");
        for (const TChannel channel : {KAV_QYX, KAV_WRT, KAV_NRV}) {
            F.Context.Channel = channel;
            TPropModule m(*sCatalogue->Records);
            m.SetModel(KOVA_M07);
            m.SetModelID(7);
            m.SetDevice_Type(dtPull_Station);
            m.SetCard_Address(1);
            m.SetDevice_Address(5);
            const QByteArray record = Saved(m);
            // Offsets 6 to 9 hold the serial number. The module has none, so KAV_QYX and KAV_WRT
            // put a value there that ends in the device address, 000005, while KAV_NRV leaves four
            // zero bytes.
            EXPECT_EQ(record.mid(6, 4).toHex(), channel == KAV_NRV ? "00000000" : "11000005") << channel;
        }
        F.Context.Channel = KAV_NRV;
    }
    {
        SCOPED_TRACE("Follow CO from version 18");
        F.Panel.Version = "18";
        TPropDetector d;
        MakeRelayDetector(d);
        d.SetModel(KOVB_VQ31);
        d.SetModelID(80);
        d.SetPanelModelID(80);
        d.SetDevice_Type(dtCO_Alarm);
        d.SetFollow_Option(foFollow_Alarm);
        d.SetFollow_CO(Yes);
        const QByteArray record = Saved(d);
        // Follow_CO goes into the byte at offset 246. The byte at 21 is 6 here, against 2 in
        // RelayDetectorGolden.
        EXPECT_EQ(quint8(record[246]), 1);
        EXPECT_EQ(quint8(record[21]), 6);
        TPropDetector back;
        back.SetModel(KOVB_VQ31);
        Load(back, [&](TConfiguredDevice &r) {
            QString error;
            ASSERT_TRUE(r.ReadStream(record, error));
        });
        EXPECT_EQ(back.GetFollow_CO(), Yes);
        F.Panel.Version = "16";
    }
    {
        SCOPED_TRACE("a two-address device reported by its second half");
        TPropModule m(*sCatalogue->Records);
        TActualDeviceRecord actual;
        actual.SetCardAddr(1);
        // Address 21 is channel 2 of 2 and its sibling is 20. The lower half is therefore the
        // parent, there is no child, and the device starts at 20, not at its own address.
        actual.SetDeviceAddr(21);
        actual.SetNumberOfChannels(2);
        actual.SetChannelNumber(2);
        actual.SetSiblingDevice(20);
        m.LoadActualFromRecord(actual, F.Context);
        EXPECT_EQ(m.GetParent_Address(), 20);
        EXPECT_EQ(m.GetChild_Address(), 0);
        EXPECT_EQ(m.GetStart_Address(), 20);
    }
    {
        SCOPED_TRACE("an installed device without a type, on a single address of another model");
        TPropDetector d;
        d.SetModel(KOVA_VQ12);
        d.SetPanelModelID(2);
        d.SetDevice_Type(dtSmoke_Heat);
        d.SetHardware_Type(85);
        TActualDeviceRecord actual;
        // All bits set stands for no type. The configured type must stay, and so must hardware
        // type 85, although the record says 9.
        actual.SetDeviceType(0xFFFFFFFF);
        actual.SetHardType(9);
        actual.SetNumberOfChannels(1);
        d.LoadActualFromRecord(actual, F.Context);
        EXPECT_EQ(d.GetDevice_Type(), dtSmoke_Heat);
        EXPECT_EQ(d.GetHardware_Type(), 85);
    }
}

// Hostile input: each case fails with a clear error and leaves the device as it was, or keeps what
// it cannot take and logs it.
TEST_F(RecordConversions, HostileInput)
{
    TPropDetector d;
    MakeRelayDetector(d);
    const QByteArray good = Saved(d);
    // One snapshot serves all cases, as each of them must leave the detector exactly as it was
    // here.
    const QStringList before = Snapshot(d);
    struct TCase
    {
        const char *What;
        std::function<void()> Run;
        const char *Error; // contained in the message
    };
    // The lambdas only run in the loop below, and they capture by reference, so they see the
    // version set there. The two short replies each lack one byte: a version 16 record has 247,
    // and an actual reply has 3 leading bytes and a record of 123.
    const TCase cases[] = {
        {"version text",
         [&] {
             F.Panel.Version = "x";
             LoadExpectedFromReply(d, good, F.Context);
         },
         "'x'"},
        {"short configuration reply", [&] { LoadExpectedFromReply(d, good.left(246), F.Context); }, "246"},
        {"short actual reply", [&] { LoadActualFromReply(d, QByteArray(125, '\0'), F.Context); }, "125"},
        {"record of another version",
         [&] {
             // The panel is at version 16 when this runs, so a record laid out for version 14 must
             // be refused by its version alone.
             TConfiguredDevice v14(14);
             d.LoadExpectedFromRecord(v14, F.Context);
         },
         "14"},
        {"copy that cannot be written",
         [&] {
             // A plain file takes the folder's place, so the copy cannot be created. rmdir removes
             // only an empty folder, so the earlier copy goes first. This case stays last, because
             // Uploaded is blocked from here until the file is removed after the loop.
             QFile::remove(F.Copies.FilePath(TBlockCopyFolder::Uploaded, "Device_1_005.bin"));
             QDir(F.Data.path()).rmdir("Uploaded");
             qelttest::WriteWholeFile(F.Data.filePath("Uploaded"), "in the way");
             LoadExpectedFromReply(d, good, F.Context);
         },
         "Uploaded/Device_1_005.bin"},
    };
    for (const TCase &c : cases) {
        // Set anew for each case, since the first one leaves the version as x.
        F.Panel.Version = "16";
        const QString error = ErrorOf(c.Run);
        EXPECT_TRUE(error.contains(QLatin1String(c.Error))) << c.What << ": " << error.toStdString();
        EXPECT_EQ(Snapshot(d), before) << c.What;
    }
    QFile::remove(F.Data.filePath("Uploaded"));

    // Nothing written for a panel whose version is no number.
    F.Panel.Version = "x";
    // The save at the start of this test left a copy here. Without removing it, the check that no
    // copy exists would prove nothing.
    QFile::remove(F.Copies.FilePath(TBlockCopyFolder::Downloaded, "Device_1_005.bin"));
    // Content from before the call shows whether a failed save has already appended part of a
    // record.
    QByteArray stream("kept");
    EXPECT_TRUE(ErrorOf([&] { d.SaveExpectedToStream(stream, F.Context); }).contains("'x'"));
    EXPECT_EQ(stream, "kept");
    EXPECT_FALSE(QFile::exists(F.Copies.FilePath(TBlockCopyFolder::Downloaded, "Device_1_005.bin")));
    F.Panel.Version = "16";

    // Values that do not fit their fields name the field; a CID that is no number is written as 0.
    d.SetShort_Address(300);
    // The short address takes one byte in the record, so 300 does not fit. It is put back to 3
    // next, or the following error would name this field again.
    EXPECT_TRUE(ErrorOf([&] { Saved(d); }).contains("ShortAddr"));
    d.SetShort_Address(3);
    Row(d, daTest).SetCID(QStringLiteral("70000"));
    // The CID takes two bytes, which end at 65535.
    EXPECT_TRUE(ErrorOf([&] { Saved(d); }).contains("DeviceCID"));
    Row(d, daTest).SetCID(QStringLiteral("abc"));
    // The daTest entry has its option byte at 141 and its CID in the two bytes after it.
    EXPECT_EQ(Saved(d).mid(142, 2).toHex(), "0000");

    // A byte pool with a pair that is not hex adds nothing; an odd last digit is a byte of its own.
    QByteArray pool("x");
    // The first pair, 0A, is valid, so this also shows that the whole text is converted before a
    // byte is appended.
    EXPECT_TRUE(ErrorOf([&] { WriteBytePoolToStream(pool, QStringLiteral("0A0G")); }).contains("$0G"));
    EXPECT_EQ(pool, "x");
    WriteBytePoolToStream(pool, QStringLiteral("0aF"));
    // 78 is the x already there, 0a the full pair, and 0f the single last digit. Either letter
    // case is accepted.
    EXPECT_EQ(pool.toHex(), "780a0f");

    // What the device cannot take is kept and logged: a device type past the last, a zone past 64,
    // a model number past the last.
    F.Logged.clear();
    // The detector still has dtSmoke and zone mask 16 from before. The type it cannot take leaves
    // dtSmoke in place, whereas the zone it cannot take ends as 0.
    Load(d, [](TConfiguredDevice &r) {
        r.SetDeviceType(200);
        r.SetDeviceZoneID(70);
    });
    EXPECT_EQ(d.GetDevice_Type(), dtSmoke);
    EXPECT_EQ(d.GetZone(), 0);
    // An assertion, as the two entries are read by index next; the type is logged before the zone.
    ASSERT_EQ(F.Logged.size(), 2);
    EXPECT_TRUE(F.Logged[0].contains("200"));
    EXPECT_TRUE(F.Logged[1].contains("70"));
    TPropModule dzq(*sCatalogue->Records);
    dzq.SetModel(QYX_DZQ_NAC);
    Load(dzq, [](TConfiguredDevice &r) { r.SetModelType(300); });
    EXPECT_EQ(dzq.GetModel(), QYX_DZQ_NAC);
    // The model stays as set, but the number from the record is still kept as the panel model. The
    // log is not cleared in between, so this adds its third entry.
    EXPECT_EQ(dzq.GetPanelModelID(), 300);
    EXPECT_EQ(F.Logged.size(), 3);
}

TEST_F(RecordConversions, AcceptingAnInstalledDevice)
{
    // The configured detector keeps its values in a storage; the installed one was read from the panel.
    TRecordingStorage storage;
    TPropDetector expected;
    // Bound before MakeRelayDetector runs, so the values set there go to the storage and later
    // gets can be answered from it.
    BindDeviceStorage(expected, storage);
    MakeRelayDetector(expected);
    // The values the storage must answer with numbers.
    for (const char *name : {"Parent_Address", "Child_Address", "Start_Address", "Mapping_Message_Counter",
                             "Response_Current", "Daily_Retries", "Hourly_Retries", "Production_Date",
                             "Maintenance_Date", "Internal_Trouble_Bits", "State_Bits"})
        storage.Doc.insert(QLatin1String(name), QStringLiteral("0"));
    // Put straight into Doc, these answers do not appear in the log that Sets() reads. A name
    // missing from Doc would be answered with an empty text.
    for (const char *name : {"Verified", "Communicating", "Programmed", "EOL_Anchor"})
        storage.Doc.insert(QLatin1String(name), QStringLiteral("No"));
    TPropDetector installed;
    MakeRelayDetector(installed);
    installed.SetModel(KOVB_VQ31);
    // Both sides now have the same model, so accepting needs no set-up; none is given in the
    // context at this point.
    expected.SetModel(KOVB_VQ31);
    installed.SetFollow_CO(Yes);
    installed.SetParent_Address(4);
    installed.SetDevice_Address(5);
    installed.SetSerial_Number(QStringLiteral("1300000017"));
    // Values go from the installed device to the one passed in. With parent address 4, the
    // configured device must then start at 4 although its own address is 5.
    installed.AcceptActual(&expected, F.Context);
    // Follow CO reaches the configured panel's document.
    EXPECT_TRUE(storage.Sets().contains("Follow_CO=Yes"));
    EXPECT_EQ(expected.GetFollow_CO(), Yes);
    EXPECT_EQ(expected.GetParent_Address(), 4);
    EXPECT_EQ(expected.GetStart_Address(), 4);
    EXPECT_EQ(expected.GetSerial_Number(), "1300000017");
    installed.AcceptActual(nullptr, F.Context); // nothing to accept onto

    // Another model needs the catalogue's set-up, asked with the model address; without it nothing
    // changes.
    struct TSetup : TDeviceSetup
    {
        void SetDeviceProperties(TPropDevice &aDevice, int aAddress) override
        {
            // Records the model the device has at the moment of the call. The expected 80@1
            // therefore also shows that the new model, 80, was set before the set-up was asked
            // for.
            Calls << QStringLiteral("%1@%2").arg(int(aDevice.GetModel())).arg(aAddress);
        }
        QStringList Calls;
    } setup;
    TPropDetector other;
    MakeRelayDetector(other);
    const QStringList before = Snapshot(other);
    // The context has no set-up yet and the models differ. The equal snapshot shows that this is
    // found out before the first value is changed.
    EXPECT_FALSE(ErrorOf([&] { installed.AcceptActual(&other, F.Context); }).isEmpty());
    EXPECT_EQ(Snapshot(other), before);
    F.Context.Setup = &setup;
    installed.AcceptActual(&other, F.Context);
    EXPECT_EQ(setup.Calls, QStringList{"80@1"});
    EXPECT_EQ(other.GetModel(), KOVB_VQ31);

    // A smoke-verified type that the panel's version cannot take: the notice, and no type or
    // sensitivity taken.
    TDisplayMsg notice;
    // The detectors below share one model, so the set-up is not the reason for what is refused.
    F.Context.DisplayMsg = &notice;
    TPropDetector verified;
    MakeRelayDetector(verified);
    verified.SetDevice_Type(dtSmoke_Verified);
    // Differs from the target's sgNormal, so a sensitivity taken over by mistake would show, just
    // as the type would.
    verified.SetSensitivity(sgLess);
    TPropDetector target;
    MakeRelayDetector(target);
    verified.AcceptActual(&target, F.Context);
    EXPECT_TRUE(notice.ShowVerifiedDeviceInfo());
    EXPECT_EQ(target.GetDevice_Type(), dtSmoke);
    EXPECT_EQ(target.GetSensitivity(), sgNormal);
}

// The actual record's numbers travel high byte first, except the serial number, the internal
// trouble bits and the two packed dates, which come as the panel stores them.
TEST_F(RecordConversions, AnActualRecordIsReadAsTheOffsetTableSays)
{
    // Each line is 4 letters padded to 20, and the closing zero byte makes 41. From offset 46 this
    // reaches up to 87, as in the configured record.
    const QByteArray label = QByteArray("Hall") + QByteArray(16, ' ') + "East" + QByteArray(16, ' ') + '\0';
    const QByteArray record =
        Golden(123, {{0, Hex("00 02 00 01 00 09 01 12 D6 87 11 00 02 4C 55 08 4F 64 4F 64 1E 01 02 00 07 01 01"
                             "B8 00 0A 03 02 01 02 03 04 01 02 03 04 00 01 00 01 00 00")},
                     {46, label},
                     {87, Hex("31 00 80 73 05 00 00 00 67 00 05 2A 03 02 31 0E 10 01")}});
    TPropDetector d;
    d.SetModel(KOVA_VQ12);
    d.SetPanelModelID(2);
    // An actual reply has three bytes before the record. They show up neither in the copy nor in
    // the byte pool, which begins after the 123 bytes of the record.
    LoadActualFromReply(d, Hex("AA BB CC") + record + Hex("0A FF"), F.Context);
    EXPECT_EQ(qelttest::ReadWholeFile(F.Copies.FilePath(TBlockCopyFolder::Uploaded, "ActualDevice_1_009.bin")),
              record);
    EXPECT_EQ(d.GetByte_Pool(), "0AFF");
    EXPECT_EQ(d.GetCard_Address(), 1);
    EXPECT_EQ(d.GetDevice_Address(), 9);
    EXPECT_EQ(d.GetSerial_Number(), "0112345679");
    EXPECT_EQ(d.GetShort_Address(), 0x11);
    EXPECT_EQ(d.GetFamily_Type(), 12);
    EXPECT_EQ(d.GetHardware_Type(), 85);
    EXPECT_EQ(d.GetPersonality(), 8);
    // Both dates come from the same two bytes, 4F 64, and are kept as day numbers. Midnight gives
    // the value without a part of a day, so it can be compared exactly.
    const double june15 = DateTimeToDayNumber(QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
    EXPECT_EQ(d.GetProduction_Date(), june15);
    EXPECT_EQ(d.GetMaintenance_Date(), june15);
    EXPECT_EQ(d.Group, 30);
    // High byte first: 01 02 is 0x0102, not 0x0201.
    EXPECT_EQ(d.GetMod_Timers(), 0x0102);
    EXPECT_EQ(d.GetDirty(), 7);
    EXPECT_EQ(d.GetCommunicating(), Yes);
    EXPECT_EQ(d.GetProgrammed(), Yes);
    EXPECT_EQ(d.GetNode_Type(), 3);
    EXPECT_EQ(d.GetNext_Address(), 10);
    EXPECT_EQ(d.GetLevel(), 3);
    EXPECT_EQ(d.GetM_Link_Id(), 2);
    // The record holds 01 02 03 04 for this field and for the state bits after it. Equal bytes
    // with different results show that this one is read low byte first and the other high byte
    // first.
    EXPECT_EQ(d.GetInternal_Trouble_Bits(), 0x04030201u);
    EXPECT_EQ(d.GetState_Bits(), 0x01020304u);
    EXPECT_EQ(d.GetChild_Address(), 0); // one channel
    EXPECT_EQ(d.GetMessage_Line_1(), "Hall");
    EXPECT_EQ(d.GetMessage_Line_2(), "East");
    EXPECT_EQ(d.GetVerification(), Yes);
    EXPECT_EQ(d.GetAlt_Verification(), No);
    EXPECT_EQ(d.GetBase(), Relay);
    EXPECT_EQ(d.GetFollow_Option(), foFollow_Alarm);
    EXPECT_EQ(d.GetLatched(), No);
    EXPECT_EQ(d.GetSensitivity(), sgNormal);
    EXPECT_EQ(d.GetPre_Alarm(), TKovaPreAlarm(5));
    EXPECT_EQ(d.GetAlt_Sensitivity(), sgLeast);
    EXPECT_EQ(d.GetDevice_Type(), dtHeat_Supv_Smoke_Latching);
    EXPECT_EQ(d.GetMapping_Message_Counter(), 5);
    // 2A in one byte, after the two bytes 00 05 of the message counter; the retries 03 and 02
    // follow it.
    EXPECT_EQ(d.GetResponse_Current(), 42);
    EXPECT_EQ(d.GetDaily_Retries(), 3);
    EXPECT_EQ(d.GetHourly_Retries(), 2);
    EXPECT_EQ(d.GetAltOperation(), Yes);
    // Two bytes, 0E 10, high byte first, which is 3600.
    EXPECT_EQ(d.GetCoLifeTime(), 0x0E10);
}
