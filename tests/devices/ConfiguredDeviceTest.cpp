// The device configuration record: the golden record G1 and the delete record at every size, the
// version guards of the fields, correlation groups, the user-key association, and what a short or
// oversized input gives. Golden bytes come from the record's offset table.
#include "RecordFixtures.h"

#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/MappingFunctions.h"
#include "devices/PropDevice.h"
#include "diagnostics/uDiagnostics_Globals.h"
#include "foundation/QeltError.h"
#include "foundation/uT_BitA.h"
#include "property_model/PropertyKAVParts.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Checks the byte layout of TConfiguredDevice records from version 12 to 24. The version goes in
// at construction, setters write into a buffer, and Data() hands out the part that counts for that
// version, which the tests compare with expected bytes. FillG1 and G1Golden are the two halves of
// the widest comparison, so a setter changed in one needs its bytes changed in the other. The
// remaining tests take version guards, the two variants of the tail, refused input, and the
// correlation and user-key conversions. Each test builds its own records, so none relies on
// another having run.
const QByteArray kG1Label = QByteArray("Lobby") + QByteArray(15, ' ') + "North" + QByteArray(15, ' ') + '\0';

// G1, filled through the record's setters.
void FillG1(TConfiguredDevice &r)
{
    r.SetRecordType(2);
    r.SetCardAddr(1);
    r.SetDeviceAddr(5);
    // The golden bytes 6 to 9 are 01 12 D6 87: the leading digits 01, then 1234567 as 0x12D687.
    // The last digit, 9, leaves no trace in them.
    r.SetSerialNum(PackSerialNumber(QStringLiteral("0112345679")));
    r.SetShortAddr(3);
    r.SetModelType(2);
    r.SetFamilyType(0x50);
    r.SetHardType(7);
    r.SetPersonality(8);
    r.SetIptType(9);
    r.SetTrblType(29);
    r.SetIpt2Type(10);
    r.SetAlarmVfy0(49);
    r.SetAlarmVfy1(49);
    r.SetCommCorrs(3);
    r.SetLocalCorrs(0x80);
    r.SetAltSens0(0x73);
    r.SetAltSens1(0x05);
    r.SetTimers(0x0102);
    r.SetMappingInfo(0xB8);
    r.SetNextAddress(6);
    r.SetLevel(2);
    r.SetMlinkId(1);
    r.SetDeviceType(4);
    r.SetDeviceZoneID(5);
    r.SetDeviceLabel(MessageLinesToLabel(QStringLiteral("Lobby"), QStringLiteral("North")));
    // Indexed by activation type. Each value lands as two bytes, high byte first: 373 becomes 01
    // 75 and 614 becomes 02 66.
    const int cids[kActivationTypeCount] = {110, 373, 570, 118, 118, 393, 614, 0};
    for (int k = daActive; k <= daActive3; ++k) {
        // The block is a view into the record, not a detached copy: what its setters write shows
        // up in r.Data() although the block is never handed back.
        TReportingConfig block = r.ReportingConfigs(k);
        block.SetDeviceReportOptionBits(k == daTrouble ? 0xAE : k == daActive3 ? 0x00 : 0xAC);
        block.SetDeviceCID(cids[k]);
    }
    // Only the first block gets coder digits, so 01 02 03 04 appears once in the golden bytes, at
    // 92 to 95.
    for (int i = 0; i < 4; ++i)
        r.ReportingConfigs(daActive).SetDeviceCoder1(i, i + 1);
    // These two values land inside the first reporting block, at bytes 90 and 91, between its CID
    // and its coder digits.
    r.SetAltIptType(11);
    r.SetAltIpt3Type(12);
    r.SetUserKeyAssociation(0xA2);
    // "1" is correlation 0 and "100", being hexadecimal, is correlation 8. From version 14 they
    // set the top bit of byte 151 (first group, byte 0) and of byte 202 (output group at 201, byte
    // 1). Version 13 merges both into one 32-bit value, 0x00000101.
    TPropRelation relation;
    relation.SetCorrelation_IN1(QStringLiteral("1"));
    relation.SetCorrelation_OUT(QStringLiteral("100"));
    r.SaveCorrelationData(relation);
    // Seven masks, at bytes 226 to 232. Version 14 has room for them but its guard drops them, so
    // its golden record shows zeros there.
    for (int k = daActive; k <= daTest; ++k)
        r.SetReportingIPAccounts(k, 0xC0);
    // This field and the next two lie at 243, 244 and 246, past the 237 bytes of version 14, so
    // only the version 16 record shows them.
    r.SetIpt3Type(13);
    r.SetAltPersonality(14);
    r.SetDeviceBaseFollowCO(1);
}

