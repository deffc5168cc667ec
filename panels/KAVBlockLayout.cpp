// The layout-table engine of the settings blocks.
#include "panels/KAVBlockLayout.h"

#include "devices/DeviceRecordConversions.h"
#include "file_formats/KAVConversions.h"
#include "foundation/Crypto.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "panels/KAVBlockTexts.h"
#include "property_model/PropBaseMessages.h"
#include "property_model/PropertyComponent.h"

namespace {

// Moves settings between property groups and the bytes of fixed-size blocks, driven by layout
// tables. EncodeBlockFields looks up each row's group, reads the property and writes it into a
// TBlockBuffer; DecodeBlockFields goes the other way but only queues texts in a TBlockWrites.
// Nothing reaches a group until Apply is called on that queue after decoding. The value helpers
// below convert between property texts and numbers for both directions, and raise an error or
// leave a note instead of passing on a value that does not fit.
QString NumberedName(const char *aStem, int aPart)
{
    return QLatin1String(aStem) + QString::number(aPart);
}

// Turns an unknown name into an error that gives the setting and the group's class, so callers can
// use the result without a null test.
const TPropInfo &PropOf(TPropBase &aGroup, QStringView aName)
{
    const TPropInfo *info = aGroup.FindProp(aName);
    if (!info)
        throw EQeltError(QString(KAVBlockMsg::NoSuchSetting).arg(aName.toString(), aGroup.ClassName()));
    return *info;
}

} // namespace

// ---- TBlockWrites ----

void TBlockWrites::Set(TPropBase *aGroup, const QString &aName, const QString &aText)
{
    // The group is kept as a plain pointer and not owned, so it has to stay alive until Apply.
    if (aGroup)
        fWrites.push_back({aGroup, aName, aText});
}

void TBlockWrites::Refuse(const QString &aName, qint64 aValue)
{
    // The order of the arg calls matters: the value fills the first marker of the text, the name
    // the second.
    fNotes << QString(KAVBlockMsg::ValueRefused).arg(aValue).arg(aName);
}

void TBlockWrites::Apply()
{
    for (const TWrite &w : fWrites)
        w.Group->SetPropValue(w.Name, w.Text);
    // Reached only when every setter returned. If one throws, the values before it are already set
    // and the queue is still full. The notes stay in either case.
    fWrites.clear();
}

// ---- TBlockBuffer ----

void CheckReceivedLength(QLatin1StringView aBlock, qsizetype aReceived, int aExpected, bool aMoreAllowed)
{
    if (aReceived == aExpected || (aMoreAllowed && aReceived > aExpected))
        return;
    // When more is allowed, only a short block gets this far, hence the separate text. With 64
    // expected, 70 bytes pass only with aMoreAllowed, and 60 never do.
    throw EQeltError(QString(aMoreAllowed ? KAVBlockMsg::TooShort : KAVBlockMsg::WrongLength)
                         .arg(aBlock)
                         .arg(aReceived)
                         .arg(aExpected));
}

TBlockBuffer::TBlockBuffer(const TBlockLayout &aLayout, QByteArrayView aData, bool aPoolMayFollow)
    : TBlockBuffer(aLayout)
{
    // Checked before the copy, which always reads Size bytes; bytes beyond them, such as a
    // following pool, are left to the caller.
    CheckReceivedLength(aLayout.Name, aData.size(), aLayout.Size, aPoolMayFollow);
    std::copy_n(aData.data(), aLayout.Size, fBytes.data());
}

void TBlockBuffer::CheckInside(int aOffset, int aWidth) const
{
    // The end may touch the block's size: in 10 bytes, offset 8 with width 2 passes and width 3
    // raises.
    if (aOffset < 0 || aWidth < 0 || aOffset + aWidth > fBytes.size())
        throw EQeltError(QString(KAVBlockMsg::OutsideBlock).arg(aOffset).arg(aWidth).arg(fLayout->Name));
}

