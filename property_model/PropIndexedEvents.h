#pragma once
// The DoSetProperty/DoGetProperty of a class that fires its own indexed pair instead of
// OnSetProperty/OnGetProperty: the leading arguments (the index, and the sender where the pair
// takes one) come first, then the property name (and, for a set, the value read back as text).
// An unassigned event fires nothing; an unassigned get event refreshes nothing.
#include "property_model/PropertyComponent.h"

template <class TEvent, class... TLead>
void FireIndexedSet(TPropBase &aObj, const TEvent &aEvent, const QString &aPropName, TLead... aLead)
{
    if (aEvent)
        aEvent(aLead..., aPropName, aObj.GetPropValue(aPropName));
}

template <class TEvent, class... TLead>
bool FireIndexedGet(const TEvent &aEvent, const QString &aPropName, QString &aText, TLead... aLead)
{
    if (!aEvent)
        return false;
    aText = aEvent(aLead..., aPropName);
    return true;
}
