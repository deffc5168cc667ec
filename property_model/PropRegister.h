#pragma once
// Registration helpers of the panel property classes: translated captions and value texts, limits
// with their error texts formatted once, and the firing of an indexed pair of events.
//
// Texts that a language module may replace reach these helpers as literals marked QELT_TR_NOOP, so
// the one check over the sources finds every one of them; texts no module replaces (property names,
// stored value names) are registered with the TPropBase calls directly.
#include "foundation/StringResource.h"
#include "property_model/PropertyComponent.h"

#include <initializer_list>

namespace PropReg {

// The text in the user-interface language (TranslateText).
QString Tr(const char *aText);
// aFormat with each "%d", left to right, replaced by the next of aArgs (a "%d" without an argument
// stays). Inserted numbers are never read as a format again.
QString FormatInts(const QString &aFormat, std::initializer_list<int> aArgs);

void Caption(TPropBase &aObj, const QString &aPropName, const char *aText);
void ValueText(TPropBase &aObj, const QString &aPropName, const QString &aValue, const char *aText);
// Min and max length, and the Len error text (translated, formatted with aArgs) when one is given.
void Length(TPropBase &aObj, const QString &aPropName, int aMin, int aMax, const char *aError = nullptr,
            std::initializer_list<int> aArgs = {});
void MaxLen(TPropBase &aObj, const QString &aPropName, int aMax);
// Value limits, and the same text for MinVal and MaxVal, formatted with aArgs (the limits themselves
// when aArgs is empty).
void Range(TPropBase &aObj, const QString &aPropName, int aMin, int aMax, const char *aError,
           std::initializer_list<int> aArgs = {});

// The indexed events: the set event gets the property read back as text (the getter's own hook is
// silent while the setter hook runs); an unassigned event fires nothing, and the get then reports
// that no text came.
template <class TSet>
void FireSet(TPropBase &aObj, const TSet &aEvent, int aIndex, const QString &aPropName)
{
    if (aEvent)
        aEvent(aIndex, aPropName, aObj.GetPropValue(aPropName));
}
template <class TGet>
bool FireGet(const TGet &aEvent, int aIndex, const QString &aPropName, QString &aText)
{
    if (!aEvent)
        return false;
    aText = aEvent(aIndex, aPropName);
    return true;
}

// The help topic of an event row's property: a leading "_" dropped; "Event" becomes the row's
// name followed by "_Event". Joined as folder + prefix + topic + ".HTM" (see TPropBase::HelpFileName).
QString EventHelpFileName(const TPropBase &aObj, const QString &aPropName, const QString &aEventName);

} // namespace PropReg
