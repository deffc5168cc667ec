/*
 * Packs event codes into the dialer's three-byte (KRODACT) or four-byte (PLMDACT) records and
 * unpacks them again. System events lie in a fixed slot order and travel in parts, which the write
 * and the read divide differently. An IDC or NAC record takes its account from the zone or NAC and
 * its codes from an event list that they all share. Encoding therefore repeats the codes for each
 * number, and decoding gathers them back from numbers 1 and 2, or on a KRO panel with PLMDACT from
 * every one.
 */
#include "comm/ConvEventCodes.h"

#include "comm/ConvRequests.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyType.h"

namespace {

const QString kAccount = QStringLiteral("Account");
const QString kCID = QStringLiteral("CID");
const QString kDigit1 = QStringLiteral("_42_Event_Digit_1");
const QString kDigit2 = QStringLiteral("_42_Event_Digit_2");
const QString kActDigit1 = QStringLiteral("Act_42_Digit_1");
const QString kActDigit2 = QStringLiteral("Act_42_Digit_2");
const QString kResDigit1 = QStringLiteral("Res_42_Digit_1");
const QString kResDigit2 = QStringLiteral("Res_42_Digit_2");
const QString kActReporting = QStringLiteral("Act_Reporting");
const QString kTrblReporting = QStringLiteral("Trbl_Reporting");
const QString kSystemRestoreDigit = QStringLiteral("System_42_Restore_First_Digit");
const QString kPlaceholder = QStringLiteral("Z");
constexpr int kRestoreEventID = 1;
constexpr int kMaxAccountNibble = 3;
// The slot of a KRO panel with PLMDACT whose restoral digit 1 gives the restore first digit back
// (the first slot that carries it).
constexpr int kFirstRestoralSlot = 3;

// A character past the end counts as 0, so a CID of "60" is packed as "600" and an empty digit as
// 0.
uint8_t Hex(const QString &s, qsizetype i)
{
    return i < s.size() ? ConvHexValue(s[i]) : 0;
}

// The nibble is the ordinal of the name in TAccountType, so the order of that type is part of the
// panel's format. A value that is no such name raises the error; name serves its message only.
uint8_t AccountNibble(const QString &value, const QString &name)
{
    const int n = EnumInfo<TAccountType>().FindOrdinal(value);
    if (n < 0)
        throw EQeltError(QStringLiteral("%1 = \"%2\" is no account").arg(name, value));
    return uint8_t(n);
}

// Digit 2 of a 4/2 pair: the zone's number for the placeholder where the layout has one.
uint8_t Digit2(const QString &value, int zone, bool placeholder)
{
    // Zone 10 becomes the digit A; the mask keeps the result to one nibble.
    if (placeholder && value.compare(kPlaceholder, Qt::CaseInsensitive) == 0)
        return uint8_t(zone & 0x0F);
    return Hex(value, 0);
}

// One record; Restoral: the second pair of a four-byte record (null: three-byte record).
void AppendRecord(QByteArray &out, uint8_t account, const QString &cid, uint8_t d1, uint8_t d2,
                  const uint8_t *resD1 = nullptr, const uint8_t *resD2 = nullptr)
{
    // The CID is not stored in reading order: its first digit shares a byte with the account, and
    // in the next byte the third digit is above the second. CID "602", account 1 and digits 3 and
    // 5 give 0x61, 0x20, 0x53. The account and the digits must already fit a nibble.
    out.append(char(Hex(cid, 0) << 4 | account));
    out.append(char(Hex(cid, 2) << 4 | Hex(cid, 1)));
    out.append(char(d2 << 4 | d1));
    // resD1 alone is tested, so both pointers must be given or neither.
    if (resD1)
        out.append(char(*resD2 << 4 | *resD1));
}

// One hexadecimal character as text, made once for each value.
QString HexText(uint8_t nibble)
{
    static const std::array<QString, 16> texts = [] {
        std::array<QString, 16> t;
        for (uint8_t n = 0; n < 16; ++n)
            t[n] = QString(ConvHexChar(n));
        return t;
    }();
    return texts[nibble & 0x0F];
}

// Undoes the digit order of AppendRecord: 0x61, 0x20 reads as "602". The uint8_t casts matter
// where char is signed, as shifting a negative byte would bring in sign bits.
QString CIDText(QByteArrayView rec)
{
    const QChar cid[3] = {ConvHexChar(uint8_t(rec[0]) >> 4), ConvHexChar(uint8_t(rec[1]) & 0x0F),
                          ConvHexChar(uint8_t(rec[1]) >> 4)};
    return QString(cid, 3);
}

QString AccountText(uint8_t nibble)
{
    return EnumInfo<TAccountType>().Name(nibble);
}

bool HasPlaceholder(TConvDialerLayout L)
{
    return L != TConvDialerLayout::PLMDACTOnKRO;
}

// The record i of Bytes when it was delivered whole; empty otherwise.
QByteArrayView Record(QByteArrayView bytes, int i, int size)
{
    // A record cut short counts as not delivered, and the decoding loops stop there, leaving the
    // later events unchanged. Ten bytes of three-byte records hold records 0 to 2; record 3 would
    // need twelve.
    if (qsizetype(i + 1) * size > bytes.size())
        return {};
    return bytes.sliced(qsizetype(i) * size, size);
}

void Put(TConvAssignments &out, TConvGroup g, int index, const QString &name, const QString &value)
{
    out.append({g, index, name, value, false});
}

// A system-event record into an event of either format.
void DecodeSystemRecord(TConvAssignments &out, TConvGroup g, int id, QByteArrayView rec, bool second)
{
    const uint8_t account = uint8_t(rec[0]) & 0x0F;
    // For an account nibble above 3 a four-byte record falls back to the name of ordinal 0, while
    // a three-byte record assigns no account, so the property keeps its value.
    if (account <= kMaxAccountNibble)
        Put(out, g, id, kAccount, AccountText(account));
    else if (second)
        Put(out, g, id, kAccount, AccountText(0));
    Put(out, g, id, kCID, CIDText(rec));
    const uint8_t pair = uint8_t(rec[2]);
    // Must return before rec[3] is touched, as a three-byte record has no second pair.
    if (!second) {
        Put(out, g, id, kDigit1, HexText(pair & 0x0F));
        Put(out, g, id, kDigit2, HexText(pair >> 4));
        return;
    }
    const uint8_t res = uint8_t(rec[3]);
    Put(out, g, id, kActDigit1, HexText(pair & 0x0F));
    Put(out, g, id, kActDigit2, HexText(pair >> 4));
    Put(out, g, id, kResDigit1, HexText(res & 0x0F));
    Put(out, g, id, kResDigit2, HexText(res >> 4));
}

// The digit-2 property names of an event record's pairs, and the digit-1 names.
QList<QString> Digit2Names(bool second)
{
    // The position in the list is the pair's position in the record: entry 0 belongs to byte 2,
    // entry 1 to byte 3. Digit1Names must keep the same order.
    return second ? QList<QString>{kActDigit2, kResDigit2} : QList<QString>{kDigit2};
}
QList<QString> Digit1Names(bool second)
{
    return second ? QList<QString>{kActDigit1, kResDigit1} : QList<QString>{kDigit1};
}

// The account of one record of an IDC zone (NAC). An IDC zone takes it from the records of EventID 1
// (Act_Reporting) and 4 (Trbl_Reporting), a nibble above 3 as None; a NAC from every record
// (Trbl_Reporting), a nibble above 3 leaving it.
void PutAccount(TConvAssignments &out, bool nac, int number, int id, uint8_t account)
{
    if (nac) {
        if (account <= kMaxAccountNibble)
            Put(out, TConvGroup::NACZone, number, kTrblReporting, AccountText(account));
    } else if (id == 1 || id == kTroubleAccountEventID) {
        // The write gives the activation account to all records but the trouble one, so one of
        // them, EventID 1, is enough to read it back.
        Put(out, TConvGroup::IDCZone, number, id == 1 ? kActReporting : kTrblReporting,
            AccountText(account <= kMaxAccountNibble ? account : 0));
    }
}

// The records of one IDC zone or NAC, in a layout with the placeholder. IDC: accounts by EventID;
// NAC: every record's account to Trbl_Reporting, and an account nibble above 3 leaves it.
void DecodeWithPlaceholder(TConvAssignments &out, bool nac, bool second, int number, QByteArrayView bytes,
                           QByteArrayView first, const QList<int> &events)
{
    const int size = second ? 4 : 3;
    out.reserve(out.size() + events.size() * 8);
    const TConvGroup eventGroup = nac ? (second ? TConvGroup::PLMNACEvent : TConvGroup::NACEvent)
                                      : (second ? TConvGroup::PLMIDCEvent : TConvGroup::IDCEvent);
    for (int i = 0; i < events.size(); ++i) {
        const QByteArrayView rec = Record(bytes, i, size);
        if (rec.isEmpty())
            break;
        const int id = events[i];
        PutAccount(out, nac, number, id, uint8_t(rec[0]) & 0x0F);
        const QList<QString> d1 = Digit1Names(second);
        const QList<QString> d2 = Digit2Names(second);
        // The event codes are shared, so two numbers are enough: number 1 gives digit 2 (and for
        // an IDC zone digit 1), number 2 the CID (and for a NAC digit 1). Higher numbers yield
        // accounts alone.
        if (number == 1) {
            for (int p = 0; p < d2.size(); ++p) {
                const uint8_t pair = uint8_t(rec[2 + p]);
                if (!nac)
                    Put(out, eventGroup, id, d1[p], HexText(pair & 0x0F));
                Put(out, eventGroup, id, d2[p], HexText(pair >> 4));
            }
        } else if (number == 2) {
            Put(out, eventGroup, id, kCID, CIDText(rec));
            const QByteArrayView firstRec = Record(first, i, size);
            for (int p = 0; p < d2.size(); ++p) {
                const uint8_t pair = uint8_t(rec[2 + p]);
                if (nac)
                    Put(out, eventGroup, id, d1[p], HexText(pair & 0x0F));
                // A written Z shows as 1 in zone 1 and as 2 in zone 2, and the difference turns
                // the digit into Z. A fixed 5 is equal in both, so the 5 taken from number 1
                // stays. The assignments of number 1 must therefore be applied before those of
                // number 2.
                if (!firstRec.isEmpty() && (uint8_t(firstRec[2 + p]) >> 4) != (pair >> 4))
                    Put(out, eventGroup, id, d2[p], kPlaceholder);
            }
        }
    }
}

// A KRO panel with PLMDACT: every zone (NAC) stores its accounts and the codes; the last one wins.
void DecodeWithoutPlaceholder(TConvAssignments &out, bool nac, int number, QByteArrayView bytes,
                              const QList<int> &events)
{
    // With no placeholder to work out, each delivered record gives all its codes, whichever zone
    // it belongs to. This layout has four-byte records, hence the PLM groups on a KRO panel.
    const TConvGroup eventGroup = nac ? TConvGroup::PLMNACEvent : TConvGroup::PLMIDCEvent;
    out.reserve(out.size() + events.size() * 7);
    for (int i = 0; i < events.size(); ++i) {
        const QByteArrayView rec = Record(bytes, i, 4);
        if (rec.isEmpty())
            break;
        const int id = events[i];
        PutAccount(out, nac, number, id, uint8_t(rec[0]) & 0x0F);
        Put(out, eventGroup, id, kCID, CIDText(rec));
        Put(out, eventGroup, id, kActDigit1, HexText(uint8_t(rec[2]) & 0x0F));
        Put(out, eventGroup, id, kActDigit2, HexText(uint8_t(rec[2]) >> 4));
        Put(out, eventGroup, id, kResDigit1, HexText(uint8_t(rec[3]) & 0x0F));
        Put(out, eventGroup, id, kResDigit2, HexText(uint8_t(rec[3]) >> 4));
    }
}

template <size_t N>
QList<int> ToList(const std::array<int, N> &a)
{
    return QList<int>(a.begin(), a.end());
}

// The records of one IDC zone (NAC) in the layout's way.
TConvAssignments DecodeZoneOrNAC(TConvDialerLayout L, bool nac, int number, QByteArrayView bytes,
                                 QByteArrayView first)
{
    const QList<int> kro = nac ? ToList(kKRONACEventOrder) : ToList(kKROIDCEventOrder);
    const QList<int> second = nac ? ToList(kSecondNACEventOrder) : ToList(kSecondIDCEventOrder);
    TConvAssignments out;
    if (L == TConvDialerLayout::PLMDACTOnKRO)
        DecodeWithoutPlaceholder(out, nac, number, bytes, second);
    else
        DecodeWithPlaceholder(out, nac, L == TConvDialerLayout::PLMDACTOnPLM, number, bytes, first,
                              L == TConvDialerLayout::KRODACT ? kro : second);
    return out;
}

} // namespace

