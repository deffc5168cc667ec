/*
 * Packs numbers into byte records and unpacks them, one table-described field at a time. Reader
 * and writer both check first that the field lies inside the record, and the writer then checks
 * that the value fits the field's width. Both walk the bytes by significance and let the field's
 * byte order choose the position, so they mirror each other.
 */
#include "devices/RecordLayout.h"

#include "devices/DeviceRecordMessages.h"
#include "foundation/QeltError.h"

namespace {

// A table entry that does not lie inside its record is a fault of the program, not of the data.
void CheckInside(std::size_t aRecordSize, const TRecordField &aField)
{
    // FieldFits also refuses widths other than 1, 2 and 4, so the loops below never need more than
    // the 32 bits of their quint32.
    if (!FieldFits(aField, qsizetype(aRecordSize)))
        throw EQeltError(QStringLiteral("The field %1 lies outside its %2-byte record")
                             .arg(QLatin1String(aField.Name))
                             .arg(aRecordSize));
}

} // namespace

void CheckFieldValue(const char *aName, int aWidth, qint64 aValue, QLatin1StringView aRecord)
{
    // One byte gives a limit of 256, so 255 passes and 256 raises. Four bytes give 2^32, which is
    // why the shift is done in 64 bits.
    const qint64 limit = qint64(1) << (8 * aWidth);
    if (aValue < 0 || aValue >= limit)
        throw EQeltError(QString(DeviceRecordMsg::FieldDoesNotFitIn)
                             .arg(aValue)
                             .arg(QLatin1String(aName))
                             .arg(aWidth)
                             .arg(aRecord));
}

void CheckFieldValue(const char *aName, int aWidth, qint64 aValue)
{
    CheckFieldValue(aName, aWidth, aValue, QLatin1StringView("device record"));
}

quint32 ReadRecordField(std::span<const std::uint8_t> aRecord, const TRecordField &aField)
{
    CheckInside(aRecord.size(), aField);
    quint32 value = 0;
    // Takes the most significant byte first: the bytes 01 02 give 0x0102 as big-endian and 0x0201
    // as little-endian.
    for (int i = 0; i < aField.Width; ++i) {
        const int byte = aField.Order == TByteOrder::BigEndian ? i : aField.Width - 1 - i;
        value = (value << 8) | aRecord[std::size_t(aField.Offset + byte)];
    }
    return value;
}

void WriteRecordField(std::span<std::uint8_t> aRecord, const TRecordField &aField, qint64 aValue)
{
    WriteRecordField(aRecord, aField, aValue, QLatin1StringView("device record"));
}

void WriteRecordField(std::span<std::uint8_t> aRecord, const TRecordField &aField, qint64 aValue,
                      QLatin1StringView aRecordName)
{
    // Both checks come before the first byte is stored, so a refused value leaves the record as it
    // was.
    CheckInside(aRecord.size(), aField);
    CheckFieldValue(aField.Name, aField.Width, aValue, aRecordName);
    quint32 value = quint32(aValue);
    for (int i = aField.Width - 1; i >= 0; --i) {
        const int byte = aField.Order == TByteOrder::BigEndian ? i : aField.Width - 1 - i;
        aRecord[std::size_t(aField.Offset + byte)] = std::uint8_t(value & 0xFF);
        value >>= 8;
    }
}
