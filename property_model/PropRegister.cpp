// Registration helpers of the panel property classes.
#include "property_model/PropRegister.h"

#include "foundation/StringResource.h"

namespace PropReg {

QString Tr(const char *aText)
{
    // Each byte becomes one character, so a literal outside Latin-1 would arrive garbled.
    return TranslateText(QString::fromLatin1(aText)); // texts marked QELT_TR_NOOP at the callers
}

QString FormatInts(const QString &aFormat, std::initializer_list<int> aArgs)
{
    QString out;
    out.reserve(aFormat.size() + 8);
    auto arg = aArgs.begin();
    for (qsizetype i = 0; i < aFormat.size(); ++i) {
        // A "%" at the very end, or a "%d" left over once the arguments run out, falls through to
        // the plain copy.
        if (aFormat.at(i) == QLatin1Char('%') && i + 1 < aFormat.size() && aFormat.at(i + 1) == QLatin1Char('d')
            && arg != aArgs.end()) {
            out += QString::number(*arg++);
            // Steps over the "d"; the loop's own increment then moves past the mark.
            ++i;
        } else {
            out += aFormat.at(i);
        }
    }
    return out;
}

void Caption(TPropBase &aObj, const QString &aPropName, const char *aText)
{
    aObj.AddDescDisplayStr(aPropName, Tr(aText));
}

// TPropBase::Value maps a shown text back to the first value registered with it, so two values of
// one property need different translations.
void ValueText(TPropBase &aObj, const QString &aPropName, const QString &aValue, const char *aText)
{
    aObj.AddValueDisplayStr(aPropName, aValue, Tr(aText));
}

void Length(TPropBase &aObj, const QString &aPropName, int aMin, int aMax, const char *aError,
            std::initializer_list<int> aArgs)
{
    aObj.AddMinLength(aPropName, aMin);
    aObj.AddMaxLength(aPropName, aMax);
    // Without an error text, only the limits change and a Len text registered earlier stays.
    if (aError)
        aObj.AddErrors(aPropName, Len, FormatInts(Tr(aError), aArgs));
}

void MaxLen(TPropBase &aObj, const QString &aPropName, int aMax)
{
    aObj.AddMaxLength(aPropName, aMax);
}

void Range(TPropBase &aObj, const QString &aPropName, int aMin, int aMax, const char *aError,
           std::initializer_list<int> aArgs)
{
    aObj.AddMinValue(aPropName, aMin);
    aObj.AddMaxValue(aPropName, aMax);
    // Explicit arguments replace the limits in the text only; the registered limits remain aMin
    // and aMax.
    const QString text = aArgs.size() == 0 ? FormatInts(Tr(aError), {aMin, aMax}) : FormatInts(Tr(aError), aArgs);
    aObj.AddErrors(aPropName, MinVal, text);
    aObj.AddErrors(aPropName, MaxVal, text);
}

QString EventHelpFileName(const TPropBase &aObj, const QString &aPropName, const QString &aEventName)
{
    // The underscore goes first, so "_Event" and "Event" both take the row's name: for a row
    // "Fire" the topic is "Fire_Event". Just one underscore is dropped.
    QString topic = aPropName.startsWith(QLatin1Char('_')) ? aPropName.mid(1) : aPropName;
    if (topic == QLatin1String("Event"))
        topic = aEventName + QLatin1String("_Event");
    return aObj.HelpFolder() + aObj.HelpPrefix() + topic + QLatin1String(".HTM");
}

} // namespace PropReg
