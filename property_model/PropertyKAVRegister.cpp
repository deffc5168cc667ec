#include "property_model/PropertyKAVRegister.h"

#include "foundation/StringResource.h"

namespace KAVReg {

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText));
}

QString Tr(const QString &aText)
{
    return TranslateText(aText);
}

QString FormatNumbers(const QString &aText, std::initializer_list<int> aNumbers)
{
    static const QLatin1StringView placeholder("%d");
    QString out;
    out.reserve(aText.size() + 8);
    qsizetype from = 0;
    for (int number : aNumbers) {
        const qsizetype at = aText.indexOf(placeholder, from);
        if (at < 0)
            break;
        out += QStringView(aText).mid(from, at - from);
        out += QString::number(number);
        from = at + placeholder.size();
    }
    out += QStringView(aText).mid(from);
    return out;
}

void Caption(TPropBase &aObj, const char *aPropName, const char *aCaption)
{
    aObj.AddDescDisplayStr(QString::fromLatin1(aPropName), Tr(aCaption));
}

void Values(TPropBase &aObj, const char *aPropName,
            std::initializer_list<std::pair<const char *, const char *>> aTexts)
{
    const QString name = QString::fromLatin1(aPropName);
    for (const auto &[value, text] : aTexts)
        aObj.AddValueDisplayStr(name, QString::fromLatin1(value), Tr(text));
}

void FixedValues(TPropBase &aObj, const char *aPropName,
                 std::initializer_list<std::pair<const char *, const char *>> aTexts)
{
    const QString name = QString::fromLatin1(aPropName);
    for (const auto &[value, text] : aTexts)
        aObj.AddValueDisplayStr(name, QString::fromLatin1(value), QString::fromUtf8(text));
}

void Range(TPropBase &aObj, const char *aPropName, int aMin, int aMax, const char *aErrorText,
           std::initializer_list<int> aNumbers)
{
    const QString name = QString::fromLatin1(aPropName);
    aObj.AddMinValue(name, aMin);
    aObj.AddMaxValue(name, aMax);
    if (!aErrorText)
        return;
    // Formatted once, here, from the limits just registered: a later change of a limit leaves
    // the text as it is.
    const QString text = aNumbers.size() ? FormatNumbers(Tr(aErrorText), aNumbers)
                                         : FormatNumbers(Tr(aErrorText), {aObj.MinValue(name), aObj.MaxValue(name)});
    aObj.AddErrors(name, MinVal, text);
    aObj.AddErrors(name, MaxVal, text);
}

void ExactLength(TPropBase &aObj, const char *aPropName, int aLen, const char *aErrorText)
{
    const QString name = QString::fromLatin1(aPropName);
    aObj.AddMinLength(name, aLen);
    aObj.AddMaxLength(name, aLen);
    if (aErrorText)
        aObj.AddErrors(name, Len, Tr(aErrorText));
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
    const QString first = aPrefix + QLatin1Char('1');
    if (aBaseType != btNormal)
        aObj.AddBaseType(first, aBaseType);
    if (aCaption)
        aObj.AddDescDisplayStr(first, Tr(aCaption));
    for (int i = 1; i <= 4; ++i) {
        const QString name = aPrefix + QString::number(i);
        aObj.AddMaxLength(name, 3);
        if (aMaxValue > 0)
            aObj.AddMaxValue(name, aMaxValue);
    }
}

} // namespace KAVReg
