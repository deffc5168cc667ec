#pragma once
// Fixed texts of the settings blocks and internal-point records (built with QString::arg).
#include <QLatin1StringView>

namespace KAVBlockMsg {

// %1 the setting, %2 the group's class.
inline constexpr QLatin1StringView NoSuchSetting{"%2 has no setting %1"};
// %1 offset, %2 width, %3 the block.
inline constexpr QLatin1StringView OutsideBlock{"%2 bytes at offset %1 lie outside the %3"};
// %1 the value received, %2 the setting.
inline constexpr QLatin1StringView ValueRefused{"Received value %1 is not a value of %2; the setting is kept"};
// The question asked when the connection address differs from the panel's own.
inline constexpr QLatin1StringView OverwriteConnectionIP{
    "Do you wish to overwrite the TOLC Communication IP with the Panel properties IP address?\r\n"
    "This is typically only done for setup."};
// %1 the line (1 or 2), %2 its length.
inline constexpr QLatin1StringView BannerLineCut{"Banner line %1 has %2 characters; the panel takes the first 20"};
// %1 category, %2 address, %3 index.
inline constexpr QLatin1StringView InternalPointIgnored{
    "Internal point ignored: category %1, address %2, index %3"};
// %1 the receiver address text.
inline constexpr QLatin1StringView AddressPartRefused{
    "Received receiver address part \"%1\" is not a number from 0 to 255; the setting is kept"};
// %1 the text, %2 the setting.
inline constexpr QLatin1StringView NotAnIPAddress{"%2 \"%1\" is not an address of four numbers from 0 to 255"};
// A received block of the wrong length: %1 the block, %2 the bytes received, %3 the bytes expected.
inline constexpr QLatin1StringView WrongLength{"%1: %2 bytes received, %3 expected"};
inline constexpr QLatin1StringView TooShort{"%1: %2 bytes received, at least %3 expected"};

} // namespace KAVBlockMsg
