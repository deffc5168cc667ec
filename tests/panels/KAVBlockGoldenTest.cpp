// Golden bytes of the blocks of a real new panel, computed by hand from the offset tables, and the
// round trip of every block and internal point through a second new panel.
#include "KAVBlockRealPanel.h"

#include "KAVBlockFixture.h"

#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"
#include "panels/KAVPanelBlock.h"

#include <QFileInfo>

using namespace qelttest;

namespace {

// The panel block of a new QYXF panel at database version 22 in the KAV_QYX edition.
QByteArray NewPanelBlock()
{
    // The pieces follow the block's order and add up to 120 bytes, starting with the two
    // 20-character banner lines. The offsets patched in the edited-panel test count from here, so
    // a change in any piece's length shifts them.
    QByteArray b = QByteArray(40, ' ');
    b += Hex("00 00 00 00 00 03");
    b += Hex("03 00 06 00 18 00");
    b += Hex("00 00 00 01 00 00 00 02");
    b += Hex("00 40 00");
    b += Hex("75 81 86 95 59 86");
    b += QByteArray(7, '\0');
    b += Hex("C0 A8 01 03 FF FF FF 00 00 00 00 00");
    b += Hex("00 3C 3B 10 00 02 02 80 00 00 00 00 0A");
    b += Hex("09 C9");
    b += Hex("00 00 C0");
    b += QByteArray(14, '\0');
    return b;
}

// The sizes are 4 bytes, two accounts of 36, then 16, 5, 10, 4 and 24, which makes 135. An account
// without ID or phones is 22 bytes of FF before its counters.
QByteArray NewDialerBlock()
{
    QByteArray b = Hex("00 00 00 01");
    const QByteArray account =
        Hex("FF FF") + QByteArray(20, '\xFF') + Hex("00 00 00 00 00 00 00 01 05 05 00 00 00 00");
    b += account + account;
    // This piece starts at byte 76, so its 06 falls on byte 90, the test frequency, which this
    // version counts in hours.
    b += Hex("00 00 00 01 78 00 00 00 01 78 0A 00 03 11 06 05");
    b += QByteArray(5, '\0') + QByteArray(10, '\xFF') + Hex("0C 10 0D CD");
    return b + QByteArray(24, '\0');
}

// The categories a panel reports and how many points each has (the test routine's table).
constexpr int kPointCounts[15] = {10, 10, 23, 2, 7, 8, 4, 1, 8, 32, 199, 10, 10, 4, 3};

} // namespace

