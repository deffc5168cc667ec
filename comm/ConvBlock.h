#pragma once
// The configuration block of a conventional panel (memory bank 0, address 0): the panel options,
// the IDC zones and the NACs, byte for byte, and the two remote-module bytes with which the panel
// answers a write or a read of it. Pure functions between bytes and the property groups' values.
//
// KRO block, 35 bytes:                      PLM block, 47 bytes:
//   0      panel options                      0-2   panel bytes
//   1-30   zones 1-15, 2 bytes each           3-42  zones 1-10, 4 bytes each
//   31-34  NACs 1-4, 1 byte each              43-46 NACs 1-4, 1 byte each
// Zones and NACs above the model's counts are zero bytes, and are not decoded. The tables in
// ConvBlock.cpp give every bit.
#include "comm/ConvFields.h"

#include <QStringList>

inline constexpr int kKROBlockSize = 35;
inline constexpr int kPLMBlockSize = 47;
inline constexpr int kRemoteModuleBytes = 2;

// The block size of a family (a panel of neither family takes the PLM block).
int ConvBlockSize(TConvFamily Family);

// Raises EQeltError naming the field when a value does not fit.
QByteArray EncodeConvBlock(TConvFamily Family, int Zones, int NACs, const TConvValueReader &Read);
// Decodes the delivered bytes of a block (fields past Block's end are left as they were).
TConvAssignments DecodeConvBlock(TConvFamily Family, int Zones, int NACs, QByteArrayView Block);
// The two remote-module bytes: a set bit stores Present, a clear one Not_Present. The DZW3 bits are
// read on a panel that is not of the KRO series only.
TConvAssignments DecodeConvRemoteModules(TConvFamily Family, QByteArrayView Bytes);
// The remote-module properties a panel of Family reports with its block (the DZW3 pair not on a
// KRO-series panel): what the panel says of its modules.
QStringList ConvRemoteModuleNames(TConvFamily Family);
