/*
 * Reads and writes a named property of one panel group, turning a missing group, an unknown
 * property or an EQeltError into an empty string or false.
 */
#include "comm/ConvLinkGroups.h"

#include "foundation/QeltError.h"
#include "property_model/PropertyComponent.h"

QString TConvLinkGroupsPanel::Value(TConvGroup Group_, int Index, const QString &Name)
{
    TPropBase *group = Group(Group_, Index);
    if (!group || !group->FindProp(Name))
        return {};
    try {
        return group->GetPropValue(Name);
    } catch (const EQeltError &) {
        return {};
    }
}

bool TConvLinkGroupsPanel::SetValue(TConvGroup Group_, int Index, const QString &Name, const QString &Value_,
                                    bool Quiet)
{
    TPropBase *group = Group(Group_, Index);
    if (!group || !group->FindProp(Name))
        return false;
    const TOnUpdateProperty update = group->OnUpdate;
    if (Quiet)
        group->OnUpdate = nullptr;
    bool stored = true;
    try {
        group->SetPropValue(Name, Value_);
    } catch (const EQeltError &) {
        stored = false;
    }
    // A refused value is caught above, so the group's handler is put back after a failed quiet
    // write too.
    if (Quiet)
        group->OnUpdate = update;
    return stored;
}
