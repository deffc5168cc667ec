/*
 * Turns property texts into the bytes of a panel's memory record and back, both directions walking
 * the same table of fields. Encoding starts from a zeroed record, asks the caller's reader for
 * each applicable field's text and either ORs its bits in or, for the wide kinds, copies whole
 * bytes. Decoding skips fields whose bytes are absent and lists the resulting assignments in table
 * order. In both directions Applies, Resolve and IndexOf settle whether a field counts and which
 * property it means. The only state kept between calls is a per-thread cache of value names.
 */
#include "comm/ConvFields.h"

#include "comm/ConvRequests.h"
#include "foundation/QeltError.h"
#include "property_model/EnumInfo.h"

#include <QHash>
#include <QTime>

namespace {

constexpr int kPhoneDigits = 20;
constexpr int kPhoneBytes = kPhoneDigits / 2;
// The one nibble value that stands for no character: it pads the packed number and ends it on
// reading.
constexpr uint8_t kPhoneFill = 15;
constexpr int kAccountIDChars = 6;
constexpr int kAccountIDKept = 4;
constexpr int kTextChars = 16;
constexpr int kTextRecord = kTextChars + 1;
// The test time written when the property holds no time (02:17).
constexpr uint8_t kDefaultTestHours = 2;
constexpr uint8_t kDefaultTestMinutes = 17;

const char kOutOfRangeText[] = "%1 = \"%2\" does not fit its field";

// Each flag can only rule a field out, so flags combine as restrictions: coEncode with coKROPanel
// means encoding, and only for KRO. The encoding side of the ten-zone rule is not tested here but
// in EncodeConvRecord; coQuiet and coFallbackOnKRO do not affect whether a field applies.
bool Applies(uint8_t Only, const TConvRecordContext &c, bool encoding)
{
    if ((Only & coEncode) && !encoding)
        return false;
    if ((Only & coDecode) && encoding)
        return false;
    if ((Only & coKROPanel) && c.Family != TConvFamily::KRO)
        return false;
    if ((Only & coPLMPanel) && c.Family != TConvFamily::PLM)
        return false;
    if ((Only & coTenZonesDecode) && !encoding && !c.TenZones)
        return false;
    return true;
}

// Lets one table serve both dialers: only the three dialer groups are redirected, and any other
// group in the same table keeps its meaning. Encoding and decoding both go through here, so a
// value is stored to the group it would be read from.
TConvGroup Resolve(TConvGroup g, const TConvRecordContext &c)
{
    if (!c.SecondDialerOnKRO)
        return g;
    switch (g) {
    case TConvGroup::Dialer: return TConvGroup::ConvPLMDialer;
    case TConvGroup::DialerConfig: return TConvGroup::ConvPLMDialerConfig;
    case TConvGroup::Account: return TConvGroup::ConvPLMDialerAccount;
    default: return g;
    }
}

int IndexOf(const TConvField &f, const TConvRecordContext &c)
{
    return f.Index == kRecordIndex ? c.Index : f.Index;
}

// A null text matches nothing, not even an empty value, so table entries may leave it out.
bool Same(const QString &value, const char *text)
{
    return text && value.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// Both arguments go into one arg call, so a "%1" inside the user's value is not taken for a
// placeholder.
[[noreturn]] void OutOfRange(const TConvField &f, const QString &value)
{
    throw EQeltError(QString::fromLatin1(kOutOfRangeText).arg(QLatin1String(f.Name), value));
}

// The number a Number field carries.
int NumberOf(const TConvField &f, const QString &value)
{
    // An unknown enumeration name raises at once, whereas text that is no integer goes on as -1
    // and meets the range check after Add. With Add 0 it is refused; with Add 1 it travels as 0,
    // which DecodeBits turns back into -1 and so into no assignment.
    int n = -1;
    if (f.Enum) {
        n = f.Enum->FindOrdinal(value);
        if (n < 0)
            OutOfRange(f, value);
    } else {
        bool ok = false;
        n = value.trimmed().toInt(&ok);
        if (!ok)
            n = -1;
    }
    // The limit applies to the sum, not to the value: with Width 4 and Add 1 the largest ordinal
    // that fits is 14.
    n += f.Add;
    if (n < 0 || n >= (1 << f.Width))
        OutOfRange(f, value);
    return n;
}

uint8_t EncodeBits(const TConvField &f, const QString &value)
{
    switch (f.Kind) {
    case TConvFieldKind::Flag: return Same(value, f.On) ? 1 : 0;
    case TConvFieldKind::Number: return uint8_t(NumberOf(f, value));
    case TConvFieldKind::HexDigit: return value.isEmpty() ? 0 : ConvHexValue(value[0]);
    case TConvFieldKind::Code:
    case TConvFieldKind::LastBit:
        // The first matching entry wins, and entries meant for decoding are passed over, so
        // several texts can share a code. A value that is not listed gives 0 and raises no error.
        // For LastBit the code is already a mask within the byte.
        for (const TConvCode &code : f.Codes)
            if (!(code.Only & coDecode) && Same(value, code.Value))
                return code.Code;
        return 0;
    default: return 0;
    }
}

// The text of a table's value name, made once for each name (the tables are static).
QString Interned(const char *t)
{
    if (!t)
        return {};
    // The key is the pointer, not the characters, so a name must stay at its address unchanged for
    // as long as the thread runs; a temporary buffer here could later return another name's text.
    // Being thread-local, the cache needs no lock.
    thread_local QHash<const void *, QString> texts;
    auto it = texts.constFind(t);
    if (it == texts.constEnd())
        it = texts.insert(t, QString::fromLatin1(t));
    return *it;
}

// The text a field's bits decode to; empty: no assignment.
QString DecodeBits(const TConvField &f, uint8_t raw, const TConvRecordContext &c)
{
    // With coFallbackOnKRO on another family the fallback becomes null, which ends as an empty
    // text and leaves the property as it was.
    const char *fallback = (f.Only & coFallbackOnKRO) && c.Family != TConvFamily::KRO ? nullptr : f.Fallback;
    const auto text = [](const char *t) { return Interned(t); };
    switch (f.Kind) {
    case TConvFieldKind::HexDigit: return QString(ConvHexChar(raw));
    case TConvFieldKind::Flag: return text(raw ? f.On : f.Off);
    case TConvFieldKind::Number: {
        // Undoes the Add of NumberOf. Raw 0 with Add 1 gives -1: an integer field then yields
        // nothing, an enumeration field its fallback.
        const int n = int(raw) - f.Add;
        if (!f.Enum)
            return n < 0 ? QString() : QString::number(n);
        return f.Enum->IsValidOrdinal(n) ? f.Enum->Name(n) : text(fallback);
    }
    case TConvFieldKind::Code:
        for (const TConvCode &code : f.Codes)
            if (!(code.Only & coEncode) && code.Code == raw)
                return text(code.Value);
        return text(fallback);
    case TConvFieldKind::LastBit: {
        QString found = text(fallback);
        // There is no early exit, so a later entry overrides an earlier one: with bits 1 and 4
        // listed in that order, a raw 5 decodes to the value of bit 4.
        for (const TConvCode &code : f.Codes)
            if (raw & code.Code)
                found = text(code.Value);
        return found;
    }
    default: return {};
    }
}

QByteArray EncodeWide(const TConvField &f, const QString &value)
{
    switch (f.Kind) {
    case TConvFieldKind::Phone: return ConvPackPhone(value);
    case TConvFieldKind::AccountID: return ConvPackAccountID(value);
    case TConvFieldKind::TestTime: return ConvPackTestTime(value);
    case TConvFieldKind::LCDText: return ConvPackText(value, true);
    case TConvFieldKind::ZoneText: return ConvPackText(value, false);
    default: return {};
    }
}

QString DecodeWide(const TConvField &f, QByteArrayView bytes)
{
    switch (f.Kind) {
    case TConvFieldKind::Phone: return ConvUnpackPhone(bytes);
    case TConvFieldKind::AccountID: return ConvUnpackAccountID(bytes);
    case TConvFieldKind::TestTime: return ConvUnpackTestTime(bytes);
    case TConvFieldKind::LCDText:
    case TConvFieldKind::ZoneText: return ConvUnpackText(bytes);
    default: return {};
    }
}

// Depends on the order of TConvFieldKind: Phone and all kinds after it are handled as whole bytes.
// A new kind has to be placed on the correct side of Phone.
bool IsWide(TConvFieldKind k)
{
    return k >= TConvFieldKind::Phone;
}

// The field's bits in place within the byte, e.g. Shift 4 and Width 3 give 0x70.
uint8_t Mask(const TConvField &f)
{
    return uint8_t(((1u << f.Width) - 1) << f.Shift);
}

// Name is kept as a pointer and must outlive the field. Key holds the same text converted once, so
// that records can be processed without converting it each time.
TConvField MakeField(TConvFieldKind Kind, uint8_t Byte, uint8_t Shift, uint8_t Width, TConvGroup Group, int Index,
                     const char *Name, const TEnumInfo *Enum = nullptr, int Add = 0)
{
    TConvField f;
    f.Kind = Kind;
    f.Byte = Byte;
    f.Shift = Shift;
    f.Width = Width;
    f.Group = Group;
    f.Index = Index;
    f.Name = Name;
    f.Key = QString::fromLatin1(Name);
    f.Enum = Enum;
    f.Add = Add;
    return f;
}

} // namespace

// Decoding uses this for its bounds check, so it has to agree with the length the matching packer
// produces.
int TConvField::Size() const
{
    switch (Kind) {
    case TConvFieldKind::Phone: return kPhoneBytes;
    case TConvFieldKind::AccountID: return kAccountIDChars / 2;
    case TConvFieldKind::TestTime: return 2;
    case TConvFieldKind::LCDText:
    case TConvFieldKind::ZoneText: return kTextRecord;
    default: return 1;
    }
}

TConvField ConvFlag(uint8_t Byte, uint8_t Bit, TConvGroup Group, int Index, const char *Name, const char *On,
                    const char *Off, uint8_t Only)
{
    TConvField f = MakeField(TConvFieldKind::Flag, Byte, Bit, 1, Group, Index, Name);
    f.On = On;
    f.Off = Off;
    f.Only = Only;
    return f;
}

TConvField ConvNumber(uint8_t Byte, uint8_t Shift, uint8_t Width, TConvGroup Group, int Index, const char *Name,
                      const TEnumInfo *Enum, int Add, uint8_t Only)
{
    TConvField f = MakeField(TConvFieldKind::Number, Byte, Shift, Width, Group, Index, Name, Enum, Add);
    f.Only = Only;
    return f;
}

TConvField ConvCodes(uint8_t Byte, uint8_t Shift, uint8_t Width, TConvGroup Group, int Index, const char *Name,
                     std::vector<TConvCode> Codes, const char *Fallback, uint8_t Only)
{
    TConvField f = MakeField(TConvFieldKind::Code, Byte, Shift, Width, Group, Index, Name);
    f.Codes = std::move(Codes);
    f.Fallback = Fallback;
    f.Only = Only;
    return f;
}

TConvField ConvLastBit(uint8_t Byte, TConvGroup Group, int Index, const char *Name, std::vector<TConvCode> Bits,
                       const char *Fallback, uint8_t Only)
{
    // Shift 0 and Width 8 hand the whole byte to the decoder, so the listed codes are masks for
    // that byte and not shifted values.
    TConvField f = MakeField(TConvFieldKind::LastBit, Byte, 0, 8, Group, Index, Name);
    f.Codes = std::move(Bits);
    f.Fallback = Fallback;
    f.Only = Only;
    return f;
}

TConvField ConvHexDigit(uint8_t Byte, uint8_t Shift, TConvGroup Group, int Index, const char *Name, uint8_t Only)
{
    TConvField f = MakeField(TConvFieldKind::HexDigit, Byte, Shift, 4, Group, Index, Name);
    f.Only = Only;
    return f;
}

TConvField ConvWide(TConvFieldKind Kind, uint8_t Byte, TConvGroup Group, int Index, const char *Name, uint8_t Only)
{
    TConvField f = MakeField(Kind, Byte, 0, 8, Group, Index, Name);
    f.Only = Only;
    return f;
}

QByteArray EncodeConvRecord(const TConvRecordLayout &Layout, const TConvRecordContext &Context,
                            const TConvValueReader &Read)
{
    // Bits of skipped fields stay 0, and fields sharing a byte can be ORed in without clearing it
    // first.
    QByteArray record(Layout.Size, '\0');
    for (const TConvField &f : Layout.Fields) {
        if (!Applies(f.Only, Context, true))
            continue;
        if ((f.Only & coTenZonesEncode) && !Context.TenZones)
            continue;
        const QString value = Read(Resolve(f.Group, Context), IndexOf(f, Context), f.Key);
        if (IsWide(f.Kind)) {
            const QByteArray bytes = EncodeWide(f, value);
            // Replaces as many bytes as it inserts, so the record keeps its size as long as the
            // table places the field within Layout.Size.
            record.replace(f.Byte, bytes.size(), bytes);
            continue;
        }
        const uint8_t bits = EncodeBits(f, value);
        if (f.Kind == TConvFieldKind::LastBit) {
            record[f.Byte] = char(uint8_t(record[f.Byte]) | bits);
            continue;
        }
        // NumberOf has checked its own range already; this also catches a code list entry too
        // large for its field, such as 4 in 2 bits, which would spill into the neighbouring bits.
        if (bits >= (1u << f.Width))
            OutOfRange(f, value);
        record[f.Byte] = char(uint8_t(record[f.Byte]) | uint8_t(bits << f.Shift));
    }
    return record;
}

TConvAssignments DecodeConvRecord(const TConvRecordLayout &Layout, const TConvRecordContext &Context,
                                  QByteArrayView Bytes)
{
    TConvAssignments out;
    out.reserve(qsizetype(Layout.Fields.size()));
    for (const TConvField &f : Layout.Fields) {
        if (!Applies(f.Only, Context, false))
            continue;
        // An LCD line is read from its first 16 bytes; every other field from all of its bytes.
        const int need = f.Kind == TConvFieldKind::LCDText ? kTextChars : f.Size();
        // Makes partial reads usable: fields that lie within the delivered bytes are decoded and
        // the others leave their properties alone.
        if (f.Byte + need > Bytes.size())
            continue; // not delivered
        QString value;
        // Empty means different things here: an empty phone number or text is still assigned and
        // clears the property, while an empty result from the bit fields or the test time means no
        // assignment.
        if (IsWide(f.Kind)) {
            value = DecodeWide(f, Bytes.sliced(f.Byte, need));
            if (f.Kind == TConvFieldKind::TestTime && value.isEmpty())
                continue; // no time of day: the property keeps its value
        } else {
            const uint8_t raw = f.Kind == TConvFieldKind::LastBit
                                    ? uint8_t(Bytes[f.Byte])
                                    : uint8_t((uint8_t(Bytes[f.Byte]) & Mask(f)) >> f.Shift);
            value = DecodeBits(f, raw, Context);
            if (value.isEmpty())
                continue;
        }
        out.append({Resolve(f.Group, Context), IndexOf(f, Context), f.Key, value, (f.Only & coQuiet) != 0});
    }
    return out;
}

// "9,5#" becomes E9 D5 and eight bytes FF.
QByteArray ConvPackPhone(const QString &Number)
{
    QString digits;
    for (const QChar c : Number)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
        else if (c == QLatin1Char('*') || c == QLatin1Char('#') || c == QLatin1Char(','))
            digits.append(c);
    digits = digits.left(kPhoneDigits);
    const auto code = [&](qsizetype i) -> uint8_t {
        if (i >= digits.size())
            return kPhoneFill;
        const QChar c = digits[i];
        if (c == QLatin1Char('*'))
            return 12;
        if (c == QLatin1Char('#'))
            return 13;
        if (c == QLatin1Char(','))
            return 14;
        return uint8_t(c.unicode() - u'0');
    };
    QByteArray packed;
    for (int i = 0; i < kPhoneDigits; i += 2)
        packed.append(char(code(i) | code(i + 1) << 4));
    return packed;
}

QString ConvUnpackPhone(QByteArrayView Bytes)
{
    static const char kDigits[] = "0123456789AB*#,";
    QString number;
    for (const char b : Bytes) {
        const uint8_t low = uint8_t(b) & 0x0F;
        const uint8_t high = uint8_t(b) >> 4;
        // The fill must be tested before the lookup, because kDigits has characters only for 0 to
        // 14.
        if (low == kPhoneFill)
            break;
        number.append(QLatin1Char(kDigits[low]));
        if (high != kPhoneFill)
            number.append(QLatin1Char(kDigits[high]));
    }
    return number;
}

// "12AB" is padded to "12AB00" and packed as 21 BA 00. ConvUnpackAccountID restores all six
// characters and then drops the last two.
QByteArray ConvPackAccountID(const QString &ID)
{
    QString id = ID.left(kAccountIDChars); // a longer ID would overrun the record
    id.append(QString(kAccountIDChars - id.size(), QLatin1Char('0')));
    QByteArray packed;
    for (int i = 0; i < kAccountIDChars; i += 2)
        packed.append(char(ConvHexValue(id[i]) | ConvHexValue(id[i + 1]) << 4));
    return packed;
}

QString ConvUnpackAccountID(QByteArrayView Bytes)
{
    QString id;
    for (const char b : Bytes) {
        id.append(ConvHexChar(uint8_t(b) & 0x0F));
        id.append(ConvHexChar(uint8_t(b) >> 4));
    }
    return id.left(kAccountIDKept);
}

QByteArray ConvPackTestTime(const QString &Time)
{
    QTime t = QTime::fromString(Time.trimmed(), QStringLiteral("H:mm"));
    // The first format has to match the entire text, so a time with seconds needs a second try;
    // the seconds are not sent.
    if (!t.isValid())
        t = QTime::fromString(Time.trimmed(), QStringLiteral("H:mm:ss"));
    QByteArray bytes(2, '\0');
    bytes[0] = char(t.isValid() ? t.hour() : kDefaultTestHours);
    bytes[1] = char(t.isValid() ? t.minute() : kDefaultTestMinutes);
    return bytes;
}

QString ConvUnpackTestTime(QByteArrayView Bytes)
{
    if (Bytes.size() < 2)
        return {};
    // The bytes are plain binary, so 17 2D (hexadecimal) is 23:45. Bytes such as FF FF make an
    // invalid time and give an empty text, on which DecodeConvRecord keeps the property's value.
    const QTime t{int(uint8_t(Bytes[0])), int(uint8_t(Bytes[1]))};
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QByteArray ConvPackText(const QString &Text, bool EmptyAsZeros)
{
    QByteArray bytes(kTextRecord, '\0');
    if (Text.isEmpty() && EmptyAsZeros)
        return bytes;
    const QByteArray latin = Text.left(kTextChars).toLatin1();
    // Stops one short of the record's length, so the last byte keeps the 0x00 it was filled with.
    for (int i = 0; i < kTextChars; ++i)
        bytes[i] = i < latin.size() ? latin[i] : ' ';
    return bytes;
}

QString ConvUnpackText(QByteArrayView Bytes)
{
    QString text;
    // A zero byte is skipped and does not end the text, so a line of zeros reads as empty, while
    // "Hall" comes back with its 12 padding blanks. The cast to uint8_t keeps characters above 127
    // from becoming negative where char is signed.
    for (const char b : Bytes)
        if (b != '\0')
            text.append(QChar(uint8_t(b)));
    return text;
}
