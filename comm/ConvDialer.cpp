/*
 * Lists the requests that write or read a conventional panel's dialer memory, and turns the record
 * of one request into bytes or property values. The layout and the zone and NAC counts decide
 * which steps are listed, with their addresses and sizes. Accounts, settings, restore digits and
 * texts are described by field tables that encoding and decoding share; event codes go to
 * ConvEventCodes. A step's kind and number pick the coder again later, so the context given then
 * must have the layout the list was built for.
 */
#include "comm/ConvDialer.h"

#include "comm/CommTexts.h"
#include "comm/ConvEventCodes.h"
#include "property_model/PropertyType.h"

namespace {

using G = TConvGroup;
using K = TConvDialerStep::TKind;
// Marks a field whose property index is the record's own number, taken from
// TConvRecordContext::Index, so that one table serves both accounts or all zones.
constexpr int R = kRecordIndex;
constexpr int kRestoreEventID = 1;
constexpr int kLCDLines = 2;

// States of the dialer transfers.
enum : uint8_t {
    // A state names a kind of record, not one record: the accounts, zones, NACs and lines share
    // theirs and are told apart by the step's Number.
    stWriteAccount = 6,
    stWriteSettings = 7,
    // The write steps compute the state as stWriteSystem1 + part - 1, so stWriteSystem2 must stay
    // the next value up.
    stWriteSystem1 = 8,
    stWriteSystem2 = 9,
    stWriteIDC = 16,
    stWriteNAC = 48,
    stReadAccount = 66,
    stReadSettings = 67,
    stReadSystem1 = 68, // 69, 70 the parts after it
    stReadIDC = 80,
    stReadNAC = 112,
    stWriteRestore = 148,
    stReadRestore = 149,
    stWriteLCD = 150,
    stWriteZoneText = 151,
    stReadLCD = 152,
    stReadZoneText = 153,
};

const TConvRecordLayout &Account()
{
    static const TConvRecordLayout layout{kAccountRecordSize,
                                          {
                                              ConvWide(TConvFieldKind::AccountID, 0, G::Account, R, "Account_ID"),
                                              ConvWide(TConvFieldKind::Phone, 3, G::Account, R, "Primary_Phone"),
                                              ConvWide(TConvFieldKind::Phone, 13, G::Account, R,
                                                       "Secondary_Phone"),
                                              ConvNumber(23, 0, 4, G::Account, R, "Retry_Count"),
                                              ConvFlag(23, 4, G::Account, R, "Event_Format", "rf42", "rfCID"),
                                          }};
    return layout;
}

// The record holds values of both accounts at once, so its Account fields name index 1 or 2
// themselves instead of R, and it is coded with record index 0. Several bytes are shared between
// fields: a ring type of 1 with 4 rings makes byte 2 0x41.
const TConvRecordLayout &KRODACTSettings()
{
    static const TConvRecordLayout layout{
        20,
        {
            ConvNumber(0, 0, 8, G::Account, 1, "Retry_Time"),
            ConvNumber(1, 0, 8, G::Account, 2, "Retry_Time"),
            ConvNumber(2, 0, 4, G::Dialer, 0, "Ring_Type", &EnumInfo<TRingType>()),
            ConvNumber(2, 4, 4, G::Dialer, 0, "Rings_To_Answer"),
            ConvNumber(3, 0, 8, G::DialerConfig, 0, "Calling_Party_Disconnect"),
            ConvFlag(4, 0, G::Dialer, 0, "Line_1_Dialing", "Tone", "Pulse"),
            ConvFlag(4, 2, G::Dialer, 0, "Line_2_Dialing", "Tone", "Pulse"),
            ConvFlag(4, 3, G::Dialer, 0, "CallBack_Enable", "Yes", "No"),
            ConvLastBit(4, G::Dialer, 0, "Transmission_Test_Frequency", {{"tfDaily", 0x10}, {"tfMonthly", 0x20}},
                        "tfNone"),
            ConvWide(TConvFieldKind::TestTime, 5, G::Dialer, 0, "Transmission_Test_Time"),
            ConvCodes(7, 0, 4, G::Dialer, 0, "Dialer_Mode",
                      {{"Single_Line_Dialer", 0}, {"Dual_Line_Dialer", 1}, {"Modem_Only", 2}}),
            ConvFlag(7, 4, G::Account, 1, "Send_Restoral", "Yes", "No"),
            ConvFlag(7, 5, G::Account, 2, "Send_Restoral", "Yes", "No"),
            ConvFlag(7, 6, G::Dialer, 0, "AC_Fail_Delay", "ac15_hours", "ac6_hours"),
            ConvWide(TConvFieldKind::Phone, 8, G::Dialer, 0, "CallBack_Number"),
            ConvFlag(18, 0, G::Panel, 0, "Daylight_Saving_Time", "Yes", "No"),
            // Canada when bit 1 is set; US when bits 1 and 2 are clear; bit 2 alone leaves it.
            ConvCodes(18, 1, 2, G::Panel, 0, "Marketplace",
                      {{"Canada", 1}, {"US", 0, coDecode}, {"Canada", 3, coDecode}}),
            ConvNumber(19, 0, 8, G::Dialer, 0, "Swinger_Shutdown"),
        }};
    return layout;
}

// One table for both panel families. A bit may be listed more than once, with flags limiting an
// entry to a family or a direction: byte 7 bits 4 and 5 belong to the dialer's Account_1_Restore
// and Account_2_Restore, and on reading a PLM panel they also fill the accounts' Send_Restoral.
// Without such limits a write would have two sources for the same bits.
const TConvRecordLayout &PLMDACTSettings()
{
    static const TConvRecordLayout layout{
        30,
        {
            ConvNumber(0, 0, 8, G::Account, 1, "Retry_Time"),
            ConvNumber(1, 0, 8, G::Account, 2, "Retry_Time"),
            ConvCodes(2, 0, 4, G::Dialer, 0, "Ring_Type", {{"Any", 0}, {"Normal", 1}}, "Any"),
            ConvNumber(2, 4, 4, G::Dialer, 0, "Rings_To_Answer"),
            ConvNumber(3, 0, 8, G::DialerConfig, 0, "Calling_Party_Disconnect"),
            ConvNumber(4, 0, 8, G::DialerConfig, 0, "Line_1_Cut_Duration"),
            ConvNumber(5, 0, 8, G::DialerConfig, 0, "Line_2_Cut_Duration"),
            ConvNumber(6, 0, 8, G::DialerConfig, 0, "Dial_Tone_TimeOut"),
            ConvFlag(7, 0, G::Dialer, 0, "Line_1_Dialing", "Tone", "Pulse"),
            ConvFlag(7, 2, G::Dialer, 0, "Line_2_Dialing", "Tone", "Pulse"),
            ConvFlag(7, 3, G::Dialer, 0, "CallBack_Enable", "Yes", "No"),
            ConvFlag(7, 4, G::Dialer, 0, "Account_1_Restore", "Yes", "No"),
            ConvFlag(7, 5, G::Dialer, 0, "Account_2_Restore", "Yes", "No"),
            ConvFlag(7, 6, G::Dialer, 0, "Ground_Fault", "Yes", "No"),
            ConvFlag(7, 7, G::Dialer, 0, "Blind_Call_Dial", "Yes", "No"),
            ConvFlag(7, 4, G::Account, 1, "Send_Restoral", "Yes", "No", coDecode | coPLMPanel),
            ConvFlag(7, 5, G::Account, 2, "Send_Restoral", "Yes", "No", coDecode | coPLMPanel),
            ConvWide(TConvFieldKind::TestTime, 8, G::Dialer, 0, "Transmission_Test_Time"),
            ConvNumber(10, 0, 8, G::Dialer, 0, "Test_Message_Frequency"),
            ConvNumber(11, 0, 4, G::Dialer, 0, "Dialer_Mode", &EnumInfo<TDialerMode>()),
            // The AC-fail delay: the second-series dialer's own on a KRO panel; on a PLM panel
            // written from the panel group's hour count and read into the dialer's two values.
            ConvNumber(11, 4, 4, G::Dialer, 0, "Conv_PLM_AC_Fail_Delay", nullptr, 0, coKROPanel),
            ConvNumber(11, 4, 4, G::Panel, 0, "AC_Fail_Delay", nullptr, 0, coEncode | coPLMPanel),
            ConvNumber(11, 4, 4, G::Dialer, 0, "AC_Fail_Delay", &EnumInfo<TACFailDelay>(), 0,
                       coDecode | coPLMPanel),
            ConvWide(TConvFieldKind::Phone, 12, G::Dialer, 0, "CallBack_Number"),
            ConvFlag(22, 0, G::Panel, 0, "Daylight_Saving_Time", "Yes", "No", coEncode),
            ConvCodes(22, 1, 2, G::Panel, 0, "Marketplace",
                      {{"Canada", 1}, {"US", 0, coDecode}, {"International", 2, coDecode}}, nullptr, coKROPanel),
            ConvCodes(22, 1, 2, G::Panel, 0, "Marketplace",
                      {{"Canada", 1}, {"US", 0, coDecode}, {"International", 2, coDecode}}, nullptr,
                      coPLMPanel | coQuiet),
            ConvNumber(23, 0, 8, G::Dialer, 0, "Swinger_Shutdown"),
            ConvNumber(24, 0, 8, G::Dialer, 0, "DST_ADjustment"),
            ConvNumber(25, 0, 4, G::Dialer, 0, "DST_Start_Month", &EnumInfo<TMonth>(), 1),
            ConvNumber(25, 4, 4, G::Dialer, 0, "DST_End_Month", &EnumInfo<TMonth>(), 1),
            ConvNumber(26, 0, 4, G::Dialer, 0, "DST_Start_Week", &EnumInfo<TDSTWeek>()),
            ConvNumber(26, 4, 4, G::Dialer, 0, "DST_End_Week", &EnumInfo<TDSTWeek>()),
            ConvNumber(27, 0, 4, G::Dialer, 0, "DST_Start_Weekday", &EnumInfo<TWeekDay>()),
            ConvNumber(27, 4, 4, G::Dialer, 0, "DST_End_Weekday", &EnumInfo<TWeekDay>()),
            ConvNumber(28, 0, 8, G::Dialer, 0, "DST_Start_Hour"),
            ConvNumber(29, 0, 8, G::Dialer, 0, "DST_End_Hour"),
        }};
    return layout;
}

// On a KRO panel a DST value the property refuses reads as its fall-back.
void SetKROFallbacks(TConvRecordLayout &layout)
{
    static const std::pair<const char *, const char *> kFallbacks[] = {
        {"DST_Start_Month", "March"}, {"DST_End_Month", "November"},   {"DST_Start_Week", "Second"},
        {"DST_End_Week", "First"},    {"DST_Start_Weekday", "Sunday"}, {"DST_End_Weekday", "Sunday"},
    };
    for (TConvField &f : layout.Fields)
        for (const auto &[name, fallback] : kFallbacks)
            if (qstrcmp(f.Name, name) == 0) {
                f.Fallback = fallback;
                // Added to the field's other restrictions, not put in their place. The flag ties
                // the fall-back to KRO panels, although PLM panels are coded from this same table.
                f.Only |= coFallbackOnKRO;
            }
}

// Works on a changed copy, because PLMDACTSettings() hands out a const table. The lambda runs
// once, on the first call, so the search by name is not repeated for later records.
const TConvRecordLayout &PLMDACTSettingsWithFallbacks()
{
    static const TConvRecordLayout layout = [] {
        TConvRecordLayout l = PLMDACTSettings();
        SetKROFallbacks(l);
        return l;
    }();
    return layout;
}

// The IDC digit is the low nibble and the NAC digit the high one: IDC digit 3 and NAC digit 5 make
// 0x53.
const TConvRecordLayout &RestoreByte()
{
    static const TConvRecordLayout layout{
        1,
        {
            ConvHexDigit(0, 0, G::RestoreEvent, kRestoreEventID, "IDC_42_Restore_First_Digit"),
            ConvHexDigit(0, 4, G::RestoreEvent, kRestoreEventID, "NAC_42_Restore_First_Digit"),
        }};
    return layout;
}

const TConvRecordLayout &LCDLine(int line)
{
    static const TConvRecordLayout line1{kTextRecordSize,
                                         {ConvWide(TConvFieldKind::LCDText, 0, G::Banner, 0, "Line_1")}};
    static const TConvRecordLayout line2{kTextRecordSize,
                                         {ConvWide(TConvFieldKind::LCDText, 0, G::Banner, 0, "Line_2")}};
    return line == 1 ? line1 : line2;
}

const TConvRecordLayout &ZoneText()
{
    static const TConvRecordLayout layout{kTextRecordSize,
                                          {ConvWide(TConvFieldKind::ZoneText, 0, G::IDCZone, R, "Description")}};
    return layout;
}

// Translates the dialer layout into the terms that limit the table fields. PLMDACTOnKRO yields
// family KRO with SecondDialerOnKRO set, so such a panel is coded by the second-series table but
// under KRO rules. Tables without R fields are given index 0.
TConvRecordContext RecordContext(const TConvDialerContext &c, int index)
{
    TConvRecordContext r;
    r.Family = c.Layout == TConvDialerLayout::PLMDACTOnPLM ? TConvFamily::PLM : TConvFamily::KRO;
    r.TenZones = c.Zones == 10;
    r.Index = index;
    r.SecondDialerOnKRO = c.Layout == TConvDialerLayout::PLMDACTOnKRO;
    return r;
}

// Both PLMDACT layouts take the table with the fall-backs; the coFallbackOnKRO flag in its fields,
// not the choice made here, keeps them from applying on a PLM panel.
const TConvRecordLayout &Settings(TConvDialerLayout L)
{
    return IsPLMDACT(L) ? PLMDACTSettingsWithFallbacks() : KRODACTSettings();
}

// With numbered set, the record number is added to the base error number and to the end of the
// error text, so IDC zone 3 reports err.Number + 3. The system parts have a Number too but pass
// false, because each part has its own error entry.
TConvDialerStep Step(K kind, int number, uint8_t state, const char *text, const TConvErrorText &err, bool numbered,
                     uint16_t address, int size)
{
    TConvDialerStep s;
    s.Kind = kind;
    s.Number = number;
    s.State = state;
    // The number is filled in only where the text has the marker, as QString::arg() warns about a
    // text without one.
    s.Text = number > 0 && QByteArrayView(text).contains("%1") ? QString::fromLatin1(text).arg(number)
                                                               : QString::fromLatin1(text);
    s.ErrNum = err.Number + (numbered ? number : 0);
    s.ErrText = QString::fromLatin1(err.Text) + (numbered ? QString::number(number) : QString());
    s.Address = address;
    s.Size = size;
    return s;
}

// The zone-text, restore or nothing step after the NACs, and the two LCD lines.
void AppendTail(std::vector<TConvDialerStep> &steps, TConvDialerLayout L, int zones, bool write)
{
    // KRODACT keeps the IDC and NAC restore digits in a byte of their own. NAC 4 takes 494 to 496
    // (3 * 4 + 482), so address 497 follows directly. A KRO panel with PLMDACT enters neither
    // branch and gets the LCD lines alone.
    if (L == TConvDialerLayout::KRODACT) {
        steps.push_back(write ? Step(K::RestoreCode, 0, stWriteRestore, kWriteRestoreStep, kErrWriteRestoreCode,
                                     false, kRestoreCodeAddress, 1)
                              : Step(K::RestoreCode, 0, stReadRestore, kReadRestoreStep, kErrReadRestoreCode,
                                     false, kRestoreCodeAddress, 1));
    } else if (L == TConvDialerLayout::PLMDACTOnPLM) {
        for (int z = 1; z <= zones; ++z)
            steps.push_back(write ? Step(K::ZoneText, z, stWriteZoneText, kWriteZoneTextStep, kErrWriteIDCText,
                                         true, ConvZoneTextAddress(z), kTextRecordSize)
                                  : Step(K::ZoneText, z, stReadZoneText, kReadZoneTextStep, kErrReadZoneText, true,
                                         ConvZoneTextAddress(z), kTextRecordSize));
    }
    for (int l = 1; l <= kLCDLines; ++l)
        steps.push_back(write ? Step(K::LCD, l, stWriteLCD, kWriteLCDStep, kErrWriteLCD, true,
                                     ConvLCDAddress(L, l), kTextRecordSize)
                              : Step(K::LCD, l, stReadLCD, kReadLCDStep, kErrReadLCD, true, ConvLCDAddress(L, l),
                                     kLCDReadSize));
}

} // namespace

