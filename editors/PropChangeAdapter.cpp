#include "editors/PropChangeAdapter.h"

#include "property_model/PropertyComponent.h"

TPropVisibleWatch::~TPropVisibleWatch()
{
    Unwatch();
}

void TPropVisibleWatch::Watch(TPropBase *aProp, std::function<void()> aChanged)
{
    Unwatch();
    if (!aProp)
        return;
    fProp = aProp;
    if (TDocNotifier *notifier = aProp->Notifier()) {
        fSubscription = notifier->Subscribe(
            [aProp, changed = std::move(aChanged)](const TDocChange &aChange) {
                if (aChange.Object == aProp && changed)
                    changed();
            },
            DocVisibility);
        return;
    }
    fChained = true;
    fPrevious = aProp->OnVisibleUpdate;
    aProp->OnVisibleUpdate = [previous = fPrevious, changed = std::move(aChanged)](TPropBase *aSender) {
        if (previous)
            previous(aSender);
        if (changed)
            changed();
    };
}

void TPropVisibleWatch::Unwatch()
{
    fSubscription.Drop();
    if (fProp && fChained)
        fProp->OnVisibleUpdate = fPrevious;
    fProp = nullptr;
    fChained = false;
    fPrevious = nullptr;
}

TPropUpdateSuspend::TPropUpdateSuspend(TPropBase *aProp) : fProp(aProp)
{
    // Only the object's single handler, which is the model's own (see the header): a quiet guard
    // would also hold back the document's rules and listeners, which must hear the rename.
    if (fProp) {
        fSaved = fProp->OnUpdate;
        fProp->OnUpdate = nullptr;
    }
}

TPropUpdateSuspend::~TPropUpdateSuspend()
{
    if (fProp)
        fProp->OnUpdate = fSaved;
}

bool FirePropUpdate(TPropBase *aProp, const QString &aPropName)
{
    if (!aProp)
        return false;
    TDocNotifier *notifier = aProp->Notifier();
    const bool rules = notifier && notifier->HasRules();
    if (!aProp->OnUpdate && !rules)
        return false;
    if (aProp->OnUpdate)
        aProp->OnUpdate(aProp, aPropName);
    if (rules) {
        // As in the setter: what the rules set on the object is announced once, afterwards.
        const TDocQuiet quiet(*aProp, TDocQuiet::AnnounceOnce, DocValue);
        notifier->ApplyRules(aProp, aPropName);
    }
    return true;
}
