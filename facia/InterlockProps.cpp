// Property access of the interlock rules (see InterlockProps.h).
#include "facia/InterlockProps.h"

#include "foundation/QeltError.h"

#include <QDebug>

namespace Interlock {

namespace {
// Guards the accessors below: a null group and a missing property both log a line and return
// false.
bool Has(TPropBase *aGroup, const QString &aProp)
{
    if (aGroup && aGroup->FindProp(aProp))
        return true;
    qDebug().noquote() << "interlock: no property" << aProp << "on"
                       << (aGroup ? aGroup->Name() : QStringLiteral("<none>"));
    return false;
}
} // namespace

// An empty result may also mean that the read raised EQeltError, so it can't be told from a
// property whose value is empty.
QString Val(TPropBase *aGroup, const QString &aProp)
{
    if (!Has(aGroup, aProp))
        return {};
    try {
        return aGroup->GetPropValue(aProp);
    } catch (const EQeltError &e) {
        qDebug().noquote() << "interlock:" << e.what();
        return {};
    }
}

// A refused value is only logged; the caller gets no sign of it.
void Put(TPropBase *aGroup, const QString &aProp, const QString &aValue)
{
    if (!Has(aGroup, aProp))
        return;
    try {
        aGroup->SetPropValue(aProp, aValue);
    } catch (const EQeltError &e) {
        qDebug().noquote() << "interlock:" << e.what();
    }
}

void SetEnabled(TPropBase *aGroup, const QString &aProp, bool aEnabled)
{
    if (!Has(aGroup, aProp))
        return;
    if (aEnabled)
        aGroup->Enable(aProp);
    else
        aGroup->Disable(aProp);
}

// The order matters: DisableAll() after Enable() would lock "Description" too. A null group is
// skipped without a log line.
void Lock(TPropBase *aGroup)
{
    if (!aGroup)
        return;
    aGroup->DisableAll();
    aGroup->Enable(QStringLiteral("Description"));
}

void EnableAll(TPropBase *aGroup)
{
    if (aGroup)
        aGroup->EnableAll();
}

} // namespace Interlock