// Entry i describes slot i + 1: the EventID in the KRO list, the restoral flag and the EventID in
// the second-series list. The order is that of the panel's memory, so entries must not be sorted.
// The two numberings differ in places: slot 9 is event 21 in one and 22 in the other. KRO EventID
// 0, in slot 22, means that the KRO list has no such event.
const std::array<TConvSystemSlot, kConvSystemSlots> &ConvSystemSlots()
{
    static const std::array<TConvSystemSlot, kConvSystemSlots> slots{{
        {13, false, 13}, {7, false, 7},   {2, true, 2},    {4, true, 4},   {5, true, 5},    {1, true, 1},
        {6, true, 6},    {12, true, 12},  {21, true, 22},  {3, true, 3},   {20, false, 21}, {11, false, 11},
        {17, false, 17}, {18, false, 19}, {19, false, 20}, {14, true, 14}, {15, true, 15},  {16, false, 16},
        {9, true, 9},    {10, false, 10}, {8, true, 8},    {0, false, 18},
    }};
    return slots;
}

int ConvEventRecordSize(TConvDialerLayout L)
{
    return IsPLMDACT(L) ? 4 : 3;
}

// Slot 22 is written on a PLM panel alone: the other layouts are written from the KRO list, which
// has no event for it. A part other than 1 means part 2.
TConvSlotRange ConvSystemWriteSlots(TConvDialerLayout L, int Part)
{
    if (Part == 1)
        return {1, 11};
    return {12, L == TConvDialerLayout::PLMDACTOnPLM ? 22 : 21};
}

