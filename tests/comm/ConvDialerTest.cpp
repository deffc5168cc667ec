// The dialer memory: map, records, phone and account-ID packing, test time, text records, the
// write and read steps; and the event-code records with their slots and the zone placeholder.
#include "comm/ConvDialer.h"
#include "comm/ConvEventCodes.h"
#include "comm/ConvStatus.h"
#include "ConvTestSupport.h"

#include <gtest/gtest.h>

namespace {

using G = TConvGroup;
using L = TConvDialerLayout;

TEST(ConvDialer, MemoryMap)
{
    struct Case
    {
        L Layout;
        uint16_t Passcode, Account1, Account2, Settings, System, Zone1, Zone10, NAC1, NAC4, LCD1, LCD2;
    };
    const Case cases[] = {
        {L::KRODACT, 112, 116, 140, 164, 196, 260, 395, 485, 494, 606, 623},
        {L::PLMDACTOnPLM, 149, 153, 177, 201, 233, 321, 537, 561, 585, 627, 644},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvPasscodeAddress(c.Layout), c.Passcode);
        EXPECT_EQ(ConvAccountAddress(c.Layout, 1), c.Account1);
        EXPECT_EQ(ConvAccountAddress(c.Layout, 2), c.Account2);
        EXPECT_EQ(ConvSettingsAddress(c.Layout), c.Settings);
        EXPECT_EQ(ConvSystemEventsAddress(c.Layout), c.System);
        EXPECT_EQ(ConvIDCEventsAddress(c.Layout, 1), c.Zone1);
        EXPECT_EQ(ConvIDCEventsAddress(c.Layout, 10), c.Zone10);
        EXPECT_EQ(ConvNACEventsAddress(c.Layout, 1), c.NAC1);
        EXPECT_EQ(ConvNACEventsAddress(c.Layout, 4), c.NAC4);
        EXPECT_EQ(ConvLCDAddress(c.Layout, 1), c.LCD1);
        EXPECT_EQ(ConvLCDAddress(c.Layout, 2), c.LCD2);
    }
    EXPECT_EQ(ConvZoneTextAddress(1), 661);
    // Reads of the system events: 30 at 196, 30 at 226, 4 at 256; 40 at 233, 40 at 273, 8 at 313.
    EXPECT_EQ(ConvSystemReadAddress(L::KRODACT, 2), 226);
    EXPECT_EQ(ConvSystemReadAddress(L::KRODACT, 3), 256);
    EXPECT_EQ(ConvSystemReadSize(L::KRODACT, 3), 4);
    EXPECT_EQ(ConvSystemReadAddress(L::PLMDACTOnKRO, 2), 273);
    EXPECT_EQ(ConvSystemReadAddress(L::PLMDACTOnKRO, 3), 313);
    EXPECT_EQ(ConvSystemReadSize(L::PLMDACTOnKRO, 3), 8);
}

