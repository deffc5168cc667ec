#pragma once
// The layout tables of an addressable panel's settings blocks (panel, dialer, off-premises,
// receiver) and the one engine that drives both directions from them.
//
// A block is a fixed number of bytes. Each table row names a published property of one property
// group, where it lies in the block (offset, width), how its value travels (the kind) and from which
// database version it is carried. Encoding reads every row's property through the group (so the
// group's owner refreshes it from the panel document first) and writes its bytes; decoding reads the
// bytes and queues the value for the property. Rules that are not one field (flag bytes, loop bytes,
// codes that depend on two settings) are small named functions of each block that use the same
// helpers in both directions.
//
// Integers of more than one byte are big-endian (RecordLayout.h does the bounds- and range-checked
// access). Encoding never writes a value its field cannot hold: the error names the property and the
// block, and nothing has been written then, since every block is built in a scratch buffer first.
//
// Decoding never writes a group directly: the values go into a TBlockWrites, which the codec applies
// once the whole block was read and its copy written, so a block that fails anywhere changes
// nothing. A received value outside its setting's enumeration or range is not queued; a note names
// the setting and the value, and the setting keeps what it holds.
#include "devices/RecordLayout.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class TPropBase;

// How a row's value travels.
enum class TBlockFieldKind : std::uint8_t {
    // An enumeration's ordinal or an integer setting, big-endian over the width. Decoding takes an
    // ordinal below the enumeration's count, an integer inside the row's Min … Max.
    Value,
    // A No/Yes setting as one byte: 1 for Yes; decoding gives Yes exactly for 1.
    YesIfOne,
    // The same, but decoding gives Yes for any byte but 0.
    YesIfNonZero,
    // An "HH:MM" text as two BCD bytes, hours first (a character that is not a digit counts 0);
    // decoded as "%2.2x:%2.2x".
    BCDTime,
    // A telephone number, two digits a byte, the first in the low nibble ("*" C, "#" D, "," E,
    // unused F); a longer number is cut to the field.
    Phone,
    // Hexadecimal digits, two a byte, the first in the high nibble (a missing or non-hex digit is F);
    // decoded as two upper-case digits a byte.
    HexBytes,
    // An IPv4 address held in four properties Name1 … Name4, one byte each in dotted order.
    IPv4,
    // A text holding a decimal number (read strictly: anything else is the conversion error),
    // big-endian over the width; decoded with Min digits, zero-padded.
    DecimalText,
};

struct TBlockField
{
    const char *Name; // the published property (IPv4: the four names' common stem)
    int Group;        // which group of the block (the codec's own numbering)
    int Offset;
    int Width;
    TBlockFieldKind Kind;
    int FromVersion = 0;    // carried from this database version on: below it written 0, never read
    qint64 Min = 0;         // decoding takes Min … Max (integers); DecimalText: the digits
    qint64 Max = -1;        // -1: any value of the field
    bool WriteOnly = false; // encoded, never decoded
};

// One bit of a flag byte that stands for one value of a setting: set when the setting holds
// SetValue; decoding gives SetValue when set, ClearValue when clear.
struct TBlockFlag
{
    int Offset;
    quint8 Mask;
    int Group;
    const char *Name;
    const char *SetValue;
    const char *ClearValue;
    int FromVersion = 0;
};

// One block: its name for error texts and its size.
struct TBlockLayout
{
    QLatin1StringView Name; // "panel block"
    int Size;
    std::span<const TBlockField> Fields;
    std::span<const TBlockFlag> Flags = {};
};

// Every row lies inside its block and is one of the widths its kind allows.
constexpr bool BlockFieldsAreInside(std::span<const TBlockField> aFields, int aSize)
{
    for (const TBlockField &f : aFields) {
        const int width = f.Kind == TBlockFieldKind::IPv4 ? 4 : f.Width;
        if (f.Offset < 0 || width <= 0 || f.Offset + width > aSize)
            return false;
        if ((f.Kind == TBlockFieldKind::Value || f.Kind == TBlockFieldKind::DecimalText) && width != 1
            && width != 2 && width != 4)
            return false;
        if (f.Kind == TBlockFieldKind::BCDTime && width != 2)
            return false;
        if ((f.Kind == TBlockFieldKind::YesIfOne || f.Kind == TBlockFieldKind::YesIfNonZero) && width != 1)
            return false;
    }
    return true;
}

// The values a decoder found, applied in the order queued, and its notes.
class TBlockWrites
{
public:
    // Queues aText for property aName of aGroup (a group that is null queues nothing).
    void Set(TPropBase *aGroup, const QString &aName, const QString &aText);
    // A received value the setting cannot take: noted, nothing queued.
    void Refuse(const QString &aName, qint64 aValue);
    void Note(const QString &aText) { fNotes << aText; }