// The sizes come from the layout and not from encoded data, so a change to a record's encoder must
// be matched in ConvDialerMap or in the slot ranges. A KRODACT panel with 3 zones and 2 NACs gets
// 2 accounts + 1 settings + 2 system + 3 IDC + 2 NAC + 1 restore + 2 LCD = 13 steps.
std::vector<TConvDialerStep> ConvDialerWriteSteps(TConvDialerLayout L, int Zones, int NACs)
{
    const bool plmText = L == TConvDialerLayout::PLMDACTOnKRO;
    std::vector<TConvDialerStep> steps;
    for (int a = 1; a <= 2; ++a)
        steps.push_back(Step(K::Account, a, stWriteAccount, plmText ? kWritePLMAccountStep : kWriteAccountStep,
                             kErrWriteAccount, true, ConvAccountAddress(L, a), kAccountRecordSize));
    steps.push_back(Step(K::Settings, 0, stWriteSettings, plmText ? kWritePLMSettingsStep : kWriteSettingsStep,
                         kErrWriteSettings, false, ConvSettingsAddress(L), ConvSettingsSize(L)));
    const TConvErrorText *systemErrors[] = {&kErrWriteSystem1, &kErrWriteSystem2};
    for (int p = 1; p <= 2; ++p) {
        // A part covers whole slots, so its size is the slot count times the record size: KRODACT
        // sends 11 * 3 = 33 and 10 * 3 = 30 bytes, together the 63 of the map.
        const TConvSlotRange r = ConvSystemWriteSlots(L, p);
        TConvDialerStep s =
            Step(K::SystemEvents, p, uint8_t(stWriteSystem1 + p - 1), kWriteSystemStep, *systemErrors[p - 1],
                 false, ConvSystemWriteAddress(L, p), (r.Last - r.First + 1) * ConvEventRecordSize(L));
        steps.push_back(s);
    }
    for (int z = 1; z <= Zones; ++z)
        steps.push_back(Step(K::IDCEvents, z, stWriteIDC, kWriteIDCStep, kErrWriteIDC, true,
                             ConvIDCEventsAddress(L, z), ConvIDCEventsSize(L)));
    for (int n = 1; n <= NACs; ++n)
        steps.push_back(Step(K::NACEvents, n, stWriteNAC, kWriteNACStep, kErrWriteNAC, true,
                             ConvNACEventsAddress(L, n), ConvNACEventsSize(L)));
    AppendTail(steps, L, Zones, true);
    return steps;
}