TEST(ConvDialer, PhoneAccountAndTimePacking)
{
    EXPECT_EQ(ConvPackPhone(QStringLiteral("1-23")).toHex(' '), QByteArray("21 f3 ff ff ff ff ff ff ff ff"));
    EXPECT_EQ(ConvUnpackPhone(ConvPackPhone(QStringLiteral("1-23"))), QStringLiteral("123"));
    EXPECT_EQ(ConvUnpackPhone(ConvPackPhone(QStringLiteral("*70,555#1"))), QStringLiteral("*70,555#1"));
    EXPECT_EQ(ConvPackPhone(QStringLiteral("123456789012345678901234")).size(), 10);   // first 20 kept
    EXPECT_EQ(ConvUnpackPhone(QByteArray::fromHex("BA F1")), QStringLiteral("AB1"));   // 10, 11; high 15 dropped
    EXPECT_EQ(ConvUnpackPhone(QByteArray::fromHex("21 3F 54")), QStringLiteral("12")); // low 15 ends
    EXPECT_EQ(ConvUnpackPhone(QByteArray::fromHex("21 F3 54")), QStringLiteral("12345")); // high 15 dropped
    EXPECT_EQ(ConvUnpackPhone(QByteArray()), QString());

    EXPECT_EQ(ConvPackAccountID(QStringLiteral("12")).toHex(' '), QByteArray("21 00 00"));
    EXPECT_EQ(ConvPackAccountID(QStringLiteral("12345678")).size(), 3); // cut to six
    EXPECT_EQ(ConvUnpackAccountID(QByteArray::fromHex("21 43 FF")), QStringLiteral("1234"));
    EXPECT_EQ(ConvUnpackAccountID(QByteArray::fromHex("BA 0C 77")), QStringLiteral("ABC0"));

    EXPECT_EQ(ConvPackTestTime(QStringLiteral("23:45")).toHex(' '), QByteArray("17 2d"));
    EXPECT_EQ(ConvPackTestTime(QStringLiteral("7:05")).toHex(' '), QByteArray("07 05"));
    for (const char *bad : {"", "25:00", "noon", "12:61"})
        EXPECT_EQ(ConvPackTestTime(QString::fromLatin1(bad)).toHex(' '), QByteArray("02 11")) << bad; // 02:17
    EXPECT_EQ(ConvUnpackTestTime(QByteArray::fromHex("09 05")), QStringLiteral("09:05"));
    EXPECT_EQ(ConvUnpackTestTime(QByteArray::fromHex("18 00")), QString()); // 24:00 is no time

    EXPECT_EQ(ConvPackText(QString(20, QLatin1Char('x')), true), QByteArray(16, 'x') + '\0');
    EXPECT_EQ(ConvPackText(QString(), true), QByteArray(17, '\0'));
    EXPECT_EQ(ConvPackText(QString(), false), QByteArray(16, ' ') + '\0');
    EXPECT_EQ(ConvUnpackText(QByteArray(17, '\0')), QString());
    EXPECT_EQ(ConvUnpackText(QByteArray("AB  ") + QByteArray(13, '\0')), QStringLiteral("AB  "));
}

TEST(ConvDialer, AccountRecordRoundTrip)
{
    sim::TFakeConvPanel p(KROC);
    p.Put(G::Account, 2, "Account_ID", "9A8B");
    p.Put(G::Account, 2, "Primary_Phone", "(555) 123-4567");
    p.Put(G::Account, 2, "Secondary_Phone", "*70,5551234");
    p.Put(G::Account, 2, "Retry_Count", "7");
    p.Put(G::Account, 2, "Event_Format", "rf42");
    const TConvDialerContext c{L::KRODACT, 10};
    const QByteArray rec = EncodeConvAccount(c, 2, ReaderOf(p));
    ASSERT_EQ(rec.size(), 24);
    EXPECT_EQ(rec.left(3).toHex(' '), QByteArray("a9 b8 00"));
    EXPECT_EQ(uint8_t(rec[23]), 0x17);
    const TConvAssignments a = DecodeConvAccount(c, 2, rec);
    EXPECT_EQ(Find(a, G::Account, 2, "Account_ID"), "9A8B");
    EXPECT_EQ(Find(a, G::Account, 2, "Primary_Phone"), "5551234567");
    EXPECT_EQ(Find(a, G::Account, 2, "Secondary_Phone"), "*70,5551234");
    EXPECT_EQ(Find(a, G::Account, 2, "Retry_Count"), "7");
    EXPECT_EQ(Find(a, G::Account, 2, "Event_Format"), "rf42");
    // On a KRO panel with the second series' dialer the accounts are that dialer's.
    const TConvAssignments b = DecodeConvAccount({L::PLMDACTOnKRO, 10}, 1, rec);
    EXPECT_EQ(Find(b, G::ConvPLMDialerAccount, 1, "Event_Format"), "rf42");
}

