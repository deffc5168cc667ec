/*
 * Turns short literal lists into registrations on one property object, keeping no state of its
 * own. Names and value identifiers are widened from Latin-1; Values leaves translation to PropReg,
 * while FixedValues bypasses it and writes the text straight into the object.
 */
#include "property_model/PropertyKAVRegister.h"

namespace KAVReg {

void Values(TPropBase &aObj, const char *aPropName,
            std::initializer_list<std::pair<const char *, const char *>> aTexts)
{
    const QString name = QString::fromLatin1(aPropName);
    for (const auto &[value, text] : aTexts)
        PropReg::ValueText(aObj, name, QString::fromLatin1(value), text);
}

void FixedValues(TPropBase &aObj, const char *aPropName,
                 std::initializer_list<std::pair<const char *, const char *>> aTexts)
{
    const QString name = QString::fromLatin1(aPropName);
    for (const auto &[value, text] : aTexts)
        aObj.AddValueDisplayStr(name, QString::fromLatin1(value), QString::fromLatin1(text));
}

void Hide(TPropBase &aObj, std::initializer_list<const char *> aPropNames)
{
    for (const char *name : aPropNames)
        aObj.Hidden(QString::fromLatin1(name));
}

void Disable(TPropBase &aObj, std::initializer_list<const char *> aPropNames)
{
    for (const char *name : aPropNames)
        aObj.Disable(QString::fromLatin1(name));
}

void Octets(TPropBase &aObj, const QString &aPrefix, TBaseType aBaseType, const char *aCaption, int aMaxValue)
{
    // Only octet 1 carries the row's type and caption; btNormal or a null caption leaves the
    // default in place.
    const QString first = aPrefix + QLatin1Char('1');
    if (aBaseType != btNormal)
        aObj.AddBaseType(first, aBaseType);
    if (aCaption)
        PropReg::Caption(aObj, first, aCaption);
    // Three characters alone still admit 999, so a caller wanting a bound of 255 must pass it as
    // aMaxValue.
    for (int i = 1; i <= 4; ++i) {
        const QString name = aPrefix + QString::number(i);
        aObj.AddMaxLength(name, 3);
        if (aMaxValue > 0)
            aObj.AddMaxValue(name, aMaxValue);
    }
}

} // namespace KAVReg
