#pragma once
// Field tables of the conventional panel's memory records: one table per record layout, read by
// one encoder and one decoder, so that both directions follow from the same line.
//
// A field sits at a byte of the record, in the bits [Shift, Shift + Width), and stands for one
// property of one group (TConvLinkPanel). Encoding reads the property's text and places its bits;
// decoding turns the bits into the text the property's setter gets, as a list of assignments that
// the caller stores in order. Decoding never reads past the bytes it is given: a field whose bytes
// were not delivered gives no assignment, nor does a value outside the property's range.
#include "panels/ConvLinkPanel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class TEnumInfo;

// One value to store: property Name of group Group (number Index) gets Value.
struct TConvAssignment
{
    TConvGroup Group;
    int Index = 0;
    QString Name;
    QString Value;
    bool Quiet = false; // stored with the group's update notification detached
    bool operator==(const TConvAssignment &) const = default;
};
using TConvAssignments = QList<TConvAssignment>;

// Reads the text of property Name of a group (encoding).
using TConvValueReader = std::function<QString(TConvGroup Group, int Index, const QString &Name)>;

enum class TConvFieldKind : uint8_t {
    Flag,      // one bit: set when the value is On; decoded On when set, Off when clear
    Number,    // the value's ordinal (or the integer) plus Add, in Width bits
    Code,      // a code from the field's code list; decoded by the list, else Fallback
    LastBit,   // each listed value has a bit of its own; decoded by testing the bits in list order,
               // the last set one winning; none set: Fallback
    HexDigit,  // one hexadecimal character in 4 bits (any other character counts as 0)
    Phone,     // 10 bytes, phone-number packing (ConvPackPhone)
    AccountID, // 3 bytes, six hexadecimal characters, the first of each pair in the low nibble
    TestTime,  // 2 bytes: hours, minutes
    LCDText,   // 17 bytes: 16 characters and 0x00; an empty text is 16 bytes 0x00; reads 16
    ZoneText,  // 17 bytes: 16 characters and 0x00; an empty text is 16 blanks; reads 17
};

// Where a field applies (flags, combined).
enum TConvFieldOnly : uint8_t {
    coAll = 0,
    coEncode = 1,          // encoding only
    coDecode = 2,          // decoding only
    coKROPanel = 4,        // on a KRO-series panel only
    coPLMPanel = 8,        // on a PLM-series panel only
    coTenZonesEncode = 16, // encoded only on a panel of 10 zones (else 0)
    coTenZonesDecode = 32, // decoded only on a panel of 10 zones
    coQuiet = 64,          // stored with the group's update notification detached
    coFallbackOnKRO = 128, // the Fallback is decoded on a KRO-series panel only (else: left)
};

struct TConvCode
{
    const char *Value;
    uint8_t Code;
    TConvFieldOnly Only = coAll; // coEncode / coDecode: an entry for one direction
};

// The record's own index (the zone, NAC or account the record belongs to).
inline constexpr int kRecordIndex = -1;

struct TConvField
{
    TConvFieldKind Kind = TConvFieldKind::Flag;
    uint8_t Byte = 0;
    uint8_t Shift = 0;
    uint8_t Width = 8;
    TConvGroup Group = TConvGroup::Panel;
    int Index = 0;
    const char *Name = nullptr;
    QString Key;                     // Name as text, made once
    const TEnumInfo *Enum = nullptr; // Number: the enumeration whose ordinal travels; null: integer
    int Add = 0;                     // Number: ordinal + Add travels
    const char *On = nullptr;        // Flag
    const char *Off = nullptr;       // Flag: null leaves the value when the bit is clear
    std::vector<TConvCode> Codes;    // Code, LastBit
    const char *Fallback = nullptr;  // Code, LastBit, Number: decoded when nothing matches (null:
                                     // left as it was)
    uint8_t Only = coAll;

    int Size() const; // bytes the field spans
};