TEST(ConvDialer, SettingsRecords)
{
    sim::TFakeConvPanel k(KROC);
    k.Put(G::Account, 1, "Retry_Time", "30");
    k.Put(G::Dialer, 0, "Ring_Type", "Normal");
    k.Put(G::Dialer, 0, "Rings_To_Answer", "9");
    k.Put(G::Dialer, 0, "Transmission_Test_Frequency", "tfMonthly");
    k.Put(G::Dialer, 0, "Transmission_Test_Time", "not a time");
    k.Put(G::Dialer, 0, "Dialer_Mode", "LCD_Only");
    k.Put(G::Dialer, 0, "AC_Fail_Delay", "ac15_hours");
    k.Put(G::Panel, 0, "Marketplace", "Canada");
    const TConvDialerContext kc{L::KRODACT, 10};
    const QByteArray krs = EncodeConvDialerSettings(kc, ReaderOf(k));
    ASSERT_EQ(krs.size(), 20);
    EXPECT_EQ(uint8_t(krs[0]), 30);
    EXPECT_EQ(uint8_t(krs[2]), 0x91);                         // Ring_Type + 16 x Rings_To_Answer
    EXPECT_EQ(uint8_t(krs[4]), 0x25);                         // tone, tone, monthly
    EXPECT_EQ(krs.mid(5, 2).toHex(' '), QByteArray("02 11")); // 02:17
    EXPECT_EQ(uint8_t(krs[7]), 0x70);                         // LCD_Only is 0; both restorals; 15 hours
    EXPECT_EQ(uint8_t(krs[18]), 0x03);
    TConvAssignments a = DecodeConvDialerSettings(kc, krs);
    EXPECT_EQ(Find(a, G::Dialer, 0, "Transmission_Test_Time"), "02:17");
    EXPECT_EQ(Find(a, G::Dialer, 0, "Dialer_Mode"), "Single_Line_Dialer");
    EXPECT_EQ(Find(a, G::Panel, 0, "Marketplace"), "Canada");
    QByteArray odd = krs;
    odd[18] = 0x04; // bit 2 alone leaves the market place
    odd[7] = 0x05;  // dialer mode 5 leaves it
    odd[5] = 30;    // no time of day: left
    a = DecodeConvDialerSettings(kc, odd);
    EXPECT_EQ(Find(a, G::Panel, 0, "Marketplace"), "<none>");
    EXPECT_EQ(Find(a, G::Dialer, 0, "Dialer_Mode"), "<none>");
    EXPECT_EQ(Find(a, G::Dialer, 0, "Transmission_Test_Time"), "<none>");
    odd[18] = 0x00;
    EXPECT_EQ(Find(DecodeConvDialerSettings(kc, odd), G::Panel, 0, "Marketplace"), "US");

    // PLMDACT: a PLM panel writes its panel group's AC-fail hours and reads the dialer's value;
    // Marketplace is stored with the update notification detached; DST values out of range are
    // left (PLM) or fall back (KRO).
    sim::TFakeConvPanel p(PLMB);
    p.Put(G::Panel, 0, "AC_Fail_Delay", "1");
    p.Put(G::Dialer, 0, "DST_Start_Month", "March");
    p.Put(G::Dialer, 0, "Ring_Type", "Normal");
    const TConvDialerContext pc{L::PLMDACTOnPLM, 5};
    QByteArray prs = EncodeConvDialerSettings(pc, ReaderOf(p));
    ASSERT_EQ(prs.size(), 30);
    EXPECT_EQ(uint8_t(prs[2]), 0x51);
    EXPECT_EQ(uint8_t(prs[11]), 0x11); // dual line, 1 hour
    EXPECT_EQ(uint8_t(prs[25]), 0xA3); // October + 1, March + 1
    a = DecodeConvDialerSettings(pc, prs);
    EXPECT_EQ(Find(a, G::Dialer, 0, "AC_Fail_Delay"), "ac15_hours");
    EXPECT_EQ(Find(a, G::Account, 1, "Send_Restoral"), "Yes");
    bool quiet = false;
    for (const TConvAssignment &x : a)
        if (x.Name == "Marketplace")
            quiet = x.Quiet;
    EXPECT_TRUE(quiet);
    prs[25] = char(0xF0); // start month 0 - 1, end month 15 - 1
    prs[22] = 0x04;       // International
    a = DecodeConvDialerSettings(pc, prs);
    EXPECT_EQ(Find(a, G::Dialer, 0, "DST_Start_Month"), "<none>");
    EXPECT_EQ(Find(a, G::Panel, 0, "Marketplace"), "International");
    const TConvAssignments onKRO = DecodeConvDialerSettings({L::PLMDACTOnKRO, 10}, prs);
    EXPECT_EQ(Find(onKRO, G::ConvPLMDialer, 0, "DST_Start_Month"), "March");
    EXPECT_EQ(Find(onKRO, G::ConvPLMDialer, 0, "DST_End_Month"), "November");
    EXPECT_EQ(Find(onKRO, G::ConvPLMDialer, 0, "Conv_PLM_AC_Fail_Delay"), "1");
    EXPECT_EQ(Find(onKRO, G::Account, 1, "Send_Restoral"), "<none>");
}

