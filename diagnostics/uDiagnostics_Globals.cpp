#include "diagnostics/uDiagnostics_Globals.h"

namespace {

quint32 BitMask(quint8 aBit)
{
    return quint32(1) << (aBit % 32);
}

} // namespace

bool IsBitOn(qint32 aValue, quint8 aBit)
{
    return (quint32(aValue) & BitMask(aBit)) != 0;
}

qint32 SetBitValue(qint32 aValue, quint8 aBit, bool aBitValue)
{
    const quint32 value = quint32(aValue);
    return qint32(aBitValue ? value | BitMask(aBit) : value & ~BitMask(aBit));
}