quint32 TBlockBuffer::Number(int aOffset, int aWidth) const
{
    // Viewed as unsigned bytes, so one of 0x80 or more does not turn negative. The bytes 01 2C
    // read as 300.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t *>(fBytes.constData()), fBytes.size());
    return ReadRecordField(bytes, {"", aOffset, aWidth, TByteOrder::BigEndian});
}

void TBlockBuffer::SetNumber(const char *aName, int aOffset, int aWidth, qint64 aValue)
{
    // The non-const data() detaches the array, so a copy taken from Bytes() earlier does not
    // change with this write.
    const auto bytes = std::span(reinterpret_cast<std::uint8_t *>(fBytes.data()), fBytes.size());
    WriteRecordField(bytes, {aName, aOffset, aWidth, TByteOrder::BigEndian}, aValue, fLayout->Name);
}

void TBlockBuffer::SetBit(int aOffset, quint8 aMask, bool aSet)
{
    CheckInside(aOffset, 1);
    // Bits are only added, so several flags can share a byte. A false aSet leaves the bit as it
    // is, which means clear only in a buffer that started zero-filled.
    if (aSet)
        fBytes[aOffset] = char(quint8(fBytes[aOffset]) | aMask);
}

QByteArray TBlockBuffer::Slice(int aOffset, int aWidth) const
{
    // Needed because mid would silently return fewer bytes for a range that runs past the end.
    CheckInside(aOffset, aWidth);
    return fBytes.mid(aOffset, aWidth);
}

void TBlockBuffer::Put(int aOffset, QByteArrayView aBytes)
{
    CheckInside(aOffset, int(aBytes.size()));
    std::copy_n(aBytes.data(), aBytes.size(), fBytes.data() + aOffset);
}

QString TBlockBuffer::Text(int aOffset, int aWidth) const
{
    const QByteArray field = Slice(aOffset, aWidth);
    // A field filled to its last byte has no zero; the whole width is then the text.
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

// ---- Value helpers ----

qint64 StrictDecimal(const QString &aText)
{
    bool ok = false;
    // The base is fixed at 10, so "010" is ten and "0x10" is an error. An empty text is an error
    // too.
    const qint64 value = aText.toLongLong(&ok, 10);
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(aText));
    return value;
}

qint64 StrictHex(const QString &aText)
{
    // Signs are refused beforehand because toLongLong would accept them: "1F" gives 31, "-1"
    // raises.
    bool ok = !aText.isEmpty() && !aText.startsWith(QLatin1Char('-')) && !aText.startsWith(QLatin1Char('+'));
    const qint64 value = ok ? aText.toLongLong(&ok, 16) : 0;
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(QLatin1Char('$') + aText));
    return value;
}

QString PropertyText(TPropBase &aGroup, const char *aName)
{
    return aGroup.GetPropValue(QString::fromLatin1(aName));
}

qint64 PropertyNumber(TPropBase &aGroup, const char *aName)
{
    const TPropInfo &info = PropOf(aGroup, QString::fromLatin1(aName));
    const QString text = info.Read(aGroup);
    // An enumeration is tested first and gives its ordinal, a boolean gives 1 only for "True", and
    // the rest must be strict decimal.
    if (info.Enum())
        return info.Enum()->Ordinal(text);
    if (info.Kind() == TPropKind::Boolean)
        return text == QLatin1String("True") ? 1 : 0;
    return StrictDecimal(text);
}

void QueueNumber(TBlockWrites &aWrites, TPropBase *aGroup, const char *aName, qint64 aValue, qint64 aMin,
                 qint64 aMax)
{
    if (!aGroup)
        return;
    const QString name = QLatin1String(aName);
    const TPropInfo &info = PropOf(*aGroup, name);
    if (info.Enum()) {
        // The range is tested before the cast to int, so a large four-byte number cannot wrap
        // round to a valid ordinal.
        if (aValue < 0 || aValue > INT_MAX || !info.Enum()->IsValidOrdinal(int(aValue)))
            return aWrites.Refuse(name, aValue);
        return aWrites.Set(aGroup, name, info.Enum()->Name(int(aValue)));
    }
    if (info.Kind() == TPropKind::Boolean)
        return aValue > 1 ? aWrites.Refuse(name, aValue)
                          : aWrites.Set(aGroup, name, aValue ? QStringLiteral("True") : QStringLiteral("False"));
    // A negative aMax switches the upper test off, but INT_MAX still holds: four bytes of FF are
    // refused with a note.
    if (aValue < aMin || (aMax >= 0 && aValue > aMax) || aValue > INT_MAX)
        return aWrites.Refuse(name, aValue);
    aWrites.Set(aGroup, name, QString::number(aValue));
}