TEST(ConvDialer, WriteAndReadSteps)
{
    struct Case
    {
        L Layout;
        int Zones, NACs;
        int Writes, Reads;
        uint8_t AfterNACs; // the write state after the last NAC
    };
    const Case cases[] = {
        {L::KRODACT, 10, 4, 22, 23, 148}, // 2 accounts, settings, 2 parts, 10, 4, restore, 2 LCD
        {L::PLMDACTOnKRO, 10, 4, 21, 22, 150},
        {L::PLMDACTOnPLM, 3, 2, 15, 16, 151}, // PLMA: ..., 3 zones, 2 NACs, 3 texts, 2 LCD
    };
    for (const Case &c : cases) {
        const auto w = ConvDialerWriteSteps(c.Layout, c.Zones, c.NACs);
        const auto r = ConvDialerReadSteps(c.Layout, c.Zones, c.NACs);
        EXPECT_EQ(int(w.size()), c.Writes);
        EXPECT_EQ(int(r.size()), c.Reads);
        EXPECT_EQ(w[size_t(5 + c.Zones + c.NACs)].State, c.AfterNACs);
        EXPECT_EQ(w.back().State, 150);
        EXPECT_EQ(r.back().State, 152);
    }
    const auto kro = ConvDialerWriteSteps(L::KRODACT, 10, 4);
    EXPECT_EQ(kro[0].Text, "Write To DIALER account 1");
    EXPECT_EQ(kro[1].ErrNum, 13);
    EXPECT_EQ(kro[1].ErrText, "Error writing Dialer Account 2");
    EXPECT_EQ(kro[2].ErrNum, 12);
    EXPECT_EQ(kro[3].Size, 33);
    EXPECT_EQ(kro[4].Address, 229);
    EXPECT_EQ(kro[4].Size, 30);
    EXPECT_EQ(kro[14].Text, "Write To DIALER IDC Event Zone 10");
    EXPECT_EQ(kro[14].ErrNum, 30);
    EXPECT_EQ(kro[14].ErrText, "Error Writing IDC10");
    EXPECT_EQ(kro[18].ErrText, "Error Writing NAC 4");
    EXPECT_EQ(kro[19].Address, 497);
    EXPECT_EQ(kro[21].ErrText, "Error Writing LCD2");
    EXPECT_EQ(kro[21].ErrNum, 98);
    const auto second = ConvDialerWriteSteps(L::PLMDACTOnKRO, 10, 4);
    EXPECT_EQ(second[0].Text, "Write To PLM DIALER account 1");
    EXPECT_EQ(second[2].Text, "Write To PLM DIALER Settings");
    EXPECT_EQ(second[3].Size + second[4].Size, 84); // 21 slots of four bytes written
    const auto plmRead = ConvDialerReadSteps(L::PLMDACTOnPLM, 3, 2);
    EXPECT_EQ(plmRead[11].Text, "Read IDC 1 Text");
    EXPECT_EQ(plmRead[11].ErrText, "Error Reading LCD Text1");
    EXPECT_EQ(plmRead[11].ErrNum, 100);
    EXPECT_EQ(plmRead[14].ErrText, "Error Reading LCD 1");
    EXPECT_EQ(plmRead[14].ErrNum, 99);
    EXPECT_EQ(plmRead[5].ErrNum, 55);
    const auto kroRead = ConvDialerReadSteps(L::KRODACT, 10, 4);
    EXPECT_EQ(kroRead[20].Text, "Reading From DIALER NAC/IDC Restore Code");
    EXPECT_EQ(kroRead[20].ErrText, "Error Reading restore code ");
    EXPECT_EQ(kroRead[6].Text, "Reading from DIALER IDC Event ZONE 1");
}