// The runs every version shares (bytes past a record's size are cut off).
QByteArray G1Golden(int aSize, std::initializer_list<TRun> aVersionRuns)
{
    // Reporting blocks are nine bytes apart: 87, 96, 105 and so on up to 141 for the seventh. The
    // eighth does not follow them but starts at 234; G1 leaves it zero, so it needs no run here.
    QByteArray bytes = Golden(
        aSize,
        {{1,
          Hex("02 00 01 00 05 01 12 D6 87 03 00 02 50 07 08 09 1D 0A 31 31 03 80 73 05 00 01 02 B8 00 06 02 01")},
         {36, Hex("04")},
         {45, Hex("05") + kG1Label},
         {87, Hex("AC006E0B0C01020304")},
         {96, Hex("AE0175")},
         {105, Hex("AC023A")},
         {114, Hex("AC0076")},
         {123, Hex("AC0076")},
         {132, Hex("AC0189")},
         {141, Hex("AC0266")},
         {150, Hex("A2")}});
    const QByteArray versionPart = Golden(aSize, aVersionRuns);
    // Only non-zero bytes are laid over the shared ones. A version run can therefore add or
    // replace a byte but cannot turn a shared byte back to zero: 00000101 at 37 changes just bytes
    // 39 and 40.
    for (qsizetype i = 0; i < aSize; ++i)
        if (versionPart[i] != '\0')
            bytes[i] = versionPart[i];
    return bytes;
}

} // namespace

TEST(ConfiguredDevice, G1AtEachVersion)
{
    struct TCase
    {
        int Version;
        QByteArray Expected;
    };
    const TCase cases[] = {
        {16, G1Golden(247,
                      {{151, Hex("80")}, {202, Hex("80")}, {226, Hex("C0C0C0C0C0C0C0")}, {243, Hex("0D0E0001")}})},
        {14, G1Golden(237, {{151, Hex("80")}, {202, Hex("80")}})},
        {13, G1Golden(199, {{37, Hex("00000101")}})},
    };
    // The same setter calls run for every version, so any difference between the expected records
    // comes from the record's own guards and size.
    for (const TCase &c : cases) {
        TConfiguredDevice record(c.Version);
        FillG1(record);
        EXPECT_EQ(FirstByteDifference(record.Data(), c.Expected), "") << "version " << c.Version;
    }
}

TEST(ConfiguredDevice, DeleteRecordAtEachVersionAndItsCopy)
{
    QTemporaryDir data;
    TBlockCopies copies(data.path());
    const QByteArray label = QByteArray("Loop 2 Device 007") + QByteArray(23, ' ') + '\0';
    for (const auto &[version, size] : {std::pair{13, 199}, std::pair{14, 237}, std::pair{16, 247}}) {
        // Record type 2, card 2 and device 7 take two bytes each, and the device type at 33 is all
        // ones. The label is 17 characters padded to 40 plus a zero byte, which fills 46 to 86.
        const QByteArray expected = Golden(size, {{0, Hex("000200020007")}, {33, Hex("FFFFFFFF")}, {46, label}});
        const QByteArray record = BuildDeleteDeviceRecord(2, 7, version, copies);
        EXPECT_EQ(FirstByteDifference(record, expected), "") << "version " << version;
        // Every round writes the same file name, with the device number padded to three digits.
        // Comparing the whole content shows that a new copy replaces the previous one instead of
        // being appended to it.
        EXPECT_EQ(qelttest::ReadWholeFile(data.filePath("Downloaded/Device_2_007.bin")), expected);
    }
    // A version without records: nothing to send and no copy.
    QFile::remove(data.filePath("Downloaded/Device_2_007.bin"));
    EXPECT_TRUE(BuildDeleteDeviceRecord(2, 7, 24, copies).isEmpty());
    // This check needs the removal above, because the version 16 round left its copy under the
    // same name.
    EXPECT_FALSE(QFile::exists(data.filePath("Downloaded/Device_2_007.bin")));
}

TEST(ConfiguredDevice, SizeByVersion)
{
    // The pairs sit on the edges of each size range: 12 and 24 fall just outside the supported
    // versions, and 14 and 15 share a size, as do 16 and 23. With size 0 a setter must still be
    // callable and Data() stays empty.
    for (const auto &[version, size] :
         {std::pair{12, 0}, std::pair{13, 199}, std::pair{14, 237}, std::pair{15, 237}, std::pair{16, 247},
          std::pair{23, 247}, std::pair{24, 0}}) {
        TConfiguredDevice record(version);
        record.SetRecordType(2);
        EXPECT_EQ(record.Size(), size) << version;
        EXPECT_EQ(record.Data().size(), size) << version;
    }
}

