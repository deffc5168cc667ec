#pragma once
// TActualDeviceRecord: the 123-byte record in which a panel reports a device installed on a loop.
// One layout table (QELT_ACTUAL_RECORD_FIELDS) drives its getters and setters; numbers are passed in
// host order. The panel sends numbers high byte first, except SerialNum (as PackSerialNumber's value
// is stored), InternalTroubleBits and the two packed dates, which travel as the panel stores them,
// low byte first. The setters serve the simulated panels and the tests; the program only reads.
#include "devices/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// clang-format off
// Name, offset, width, byte order.
#define QELT_ACTUAL_RECORD_FIELDS(F)                     \
    F(RecordType,            0, 2, BigEndian)           \
    F(CardAddr,              2, 2, BigEndian)           \
    F(DeviceAddr,            4, 2, BigEndian)           \
    F(SerialNum,             6, 4, LittleEndian)        \
    F(ShortAddr,            10, 1, BigEndian)           \
    F(ModelType,            11, 2, BigEndian)           \
    F(FamilyType,           13, 1, BigEndian)           \
    F(HardType,             14, 1, BigEndian)           \
    F(Personality,          15, 1, BigEndian)           \
    F(ProductionDate,       16, 2, LittleEndian)        \
    F(MaintenanceDate,      18, 2, LittleEndian)        \
    F(Group,                20, 1, BigEndian)           \
    F(Timers,               21, 2, BigEndian)           \
    F(DirtyLevel,           23, 2, BigEndian)           \
    F(Communicating,        25, 1, BigEndian)           \
    F(Programmed,           26, 1, BigEndian)           \
    F(MappingInfo,          27, 1, BigEndian)           \
    F(NextAddress,          28, 2, BigEndian)           \
    F(Level,                30, 1, BigEndian)           \
    F(MlinkId,              31, 1, BigEndian)           \
    F(InternalTroubleBits,  32, 4, LittleEndian)        \
    F(StateBits,            36, 4, BigEndian)           \
    F(NumberOfChannels,     40, 2, BigEndian)           \
    F(ChannelNumber,        42, 2, BigEndian)           \
    F(SiblingDevice,        44, 2, BigEndian)           \
    F(AlarmVfy0,            87, 1, BigEndian)           \
    F(AlarmVfy1,            88, 1, BigEndian)           \
    F(LocalCorrs,           89, 1, BigEndian)           \
    F(AltSens0,             90, 1, BigEndian)           \
    F(AltSens1,             91, 1, BigEndian)           \
    F(DeviceType,           92, 4, BigEndian)           \
    F(MappingCounter,       96, 2, BigEndian)           \
    F(ResponseCurrent,      98, 1, BigEndian)           \
    F(Retries24Hours,       99, 1, BigEndian)           \
    F(Retries1Hour,        100, 1, BigEndian)           \
    F(AltOperation,        101, 1, BigEndian)           \
    F(CoLife,              102, 2, BigEndian)           \
    F(DeviceBaseFollowCO,  104, 1, BigEndian)
// clang-format on

#define QELT_ACTUAL_FIELD_ENUM_(Name, ...) Name,
enum class TActualField : std::uint8_t { QELT_ACTUAL_RECORD_FIELDS(QELT_ACTUAL_FIELD_ENUM_) Count };
#undef QELT_ACTUAL_FIELD_ENUM_

#define QELT_ACTUAL_FIELD_DEF_(Name, Offset, Width, Order) TRecordField{#Name, Offset, Width, TByteOrder::Order},
inline constexpr TRecordField kActualFields[] = {QELT_ACTUAL_RECORD_FIELDS(QELT_ACTUAL_FIELD_DEF_)};
#undef QELT_ACTUAL_FIELD_DEF_

inline constexpr int kActualRecordSize = 123;
inline constexpr int kActualLabelOffset = 46;
inline constexpr int kActualBytePoolOffset = 105;
inline constexpr int kActualBytePoolSize = 18;
// A reply to the installed-device request carries three bytes before the record.
inline constexpr int kActualReplyHeader = 3;

constexpr bool ActualFieldsAreInside()
{
    for (const TRecordField &f : kActualFields)
        if (!FieldFits(f, kActualRecordSize))
            return false;
    return std::size(kActualFields) == std::size_t(TActualField::Count);
}
static_assert(ActualFieldsAreInside());

class TActualDeviceRecord
{
public:
    // All 123 bytes zero.
    TActualDeviceRecord() = default;

    // The record at offset 3 of an installed-device reply; the bytes after it are the device's byte
    // pool (aBytePool). False, with the reason in aError and the record and aBytePool unchanged, when
    // the reply is shorter than 3 + 123 bytes.
    bool ReadReply(QByteArrayView aReply, QByteArray &aBytePool, QString &aError);

    QByteArray Bytes() const
    {
        return QByteArray(reinterpret_cast<const char *>(fBytes.data()), kActualRecordSize);
    }

    quint32 Get(TActualField aField) const { return ReadRecordField(fBytes, kActualFields[std::size_t(aField)]); }
    void Set(TActualField aField, qint64 aValue)
    {
        WriteRecordField(fBytes, kActualFields[std::size_t(aField)], aValue);
    }
#define QELT_ACTUAL_FIELD_ACCESSORS_(Name, ...) \
    quint32 Get##Name() const \
    { \
        return Get(TActualField::Name); \
    } \
    void Set##Name(qint64 aValue) \
    { \
        Set(TActualField::Name, aValue); \
    }
    QELT_ACTUAL_RECORD_FIELDS(QELT_ACTUAL_FIELD_ACCESSORS_)
#undef QELT_ACTUAL_FIELD_ACCESSORS_

    // The 41 label bytes, as in the configuration record.
    QByteArray GetDeviceLabel() const;
    void SetDeviceLabel(QByteArrayView aLabel);
    // The 18 bytes of the record's own byte-pool area (the program does not use them).
    QByteArray GetBytePool() const;

private:
    std::array<std::uint8_t, kActualRecordSize> fBytes{};
};