TConvSlotRange ConvSystemReadSlots(TConvDialerLayout L, int Part)
{
    if (Part == 1)
        return {1, 10};
    if (Part == 2)
        return {11, 20};
    return {21, IsPLMDACT(L) ? 22 : 21};
}

uint16_t ConvSystemWriteAddress(TConvDialerLayout L, int Part)
{
    const int size = ConvEventRecordSize(L);
    return uint16_t(ConvSystemEventsAddress(L) + (ConvSystemWriteSlots(L, Part).First - 1) * size);
}

// KRODACT part 3 starts at slot 21, so at 196 + 20 * 3 = 256.
uint16_t ConvSystemReadAddress(TConvDialerLayout L, int Part)
{
    const int size = ConvEventRecordSize(L);
    return uint16_t(ConvSystemEventsAddress(L) + (ConvSystemReadSlots(L, Part).First - 1) * size);
}

// KRODACT part 3 is slot 21 at 256 to 258 plus the byte at 259, four bytes in all.
int ConvSystemReadSize(TConvDialerLayout L, int Part)
{
    const TConvSlotRange r = ConvSystemReadSlots(L, Part);
    const int bytes = (r.Last - r.First + 1) * ConvEventRecordSize(L);
    return L == TConvDialerLayout::KRODACT && Part == 3 ? bytes + 1 : bytes; // and the restore byte
}