// Each field's guards: what its getter answers and what its setter leaves in the record, by version.
TEST(ConfiguredDevice, VersionGuardsOfTheFields)
{
    struct TCase
    {
        const char *What;
        int Version;
        void (*Set)(TConfiguredDevice &);
        quint32 (*Get)(const TConfiguredDevice &);
        int Offset;
        // Stored and Read are kept apart because a setter and its getter can have different
        // guards: in version 13 the activation count is written as 05, yet its getter answers 0.
        QByteArray Stored;
        quint32 Read;
    };
    TDeviceCorrGroup group{};
    group[0] = 0x80;
    // The setters are plain function pointers, so their lambdas cannot capture anything. A static
    // variable can be used without a capture, which is why the group is copied here.
    static TDeviceCorrGroup sGroup;
    sGroup = group;
    const TCase cases[] = {
        {"group v13", 13, [](TConfiguredDevice &r) { r.SetDeviceCorrGroupOUT(sGroup); },
         [](const TConfiguredDevice &r) { return quint32(r.GetDeviceCorrGroupOUT()[0]); }, 201, Hex("00"), 0},
        {"group v14", 14, [](TConfiguredDevice &r) { r.SetDeviceCorrGroupOUT(sGroup); },
         [](const TConfiguredDevice &r) { return quint32(r.GetDeviceCorrGroupOUT()[0]); }, 201, Hex("80"), 0x80},
        {"IP mask v14", 14, [](TConfiguredDevice &r) { r.SetReportingIPAccounts(daTest, 0xC0); },
         [](const TConfiguredDevice &r) { return r.GetReportingIPAccounts(daTest); }, 232, Hex("00"), 0},
        {"IP mask v15", 15, [](TConfiguredDevice &r) { r.SetReportingIPAccounts(daTest, 0xC0); },
         [](const TConfiguredDevice &r) { return r.GetReportingIPAccounts(daTest); }, 232, Hex("C0"), 0xC0},
        {"activation count v13", 13, [](TConfiguredDevice &r) { r.SetActivationCount(5); },
         [](const TConfiguredDevice &r) { return r.GetActivationCount(); }, 151, Hex("05"), 0},
        {"activation count v14", 14, [](TConfiguredDevice &r) { r.SetActivationCount(5); },
         [](const TConfiguredDevice &r) { return r.GetActivationCount(); }, 151, Hex("05"), 5},
        {"options v13", 13, [](TConfiguredDevice &r) { r.SetCorrelationOptions(0x80); },
         [](const TConfiguredDevice &r) { return r.GetCorrelationOptions(); }, 153, Hex("00"), 0},
        {"options v14", 14, [](TConfiguredDevice &r) { r.SetCorrelationOptions(0x80); },
         [](const TConfiguredDevice &r) { return r.GetCorrelationOptions(); }, 153, Hex("80"), 0x80},
        {"inputs v13", 13, [](TConfiguredDevice &r) { r.SetInputCount(0x0102); },
         [](const TConfiguredDevice &r) { return r.GetInputCount(); }, 154, Hex("0000"), 0},
        {"inputs v14", 14, [](TConfiguredDevice &r) { r.SetInputCount(0x0102); },
         [](const TConfiguredDevice &r) { return r.GetInputCount(); }, 154, Hex("0102"), 0x0102},
        {"delay v14", 14, [](TConfiguredDevice &r) { r.SetDelay(30); },
         [](const TConfiguredDevice &r) { return r.GetDelay(); }, 156, Hex("0000"), 0},
        {"delay v15", 15, [](TConfiguredDevice &r) { r.SetDelay(30); },
         [](const TConfiguredDevice &r) { return r.GetDelay(); }, 156, Hex("001E"), 30},
        // Past the end of a version-15 record: kept in the buffer, never handed out.
        {"follow CO v15", 15, [](TConfiguredDevice &r) { r.SetDeviceBaseFollowCO(1); },
         [](const TConfiguredDevice &r) { return r.GetDeviceBaseFollowCO(); }, 246, Hex("01"), 1},
    };
    for (const TCase &c : cases) {
        TConfiguredDevice record(c.Version);
        c.Set(record);
        // The whole buffer is examined rather than Data(), since some offsets lie past the
        // record's end: 201 in a version 13 record of 199 bytes, or 246 in a version 15 record of
        // 237.
        const auto buffer = record.Buffer();
        const QByteArray stored(reinterpret_cast<const char *>(buffer.data()) + c.Offset, c.Stored.size());
        EXPECT_EQ(stored.toHex(), c.Stored.toHex()) << c.What;
        EXPECT_EQ(c.Get(record), c.Read) << c.What;
        EXPECT_LE(record.Data().size(), 247) << c.What;
    }
    TConfiguredDevice v15(15);
    // The eighth block starts at 234, so only three of its bytes fit in 237: the options AC and
    // the CID 200 as 00 C8. The coder digit is still kept in the buffer and can be read back.
    v15.ReportingConfigs(daActive3).SetDeviceReportOptionBits(0xAC);
    v15.ReportingConfigs(daActive3).SetDeviceCID(200);
    v15.ReportingConfigs(daActive3).SetDeviceCoder1(0, 7);
    EXPECT_EQ(v15.Data().mid(234).toHex(), "ac00c8"); // its coder digits lie outside
    EXPECT_EQ(v15.ReportingConfigs(daActive3).GetDeviceCoder1(0), 7u);
}