TEST(ConvEventCodes, RecordsAndPlaceholder)
{
    sim::TFakeConvPanel p(KROC);
    p.Put(G::IDCEvent, 1, "CID", "1A3");
    p.Put(G::IDCEvent, 1, "_42_Event_Digit_1", "3");
    p.Put(G::IDCEvent, 1, "_42_Event_Digit_2", "Z");
    p.Put(G::IDCZone, 10, "Act_Reporting", "Both");
    p.Put(G::IDCZone, 10, "Trbl_Reporting", "Account_2");
    for (int z = 1; z <= 10; ++z) {
        const QByteArray rec = EncodeConvIDCZone(L::KRODACT, z, ReaderOf(p));
        ASSERT_EQ(rec.size(), 15);
        EXPECT_EQ(uint8_t(rec[2]) >> 4, z) << z; // 'Z' is the zone's number, 10 is 0xA
    }
    const QByteArray z10 = EncodeConvIDCZone(L::KRODACT, 10, ReaderOf(p));
    EXPECT_EQ(uint8_t(z10[0]), 0x13); // CID digit 1, account Both
    EXPECT_EQ(uint8_t(z10[1]), 0x3A);
    EXPECT_EQ(uint8_t(z10[6]) & 0x0F, 2); // the third record (event 4) carries the trouble account

    // Reading zones 1 and 2 back restores the 'Z' and the CID with its hexadecimal digit.
    sim::TFakeConvPanel q(KROC);
    const QByteArray z1 = EncodeConvIDCZone(L::KRODACT, 1, ReaderOf(p));
    const QByteArray z2 = EncodeConvIDCZone(L::KRODACT, 2, ReaderOf(p));
    Store(q, DecodeConvIDCZone(L::KRODACT, 1, z1, {}));
    Store(q, DecodeConvIDCZone(L::KRODACT, 2, z2, z1));
    EXPECT_EQ(q.Value(G::IDCEvent, 1, "_42_Event_Digit_2"), "Z");
    EXPECT_EQ(q.Value(G::IDCEvent, 1, "_42_Event_Digit_1"), "3");
    EXPECT_EQ(q.Value(G::IDCEvent, 1, "CID"), "1A3");
    EXPECT_EQ(q.Value(G::IDCEvent, 5, "_42_Event_Digit_2"), "2"); // the same for every zone
    // An account nibble above 3: an IDC zone gets None, a NAC keeps its value.
    QByteArray z3 = EncodeConvIDCZone(L::KRODACT, 3, ReaderOf(p));
    z3[0] = char((uint8_t(z3[0]) & 0xF0) | 0x07);
    EXPECT_EQ(Find(DecodeConvIDCZone(L::KRODACT, 3, z3, z1), G::IDCZone, 3, "Act_Reporting"), "None");
    QByteArray n3 = EncodeConvNAC(L::KRODACT, 3, ReaderOf(p));
    n3[0] = char((uint8_t(n3[0]) & 0xF0) | 0x09);
    EXPECT_EQ(Find(DecodeConvNAC(L::KRODACT, 3, n3, {}), G::NACZone, 3, "Trbl_Reporting"), "<none>");

    // PLM: both digit-2s carry the placeholder; EventID 4 (Supervisory) gets the trouble account.
    sim::TFakeConvPanel m(PLMC);
    m.Put(G::PLMIDCEvent, 6, "Res_42_Digit_2", "z");
    m.Put(G::IDCZone, 2, "Trbl_Reporting", "None");
    const QByteArray m1 = EncodeConvIDCZone(L::PLMDACTOnPLM, 1, ReaderOf(m));
    const QByteArray m2 = EncodeConvIDCZone(L::PLMDACTOnPLM, 2, ReaderOf(m));
    ASSERT_EQ(m2.size(), 24);
    EXPECT_EQ(uint8_t(m2[7]) >> 4, 2);    // WaterFlow (6) restoral digit 2
    EXPECT_EQ(uint8_t(m2[12]) & 0x0F, 0); // the fourth record, EventID 4: Trbl_Reporting None
    sim::TFakeConvPanel r(PLMC);
    Store(r, DecodeConvIDCZone(L::PLMDACTOnPLM, 1, m1, {}));
    Store(r, DecodeConvIDCZone(L::PLMDACTOnPLM, 2, m2, m1));
    EXPECT_EQ(r.Value(G::PLMIDCEvent, 6, "Res_42_Digit_2"), "Z");
    EXPECT_EQ(r.Value(G::IDCZone, 2, "Trbl_Reporting"), "None");
    // A KRO panel with PLMDACT has no placeholder: 'Z' is 0.
    sim::TFakeConvPanel k2(KROC, PLMDACT);
    k2.Put(G::PLMIDCEvent, 1, "Act_42_Digit_2", "Z");
    EXPECT_EQ(uint8_t(EncodeConvIDCZone(L::PLMDACTOnKRO, 5, ReaderOf(k2))[2]) >> 4, 0);
}