QByteArray EncodeConvSystemEvents(TConvDialerLayout L, int Part, const TConvValueReader &Read)
{
    const TConvSlotRange range = ConvSystemWriteSlots(L, Part);
    QByteArray out;
    // The PLMDACT memory has no byte of its own for the system restore digit, so on a KRO panel
    // the digit is put into the restoral records below.
    const QString restore = L == TConvDialerLayout::PLMDACTOnKRO
                                ? Read(TConvGroup::RestoreEvent, kRestoreEventID, kSystemRestoreDigit)
                                : QString();
    for (int slot = range.First; slot <= range.Last; ++slot) {
        const TConvSystemSlot &s = ConvSystemSlots()[slot - 1];
        if (L == TConvDialerLayout::PLMDACTOnPLM) {
            const auto v = [&](const QString &n) { return Read(TConvGroup::PLMSystemEvent, s.SecondEventID, n); };
            const uint8_t r1 = Hex(v(kResDigit1), 0);
            const uint8_t r2 = Hex(v(kResDigit2), 0);
            AppendRecord(out, AccountNibble(v(kAccount), kAccount), v(kCID), Hex(v(kActDigit1), 0),
                         Hex(v(kActDigit2), 0), &r1, &r2);
            continue;
        }
        // Both KRO layouts are written from the KRO-format event list, also when the records are
        // four bytes long.
        const auto v = [&](const QString &n) { return Read(TConvGroup::SystemEvent, s.KROEventID, n); };
        const uint8_t d1 = Hex(v(kDigit1), 0);
        const uint8_t d2 = Hex(v(kDigit2), 0);
        const uint8_t account = AccountNibble(v(kAccount), kAccount);
        if (L == TConvDialerLayout::KRODACT) {
            AppendRecord(out, account, v(kCID), d1, d2);
        } else {
            // The KRO list has no second pair, so it is derived: digits 1 and 5 with restore digit
            // 3 give 0x51 and 0x53 in a restoral slot, and 0x51 twice in the others.
            const uint8_t r1 = s.Restoral ? Hex(restore, 0) : d1;
            AppendRecord(out, account, v(kCID), d1, d2, &r1, &d2);
        }
    }
    return out;
}