// Field constructors, to keep the tables to one line a field.
TConvField ConvFlag(uint8_t Byte, uint8_t Bit, TConvGroup Group, int Index, const char *Name, const char *On,
                    const char *Off, uint8_t Only = coAll);
TConvField ConvNumber(uint8_t Byte, uint8_t Shift, uint8_t Width, TConvGroup Group, int Index, const char *Name,
                      const TEnumInfo *Enum = nullptr, int Add = 0, uint8_t Only = coAll);
TConvField ConvCodes(uint8_t Byte, uint8_t Shift, uint8_t Width, TConvGroup Group, int Index, const char *Name,
                     std::vector<TConvCode> Codes, const char *Fallback = nullptr, uint8_t Only = coAll);
TConvField ConvLastBit(uint8_t Byte, TConvGroup Group, int Index, const char *Name, std::vector<TConvCode> Bits,
                       const char *Fallback = nullptr, uint8_t Only = coAll);
TConvField ConvHexDigit(uint8_t Byte, uint8_t Shift, TConvGroup Group, int Index, const char *Name,
                        uint8_t Only = coAll);
TConvField ConvWide(TConvFieldKind Kind, uint8_t Byte, TConvGroup Group, int Index, const char *Name,
                    uint8_t Only = coAll);

struct TConvRecordLayout
{
    int Size;
    std::vector<TConvField> Fields;
};

// What a record is encoded or decoded for.
struct TConvRecordContext
{
    TConvFamily Family = TConvFamily::KRO;
    bool TenZones = false;
    int Index = 0; // the record's index (kRecordIndex fields)
    // The second-series dialer of a KRO panel: Dialer, DialerConfig and Account stand for
    // ConvPLMDialer, ConvPLMDialerConfig and ConvPLMDialerAccount.
    bool SecondDialerOnKRO = false;
};

// The record's bytes. Raises EQeltError naming the field when a value is no value of the field's
// type or does not fit its bits.
QByteArray EncodeConvRecord(const TConvRecordLayout &Layout, const TConvRecordContext &Context,
                            const TConvValueReader &Read);
// The assignments of the fields whose bytes Bytes holds, in table order.
TConvAssignments DecodeConvRecord(const TConvRecordLayout &Layout, const TConvRecordContext &Context,
                                  QByteArrayView Bytes);

// ---- The packings of the wide fields, on their own ----

// Phone-number packing: every character but the digits, '*', '#' and ',' is removed; the rest is
// filled on the right with 'F' to 20 characters (a longer number keeps its first 20); each pair
// gives one byte, the first character in the low nibble: digits their value, '*' 12, '#' 13,
// ',' 14, 'F' 15. "1-23" → 21 F3 FF × 8.
QByteArray ConvPackPhone(const QString &Number);
// Decoding, low nibble first: 0-9 the digit, 10 'A', 11 'B', 12 '*', 13 '#', 14 ','; 15 in a low
// nibble ends the number, 15 in a high nibble is dropped.
QString ConvUnpackPhone(QByteArrayView Bytes);
// The account ID: filled on the right with '0' to 6 characters and cut to 6, packed as the
// passcode is. Decoding gives the first four of the six hexadecimal characters.
QByteArray ConvPackAccountID(const QString &ID);
QString ConvUnpackAccountID(QByteArrayView Bytes);
// The test time "HH:MM" as hours and minutes bytes; a text that is no time is 02:17.
QByteArray ConvPackTestTime(const QString &Time);
// "HH:MM"; empty when the bytes are no time of day.
QString ConvUnpackTestTime(QByteArrayView Bytes);
// A banner line or zone text: 16 characters (blank-filled, cut to 16) and 0x00. An empty banner
// line is 16 bytes 0x00 (EmptyAsZeros), an empty zone text 16 blanks.
QByteArray ConvPackText(const QString &Text, bool EmptyAsZeros);
// Every non-zero byte of Bytes as a character, blanks included.
QString ConvUnpackText(QByteArrayView Bytes);
