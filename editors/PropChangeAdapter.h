#pragma once
// The one place where the inspector and its editors touch a property object's change events.
// Everything else in editors/ goes through these three helpers.
//
//   - TPropVisibleWatch: "the visible names of this object changed" (the inspector rebuilds its rows).
//     An object of a document is watched through the document's notifier, leaving the object's own
//     handler alone. An object outside any document has only its own handler: watching keeps any
//     handler the owner had set and calls it first; Unwatch (or the destructor) puts it back.
//   - TPropUpdateSuspend: the object's update event is detached for the lifetime of the guard (the
//     name and password editors' exit steps). The handler it holds off is the model's own one
//     between model objects (the interlocks of a panel group or a project item, which rename tree
//     nodes and partner zones), not a window's: the exit step does the rename through its own
//     callback, and the handler that would follow each of its writes stays out of it. The
//     document's rules and listeners still run and hear every value, so this is no quiet guard
//     (TDocQuiet).
//   - FirePropUpdate: the object's update event for one property, when it has one, and its
//     document's rules.
#include "property_model/DocNotifier.h"

#include <QPointer>
#include <QString>

#include <functional>

class TPropBase;

class TPropVisibleWatch
{
public:
    TPropVisibleWatch() = default;
    ~TPropVisibleWatch();
    TPropVisibleWatch(const TPropVisibleWatch &) = delete;
    TPropVisibleWatch &operator=(const TPropVisibleWatch &) = delete;

    // Watches aProp (nullptr: nothing), ending any earlier watch first.
    void Watch(TPropBase *aProp, std::function<void()> aChanged);
    void Unwatch();
    TPropBase *Watched() const { return fProp.data(); }

private:
    QPointer<TPropBase> fProp;
    TDocSubscription fSubscription; // an object of a document
    bool fChained = false;          // an object outside any document: its handler replaced
    std::function<void(TPropBase *)> fPrevious;
};

class TPropUpdateSuspend
{
public:
    explicit TPropUpdateSuspend(TPropBase *aProp);
    ~TPropUpdateSuspend();
    TPropUpdateSuspend(const TPropUpdateSuspend &) = delete;
    TPropUpdateSuspend &operator=(const TPropUpdateSuspend &) = delete;

private:
    QPointer<TPropBase> fProp;
    std::function<bool(TPropBase *, const QString &)> fSaved;
};

// aProp's update event for aPropName and its document's rules; False when it has neither.
bool FirePropUpdate(TPropBase *aProp, const QString &aPropName);