// Writes the shared event list for this zone, with the zone's own accounts and, for a Z, its
// number. The trouble record takes Trbl_Reporting, the others Act_Reporting. The record order must
// be the one DecodeZoneOrNAC uses.
QByteArray EncodeConvIDCZone(TConvDialerLayout L, int Zone, const TConvValueReader &Read)
{
    QByteArray out;
    const bool placeholder = HasPlaceholder(L);
    const uint8_t activation = AccountNibble(Read(TConvGroup::IDCZone, Zone, kActReporting), kActReporting);
    const uint8_t trouble = AccountNibble(Read(TConvGroup::IDCZone, Zone, kTrblReporting), kTrblReporting);
    const auto account = [&](int id) { return id == kTroubleAccountEventID ? trouble : activation; };
    if (L == TConvDialerLayout::KRODACT) {
        for (const int id : kKROIDCEventOrder) {
            const auto v = [&](const QString &n) { return Read(TConvGroup::IDCEvent, id, n); };
            AppendRecord(out, account(id), v(kCID), Hex(v(kDigit1), 0), Digit2(v(kDigit2), Zone, placeholder));
        }
        return out;
    }
    for (const int id : kSecondIDCEventOrder) {
        const auto v = [&](const QString &n) { return Read(TConvGroup::PLMIDCEvent, id, n); };
        const uint8_t r1 = Hex(v(kResDigit1), 0);
        const uint8_t r2 = Digit2(v(kResDigit2), Zone, placeholder);
        AppendRecord(out, account(id), v(kCID), Hex(v(kActDigit1), 0), Digit2(v(kActDigit2), Zone, placeholder),
                     &r1, &r2);
    }
    return out;
}

