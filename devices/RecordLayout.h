#pragma once
// What the binary records of the device model share: a record is described by one layout table
// (field name, offset, width, byte order), and that table drives both packing and unpacking through
// the reader and writer below. They check the field against the buffer and the value against the
// field, so a wrong table entry or a value too large for its field raises instead of writing past
// the record or wrapping.
#include <QLatin1StringView>
#include <QtGlobal>

#include <cstdint>
#include <span>

// Byte order of a multi-byte number on the wire. The panels send numbers high byte first; a few
// fields travel as the panel stores them, low byte first.
enum class TByteOrder : std::uint8_t { BigEndian, LittleEndian };

struct TRecordField
{
    const char *Name;
    int Offset;
    int Width; // 1, 2 or 4 bytes
    TByteOrder Order;
};

constexpr bool FieldFits(const TRecordField &aField, qsizetype aRecordSize)
{
    return aField.Offset >= 0 && (aField.Width == 1 || aField.Width == 2 || aField.Width == 4)
           && aField.Offset + aField.Width <= aRecordSize;
}

// The field's number, in host order. Raises EQeltError when the field does not lie inside aRecord.
quint32 ReadRecordField(std::span<const std::uint8_t> aRecord, const TRecordField &aField);
// Writes aValue into the field. Raises EQeltError naming the field when aValue is negative or needs
// more bytes than the field has, or when the field does not lie inside aRecord; nothing is written
// then.
void WriteRecordField(std::span<std::uint8_t> aRecord, const TRecordField &aField, qint64 aValue);
// Raises the "does not fit" error of WriteRecordField unless 0 <= aValue < 2^(8 * aWidth).
void CheckFieldValue(const char *aName, int aWidth, qint64 aValue);
// The same two for the other binary blocks: the error names aRecord ("panel block") in place of the
// device record.
void CheckFieldValue(const char *aName, int aWidth, qint64 aValue, QLatin1StringView aRecord);
void WriteRecordField(std::span<std::uint8_t> aRecord, const TRecordField &aField, qint64 aValue,
                      QLatin1StringView aRecordName);
