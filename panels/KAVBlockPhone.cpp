// Telephone digits of the dialer block: placeholder until the panel model's digit conversions land.
#include "panels/KAVBlockLayout.h"

#include "foundation/QeltError.h"

QByteArray PackPhoneDigits(const QString &, int)
{
    throw EQeltError(QStringLiteral("Telephone digit packing is not available"));
}

QString UnpackPhoneDigits(QByteArrayView)
{
    throw EQeltError(QStringLiteral("Telephone digit packing is not available"));
}

quint16 HexTextToWord(const QString &aText)
{
    bool ok = false;
    const quint32 value = aText.toUInt(&ok, 16);
    return ok ? quint16(value & 0xFFFF) : 0xFFFF;
}