QString BCDTimeText(quint8 aHours, quint8 aMinutes)
{
    // Printing each byte in base 16 shows its two BCD digits directly: 0x23 and 0x59 give "23:59".
    return QStringLiteral("%1:%2").arg(aHours, 2, 16, QLatin1Char('0')).arg(aMinutes, 2, 16, QLatin1Char('0'));
}

QByteArray PackPhoneDigits(const QString &aPhone, int aWidth)
{
    // Starting from FF leaves the unused nibbles at F. "416" in four bytes becomes 14 F6 FF FF.
    QByteArray packed(aWidth, '\xFF');
    KAVConversions::StrToPackedDigits(aPhone, std::span(reinterpret_cast<std::uint8_t *>(packed.data()), aWidth),
                                      aWidth - 1);
    return packed;
}

QString UnpackPhoneDigits(QByteArrayView aPacked)
{
    return KAVConversions::PackedDigitsToStr(std::span(reinterpret_cast<const std::uint8_t *>(aPacked.data()),
                                                       aPacked.size()),
                                             int(aPacked.size()) - 1);
}

quint16 HexTextToWord(const QString &aText)
{
    // The conversion returns the two bytes swapped; swapping them again gives the plain number,
    // 0x1234 for "1234".
    return SwapWord(KAVConversions::HexToSwappedWord(aText));
}

void CheckBytePool(const QString &aBytePool)
{
    // The parse is run only for the error it can raise; its output is dropped.
    QByteArray scratch;
    WriteBytePoolToStream(scratch, aBytePool);
}

// ---- The engine ----

