#pragma once
// The routines that relate the loop devices of two panel objects of one installation, and the packing
// of device serial numbers into the 32-bit form of the device records.
//
// A serial number is ten decimal digits: two of prefix, seven of number, one check digit. Packed it is
// SwapLongWord(prefix x 16777216 + number), so that written least significant byte first, as the
// device records hold it, its bytes are the prefix and then the number's three bytes, high first
// ("0112345679" -> 0x87D61201 -> 01 12 D6 87). The check digit is not kept.
#include <QString>
#include <QtGlobal>

// The packed serial number of Serial; 0 for an empty text. Characters 1-2 and 3-9 are each read as a
// decimal integer (the tenth is ignored); either part not being one, which includes a text shorter
// than three characters, raises EQeltError "'%s' is not a valid integer value" with that part.
quint32 PackSerialNumber(const QString &Serial);
// SwapLongWord(a x 16777216 + b): a in the high byte, b in the low three, byte-reversed as the records
// hold them (5 and 12 -> 0x0C000005).
quint32 PackAddressSerialNumber(qint32 a, qint32 b);
// The serial number of the other half of a dual-address device: the two halves differ only in the
// lowest bit of their seven-digit number ("0112345679" <-> "0112345662"), with a check digit of its
// own. Raises as PackSerialNumber.
QString GetPartnerSerialNumber(const QString &Serial);