TEST(ConfiguredDevice, CorrelationVariantAndBytePool)
{
    TConfiguredDevice v14(14);
    v14.SetCardAddr(3);
    v14.SetDeviceType(0xFFFFFFFF);
    v14.SetUserKeyAssociation(0xA2);
    v14.SetActivationCount(2);
    EXPECT_TRUE(v14.UseCorrelationConfigData());
    EXPECT_EQ(v14.BytePoolSize(), 81);
    // Setting the activation count selected the correlation variant, and the card address, device
    // type and user-key byte set before it now come out as zero. The count itself takes byte 151,
    // where the device variant keeps its first correlation group.
    const QByteArray data = v14.Data();
    EXPECT_EQ(data.left(87), QByteArray(87, '\0'));
    EXPECT_EQ(data.at(150), '\0');
    EXPECT_EQ(data.at(151), '\2');
    // A device setter of the groups selects the device variant again.
    v14.SetDeviceCorrGroupIN2({});
    // An empty group is enough, so it is the call and not its content that switches the variant.
    EXPECT_FALSE(v14.UseCorrelationConfigData());

    TConfiguredDevice v13(13);
    v13.SetCardAddr(3);
    v13.SetActivationCount(2);
    EXPECT_EQ(v13.Data().at(3), '\3'); // version 13 clears nothing

    struct TPool
    {
        int Version;
        bool Correlation;
        int Size;
    };
    // The sizes match the unused stretch of each layout: 199 − 151 = 48, 237 − 226 = 11 and 237 −
    // 156 = 81. In version 15 the delay takes 156 and 157 and the masks start at 226, which leaves
    // 226 − 158 = 68.
    for (const TPool &p : {TPool{13, false, 48}, TPool{13, true, 48}, TPool{14, false, 11}, TPool{14, true, 81},
                           TPool{15, true, 68}, TPool{15, false, 0}, TPool{16, false, 0}}) {
        TConfiguredDevice record(p.Version);
        record.SetUseCorrelationConfigData(p.Correlation);
        EXPECT_EQ(record.BytePool(), QByteArray(p.Size, '\0')) << p.Version << p.Correlation;
    }
}

