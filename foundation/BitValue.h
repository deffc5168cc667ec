#pragma once
// One bit of a 32-bit value, as the panel records and the diagnostics read and set them. The bit
// number counts from 0, the least significant, and is taken modulo 32.
#include <QtGlobal>

// Whether bit aBit of aValue is set.
constexpr bool IsBitOn(qint32 aValue, quint8 aBit)
{
    return (quint32(aValue) & (quint32(1) << (aBit % 32))) != 0;
}

// aValue with bit aBit set when aBitValue is true and cleared otherwise.
constexpr qint32 SetBitValue(qint32 aValue, quint8 aBit, bool aBitValue)
{
    const quint32 mask = quint32(1) << (aBit % 32);
    return qint32(aBitValue ? quint32(aValue) | mask : quint32(aValue) & ~mask);
}
