#include "property_model/DocNotifier.h"

#include "property_model/PropertyComponent.h"

#include <QHashFunctions>
#include <QPointer>

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

namespace {

int KindIndex(TDocChangeKind aKind)
{
    return aKind == DocValue ? 0 : aKind == DocVisibility ? 1 : 2;
}

struct TChangeHash
{
    size_t operator()(const TDocChange &c) const noexcept
    {
        return qHashMulti(0, unsigned(c.Kind), c.Object, c.PropName, int(c.Structure), c.Loop, c.Address,
                          c.FromAddress);
    }
};

} // namespace

// Everything a subscription may still reach after the notifier is gone: the listeners, the quiet
// counts and the changes held back. Shared by the notifier, its guards and (weakly) its subscriptions.
struct TDocSubscription::TState
{
    struct TSlot
    {
        quint64 Id;
        unsigned Kinds;
        TDocListener Fn;
        bool Dropped = false;
        bool Rule = false; // a rule: run by ApplyRules, never by Dispatch
    };
    struct THeld
    {
        TDocChange Change;
        QPointer<QObject> Alive; // the object of the change, to skip it when it was freed meanwhile
    };

    // A deque: listeners added during an announcement leave the running ones where they are. Ids
    // ascend in slot order.
    std::deque<TSlot> Slots;
    quint64 NextId = 1;
    int Live = 0;      // listeners not dropped
    int LiveRules = 0; // rules not dropped
    int Dispatching = 0;
    bool RuleRunning = false;
    bool HasDropped = false;
    std::array<int, 3> Silent{};
    std::array<int, 3> Once{};
    std::vector<THeld> Held;
    std::unordered_set<TDocChange, TChangeHash> HeldKeys;

    void Announce(const TDocChange &aChange)
    {
        if (Live == 0)
            return;
        const int k = KindIndex(aChange.Kind);
        if (Silent[size_t(k)] > 0)
            return;
        if (Once[size_t(k)] > 0) {
            if (HeldKeys.insert(aChange).second)
                Held.push_back({aChange, aChange.Object});
            return;
        }
        Dispatch(aChange);
    }

    void Dispatch(const TDocChange &aChange)
    {
        ++Dispatching;
        struct TEnd
        {
            TState &State;
            ~TEnd()
            {
                if (--State.Dispatching == 0 && State.HasDropped)
                    State.Compact();
            }
        } end{*this};
        const size_t count = Slots.size(); // listeners added meanwhile hear the next change
        for (size_t i = 0; i < count; ++i) {
            TSlot &slot = Slots[i];
            if (!slot.Dropped && !slot.Rule && (slot.Kinds & aChange.Kind))
                slot.Fn(aChange);
        }
    }

    void ApplyRules(const TDocChange &aChange)
    {
        if (LiveRules == 0 || RuleRunning)
            return;
        ++Dispatching; // a rule dropped meanwhile stays in its slot until the rules are done
        RuleRunning = true;
        struct TEnd
        {
            TState &State;
            ~TEnd()
            {
                State.RuleRunning = false;
                if (--State.Dispatching == 0 && State.HasDropped)
                    State.Compact();
            }
        } end{*this};
        const size_t count = Slots.size();
        for (size_t i = 0; i < count; ++i) {
            TSlot &slot = Slots[i];
            if (!slot.Dropped && slot.Rule)
                slot.Fn(aChange);
        }
    }

    void Drop(quint64 aId)
    {
        const auto it = std::lower_bound(Slots.begin(), Slots.end(), aId,
                                         [](const TSlot &s, quint64 id) { return s.Id < id; });
        if (it == Slots.end() || it->Id != aId || it->Dropped)
            return;
        it->Dropped = true;
        --(it->Rule ? LiveRules : Live);
        if (Dispatching > 0) { // the listener may be the one running: it goes when the announcement ends
            HasDropped = true;
            return;
        }
        // Released after the slot is gone: its captures may drop further subscriptions.
        const TDocListener released = std::move(it->Fn);
        Slots.erase(it);
    }

    void Compact()
    {
        HasDropped = false;
        std::vector<TDocListener> released;
        for (TSlot &s : Slots)
            if (s.Dropped)
                released.push_back(std::move(s.Fn));
        std::erase_if(Slots, [](const TSlot &s) { return s.Dropped; });
    }

    // The notifier is gone: its listeners hear nothing more, held changes are dropped.
    void Close()
    {
        Held.clear();
        HeldKeys.clear();
        for (TSlot &s : Slots)
            s.Dropped = true;
        Live = 0;
        LiveRules = 0;
        if (Dispatching > 0)
            HasDropped = true;
        else
            Compact();
    }

    void BeginQuiet(unsigned aKinds, bool aSilent)
    {
        for (int k = 0; k < 3; ++k)
            if (aKinds & (1u << k))
                ++(aSilent ? Silent : Once)[size_t(k)];
    }

    // Ends one guard; the changes whose kinds no guard holds any more are told, in order.
    void EndQuiet(unsigned aKinds, bool aSilent)
    {
        for (int k = 0; k < 3; ++k)
            if (aKinds & (1u << k))
                --(aSilent ? Silent : Once)[size_t(k)];
        if (aSilent || Held.empty())
            return;
        std::vector<THeld> ready, still;
        for (THeld &h : Held) {
            if (Once[size_t(KindIndex(h.Change.Kind))] > 0) {
                still.push_back(std::move(h));
            } else {
                HeldKeys.erase(h.Change);
                ready.push_back(std::move(h));
            }
        }
        Held = std::move(still);
        for (const THeld &h : ready)
            if (!h.Change.Object || h.Alive)
                Announce(h.Change);
    }
};