TEST(ConfiguredDevice, ValuesThatDoNotFitNameTheirField)
{
    TConfiguredDevice record(16);
    // Runs one call and returns the error's message. When nothing is thrown the result is empty,
    // so a value that is wrongly accepted fails the contains() checks below.
    const auto message = [](auto &&aSet) {
        try {
            aSet();
        } catch (const EQeltError &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_TRUE(message([&] { record.SetShortAddr(300); }).contains("ShortAddr"));
    EXPECT_TRUE(message([&] { record.ReportingConfigs(daTest).SetDeviceCID(70000); }).contains("DeviceCID"));
    EXPECT_TRUE(message([&] { record.SetCardAddr(-1); }).contains("CardAddr"));
    // Activation types run from 0 to 7, so 8 is the first one refused.
    EXPECT_EQ(message([&] { record.ReportingConfigs(8).GetDeviceCID(); }), "DeviceActivationType is unknown");
    EXPECT_EQ(record.Data(), QByteArray(247, '\0')); // nothing was written
    // The widest values do fit.
    record.SetDeviceType(0xFFFFFFFF);
    record.ReportingConfigs(daTest).SetDeviceCID(65535);
    EXPECT_EQ(record.GetDeviceType(), 0xFFFFFFFFu);
}

TEST(ConfiguredDevice, ReadStreamTakesSizeBytesOrRefusesWhole)
{
    TConfiguredDevice record(16);
    // A known value set beforehand exposes a partial read: had the short input been copied, the
    // card address would be 0x1111 instead of 4.
    record.SetCardAddr(4);
    QString error;
    EXPECT_FALSE(record.ReadStream(QByteArray(246, '\x11'), error));
    EXPECT_TRUE(error.contains("246")) << error.toStdString();
    EXPECT_EQ(record.GetCardAddr(), 4u);

    QByteArray reply(247, '\0');
    reply[3] = 9;
    reply += "\x0A\xFF";
    ASSERT_TRUE(record.ReadStream(reply, error));
    EXPECT_EQ(record.GetCardAddr(), 9u);
    EXPECT_EQ(record.Data(), reply.left(247));
    // Bytes beyond the record's size are not an error. They stay in the reply for the caller to
    // slice off, and come back as upper-case hexadecimal text.
    EXPECT_EQ(ReadBytePoolFromStream(QByteArrayView(reply).sliced(record.Size())), "0AFF");

    // Version 12 has size 0, and its record refuses even a reply that is long enough for every
    // other version.
    TConfiguredDevice none(12);
    EXPECT_FALSE(none.ReadStream(reply, error));
}

// Correlation n is bit 7 − (n mod 8) of group byte n div 8, both ways; leading zeros and bits past the
// group play no part.
TEST(ConfiguredDevice, CorrelationGroupsMostSignificantBitFirst)
{
    // The values cover both ends of the first byte, the step into the second, and the last bit of
    // the group. For 100 the byte is 100 / 8 = 12 and the mask 0x80 >> 4 = 0x08; for 199 they are
    // 24 and 0x01.
    for (int n : {0, 1, 7, 8, 100, 198, 199}) {
        TBitArrayHelper set(QByteArray("0"), 200);
        set.SetBit(n, true);
        const QString hex = QString::fromLatin1(set.HexValue());
        TDeviceCorrGroup expected{};
        expected[std::size_t(n / 8)] = quint8(0x80 >> (n % 8));
        EXPECT_EQ(CorrelationSetToGroup(hex), expected) << n;
        EXPECT_EQ(CorrelationSetToGroup(QStringLiteral("000") + hex), expected) << n;
        EXPECT_EQ(GroupToCorrelationSet(expected), hex) << n;
    }
    // Fifty hexadecimal digits cover correlations 0 to 199, so a 1 in front of fifty zeros is the
    // first one outside and is dropped.
    EXPECT_EQ(CorrelationSetToGroup(QStringLiteral("1") + QString(50, QLatin1Char('0'))),
              TDeviceCorrGroup{}); // bit 200
    EXPECT_EQ(GroupToCorrelationSet({}), "0");
}

TEST(ConfiguredDevice, CorrelationsOfVersion13ByRole)
{
    TConfiguredDevice record(13);
    TPropRelation relation;
    relation.SetCorrelation_IN1(QStringLiteral("3"));
    relation.SetCorrelation_OUT(QStringLiteral("4"));
    record.SaveCorrelationData(relation);
    // Inputs 3 and outputs 4 are combined into one value, 3 | 4 = 7, so the record no longer tells
    // which bit came from which side.
    EXPECT_EQ(record.Data().mid(37, 4).toHex(), "00000007");

    TPropDevice input;
    input.SetIsInput(true);
    TPropKAVNACZone nac;
    TPropKAVZone zone;
    TPropDevice neither;
    // A value set beforehand shows that loading resets a device without a role to "0" rather than
    // leaving it alone.
    neither.SetCorrelation_OUT(QStringLiteral("9"));
    record.LoadCorrelationData(input);
    record.LoadCorrelationData(nac);
    record.LoadCorrelationData(zone);
    record.LoadCorrelationData(neither);
    // The receiver's role decides where the merged value goes, and it gets all of it: the input
    // also receives bit 2, which was saved as an output.
    EXPECT_EQ(input.GetCorrelation_IN1(), "07");
    EXPECT_EQ(nac.GetCorrelation_OUT(), "07");
    EXPECT_EQ(nac.GetCorrelation_IN1(), "0");
    EXPECT_EQ(zone.GetCorrelation_IN1(), "07");
    EXPECT_EQ(neither.GetCorrelation_IN1(), "0");
    EXPECT_EQ(neither.GetCorrelation_OUT(), "0");
}

TEST(ConfiguredDevice, UserKeyAssociation)
{
    // Fifty digits, hence 200 bits: the leading 8 is the flag, correlation 199, and the final 1 is
    // the output correlation the device already had.
    const QString unlatchFlag = QStringLiteral("8") + QString(48, QLatin1Char('0')) + QStringLiteral("1");
    struct TCase
    {
        const char *What;
        int Version;
        quint8 Key;
        TUserKeyFunction Function;
        TDeviceTypes Type;
        QByteArray Out; // owned: one case's text is built at run time
        // Holds only the bits that belong to the case's key; the other key's bits are added at the
        // comparison.
        quint32 Association;
        QString OutAfter;
    };
    const TCase cases[] = {
        {"key 1 activates", 16, 1, ufActivate, dtSmoke, "8" + QByteArray(49, '0') /* flag set before */, 0xA2,
         QStringLiteral("0")},
        {"key 2 disables", 16, 2, ufDisable, dtSmoke, "0", 0x41, QStringLiteral("0")},
        {"key 3", 16, 3, ufActivate, dtSmoke, "5", 0x00, QStringLiteral("5")},
        {"key 1 unlatches a latched output", 16, 1, ufUnlatch, dtContinuous_Non_Silenceable_Latched, "1", 0x00,
         unlatchFlag},
        {"key 1 unlatches an output that does not latch", 16, 1, ufUnlatch, dtSmoke, "1", 0x00,
         QStringLiteral("1")},
        {"version 13 keeps the set", 13, 1, ufUnlatch, dtContinuous_Non_Silenceable_Latched, "1", 0x00,
         QStringLiteral("1")},
    };
    for (const TCase &c : cases) {
        TConfiguredDevice record(c.Version);
        // Starting with every bit set makes cleared bits visible as well as set ones.
        record.SetUserKeyAssociation(0xFF);
        TPropUserKey key;
        key.UserKeyNumber = c.Key;
        key.SetUser_Key_Function(c.Function);
        key.SetCorrelation_Devices(QStringLiteral("1"));
        TPropDevice device;
        device.SetDevice_Type(c.Type);
        device.SetCorrelation_IN1(QStringLiteral("1"));
        device.SetCorrelation_OUT(QString::fromLatin1(c.Out));
        record.TransferToUserKeyAssociation(key, device, kCorrelationBits);
        // Key 1 owns the bits 0xA2 and key 2 the bits 0x51; the rest must survive. For key 2
        // disabling, 0x41 | 0xAE = 0xEF, so just bit 0x10 was cleared. Key 3 clears the whole
        // byte.
        const quint32 untouched = c.Key == 1 ? 0x5D : c.Key == 2 ? 0xAE : 0x00; // the other key's bits
        EXPECT_EQ(record.GetUserKeyAssociation(), c.Association | untouched) << c.What;
        EXPECT_EQ(device.GetCorrelation_OUT(), c.OutAfter) << c.What;
    }

    // Version 13 reads the association back into the relation and the key lists.
    TConfiguredDevice v13(13);
    // 0xC0 holds one bit of each key, 0x80 for key 1 and 0x40 for key 2. The device's key value
    // therefore becomes 3, and it enters both lists.
    v13.SetUserKeyAssociation(0xC0);
    TPropDevice device;
    TUserKeyObjectLists lists;
    v13.ReadLegacyUserKeyAssociation(device, lists);
    EXPECT_EQ(device.GetUser_Key(), 3);
    EXPECT_EQ(lists.UserKey1ObjectList.GetItem(0), &device);
    EXPECT_EQ(lists.UserKey2ObjectList.GetItem(0), &device);
    lists.UserKey1ObjectList.Remove(&device);
    EXPECT_EQ(lists.UserKey1ObjectList.Count(), 0);
}

TEST(ConfiguredDevice, BitHelpers)
{
    // Bits count from the least significant here, unlike in the correlation groups: clearing bit 2
    // takes 4 from 0x0F and leaves 0x0B.
    EXPECT_EQ(SetBitValue(0x0F, 2, false), 0x0B);
    EXPECT_EQ(SetBitValue(0, 7, true), 0x80);
    EXPECT_TRUE(IsBitOn(0x80, 7));
    EXPECT_TRUE(IsBitOn(0x80, 39)); // taken modulo 32
    EXPECT_FALSE(IsBitOn(0x80, 6));
}
