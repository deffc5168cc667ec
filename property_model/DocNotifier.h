#pragma once
// TDocNotifier: the one change notifier of a document (a panel, the project, the users). The
// document owns it; its property objects reach it through their QObject owners (FindDocNotifier)
// and announce each change after the owner has stored it:
//   value changed (object, property): a published setter stored a value and passed it to the owner;
//   visibility changed (object): the object's visible property names changed (Hidden, Show …);
//   structure changed (loop, address …): devices were added, removed or moved on the document.
// Any number of listeners subscribe; each subscription is an object (TDocSubscription) that drops
// the listener when it goes, so a window that closes stops hearing by itself. Windows subscribe;
// they never take a model object's single handler (OnUpdate, OnVisibleUpdate), which keeps its own
// meaning between model objects.
//
// A quiet guard (TDocQuiet) holds announcements back for one scope: silent drops them, announce-once
// keeps them and, when the last guard that holds them ends, tells each distinct change once in the
// order it first happened. Guards nest; while any open guard silences a kind of change, that kind
// is dropped. A guard on an object also keeps that object's own single handlers of the same kinds
// (OnUpdate for values, OnVisibleUpdate for visibility) from firing while it is open.
//
// A document may also have rules (AddRule): what a value change brings with it in the document (the
// defaults of a new device type, a serial number passed on to the rest of a module). A rule runs
// inside the published setter, after the owner stored the value and the object's own OnUpdate ran,
// and before any listener hears the value; it does not run where OnUpdate would not (updates off,
// the object quiet, the object taking its owner's text). The rule's own changes are announced like
// any other, each once, when the rule is done; they run no rule again. A rule is held by its
// subscription like a listener. A rule that raises never reaches the setter's caller: the value
// stays stored and is announced, the rules after it do not run.
//
// Listeners run on the user-interface thread, in subscription order. A listener may subscribe,
// drop its own or another subscription, or change the document while it runs: a listener dropped
// during an announcement hears nothing more (not even the rest of that one), a listener added
// during it hears the next one. A listener should not raise; if it does, the exception goes on to
// whoever made the change and the notifier stays usable. Subscriptions may outlive the notifier.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TPropBase;

// The kinds of change, usable as a set (DocAllChanges is every kind).
enum TDocChangeKind : unsigned {
    DocValue = 1,
    DocVisibility = 2,
    DocStructure = 4,
    DocAllChanges = DocValue | DocVisibility | DocStructure
};

// What a structure change did. Rebuilt: a loop's list was built again from the document (opening,
// clearing); Loop 0 stands for every loop.
enum class TDocStructure { None, Added, Removed, Moved, Rebuilt };

struct TDocChange
{
    TDocChangeKind Kind = DocValue;
    // Value, visibility: the object that changed. Structure: the device added or moved; null for a
    // removal (the device may be gone) and a rebuild.
    TPropBase *Object = nullptr;
    QString PropName; // value changes: the key the setter handed its owner
    TDocStructure Structure = TDocStructure::None;
    int Loop = 0;        // structure changes: the loop, from 1
    int Address = 0;     // the device address (after a move, the new one)
    int FromAddress = 0; // a move: the old address

    bool operator==(const TDocChange &aOther) const = default;
};

using TDocListener = std::function<void(const TDocChange &aChange)>;

class TDocNotifier;

// One listener's subscription: the listener hears the document's changes while the object lives.
// Movable, not copyable; a default-made subscription holds nothing.
class TDocSubscription
{
public:
    TDocSubscription() = default;
    ~TDocSubscription() { Drop(); }
    TDocSubscription(TDocSubscription &&aOther) noexcept;
    TDocSubscription &operator=(TDocSubscription &&aOther) noexcept;
    TDocSubscription(const TDocSubscription &) = delete;
    TDocSubscription &operator=(const TDocSubscription &) = delete;

    // Stops the listener now (it may be the one running); nothing when already dropped.
    void Drop();
    // Whether the listener is still subscribed to a living notifier.
    bool Active() const;

private:
    friend class TDocNotifier;
    friend class TDocQuiet;
    struct TState;
    TDocSubscription(const std::shared_ptr<TState> &aState, quint64 aId) : fState(aState), fId(aId) {}

    std::weak_ptr<TState> fState;
    quint64 fId = 0;
};

class TDocNotifier
{
public:
    TDocNotifier();
    ~TDocNotifier();
    TDocNotifier(const TDocNotifier &) = delete;
    TDocNotifier &operator=(const TDocNotifier &) = delete;

    // Adds a listener of the kinds in aKinds; it hears them until the subscription is dropped.
    [[nodiscard]] TDocSubscription Subscribe(TDocListener aListener, unsigned aKinds = DocAllChanges);
    int ListenerCount() const;
    // Adds a rule of the document's value changes (see the top of this file); it runs until the
    // subscription is dropped. Rules do not count as listeners.
    [[nodiscard]] TDocSubscription AddRule(TDocListener aRule);
    bool HasRules() const;
    // Runs the rules for a value aObject's setter stored; nothing while a rule is running.
    void ApplyRules(TPropBase *aObject, const QString &aPropName);

    // Announcements, made by the objects and the document after the change is stored.
    void ValueChanged(TPropBase *aObject, const QString &aPropName);
    void VisibilityChanged(TPropBase *aObject);
    void StructureChanged(TDocStructure aStructure, int aLoop, int aAddress, TPropBase *aDevice = nullptr,
                          int aFromAddress = 0);
    void Announce(const TDocChange &aChange);

    // Whether a guard now keeps changes of kind aKind from the listeners.
    bool IsQuiet(TDocChangeKind aKind) const;

private:
    friend class TDocQuiet;
    friend class TDocSubscription;
    using TState = TDocSubscription::TState;

    std::shared_ptr<TState> fState;
};

// Holds a document's announcements back for one scope (see the top of this file).
class TDocQuiet
{
public:
    enum TMode {
        Silent,      // changes made under the guard are never announced
        AnnounceOnce // each distinct change is announced once, when the last guard holding it ends
    };
    // A guard on a document; a null notifier holds nothing back.
    TDocQuiet(TDocNotifier *aNotifier, TMode aMode, unsigned aKinds = DocAllChanges);
    // A guard on one object: its own OnUpdate (DocValue) and OnVisibleUpdate (DocVisibility) do not
    // fire, and its document (if any) holds the same kinds back. A null object holds nothing back.
    TDocQuiet(TPropBase *aObject, TMode aMode, unsigned aKinds = DocAllChanges);
    TDocQuiet(TPropBase &aObject, TMode aMode, unsigned aKinds = DocAllChanges)
        : TDocQuiet(&aObject, aMode, aKinds)
    {}
    // Tells what the guard held, when no other guard still holds it. A listener run here must not
    // raise.
    ~TDocQuiet();
    TDocQuiet(const TDocQuiet &) = delete;
    TDocQuiet &operator=(const TDocQuiet &) = delete;

private:
    std::shared_ptr<TDocSubscription::TState> fState; // the document's, kept while the guard is open
    TPropBase *fObject = nullptr;
    unsigned fKinds;
    bool fSilent;
};

// What a document (a panel, the project, the users) offers its objects: its notifier.
class TDocNotifierOwner
{
public:
    virtual ~TDocNotifierOwner() = default;
    virtual TDocNotifier &DocNotifier() = 0;
};

// The notifier of the nearest document among aObject and its QObject owners, or null.
TDocNotifier *FindDocNotifier(QObject *aObject);