TEST(ConvEventCodes, SystemEvents)
{
    sim::TFakeConvPanel p(KROC);
    p.Put(G::SystemEvent, 13, "Account", "Both");
    p.Put(G::SystemEvent, 13, "CID", "3B7");
    const QByteArray part1 = EncodeConvSystemEvents(L::KRODACT, 1, ReaderOf(p));
    ASSERT_EQ(part1.size(), 33);
    EXPECT_EQ(uint8_t(part1[0]), 0x33); // slot 1 is event 13: CID digit 1, account Both
    EXPECT_EQ(uint8_t(part1[1]), 0x7B);
    EXPECT_EQ(EncodeConvSystemEvents(L::KRODACT, 2, ReaderOf(p)).size(), 30);

    // KRO panel with PLMDACT: 21 slots written from the KRO list (84 bytes), 88 read back.
    sim::TFakeConvPanel k(KROC, PLMDACT);
    k.Put(G::SystemEvent, 2, "_42_Event_Digit_1", "4"); // slot 3: a restoral slot
    k.Put(G::SystemEvent, 2, "_42_Event_Digit_2", "7");
    k.Put(G::RestoreEvent, 1, "System_42_Restore_First_Digit", "C");
    k.Put(G::SystemEvent, 13, "_42_Event_Digit_1", "5"); // slot 1: not a restoral slot
    const QByteArray w = EncodeConvSystemEvents(L::PLMDACTOnKRO, 1, ReaderOf(k))
                         + EncodeConvSystemEvents(L::PLMDACTOnKRO, 2, ReaderOf(k));
    ASSERT_EQ(w.size(), 84);
    EXPECT_EQ(uint8_t(w[3]), 0x25);     // slot 1: restoral pair is digit 2 over digit 1
    EXPECT_EQ(uint8_t(w[8 + 2]), 0x74); // slot 3
    EXPECT_EQ(uint8_t(w[8 + 3]), 0x7C); // its restoral: digit 2 over the restore first digit
    int read = 0;
    for (int part = 1; part <= 3; ++part)
        read += ConvSystemReadSize(L::PLMDACTOnKRO, part);
    EXPECT_EQ(read, 88);

    // Reading refreshes the second-format list and the KRO list the write sends.
    QByteArray memory = w + QByteArray::fromHex("00 00 00 00"); // slot 22
    sim::TFakeConvPanel back(KROC, PLMDACT);
    back.Put(G::RestoreEvent, 1, "System_42_Restore_First_Digit", "0");
    for (int part = 1; part <= 3; ++part) {
        const int at = ConvSystemReadAddress(L::PLMDACTOnKRO, part) - ConvSystemEventsAddress(L::PLMDACTOnKRO);
        Store(back, DecodeConvSystemEvents(L::PLMDACTOnKRO, part,
                                           memory.mid(at, ConvSystemReadSize(L::PLMDACTOnKRO, part))));
    }
    EXPECT_EQ(back.Value(G::PLMSystemEvent, 2, "Res_42_Digit_1"), "C");
    EXPECT_EQ(back.Value(G::SystemEvent, 2, "_42_Event_Digit_2"), "7");
    EXPECT_EQ(back.Value(G::RestoreEvent, 1, "System_42_Restore_First_Digit"), "C");
    EXPECT_EQ(EncodeConvSystemEvents(L::PLMDACTOnKRO, 1, ReaderOf(back))
                  + EncodeConvSystemEvents(L::PLMDACTOnKRO, 2, ReaderOf(back)),
              w); // a write after the read sends what was read

    // Account nibbles above 3: the KRO format keeps the account, the second format takes None.
    QByteArray bad = part1.left(30);
    bad[0] = char(0x3F);
    const TConvAssignments a = DecodeConvSystemEvents(L::KRODACT, 1, bad);
    EXPECT_EQ(Find(a, G::SystemEvent, 13, "Account"), "<none>");
    EXPECT_EQ(Find(a, G::SystemEvent, 13, "CID"), "3B7");
    const TConvAssignments s = DecodeConvSystemEvents(L::PLMDACTOnPLM, 1, QByteArray(40, char(0x0F)));
    EXPECT_EQ(Find(s, G::PLMSystemEvent, 13, "Account"), "None");
    // The KRODACT read of part 3 takes the restore byte.
    const TConvAssignments r3 = DecodeConvSystemEvents(L::KRODACT, 3, QByteArray::fromHex("01 00 00 A9"));
    EXPECT_EQ(Find(r3, G::RestoreEvent, 1, "System_42_Restore_First_Digit"), "9");
    EXPECT_EQ(Find(r3, G::SystemEvent, 8, "Account"), "Account_1");
}

} // namespace