namespace {

void EncodeField(const TBlockField &f, TBlockBuffer &aBlock, TPropBase &g, int aVersion)
{
    // Each kind reads and converts its property even when the version does not carry it, so a bad
    // text raises at every version. The bytes are then 0: numbers are written as 0, the others
    // leave the zero-filled buffer alone.
    const bool carried = aVersion >= f.FromVersion;
    switch (f.Kind) {
    case TBlockFieldKind::Value:
    case TBlockFieldKind::YesIfOne:
    case TBlockFieldKind::YesIfNonZero: {
        const qint64 value = PropertyNumber(g, f.Name);
        aBlock.SetNumber(f.Name, f.Offset, f.Width, carried ? value : 0);
        break;
    }
    case TBlockFieldKind::DecimalText: {
        // The property is a text, so leading zeros are lost here ("0037" travels as 37) and
        // decoding pads them back.
        const qint64 value = StrictDecimal(PropertyText(g, f.Name));
        aBlock.SetNumber(f.Name, f.Offset, f.Width, carried ? value : 0);
        break;
    }
    case TBlockFieldKind::BCDTime: {
        std::uint8_t bytes[2];
        KAVConversions::TimeStrToBCD(PropertyText(g, f.Name), bytes, 1);
        if (carried)
            aBlock.Put(f.Offset, QByteArrayView(bytes, 2));
        break;
    }
    case TBlockFieldKind::Phone: {
        const QByteArray packed = PackPhoneDigits(PropertyText(g, f.Name), f.Width);
        if (carried)
            aBlock.Put(f.Offset, packed);
        break;
    }
    case TBlockFieldKind::HexBytes: {
        const QByteArray bytes = HexToBytes(PropertyText(g, f.Name).toLatin1(), f.Width - 1);
        if (carried)
            aBlock.Put(f.Offset, bytes);
        break;
    }
    case TBlockFieldKind::IPv4:
        for (int part = 1; part <= 4; ++part) {
            // The row names only the stem: parts 1 to 4 are read from four properties and go to
            // the bytes from Offset to Offset + 3.
            const QString name = NumberedName(f.Name, part);
            const qint64 value = PropertyNumber(g, qPrintable(name));
            aBlock.SetNumber(qPrintable(name), f.Offset + part - 1, 1, carried ? value : 0);
        }
        break;
    }
}

void DecodeField(const TBlockField &f, const TBlockBuffer &aBlock, TPropBase &g, TBlockWrites &aWrites)
{
    const QString name = QLatin1String(f.Name);
    switch (f.Kind) {
    case TBlockFieldKind::Value:
        // The one kind that can be refused for its value; the other kinds queue a text for
        // whatever bytes arrive.
        QueueNumber(aWrites, &g, f.Name, aBlock.Number(f.Offset, f.Width), f.Min, f.Max);
        break;
    case TBlockFieldKind::YesIfOne:
        aWrites.Set(&g, name, aBlock.Byte(f.Offset) == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case TBlockFieldKind::YesIfNonZero:
        aWrites.Set(&g, name, aBlock.Byte(f.Offset) != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case TBlockFieldKind::DecimalText:
        // Min serves as the digit count here: with 4, the number 37 becomes "0037". A longer
        // number is not cut.
        aWrites.Set(&g, name,
                    QStringLiteral("%1").arg(aBlock.Number(f.Offset, f.Width), int(f.Min), 10, QLatin1Char('0')));
        break;
    case TBlockFieldKind::BCDTime:
        aWrites.Set(&g, name, BCDTimeText(aBlock.Byte(f.Offset), aBlock.Byte(f.Offset + 1)));
        break;
    case TBlockFieldKind::Phone: aWrites.Set(&g, name, UnpackPhoneDigits(aBlock.Slice(f.Offset, f.Width))); break;
    case TBlockFieldKind::HexBytes: aWrites.Set(&g, name, BytesToHex(aBlock.Slice(f.Offset, f.Width))); break;
    case TBlockFieldKind::IPv4:
        for (int part = 1; part <= 4; ++part)
            aWrites.Set(&g, NumberedName(f.Name, part), QString::number(aBlock.Byte(f.Offset + part - 1)));
        break;
    }
}

} // namespace

void EncodeBlockFields(const TBlockLayout &aLayout, TBlockBuffer &aBlock, const TBlockGroups &aGroups,
                       int aVersion)
{
    // Rows whose group is null are passed over, so their bytes keep what the buffer held.
    for (const TBlockField &f : aLayout.Fields)
        if (TPropBase *g = aGroups(f.Group))
            EncodeField(f, aBlock, *g, aVersion);
    // Flags come after the rows because SetBit adds to a byte while a row overwrites it. Unlike a
    // row, a flag below its version is not read at all.
    for (const TBlockFlag &f : aLayout.Flags)
        if (TPropBase *g = aGroups(f.Group); g && aVersion >= f.FromVersion)
            aBlock.SetBit(f.Offset, f.Mask, PropertyText(*g, f.Name) == QLatin1String(f.SetValue));
}

void DecodeBlockFields(const TBlockLayout &aLayout, const TBlockBuffer &aBlock, const TBlockGroups &aGroups,
                       int aVersion, TBlockWrites &aWrites)
{
    // Version and WriteOnly are tested before the group is asked for, so a skipped row does not
    // call aGroups.
    for (const TBlockField &f : aLayout.Fields)
        if (aVersion >= f.FromVersion && !f.WriteOnly)
            if (TPropBase *g = aGroups(f.Group))
                DecodeField(f, aBlock, *g, aWrites);
    // A clear bit is queued as well, with ClearValue, so the setting follows the block in both
    // states.
    for (const TBlockFlag &f : aLayout.Flags)
        if (TPropBase *g = aGroups(f.Group); g && aVersion >= f.FromVersion)
            aWrites.Set(g, QLatin1String(f.Name),
                        QLatin1String(aBlock.Bit(f.Offset, f.Mask) ? f.SetValue : f.ClearValue));
}