// ---- TDocSubscription ----

TDocSubscription::TDocSubscription(TDocSubscription &&aOther) noexcept
    : fState(std::move(aOther.fState)), fId(std::exchange(aOther.fId, 0))
{}

TDocSubscription &TDocSubscription::operator=(TDocSubscription &&aOther) noexcept
{
    if (this != &aOther) {
        Drop();
        fState = std::move(aOther.fState);
        fId = std::exchange(aOther.fId, 0);
    }
    return *this;
}

void TDocSubscription::Drop()
{
    const std::shared_ptr<TState> state = fState.lock();
    fState.reset();
    if (state)
        state->Drop(std::exchange(fId, 0));
}

bool TDocSubscription::Active() const
{
    const std::shared_ptr<TState> state = fState.lock();
    if (!state)
        return false;
    const auto it = std::lower_bound(state->Slots.begin(), state->Slots.end(), fId,
                                     [](const TState::TSlot &s, quint64 id) { return s.Id < id; });
    return it != state->Slots.end() && it->Id == fId && !it->Dropped;
}

// ---- TDocNotifier ----

TDocNotifier::TDocNotifier() : fState(std::make_shared<TState>()) {}

TDocNotifier::~TDocNotifier()
{
    fState->Close();
}

TDocSubscription TDocNotifier::Subscribe(TDocListener aListener, unsigned aKinds)
{
    if (!aListener)
        return {};
    const quint64 id = fState->NextId++;
    fState->Slots.push_back({id, aKinds, std::move(aListener)});
    ++fState->Live;
    return TDocSubscription(fState, id);
}

int TDocNotifier::ListenerCount() const
{
    return fState->Live;
}

TDocSubscription TDocNotifier::AddRule(TDocListener aRule)
{
    if (!aRule)
        return {};
    const quint64 id = fState->NextId++;
    fState->Slots.push_back({id, DocValue, std::move(aRule), false, true});
    ++fState->LiveRules;
    return TDocSubscription(fState, id);
}

bool TDocNotifier::HasRules() const
{
    return fState->LiveRules > 0;
}

void TDocNotifier::ApplyRules(TPropBase *aObject, const QString &aPropName)
{
    TDocChange change;
    change.Kind = DocValue;
    change.Object = aObject;
    change.PropName = aPropName;
    // The state stays while the rules run, even when one of them frees the document.
    const std::shared_ptr<TState> state = fState;
    state->ApplyRules(change);
}

void TDocNotifier::ValueChanged(TPropBase *aObject, const QString &aPropName)
{
    if (fState->Live == 0)
        return;
    TDocChange change;
    change.Kind = DocValue;
    change.Object = aObject;
    change.PropName = aPropName;
    Announce(change);
}

void TDocNotifier::VisibilityChanged(TPropBase *aObject)
{
    if (fState->Live == 0)
        return;
    TDocChange change;
    change.Kind = DocVisibility;
    change.Object = aObject;
    Announce(change);
}

void TDocNotifier::StructureChanged(TDocStructure aStructure, int aLoop, int aAddress, TPropBase *aDevice,
                                    int aFromAddress)
{
    if (fState->Live == 0)
        return;
    TDocChange change;
    change.Kind = DocStructure;
    change.Object = aDevice;
    change.Structure = aStructure;
    change.Loop = aLoop;
    change.Address = aAddress;
    change.FromAddress = aFromAddress;
    Announce(change);
}

void TDocNotifier::Announce(const TDocChange &aChange)
{
    // The state stays while the listeners run, even when one of them frees the document.
    const std::shared_ptr<TState> state = fState;
    state->Announce(aChange);
}

bool TDocNotifier::IsQuiet(TDocChangeKind aKind) const
{
    const size_t k = size_t(KindIndex(aKind));
    return fState->Silent[k] > 0 || fState->Once[k] > 0;
}

// ---- TDocQuiet ----

TDocQuiet::TDocQuiet(TDocNotifier *aNotifier, TMode aMode, unsigned aKinds)
    : fState(aNotifier ? aNotifier->fState : nullptr), fKinds(aKinds), fSilent(aMode == Silent)
{
    if (fState)
        fState->BeginQuiet(fKinds, fSilent);
}

TDocQuiet::TDocQuiet(TPropBase *aObject, TMode aMode, unsigned aKinds)
    : TDocQuiet(aObject ? aObject->Notifier() : nullptr, aMode, aKinds)
{
    fObject = aObject;
    if (fObject)
        fObject->BeginQuiet(fKinds);
}

TDocQuiet::~TDocQuiet()
{
    if (fObject)
        fObject->EndQuiet(fKinds);
    if (fState)
        fState->EndQuiet(fKinds, fSilent);
}

// ---- Finding the document ----

TDocNotifier *FindDocNotifier(QObject *aObject)
{
    for (QObject *o = aObject; o; o = o->parent())
        if (auto *owner = dynamic_cast<TDocNotifierOwner *>(o))
            return &owner->DocNotifier();
    return nullptr;
}
