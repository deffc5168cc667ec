#pragma once
// What the diagnostics share with the rest of the system. For now the two bit helpers that the
// device records use to read and write single flags of a status or association byte.
#include <QtGlobal>

// Whether bit aBit (0 is the least significant; taken modulo 32) of aValue is set.
bool IsBitOn(qint32 aValue, quint8 aBit);
// aValue with bit aBit (modulo 32) set when aBitValue is true and cleared otherwise.
qint32 SetBitValue(qint32 aValue, quint8 aBit, bool aBitValue);
