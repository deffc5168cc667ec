// The helpers the request chains share, on their own: categories by model and version, range
// replies and their bounds, valid device lists of both sizes, the installed-device reply, and the
// user keys of a version-13 panel rebuilt from their members.
#include "KAVReadChainTestFixture.h"

#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVParts.h"

using namespace readtest;

namespace {

TEST(ChainHelpers, CategoriesFollowModelAndVersion)
{
    struct TCase
    {
        TPanelType Model;
        int Version;
        int Categories;
    };
    for (const TCase &c : {TCase{QYXF, 17, 0}, TCase{QYXF, 18, 13}, TCase{QYXF, 19, 14}, TCase{QYXF, 21, 14},
                           TCase{QYXF, 22, 15}, TCase{PVNC, 18, 13}, TCase{WXLA, 23, 15}, TCase{WXLB, 13, 10},
                           TCase{WXLB, 14, 11}, TCase{ZFRA, 22, 11}, TCase{QYXE, 22, 11}})
        EXPECT_EQ(InternalPointCategoryCount(c.Model, c.Version), c.Categories)
            << EnumName(c.Model).toStdString() << " " << c.Version;
}

TEST(ChainHelpers, RangeRepliesAreReadHighByteFirstWithCategoryFivesEndRaisedAtVersions15To18)
{
    struct TCase
    {
        QByteArray Reply;
        int Category;
        int Version;
        quint16 Start;
        quint16 End;
    };
    const TCase cases[] = {
        {RangeReply(5, 0x0001, 0x0010), 5, 16, 0x0001, 0x0011},
        {RangeReply(5, 0x0001, 0x0010), 5, 19, 0x0001, 0x0010},
        {RangeReply(5, 0x0001, 0x0010), 5, 14, 0x0001, 0x0010},
        {RangeReply(5, 0x0100, 0x01FF), 5, 15, 0x0100, 0x0100}, // low byte only: 255 becomes 0
        {RangeReply(5, 0x0001, 0x0010), 5, 18, 0x0001, 0x0011},
        {RangeReply(4, 0x0102, 0x0304), 4, 16, 0x0102, 0x0304},
        {RangeReply(4, 0x0102, 0x0304).left(4), 4, 22, TInternalPointRangeRecord::NoPoints, 0}, // short: empty
        {QByteArray(), 0, 22, TInternalPointRangeRecord::NoPoints, 0},
    };
    for (const TCase &c : cases) {
        const TInternalPointRangeRecord r = DecodeInternalPointRange(c.Reply, c.Category, c.Version);
        EXPECT_EQ(r.StartAddress, c.Start) << c.Reply.toHex().toStdString() << " at " << c.Version;
        EXPECT_EQ(r.EndAddress, c.End) << c.Reply.toHex().toStdString() << " at " << c.Version;
    }
}

TEST(ChainHelpers, RangesAreBoundedAndWalkedOverTheirPoints)
{
    const auto range = [](quint16 aStart, quint16 aEnd) { return TInternalPointRangeRecord{0, aStart, aEnd}; };
    EXPECT_EQ(InternalPointCount(range(10, 12)), 3);
    EXPECT_EQ(InternalPointCount(range(12, 10)), 0); // end below start
    EXPECT_EQ(InternalPointCount(range(TInternalPointRangeRecord::NoPoints, 0xFFFF)), 0);
    EXPECT_EQ(InternalPointCount(range(0, 0)), 1);

    QString error;
    std::vector<TInternalPointRangeRecord> ranges{range(0xFFFF, 0), range(1, 1000), range(7, 3)};
    EXPECT_TRUE(CheckInternalPointRanges(ranges, error));
    ranges.push_back(range(0, 1000)); // 1001 points
    EXPECT_FALSE(CheckInternalPointRanges(ranges, error));
    EXPECT_TRUE(error.startsWith("Internal point category 3 reports 1001 points")) << error.toStdString();

    int category = -1;
    int address = -1;
    ranges = {range(0xFFFF, 0), range(7, 3), range(40, 41), range(50, 50)};
    ASSERT_TRUE(FirstInternalPoint(ranges, 0, category, address));
    EXPECT_EQ(category, 2);
    EXPECT_EQ(address, 40);
    ASSERT_TRUE(FirstInternalPoint(ranges, 3, category, address));
    EXPECT_EQ(category, 3);
    EXPECT_FALSE(FirstInternalPoint(ranges, 4, category, address));
    EXPECT_EQ(InternalPointTolcId(0, 1), 1001);
    EXPECT_EQ(InternalPointTolcId(14, 3), 15003);
}

TEST(ChainHelpers, ValidDeviceListsOfBothSizesGiveTheirIndicesMostSignificantBitFirst)
{
    // 84 bytes: configured 0x80 0x40 gives 0 and 9; index 327 is the last bit of byte 41.
    QByteArray list(kValidDeviceListSize, '\0');
    list[1] = char(0x80);
    list[2] = char(0x40);
    list[41] = char(0x01);
    list[43] = char(0x40); // installed 1
    list[83] = char(0x01); // installed 327
    TValidDeviceLists lists = ValidDeviceLists(DecodeValidDeviceMaps(list, 18));
    EXPECT_EQ(lists.Configured, QStringList({"0", "9", "327"}));
    EXPECT_EQ(lists.Installed, QStringList({"1", "327"}));
    EXPECT_EQ(lists.Either, QStringList({"0", "1", "9", "327"}));

    // 66 bytes at version 17: two maps of 32 behind one unused byte each; index 255 is the last.
    QByteArray old(kValidDeviceListSizeOld, '\0');
    old[1] = char(0x80);
    old[32] = char(0x01);               // configured 255
    old[33] = char(0xFF);               // unused
    old[34] = char(0x20);               // installed 2
    old.append(QByteArray(18, '\xFF')); // beyond the list: ignored
    lists = ValidDeviceLists(DecodeValidDeviceMaps(old, 17));
    EXPECT_EQ(lists.Configured, QStringList({"0", "255"}));
    EXPECT_EQ(lists.Installed, QStringList({"2"}));

    // A short reply reads as zero past its end; an empty one names nothing.
    lists = ValidDeviceLists(DecodeValidDeviceMaps(list.left(2), 22));
    EXPECT_EQ(lists.Configured, QStringList({"0"}));
    EXPECT_TRUE(ValidDeviceLists(DecodeValidDeviceMaps({}, 22)).Either.isEmpty());
}

TEST(ChainHelpers, AnInstalledDeviceReplyShorterThanItsRecordIsRefused)
{
    TInstalledDeviceHeader header;
    QString error;
    const QByteArray reply = InstalledReply(0x0102, 0x0304, 2);
    ASSERT_TRUE(ReadInstalledDeviceHeader(reply, header, error)) << error.toStdString();
    EXPECT_EQ(header.Address, 0x0102);
    EXPECT_EQ(header.Model, 0x0304);
    EXPECT_EQ(header.ModelAddress, 2);
    EXPECT_FALSE(ReadInstalledDeviceHeader(reply.left(125), header, error));
    EXPECT_EQ(error, "Installed device reply too short: 125 of 126 bytes");
}

// Key 2 of a version-13 panel: an output member (a NAC zone) joins correlation 36 in its
// Correlation_OUT, an input member (a zone) correlation 35 in its Correlation_IN1; the first member's
// function (bits 4-7 cleared, 3) disables; whatever the key held before is gone.
class ChainHelpersKeys : public ReadChainFixture
{};

TEST_F(ChainHelpersKeys, VersionThirteenUserKeysAreRebuiltFromTheirMembers)
{
    const std::unique_ptr<TKAVPanel> panel = NewPanel(QStringLiteral("K"), QStringLiteral("13"), 1);
    TPropKAVNACZone *nac = panel->GetPropKAVNACZone(1);
    TPropKAVZone *zone = panel->GetPropZone(1);
    ASSERT_TRUE(nac && zone);
    nac->SetUser_Key_Function(0x13);
    zone->SetUser_Key_Function(0x12);
    panel->GetUserKey(1)->SetCorrelation_Groups(QStringLiteral("FF"));
    panel->GetUserKey(1)->SetUser_Key_Function(ufAlarmOn);
    panel->GetUserKey(0)->SetUser_Key_Function(ufActivate);
    panel->UserKeyObjectLists().UserKey2ObjectList.Add(nac);
    panel->UserKeyObjectLists().UserKey2ObjectList.Add(zone);

    RebuildLegacyUserKeys(*panel);

    TPropUserKey *key2 = panel->GetUserKey(1);
    EXPECT_EQ(key2->GetUser_Key_Function(), ufDisable);
    EXPECT_EQ(key2->GetCorrelation_Groups(), "0");
    // The set bits of a correlation set (correlation n is bit n - 1).
    const auto bits = [](const QString &aHex) {
        QList<int> set;
        for (int b = 0; b < kCorrelationBits; ++b)
            if (HexTextBit(aHex, b))
                set << b;
        return set;
    };
    EXPECT_EQ(bits(key2->GetCorrelation_Devices()), QList<int>({34, 35}));
    EXPECT_EQ(bits(nac->GetCorrelation_OUT()), QList<int>({35}));
    EXPECT_EQ(bits(zone->GetCorrelation_IN1()), QList<int>({34}));
    EXPECT_EQ(panel->GetPropPanel()->GetUser_Key_2_Enabled(), Yes);
    // Key 1 without members is emptied.
    EXPECT_EQ(panel->GetUserKey(0)->GetUser_Key_Function(), ufNone);
    EXPECT_EQ(panel->GetUserKey(0)->GetCorrelation_Devices(), "0");
}

} // namespace
