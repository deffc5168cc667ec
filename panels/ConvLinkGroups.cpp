#include "panels/ConvLinkGroups.h"

#include "foundation/QeltError.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropertyComponent.h"

const TPropInfo *TConvLinkGroupsPanel::Property(TPropBase *Group_, const QString &Name)
{
    const QPair<const TPropBase *, const QChar *> key(Group_, Name.constData());
    const auto it = fProperties.constFind(key);
    if (it != fProperties.constEnd() && it->Name == Name)
        return it->Info;
    const TPropInfo *info = Group_->FindProp(Name); // first use, or another name in the same place
    fProperties.insert(key, {Name, info});
    return info;
}

QString TConvLinkGroupsPanel::Value(TConvGroup Group_, int Index, const QString &Name)
{
    TPropBase *group = Group(Group_, Index);
    const TPropInfo *property = group ? Property(group, Name) : nullptr;
    if (!property)
        return {};
    try {
        return property->Read(*group); // through the getter and its hook, as GetPropValue
    } catch (const EQeltError &) {
        return {};
    }
}

bool TConvLinkGroupsPanel::SetValue(TConvGroup Group_, int Index, const QString &Name, const QString &Value_,
                                    bool Quiet)
{
    TPropBase *group = Group(Group_, Index);
    const TPropInfo *property = group ? Property(group, Name) : nullptr;
    if (!property)
        return false;
    // Quiet: the group's OnUpdate does not fire and the document's listeners do not hear the value.
    const TDocQuiet quiet(Quiet ? group : nullptr, TDocQuiet::Silent, DocValue);
    bool stored = true;
    try {
        property->Write(*group, Value_); // through the setter and its hook, as SetPropValue
    } catch (const EQeltError &) {
        stored = false;
    }
    return stored;
}
