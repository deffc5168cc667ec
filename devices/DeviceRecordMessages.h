#pragma once
// Fixed texts of the binary device records and their conversions (built with QString::arg).
#include <QLatin1StringView>

namespace DeviceRecordMsg {

inline constexpr QLatin1StringView ActivationTypeUnknown{"DeviceActivationType is unknown"};
// %1 the value, %2 the field, %3 its width in bytes.
inline constexpr QLatin1StringView FieldDoesNotFit{"%1 does not fit the %3-byte field %2 of the device record"};
// The same for any record or block: %4 names it ("panel block").
inline constexpr QLatin1StringView FieldDoesNotFitIn{"%1 does not fit the %3-byte field %2 of the %4"};
// %1 the field, %2 the value: a value a setting cannot hold before it reaches a record.
inline constexpr QLatin1StringView SettingDoesNotFit{"%1 %2 cannot be written into a device record"};
// %1 bytes received, %2 bytes needed, %3 the panel's database version.
inline constexpr QLatin1StringView RecordTooShort{
    "The device configuration record is %1 bytes long; database version %3 needs %2"};
inline constexpr QLatin1StringView ActualReplyTooShort{"The installed-device reply is %1 bytes long; it needs %2"};
// %1 the version.
inline constexpr QLatin1StringView NoRecordForVersion{"A panel of database version %1 has no device records"};
// %1 the record's version, %2 the panel's.
inline constexpr QLatin1StringView RecordOfOtherVersion{
    "A device record of database version %1 cannot be read for a panel of database version %2"};
// %1 the number received, %2 the loop, %3 the address.
inline constexpr QLatin1StringView UnknownDeviceType{
    "Device type %1 reported for loop %2 device %3 is not a known device type; the device type is kept"};
inline constexpr QLatin1StringView UnknownModel{
    "Model %1 reported for loop %2 device %3 is not a known model; the model is kept"};
inline constexpr QLatin1StringView ZoneOutOfRange{
    "Zone %1 reported for loop %2 device %3 is above 64; the device is given no zone"};
inline constexpr QLatin1StringView NoDeviceSetup{
    "The device's model differs from the configured one, and no catalogue is there to set it up"};
// %1 the file, %2 the reason.
inline constexpr QLatin1StringView CannotWriteCopy{"Cannot write the block copy \"%1\": %2"};

} // namespace DeviceRecordMsg