// Works like an IDC zone, but a NAC has one account, Trbl_Reporting, which goes into all its
// records.
QByteArray EncodeConvNAC(TConvDialerLayout L, int NAC, const TConvValueReader &Read)
{
    QByteArray out;
    const bool placeholder = HasPlaceholder(L);
    const uint8_t account = AccountNibble(Read(TConvGroup::NACZone, NAC, kTrblReporting), kTrblReporting);
    if (L == TConvDialerLayout::KRODACT) {
        for (const int id : kKRONACEventOrder) {
            const auto v = [&](const QString &n) { return Read(TConvGroup::NACEvent, id, n); };
            AppendRecord(out, account, v(kCID), Hex(v(kDigit1), 0), Digit2(v(kDigit2), NAC, placeholder));
        }
        return out;
    }
    for (const int id : kSecondNACEventOrder) {
        const auto v = [&](const QString &n) { return Read(TConvGroup::PLMNACEvent, id, n); };
        const uint8_t r1 = Hex(v(kResDigit1), 0);
        const uint8_t r2 = Digit2(v(kResDigit2), NAC, placeholder);
        AppendRecord(out, account, v(kCID), Hex(v(kActDigit1), 0), Digit2(v(kActDigit2), NAC, placeholder), &r1,
                     &r2);
    }
    return out;
}

TConvAssignments DecodeConvSystemEvents(TConvDialerLayout L, int Part, QByteArrayView Bytes)
{
    TConvAssignments out;
    const TConvSlotRange range = ConvSystemReadSlots(L, Part);
    out.reserve(12 * 12);
    const int size = ConvEventRecordSize(L);
    for (int slot = range.First; slot <= range.Last; ++slot) {
        // Bytes begin at the part's first slot, not at slot 1, so the index is taken relative to
        // range.First.
        const QByteArrayView rec = Record(Bytes, slot - range.First, size);
        if (rec.isEmpty())
            break;
        const TConvSystemSlot &s = ConvSystemSlots()[slot - 1];
        if (L == TConvDialerLayout::KRODACT) {
            DecodeSystemRecord(out, TConvGroup::SystemEvent, s.KROEventID, rec, false);
            continue;
        }
        DecodeSystemRecord(out, TConvGroup::PLMSystemEvent, s.SecondEventID, rec, true);
        if (L == TConvDialerLayout::PLMDACTOnKRO && s.KROEventID != 0) {
            // The write sends the KRO-format list: it is refreshed too, so that a write after a
            // read sends what was read.
            DecodeSystemRecord(out, TConvGroup::SystemEvent, s.KROEventID, rec.first(3), false);
            // Slot 3 is a restoral slot, where the write put the system restore digit into the low
            // nibble of byte 3. Taking it from one slot gives one value for each read.
            if (slot == kFirstRestoralSlot)
                Put(out, TConvGroup::RestoreEvent, kRestoreEventID, kSystemRestoreDigit,
                    HexText(uint8_t(rec[3]) & 0x0F));
        }
    }
    // The restore byte follows slot 21 as the fourth byte; a reply without it leaves the digit
    // unchanged.
    if (L == TConvDialerLayout::KRODACT && Part == 3 && Bytes.size() >= ConvSystemReadSize(L, 3))
        Put(out, TConvGroup::RestoreEvent, kRestoreEventID, kSystemRestoreDigit,
            HexText(uint8_t(Bytes[ConvSystemReadSize(L, 3) - 1]) & 0x0F));
    return out;
}

// Zone1 is looked at for zone 2 in the layouts with a placeholder, and must then hold the records
// of zone 1 in the same layout.
TConvAssignments DecodeConvIDCZone(TConvDialerLayout L, int Zone, QByteArrayView Bytes, QByteArrayView Zone1)
{
    return DecodeZoneOrNAC(L, false, Zone, Bytes, Zone1);
}

TConvAssignments DecodeConvNAC(TConvDialerLayout L, int NAC, QByteArrayView Bytes, QByteArrayView NAC1)
{
    return DecodeZoneOrNAC(L, true, NAC, Bytes, NAC1);
}