namespace {

TEST(ConvStatus, StatusReplyFields)
{
    QByteArray reply(kConvStatusReplyBytes, '\0');
    reply[0] = 3;
    reply[1] = 0x0A;
    reply[3] = char(0xFF);
    reply[4] = 12;
    reply[5] = 0x02;
    reply[6] = 0x10;
    reply[7] = 0x05;
    reply[8] = 0x01;
    for (int z = 0; z < 15; ++z)
        reply[9 + z] = char(0x7F);
    const QList<TConvStatusValue> v = DecodeConvStatus(reply, 3);
    const auto has = [&](TConvStatusPart part, int index, const char *name, const char *value) {
        return v.contains(TConvStatusValue{part, index, QString::fromLatin1(name), QString::fromLatin1(value)});
    };
    EXPECT_TRUE(has(TConvStatusPart::Panel, 0, "Version", "0A.00.FF"));
    EXPECT_TRUE(has(TConvStatusPart::Panel, 0, "Dialer_Version", "02.10.05"));
    EXPECT_TRUE(has(TConvStatusPart::Panel, 0, "Revision_Level", "12"));
    EXPECT_TRUE(has(TConvStatusPart::Panel, 0, "Jumper", "In"));
    EXPECT_TRUE(has(TConvStatusPart::Panel, 0, "Unattended_DownLoad", "Disabled"));
    EXPECT_TRUE(has(TConvStatusPart::IDC, 3, "Service_Detector", "Yes"));
    // A KROA keeps zones 1 to 3 and skips the other twelve zone bytes.
    for (const TConvStatusValue &x : v)
        EXPECT_FALSE(x.Part == TConvStatusPart::IDC && x.Index > 3);
    EXPECT_EQ(v.size(), 5 + 3 * 7 + 4 * 4 + 8 + 3 + 7);
    reply[8] = 0x10;
    const QList<TConvStatusValue> w = DecodeConvStatus(reply, 3);
    EXPECT_TRUE(w.contains(TConvStatusValue{TConvStatusPart::Panel, 0, "Jumper", "Out"}));
    EXPECT_TRUE(w.contains(TConvStatusValue{TConvStatusPart::Panel, 0, "Unattended_DownLoad", "Enabled"}));
    // A short reply gives only what it holds.
    EXPECT_EQ(DecodeConvStatus(reply.left(5), 10).size(), 2);
    EXPECT_TRUE(DecodeConvStatus(reply.left(1), 10).isEmpty());
}

} // namespace