// Follows the order of the write list, but the system events come in three parts, so a KRODACT
// panel with 3 zones and 2 NACs gets 14 steps. Part numbers do not mean the same slots in the two
// lists: part 2 starts at slot 12 when written and at slot 11 when read. Steps of this list are
// therefore for decoding, those of the write list for encoding.
std::vector<TConvDialerStep> ConvDialerReadSteps(TConvDialerLayout L, int Zones, int NACs)
{
    std::vector<TConvDialerStep> steps;
    for (int a = 1; a <= 2; ++a)
        steps.push_back(Step(K::Account, a, stReadAccount, kReadAccountStep, kErrReadAccount, true,
                             ConvAccountAddress(L, a), kAccountRecordSize));
    steps.push_back(Step(K::Settings, 0, stReadSettings, kReadSettingsStep, kErrReadSettings, false,
                         ConvSettingsAddress(L), ConvSettingsSize(L)));
    const TConvErrorText *systemErrors[] = {&kErrReadSystem1, &kErrReadSystem2, &kErrReadSystem3};
    for (int p = 1; p <= 3; ++p)
        steps.push_back(Step(K::SystemEvents, p, uint8_t(stReadSystem1 + p - 1), kReadSystemStep,
                             *systemErrors[p - 1], false, ConvSystemReadAddress(L, p), ConvSystemReadSize(L, p)));
    // Ascending order matters: zone 2 is decoded against the bytes read for zone 1, so those must
    // have arrived before. The NACs below depend on NAC 1 in the same way.
    for (int z = 1; z <= Zones; ++z)
        steps.push_back(Step(K::IDCEvents, z, stReadIDC, kReadIDCStep, kErrReadIDC, true,
                             ConvIDCEventsAddress(L, z), ConvIDCEventsSize(L)));
    for (int n = 1; n <= NACs; ++n)
        steps.push_back(Step(K::NACEvents, n, stReadNAC, kReadNACStep, kErrReadNAC, true,
                             ConvNACEventsAddress(L, n), ConvNACEventsSize(L)));
    AppendTail(steps, L, Zones, false);
    return steps;
}

