#pragma once
// Small stateless conversions between the texts of the addressable-panel documents and inspector and
// the values of the binary configuration blocks: enumeration names, the IP-account mask of a
// notification row, the parts of a dotted address, packed telephone digits, BCD times and swapped
// hex words. None raises: what each does with malformed input is said at it. Byte buffers are
// spans, and nothing is read or written beyond them whatever LastIndex says.
//
// IP-account mask: one byte for the eight IP reporting accounts, account 1 is bit 7 (128) down to
// account 8, bit 0 (1); shown as "1,3" or "None".
//
// Packed telephone digits: two per byte, the low nibble first. 0-9 the digit, 12 "*", 13 "#",
// 14 "," (pause); 10, 11 and 15 stand for nothing (15 fills unused places).
#include "foundation/PropertyType.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace KAVConversions {

// The declared name of a panel type ("KROA" … "ZFRB"), as the documents and project entries carry it.
QString PanelTypeToStr(TPanelType Value);
// "False" or "True".
QString BooleanToStr(bool Value);

// Mask → "1,3"; 0 → "None".
QString IPAccountByteToStr(std::uint8_t Mask);
// "None" → 0; otherwise, while text is left, the first item's bit (IPAccountNumberToBit) is added
// and the text is cut after its first comma, or by one character when it has none. Items are single
// digits: "1,3" → 160, "8" → 1, "12" → 64 (the "12" gives nothing, then the "2" is read).
std::uint8_t StrToIPAccountByte(const QString &Text);
// The bit of the list's first item (the whole text when one character long, else the text before the
// first comma, none without a comma): 1 → 128 … 8 → 1; anything else 0.
std::uint8_t IPAccountNumberToBit(const QString &Text);

// 0, the positions (from 1) of the first three dots, and length + 1. A missing dot stands at
// length + 1, so the parts it would bound are empty.
std::array<int, 5> SplitIPAddress(const QString &IPText);
// Part k (1 … 4) of a dotted address; empty for another k or a missing part.
QString GetIPOctet(int k, const QString &IPText);
// The address with part k (1 … 4) replaced by Part as given (no range check). An address with fewer
// than three dots is first made whole with "0" parts; another k leaves the text as it is.
QString SetIPOctet(int k, const QString &IPText, const QString &Part);

// Text read as a hexadecimal number (one to eight hex digits; anything else gives 0xFFFF), its low
// 16 bits with the two bytes exchanged: "1234" → 0x3412.
std::uint16_t HexToSwappedWord(const QString &Text);

// Bytes 0 … LastIndex as telephone text, each byte's low nibble first.
QString PackedDigitsToStr(std::span<const std::uint8_t> Data, int LastIndex);
// Fills bytes 0 … LastIndex with 0xFF, then packs the text two characters a byte: "1234" → 21 43 FF ….
// A character that is not a digit, "*", "#" or "," packs as 15.
void StrToPackedDigits(const QString &Text, std::span<std::uint8_t> Data, int LastIndex);
// Zeroes bytes 0 … LastIndex, then "hh:mm" into byte 0 (characters 1, 2) and byte 1 (characters 4,
// 5), each character its digit or 0: "08:30" → 08 30.
void TimeStrToBCD(const QString &Text, std::span<std::uint8_t> Data, int LastIndex);

} // namespace KAVConversions