    // Writes every queued value through its property's setter, in order.
    void Apply();
    const QStringList &Notes() const { return fNotes; }
    bool IsEmpty() const { return fWrites.empty(); }

private:
    struct TWrite
    {
        TPropBase *Group;
        QString Name;
        QString Text;
    };
    std::vector<TWrite> fWrites;
    QStringList fNotes;
};

// The group of each group number of a block (null: the rows of that group are skipped).
using TBlockGroups = std::function<TPropBase *(int aGroup)>;

// A scratch block of a layout: bounds-checked reads and writes of single fields.
class TBlockBuffer
{
public:
    explicit TBlockBuffer(const TBlockLayout &aLayout) : fLayout(&aLayout), fBytes(aLayout.Size, '\0') {}
    // A received block: exactly Size bytes (aPoolMayFollow: at least Size, of which the first Size are
    // taken); any other length raises the length error (CheckReceivedLength). Never zero-filled.
    TBlockBuffer(const TBlockLayout &aLayout, QByteArrayView aData, bool aPoolMayFollow = false);

    const QByteArray &Bytes() const { return fBytes; }
    QByteArray &Bytes() { return fBytes; }

    // A big-endian number of width 1, 2 or 4 at aOffset; aName names it in the error when the value
    // does not fit.
    quint32 Number(int aOffset, int aWidth) const;
    void SetNumber(const char *aName, int aOffset, int aWidth, qint64 aValue);
    quint8 Byte(int aOffset) const { return quint8(Number(aOffset, 1)); }
    void SetByte(const char *aName, int aOffset, qint64 aValue) { SetNumber(aName, aOffset, 1, aValue); }
    // Ors aMask into byte aOffset when aSet.
    void SetBit(int aOffset, quint8 aMask, bool aSet);
    bool Bit(int aOffset, quint8 aMask) const { return (Byte(aOffset) & aMask) != 0; }
    // aWidth bytes from aOffset; the field must lie inside the block.
    QByteArray Slice(int aOffset, int aWidth) const;
    // Copies aBytes to aOffset; raises when they do not fit inside the block.
    void Put(int aOffset, QByteArrayView aBytes);
    // The Latin-1 text of the bytes from aOffset up to the first zero byte, never past aWidth bytes.
    QString Text(int aOffset, int aWidth) const;

private:
    void CheckInside(int aOffset, int aWidth) const;

    const TBlockLayout *fLayout;
    QByteArray fBytes;
};

// Raises the length error naming aBlock, aReceived and aExpected unless aReceived is aExpected (or,
// with aMoreAllowed, at least aExpected). A panel sends each block whole: a shorter or longer one is
// not the block of this database version, and its zero-filled remainder would pass for settings.
void CheckReceivedLength(QLatin1StringView aBlock, qsizetype aReceived, int aExpected, bool aMoreAllowed = false);

// Encodes every row and flag of the layout from its group into aBlock. aVersion: the panel's database version.
void EncodeBlockFields(const TBlockLayout &aLayout, TBlockBuffer &aBlock, const TBlockGroups &aGroups,
                       int aVersion);
// Decodes every row and flag of the layout into aWrites (write-only rows are skipped).
void DecodeBlockFields(const TBlockLayout &aLayout, const TBlockBuffer &aBlock, const TBlockGroups &aGroups,
                       int aVersion, TBlockWrites &aWrites);

// ---- Value helpers the block rules share ----

// The ordinal of an enumerated property, or the value of an integer one. Raises the conversion
// error for an integer property whose text is no number.
qint64 PropertyNumber(TPropBase &aGroup, const char *aName);
// The property's text.
QString PropertyText(TPropBase &aGroup, const char *aName);
// Queues a number for a property: an enumeration's value name when aValue is one of its ordinals,
// the decimal text of an integer inside aMin … aMax (aMax -1: no upper bound); anything else is
// refused with a note.
void QueueNumber(TBlockWrites &aWrites, TPropBase *aGroup, const char *aName, qint64 aValue, qint64 aMin = 0,
                 qint64 aMax = -1);
// A text holding a number: decimal (strict) or hexadecimal ("$" + text, strict). The conversion error
// names the text.
qint64 StrictDecimal(const QString &aText);
qint64 StrictHex(const QString &aText);
// "%2.2x:%2.2x" of two bytes.
QString BCDTimeText(quint8 aHours, quint8 aMinutes);
// A telephone number packed into aWidth bytes, and back (the panel model's digit conversions).
QByteArray PackPhoneDigits(const QString &aPhone, int aWidth);
QString UnpackPhoneDigits(QByteArrayView aPacked);
// A hexadecimal text as a 16-bit number (its low 16 bits); 0xFFFF for a text that is not hex.
quint16 HexTextToWord(const QString &aText);
// Parses a Byte_Pool text as hex pairs (the conversion error for a pair that is not hex); the bytes
// are not used: no block carries them.
void CheckBytePool(const QString &aBytePool);