QByteArray EncodeConvAccount(const TConvDialerContext &Context, int Account_, const TConvValueReader &Read)
{
    return EncodeConvRecord(Account(), RecordContext(Context, Account_), Read);
}

QByteArray EncodeConvDialerSettings(const TConvDialerContext &Context, const TConvValueReader &Read)
{
    return EncodeConvRecord(Settings(Context.Layout), RecordContext(Context, 0), Read);
}

TConvAssignments DecodeConvAccount(const TConvDialerContext &Context, int Account_, QByteArrayView Bytes)
{
    return DecodeConvRecord(Account(), RecordContext(Context, Account_), Bytes);
}

// Context.Layout alone decides how the bytes are understood. The two settings tables agree in
// bytes 0 to 3 and differ from byte 4 on, so a wrong layout would put values under the wrong
// properties.
TConvAssignments DecodeConvDialerSettings(const TConvDialerContext &Context, QByteArrayView Bytes)
{
    return DecodeConvRecord(Settings(Context.Layout), RecordContext(Context, 0), Bytes);
}

// Number is used as account, system part, zone, NAC or LCD line according to Kind, and is ignored
// for the settings and the restore byte.
QByteArray EncodeConvDialerStep(const TConvDialerStep &Step_, const TConvDialerContext &Context,
                                const TConvValueReader &Read)
{
    const TConvDialerLayout L = Context.Layout;
    switch (Step_.Kind) {
    case K::Account: return EncodeConvAccount(Context, Step_.Number, Read);
    case K::Settings: return EncodeConvDialerSettings(Context, Read);
    case K::SystemEvents: return EncodeConvSystemEvents(L, Step_.Number, Read);
    case K::IDCEvents: return EncodeConvIDCZone(L, Step_.Number, Read);
    case K::NACEvents: return EncodeConvNAC(L, Step_.Number, Read);
    case K::RestoreCode: return EncodeConvRecord(RestoreByte(), RecordContext(Context, 0), Read);
    case K::ZoneText: return EncodeConvRecord(ZoneText(), RecordContext(Context, Step_.Number), Read);
    case K::LCD: return EncodeConvRecord(LCDLine(Step_.Number), RecordContext(Context, 0), Read);
    }
    return {};
}

