// Serial-number packing, counterparts in another panel object, and the mapping information that the
// loop-mapping upload copies into the configured devices.
#include "devices/MappingFunctions.h"

#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QELTGlobalConvert.h"

namespace {

// prefix x 16777216 + number, in unsigned arithmetic: a prefix above 127 wraps as the 32-bit record
// field does.
quint32 Combine(qint32 aHigh, qint32 aLow)
{
    return quint32(aHigh) * 16777216u + quint32(aLow);
}

} // namespace

quint32 PackSerialNumber(const QString &Serial)
{
    if (Serial.isEmpty())
        return 0;
    const qint32 prefix = KAVStrToInt(Serial.left(2));
    const qint32 number = KAVStrToInt(Serial.mid(2, 7));
    return SwapLongWord(Combine(prefix, number));
}

quint32 PackAddressSerialNumber(qint32 a, qint32 b)
{
    return SwapLongWord(Combine(a, b));
}

QString GetPartnerSerialNumber(const QString &Serial)
{
    const quint32 value = SwapLongWord(PackSerialNumber(Serial)) ^ 1u;
    return SerialNumberToText(SwapLongWord(value));
}
