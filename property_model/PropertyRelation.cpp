#include "property_model/PropertyRelation.h"

#include "foundation/QELTGlobal.h"

namespace {

// The empty set.
const QByteArray kEmptySet("0");

QByteArray Latin1(const QString &aText)
{
    // A character outside Latin-1 becomes "?", which is no hex digit and so contributes no bits.
    return aText.toLatin1();
}

// The value of one hex digit, or −1 for any other character.
int HexDigitValue(QChar aChar)
{
    const char16_t c = aChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

bool HexTextBit(QStringView aHex, int aBit)
{
    if (aBit < 0)
        return false;
    const int digit = aBit / 4; // counted from the last hex digit
    int seen = 0;
    for (qsizetype i = aHex.size() - 1; i >= 0; --i) {
        const int value = HexDigitValue(aHex[i]);
        if (value < 0)
            continue;
        if (seen == digit)
            return (value >> (aBit % 4)) & 1;
        ++seen;
    }
    return false;
}

QELT_PROP_DEFINE(TPropRelation);

TPropRelation::TPropRelation(QObject *aOwner) : TPropBase(aOwner)
{
    // Zone, SecZone, Trouble_Correlation and PRE_ALARM_Correlation start at 0, the three sets at
    // "0" (the fields' initial values).
    for (const char *name : {"Zone", "Correlation_IN1", "Correlation_IN2", "Correlation_OUT",
                             "Trouble_Correlation", "PRE_ALARM_Correlation", "SecZone"})
        Hidden(QString::fromLatin1(name));
}

QString TPropRelation::Correlation(TLogicOperation aLogicOperation, int aBitLength, bool aIncludeIN2)
{
    QByteArray set =
        LogicizeHexBits(Latin1(GetCorrelation_IN1()), Latin1(GetCorrelation_OUT()), aLogicOperation, aBitLength);
    if (aIncludeIN2)
        set = LogicizeHexBits(set, Latin1(GetCorrelation_IN2()), aLogicOperation, aBitLength);
    return QString::fromLatin1(StripLeadingZeros(set));
}

QString TPropRelation::CorrelationDuplicate(TLogicOperation aLogicOperation, int aBitLength, bool aIncludeIN2)
{
    QByteArray set = LogicizeHexBits(Latin1(GetCorrelation_IN2()), kEmptySet, aLogicOperation, aBitLength);
    if (aIncludeIN2)
        set = LogicizeHexBits(set, Latin1(GetCorrelation_IN2()), aLogicOperation, aBitLength);
    return QString::fromLatin1(StripLeadingZeros(set));
}

QString TPropRelation::CorrelationIN(TLogicOperation aLogicOperation)
{
    return QString::fromLatin1(StripLeadingZeros(
        LogicizeHexBits(Latin1(GetCorrelation_IN1()), kEmptySet, aLogicOperation, kCorrelationBits)));
}

QString TPropRelation::CorrelationIN2(TLogicOperation aLogicOperation)
{
    return QString::fromLatin1(StripLeadingZeros(
        LogicizeHexBits(Latin1(GetCorrelation_IN2()), kEmptySet, aLogicOperation, kCorrelationBits)));
}

bool TPropRelation::IsCorrelationMember(int aCorrelationNum, quint8 aMemberType)
{
    // The answer the 199-bit field of the chosen set gives for bit aCorrelationNum − 1, read
    // straight from the hex text: the device model, the link and validation ask this for every
    // device and correlation, so no field is built per question.
    if (aCorrelationNum < 1 || aCorrelationNum > kCorrelationBits)
        return false;
    const int bit = aCorrelationNum - 1;
    switch (aMemberType) {
    case 1: return HexTextBit(GetCorrelation_IN1(), bit);
    case 2: return HexTextBit(GetCorrelation_OUT(), bit);
    case 3: {
        // Both sets are read, as the combination of the two would read them.
        const bool in = HexTextBit(GetCorrelation_IN1(), bit);
        const bool out = HexTextBit(GetCorrelation_OUT(), bit);
        return in || out;
    }
    default: return false;
    }
}

QELT_PROP_DEFINE(TPropUserKey);

QString TPropUserKey::Correlation(TLogicOperation aLogicOperation, int aBitLength)
{
    return QString::fromLatin1(LogicizeHexBits(Latin1(GetCorrelation_Devices()), Latin1(GetCorrelation_Groups()),
                                               aLogicOperation, aBitLength));
}