// Zone1 goes to the IDC events and NAC1 to the NAC events; the other kinds ignore both. If they
// are left empty, zone 2 and NAC 2 yield no placeholder, and digit 2 stays as zone 1 or NAC 1 gave
// it.
TConvAssignments DecodeConvDialerStep(const TConvDialerStep &Step_, const TConvDialerContext &Context,
                                      QByteArrayView Reply, QByteArrayView Zone1, QByteArrayView NAC1)
{
    const TConvDialerLayout L = Context.Layout;
    switch (Step_.Kind) {
    case K::Account: return DecodeConvAccount(Context, Step_.Number, Reply);
    case K::Settings: return DecodeConvDialerSettings(Context, Reply);
    case K::SystemEvents: return DecodeConvSystemEvents(L, Step_.Number, Reply);
    case K::IDCEvents: return DecodeConvIDCZone(L, Step_.Number, Reply, Zone1);
    case K::NACEvents: return DecodeConvNAC(L, Step_.Number, Reply, NAC1);
    case K::RestoreCode: return DecodeConvRecord(RestoreByte(), RecordContext(Context, 0), Reply);
    case K::ZoneText: return DecodeConvRecord(ZoneText(), RecordContext(Context, Step_.Number), Reply);
    case K::LCD: return DecodeConvRecord(LCDLine(Step_.Number), RecordContext(Context, 0), Reply);
    }
    return {};
}
