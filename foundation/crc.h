#pragma once
// CRC-16 of the link's daily date code and of the addressable link's frames.
//
// Parameters: width 16, polynomial 0x8005 (0xA001 reflected), input and output reflected, no final
// exclusive-or; the start value is the caller's Seed. With Seed 0xFFFF this is CRC-16/MODBUS
// ("123456789" gives 0x4B37), with Seed 0 it is CRC-16/ARC ("123456789" gives 0xBB3D).
#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

// The CRC-16 of Text: each character contributes the low 8 bits of its 16-bit code unit.
// The empty text gives Seed. Any length is accepted (the only caller passes 10 characters).
uint16_t CalcCRC16(QStringView Text, uint16_t Seed);

// The same CRC over bytes, table-driven with the same table: the addressable link's frame check
// (start value 0x2112) uses it. The empty input gives Seed.
uint16_t CalcCRC16Bytes(QByteArrayView Data, uint16_t Seed);
