// The conventional configuration block: both families byte for byte, zones and NACs beyond the
// model, the decoding rules, and the remote-module bytes.
#include "comm/ConvBlock.h"
#include "foundation/QeltError.h"
#include "ConvTestSupport.h"

#include <gtest/gtest.h>

namespace {

using G = TConvGroup;

// The offsets checked here follow from a fixed layout: byte 0 holds panel flags, 15 zone slots
// take two bytes each (type, then options), and the NAC bytes start at 31. Zone z has its type at
// 2z - 1 and its options at 2z, so the type of zone 10 is byte 19.
TEST(ConvBlock, KROBlockByteForByte)
{
    sim::TFakeConvPanel p(KROC);
    p.Put(G::Panel, 0, "Auto_Signal_Silence", "as20Minutes");
    p.Put(G::Panel, 0, "Reset_Inhibit", "ss1Minute");
    p.Put(G::IDCZone, 1, "Zone_Type", "Monitor_nonLatching");
    p.Put(G::IDCZone, 1, "NAC_Zone_1", "Yes");
    p.Put(G::IDCZone, 1, "NAC_Zone_4", "Yes");
    p.Put(G::IDCZone, 1, "IDC_Class", "A");
    p.Put(G::IDCZone, 10, "Zone_Type", "WaterFlow_Supervisory");
    p.Put(G::NACZone, 1, "Output_Type", "Temporal");
    p.Put(G::NACZone, 1, "NAC_Class", "A");
    p.Put(G::NACZone, 4, "Output_Type", "Lumora_with_Horn_Silence");
    p.Put(G::NACZone, 4, "Silenceable", "No");
    const QByteArray block = EncodeConvBlock(TConvFamily::KRO, 10, 4, ReaderOf(p));
    ASSERT_EQ(block.size(), kKROBlockSize);
    EXPECT_EQ(uint8_t(block[0]), 0x05);
    EXPECT_EQ(uint8_t(block[1]), 0x80);
    EXPECT_EQ(uint8_t(block[2]), 0x19); // NAC 1, NAC 4 (10 zones), class A
    // No value was put for zone 2, so 0x01 comes from the fake panel's default zone type.
    EXPECT_EQ(uint8_t(block[3]), 0x01); // zone 2: Alarm_unverified
    EXPECT_EQ(uint8_t(block[19]), 0x20);
    for (int i = 21; i < 31; ++i)
        EXPECT_EQ(block[i], '\0') << i;  // zones 11-15
    EXPECT_EQ(uint8_t(block[31]), 0x32); // temporal, class A, silenceable
    // NAC 4 sits at 31 + 3. With Silenceable set to No, only the output bit 0x04 is left in the
    // byte.
    EXPECT_EQ(uint8_t(block[34]), 0x04);

    // KROB: zones 6-15 and NACs 3, 4 are zero; zone options never set bits 2 and 3.
    sim::TFakeConvPanel b(KROB);
    // All four NACs are asked for in each zone, yet a panel of five zones keeps only 0x01 + 0x02.
    for (int z = 1; z <= 5; ++z)
        for (const char *n : {"NAC_Zone_1", "NAC_Zone_2", "NAC_Zone_3", "NAC_Zone_4"})
            b.Put(G::IDCZone, z, n, "Yes");
    const QByteArray kb = EncodeConvBlock(TConvFamily::KRO, 5, 2, ReaderOf(b));
    for (int z = 0; z < 5; ++z)
        EXPECT_EQ(uint8_t(kb[2 + 2 * z]), 0x03) << z;
    // Five zones end at byte 2 * 5 = 10. The slots after that stay in the block as zeros, so the
    // NAC bytes don't move with the model.
    for (int i = 11; i < 31; ++i)
        EXPECT_EQ(kb[i], '\0') << i;
    EXPECT_EQ(kb.mid(33, 2), QByteArray(2, '\0'));
}

// This layout has three panel bytes, ten zone slots of four bytes from byte 3, and one byte per
// NAC from 43. Zone z starts at 4z - 1 and NAC n is at 42 + n, whatever the model's own counts
// are.
TEST(ConvBlock, PLMBlockByteForByte)
{
    sim::TFakeConvPanel p(PLMC);
    p.Put(G::Panel, 0, "AC_Fail_Delay", "9");
    p.Put(G::Panel, 0, "Panel_Operating_Mode", "Sprinkler_Supervisory");
    p.Put(G::Panel, 0, "Enable_Passcode", "Yes");
    p.Put(G::Panel, 0, "Auto_NAC_Silence", "30");
    p.Put(G::Panel, 0, "DZW_Mode", "Matrix");
    p.Put(G::Panel, 0, "WaterFlow_Delay", "wd150");
    p.Put(G::Panel, 0, "Disable_Lockout", "loRemote_Disconnect");
    p.Put(G::IDCZone, 1, "Zone_Type", "ppCross_Zone_Alarm");
    p.Put(G::IDCZone, 1, "Matrix_DZW_Relay", "5");
    p.Put(G::IDCZone, 1, "NAC_Zone_3", "Yes");
    p.Put(G::IDCZone, 1, "Service_Detector_Enable", "Yes");
    p.Put(G::IDCZone, 1, "Coder1", "1");
    p.Put(G::IDCZone, 1, "Coder2", "2");
    p.Put(G::IDCZone, 1, "Coder3", "3");
    p.Put(G::IDCZone, 1, "Coder4", "4");
    p.Put(G::NACZone, 2, "Output_Type", "ppCity_Tie");
    p.Put(G::NACZone, 2, "NAC_Class", "ppParallel");
    p.Put(G::NACZone, 2, "Silenceable", "Yes");
    const QByteArray block = EncodeConvBlock(TConvFamily::PLM, 10, 4, ReaderOf(p));
    ASSERT_EQ(block.size(), kPLMBlockSize);
    EXPECT_EQ(uint8_t(block[0]), 0x40 | 0x30 | 0x09);
    // The silence time is stored as the number itself: 30 is 0x1E.
    EXPECT_EQ(uint8_t(block[1]), 0x1E);        // matrix: bit 6 clear
    // The lockout code sits in the top three bits, 4 << 5 = 0x80, and the water flow delay in the
    // bits below it.
    EXPECT_EQ(uint8_t(block[2]), 0x80 | 0x1E); // lockout 4, delay ordinal 30
    // In the first byte the relay 5 is the high nibble and the zone type the low one. The options
    // 0x44 are NAC_Zone_3 (0x04) and the service detector (0x40). The four coder digits are packed
    // two to a byte.
    EXPECT_EQ(block.mid(3, 4).toHex(' '), QByteArray("5b 44 12 34"));
    // NAC 2 is byte 42 + 2. Its class takes bits 4 and 5, so 0x20 is class code 2, and the output
    // type is the low nibble, 6.
    EXPECT_EQ(uint8_t(block[44]), 0x80 | 0x20 | 0x06);

    // A PLMA has three zones and two NACs; the rest are zero bytes, and NAC_Zone_3 is never set.
    sim::TFakeConvPanel a(PLMA);
    a.Put(G::IDCZone, 1, "NAC_Zone_3", "Yes");
    const QByteArray ab = EncodeConvBlock(TConvFamily::PLM, 3, 2, ReaderOf(a));
    EXPECT_EQ(uint8_t(ab[4]), 0x00);
    // Three zones fill bytes 3 to 14, so the seven unused slots are 7 * 4 = 28 bytes from byte 15.
    // Unused NACs 3 and 4 are bytes 45 and 46.
    EXPECT_EQ(ab.mid(15, 28), QByteArray(28, '\0'));
    EXPECT_EQ(ab.mid(45, 2), QByteArray(2, '\0'));
}

// The encoder treats bad values in two ways: a number that can't be stored throws an error naming
// the property, while an unknown word for a flag or a KRO zone type is written as clear bits.
TEST(ConvBlock, ValueThatDoesNotFitNamesTheField)
{
    sim::TFakeConvPanel p(PLMC);
    p.Put(G::Panel, 0, "Auto_NAC_Silence", "40");
    try {
        EncodeConvBlock(TConvFamily::PLM, 10, 4, ReaderOf(p));
        // FAIL returns from the test, so the KRO checks below run only if the encoder threw.
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Auto_NAC_Silence"))) << e.Message().toStdString();
    }
    sim::TFakeConvPanel k(KROA);
    k.Put(G::Panel, 0, "Auto_Signal_Silence", "bogus");
    EXPECT_NO_THROW(EncodeConvBlock(TConvFamily::KRO, 3, 2, ReaderOf(k))); // a flag: any other value is clear
    k.Put(G::IDCZone, 2, "Zone_Type", "Nonsense");
    // Byte 3 is the type of zone 2. A zero type byte is skipped on decoding, so a panel that reads
    // this block back keeps the zone type it had.
    EXPECT_EQ(uint8_t(EncodeConvBlock(TConvFamily::KRO, 3, 2, ReaderOf(k))[3]), 0);
}

// A panel is encoded, decoded into a second panel of the same model and encoded again. Comparing
// the two blocks checks the encoder and decoder against each other without listing the expected
// bytes per model.
TEST(ConvBlock, RoundTripBothFamilies)
{
    for (const TPanelType model : {KROA, KROB, KROC, PLMA, PLMB, PLMC}) {
        sim::TFakeConvPanel p(model);
        const bool kro = p.Family() == TConvFamily::KRO;
        for (int z = 1; z <= p.IDCZoneCount(); ++z) {
            // Odd zones get class A and even zones class B, so both values make the trip in one
            // block.
            p.Put(G::IDCZone, z, "IDC_Class", z % 2 ? "A" : "B");
            p.Put(G::IDCZone, z, "NAC_Zone_2", "Yes");
            p.Put(G::IDCZone, z, "Zone_Type", kro ? "Supervisory_Latching" : "ppMonitor");
        }
        for (int n = 1; n <= p.NACCount(); ++n)
            p.Put(G::NACZone, n, "Silenceable", n == 1 ? "No" : "Yes");
        const QByteArray block = EncodeConvBlock(p.Family(), p.IDCZoneCount(), p.NACCount(), ReaderOf(p));
        const TConvAssignments a = DecodeConvBlock(p.Family(), p.IDCZoneCount(), p.NACCount(), block);
        // The second panel starts from its defaults, so the values put above can reach it only
        // through the decoded assignments. Each must also be accepted by SetValue.
        sim::TFakeConvPanel q(model);
        for (const TConvAssignment &x : a)
            EXPECT_TRUE(q.SetValue(x.Group, x.Index, x.Name, x.Value, x.Quiet)) << x.Name.toStdString();
        EXPECT_EQ(EncodeConvBlock(q.Family(), q.IDCZoneCount(), q.NACCount(), ReaderOf(q)), block)
            << EnumName(model).toStdString();
        // Nothing is decoded for zones or NACs beyond the model.
        for (const TConvAssignment &x : a) {
            // Index is a zone or NAC number only in these two groups; panel settings use index 0.
            if (x.Group == G::IDCZone) {
                EXPECT_LE(x.Index, p.IDCZoneCount());
            }
            if (x.Group == G::NACZone) {
                EXPECT_LE(x.Index, p.NACCount());
            }
        }
    }
}

TEST(ConvBlock, DecodingRules)
{
    QByteArray kro(kKROBlockSize, '\0');
    kro[1] = 0x03;       // zone 1: two type bits: left as it was
    kro[2] = char(0x0F); // NAC_Zone_3 and 4 only on a panel of 10 zones
    kro[31] = 0x07;      // NAC 1: the highest of the three output bits wins
    kro[32] = 0x00;      // NAC 2: no output bit: left as it was
    TConvAssignments a = DecodeConvBlock(TConvFamily::KRO, 5, 2, kro);
    EXPECT_EQ(Find(a, G::IDCZone, 1, "Zone_Type"), "<none>");
    EXPECT_EQ(Find(a, G::IDCZone, 2, "Zone_Type"), "<none>"); // 0x00
    EXPECT_EQ(Find(a, G::IDCZone, 1, "NAC_Zone_3"), "<none>");
    // 0x07 has bits 0x01, 0x02 and 0x04 set; 0x04 decides.
    EXPECT_EQ(Find(a, G::NACZone, 1, "Output_Type"), "Lumora_with_Horn_Silence");
    EXPECT_EQ(Find(a, G::NACZone, 2, "Output_Type"), "<none>");
    EXPECT_EQ(Find(a, G::Panel, 0, "Auto_Signal_Silence"), "asOff");
    // The same bytes are read again as a larger panel, so the counts passed in, not the block,
    // decide whether bits 2 and 3 of the options count.
    a = DecodeConvBlock(TConvFamily::KRO, 10, 4, kro);
    EXPECT_EQ(Find(a, G::IDCZone, 1, "NAC_Zone_4"), "Yes");

    QByteArray plm(kPLMBlockSize, '\0');
    plm[1] = 0x40;       // Common_Alarm, ssOff, silence 0
    plm[2] = char(0xA0); // lockout code 5: loNone
    plm[3] = 0x50;       // zone 1 type nibble 0: -1, left as it was; relay 5
    plm[4] = 0x0C;       // NAC_Zone_3 and 4 whatever the model
    plm[43] = 0x30;      // NAC 1: class 3 is no class; type nibble 0
    a = DecodeConvBlock(TConvFamily::PLM, 3, 2, plm);
    EXPECT_EQ(Find(a, G::Panel, 0, "DZW_Mode"), "Common_Alarm");
    EXPECT_EQ(Find(a, G::Panel, 0, "Reset_Inhibit"), "ssOff");
    EXPECT_EQ(Find(a, G::Panel, 0, "Auto_NAC_Silence"), "0");
    // 0xA0 >> 5 is 5, one past loRemote_Disconnect, which is 4.
    EXPECT_EQ(Find(a, G::Panel, 0, "Disable_Lockout"), "loNone");
    EXPECT_EQ(Find(a, G::Panel, 0, "Panel_Operating_Mode"), "<none>"); // 0 - 1
    EXPECT_EQ(Find(a, G::IDCZone, 1, "Zone_Type"), "<none>");
    EXPECT_EQ(Find(a, G::IDCZone, 1, "Matrix_DZW_Relay"), "5");
    EXPECT_EQ(Find(a, G::IDCZone, 1, "NAC_Zone_4"), "Yes");
    EXPECT_EQ(Find(a, G::NACZone, 1, "NAC_Class"), "<none>");
    EXPECT_EQ(Find(a, G::NACZone, 1, "Output_Type"), "<none>");

    // A short reply: nothing past its end is decoded.
    a = DecodeConvBlock(TConvFamily::PLM, 10, 4, plm.left(5));
    EXPECT_EQ(Find(a, G::IDCZone, 1, "Zone_Type"), "<none>"); // zone 1 not whole
    EXPECT_EQ(Find(a, G::Panel, 0, "DZW_Mode"), "Common_Alarm");
    // Seven bytes end exactly after zone 1 (3 + 4), so it is decoded and zone 2 is not.
    a = DecodeConvBlock(TConvFamily::PLM, 10, 4, plm.left(7));
    EXPECT_EQ(Find(a, G::IDCZone, 1, "Matrix_DZW_Relay"), "5");
    EXPECT_EQ(Find(a, G::IDCZone, 2, "Matrix_DZW_Relay"), "<none>");
}

TEST(ConvBlock, RemoteModuleBytes)
{
    const QByteArray bytes = QByteArray::fromHex("65 44"); // 0110 0101, 0100 0100
    TConvAssignments kro = DecodeConvRemoteModules(TConvFamily::KRO, bytes);
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZK_A"), "Present");
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZK_B"), "Not_Present");
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZQ1_A"), "Present");
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZQ1_B"), "Present");
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZQ2_B"), "Present");
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZW3_A"), "<none>"); // not read on a KRO panel
    EXPECT_EQ(Find(kro, G::RemoteModule, 0, "DZW3_B"), "<none>");
    // A module that is absent still gets an entry, Not_Present, as DZK_B shows. The two DZW3
    // entries are left out altogether.
    EXPECT_EQ(kro.size(), 12);
    const TConvAssignments plm = DecodeConvRemoteModules(TConvFamily::PLM, bytes);
    EXPECT_EQ(Find(plm, G::RemoteModule, 0, "DZW3_A"), "Present");
    EXPECT_EQ(Find(plm, G::RemoteModule, 0, "DZW3_B"), "Present");
    // A family that is neither KRO nor PLM has its DZW3 modules read as on a PLM panel.
    EXPECT_EQ(Find(DecodeConvRemoteModules(TConvFamily::Other, bytes), G::RemoteModule, 0, "DZW3_A"), "Present");
    // With one byte of the two, the six entries it yields are still decoded.
    EXPECT_TRUE(DecodeConvRemoteModules(TConvFamily::PLM, bytes.left(1)).size() == 6);
}

} // namespace