TEST_F(KAVBlockPanelTest, NewPanelBlocksAsTheTablesSay)
{
    auto panel = NewKAV(QYXF);
    TKAVBlockContext &c = Context(*panel);
    // Compared as spaced hex text, so that a failure prints readable bytes and the differing
    // offset can be counted off.
    EXPECT_EQ(EncodePanelBlock(c).toHex(' ').toStdString(), NewPanelBlock().toHex(' ').toStdString());
    EXPECT_EQ(EncodeDialerBlock(c).toHex(' ').toStdString(), NewDialerBlock().toHex(' ').toStdString());
    EXPECT_EQ(EncodeOffPremisesBlock(c), QByteArray(108, '\0'));
    EXPECT_TRUE(Prompt.Asked.isEmpty());

    // Loops, banner, flags and classes of an edited panel.
    TPropKAVPanel &p = *panel->GetPropPanel();
    p.SetNumber_of_Loops(nl4);
    panel->GetPropBanner()->SetLine_1(QStringLiteral("MAIN LOBBY"));
    panel->GetPropBanner()->SetLine_2(QStringLiteral("BLDG 7"));
    p.SetZone_Resound(No);
    p.SetDaylight_Saving_Time(Yes);
    p.SetMarketplace(Canada);
    p.SetAnnunciator_Class(A);
    panel->GetPropKAVNACZone(1)->SetNAC_Class(A);
    panel->GetPropKAVNACZone(3)->SetNAC_Class(A);
    TKAVPanelBlockAccess access(*panel);
    // Class A goes to loops 1 and 3, mapping to 1 and 2, and a group range to 2 and 4. The
    // patterns differ, so a bit written for the wrong loop or setting shows.
    access.LoopGroup(1)->SetLoop_Class(A);
    access.LoopGroup(1)->SetMapping(Yes);
    access.LoopGroup(2)->SetMapping(Yes);
    access.LoopGroup(2)->SetFast_Group_Range(gr101To125);
    access.LoopGroup(3)->SetLoop_Class(A);
    access.LoopGroup(4)->SetFast_Group_Range(gr151To175);
    // Starting from the new panel's bytes and patching just the changed ones also proves that the
    // edits leave the rest of the block alone.
    QByteArray expected = NewPanelBlock();
    expected.replace(0, 40, "MAIN LOBBY          BLDG 7              ");
    expected[41] = char(0xA8);
    expected.replace(52, 4, QByteArray(4, '\0'));
    expected.replace(60, 3, Hex("A8 E0 68"));
    expected[98] = 1;
    expected.replace(103, 2, Hex("C0 48"));
    EXPECT_EQ(EncodePanelBlock(c).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(KAVBlockPanelTest, NewPanelInternalPointOfCategoryTwo)
{
    auto panel = NewKAV(QYXF);
    TKAVBlockContext &c = Context(*panel);
    QByteArray expected(247, '\0');
    // Address 22, high byte first. Categories 0 and 1 hold ten points each, so category 2 starts
    // at 20 and its index 2 is 22.
    expected.replace(4, 2, Hex("00 16"));
    expected.replace(33, 4, Hex("00 00 00 4E"));
    expected.replace(46, 40, QByteArray("Reset").leftJustified(40, ' '));
    expected.replace(87, 3, Hex("A8 01 31"));
    expected[226] = char(0xFF);
    EXPECT_EQ(EncodeInternalPoint(c, 2, 22, 2, false).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(KAVBlockPanelTest, EveryBlockAndPointComesBackAsItWent)
{
    // The versions lie on both sides of the changes in the formats, such as the off-premises path
    // at 21 and the test frequency in hours at 18.
    for (const char *version : {"22", "20", "15", "14"}) {
        SCOPED_TRACE(version);
        auto source = NewKAV(QYXF, QLatin1String(version), QStringLiteral("S"));
        auto target = NewKAV(QYXF, QLatin1String(version), QStringLiteral("T"));
        TKAVBlockContext &from = Context(*source);
        TKAVBlockContext &to = Context(*target);
        // Values that differ from the new panel's, so a field that is not carried shows.
        TPropKAVPanel &p = *source->GetPropPanel();
        p.SetNumber_of_Loops(nl3);
        p.SetAnnunciator_Password(QStringLiteral("0042"));
        source->GetPropBanner()->SetLine_1(QStringLiteral("NORTH"));
        source->GetPropKAVDialer()->SetDTML_Level(TDTMLLevel(3));
        source->GetPropAccount(1)->SetPrimary_Phone(QStringLiteral("12*#,9"));
        source->GetPropKAVIPAccounts(2)->SetAccount_ID(QStringLiteral("0123"));
        source->GetPropKAVIPAccounts(2)->SetIP3(77);
        source->GetPropZone(5)->SetMessage_Line_1(QStringLiteral("STAIR B"));

        // The receiver layout is taken from the source's version, and both directions must use the
        // same one because the decoder is told the width.
        const bool wide = ReceiverBlockSize(StrictBlockVersion(from.Panel)) > kReceiverBlockSize;
        // Encodes the source, decodes into the target, then encodes the target and compares the
        // two blocks. A field the decoder drops keeps the target's new-panel value and shows up as
        // a difference, without a check for each property.
        const auto same = [&](const char *aWhat, auto aEncode, auto aDecode) {
            const QByteArray sent = aEncode(from);
            aDecode(to, sent);
            EXPECT_EQ(aEncode(to).toHex(' ').toStdString(), sent.toHex(' ').toStdString()) << aWhat;
        };
        same("panel", EncodePanelBlock, DecodePanelBlock);
        same("dialer", EncodeDialerBlock, DecodeDialerBlock);
        if (StrictBlockVersion(from.Panel) >= 21) {
            same("off-premises", EncodeOffPremisesBlock, DecodeOffPremisesBlock);
        } else { // an older panel's path is always telephone and IP
            // The path sent does not decide the path read here, so the property is checked in
            // place of the bytes.
            DecodeOffPremisesBlock(to, EncodeOffPremisesBlock(from));
            EXPECT_EQ(target->GetPropCMSPath()->GetCMS_Path(), cpTelcoandIP);
        }
        for (int n = 1; n <= kNumIPAccounts; ++n)
            same(
                "receiver", [&](TKAVBlockContext &x) { return EncodeReceiverBlock(x, n, wide); },
                [&](TKAVBlockContext &x, const QByteArray &b) { DecodeReceiverBlock(x, n, wide, b); });
        // The address runs on across the categories and does not restart with each. The table adds
        // up to 331 points, so the last address is 330 and needs both bytes of its field.
        int address = 0;
        for (int category = 0; category < 15; ++category)
            for (int index = 0; index < kPointCounts[category]; ++index, ++address)
                same(
                    "point",
                    [&](TKAVBlockContext &x) {
                        // The last argument is true just for the very first point, address 0.
                        return EncodeInternalPoint(x, category, address, index, address == 0);
                    },
                    [&](TKAVBlockContext &x, const QByteArray &b) {
                        DecodeInternalPoint(x, category, address, index, b);
                    });
        // Refused values are kept out of the panel and noted, so an empty list means the target
        // accepted everything its own version's encoder produced.
        EXPECT_TRUE(to.Notes.isEmpty()) << to.Notes.join('\n').toStdString();
    }
}
