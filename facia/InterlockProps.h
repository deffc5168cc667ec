#pragma once
// Reading and writing the properties the interlock rules name, by name and as text, on any property
// group. A group that lacks the property leaves the step out with a line in the debug log; a value the
// property refuses is logged the same way. Nothing here raises.
#include "property_model/PropertyComponent.h"

#include <QString>

namespace Interlock {

// The property's value as text; empty when the group is null or has no such property.
QString Val(TPropBase *aGroup, const QString &aProp);
// Writes the value through the property's setter (its hooks run).
void Put(TPropBase *aGroup, const QString &aProp, const QString &aValue);
// Enables or disables one property for editing.
void SetEnabled(TPropBase *aGroup, const QString &aProp, bool aEnabled);
// Every property disabled but "Description".
void Lock(TPropBase *aGroup);
void EnableAll(TPropBase *aGroup);

// Takes a group's update hook off for one scope and puts it back afterwards.
class TSuspendHook
{
public:
    explicit TSuspendHook(TPropBase *aGroup) : fGroup(aGroup)
    {
        if (fGroup) {
            fSaved = fGroup->OnUpdate;
            fGroup->OnUpdate = nullptr;
        }
    }
    ~TSuspendHook()
    {
        if (fGroup)
            fGroup->OnUpdate = fSaved;
    }
    TSuspendHook(const TSuspendHook &) = delete;
    TSuspendHook &operator=(const TSuspendHook &) = delete;

private:
    TPropBase *fGroup;
    TOnUpdateProperty fSaved;
};

// The partner of zone or NAC n: n + 1 for odd n, n − 1 for even n.
inline int Partner(int n)
{
    return n % 2 == 1 ? n + 1 : n - 1;
}

} // namespace Interlock
