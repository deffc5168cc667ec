/*
 * Tracks which operation holds the session, which one waits and which must close the session. Each
 * step copies fState, edits the copy and hands it to Change, which checks it before storing it, so
 * a refused step throws with the old state intact. An operation enters through Ask, goes on
 * through Start, and ends through ChainEnded or Unfinished, leaving once its holds are gone;
 * TakeTurn then brings in the one waiting. Holds report back by operation Id, so they may outlive
 * their operation and even the slot.
 */
#include "comm/KAVOperationSlot.h"

#include "comm/KAVSessionTexts.h"
#include "foundation/QeltError.h"

#include <array>
#include <utility>

// GCC 12 takes the copies of a state's optional entries (each step changes a copy, then the state)
// for reads of uninitialised members at -O2; every entry copied here is engaged or empty as a whole.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// The operations' names, in the order of TKAVOperation.
constexpr std::array<const char *, kKAVOperationCount> kOperationNames = {
    kWriteName,   kReadName,     kStatusName,       kDiagnosticsName, kMappingName,
    kHistoryName, kWalkTestName, kDeviceStatusName, kSensitivityName,
};

// The rule, as what a state may hold: the reason it breaks it, or null.
const char *Broken(const TSlotState &s)
{
    if (s.Waiting && s.Waiting->Op == TKAVOperation::opPanelStatusUpload)
        return "the status read waits in the slot";
    if (!s.Current)
        return s.Holds > 0 ? "a hold with nothing held" : nullptr; // one waiting: its turn is due
    if (s.Current->Op == TKAVOperation::opPanelStatusUpload)
        return "the status read in the slot";
    // ChainEnded and Unfinished take the duty off before settling: by then it has gone to the one
    // waiting or back to the caller, so keeping it here too would close the session twice.
    if (s.Stage == TSlotStage::ssSettling && s.Current->ClosesSession)
        return "a duty to close the session after the operation's end";
    if (!s.Waiting)
        return nullptr;
    if (s.Stage == TSlotStage::ssPreparing)
        return "one waits for an operation that is only being prepared";
    if (s.Waiting->Op == s.Current->Op)
        return "an operation waits for itself";
    // While the current one is under way it may still need the session, so the duty can move only
    // as it ends.
    if (s.Waiting->ClosesSession && s.Stage != TSlotStage::ssSettling)
        return "the duty passed on before the end of the operation under way";
    return nullptr;
}

} // namespace

QString KAVOperationName(TKAVOperation aOp)
{
    const auto i = size_t(aOp);
    return i < kOperationNames.size() ? QString::fromLatin1(kOperationNames[i]) : QString();
}

TKAVOperationSlot::TKAVOperationSlot() = default;
TKAVOperationSlot::~TKAVOperationSlot() = default;

void TKAVOperationSlot::Change(TSlotState aNext)
{
    // An end settling whose holds have all gone leaves the slot; nothing else changes by itself.
    if (aNext.Current && aNext.Stage == TSlotStage::ssSettling && aNext.Holds <= 0) {
        // Releasing the last hold takes Holds from 1 to 0, and the operation leaves in that same
        // change; if another waits, its turn is due at once.
        aNext.Current.reset();
        aNext.Stage = TSlotStage::ssPreparing;
        aNext.Holds = 0;
    }
    if (const char *reason = Broken(aNext))
        throw EQeltError(QStringLiteral("One operation at a time: %1").arg(QString::fromLatin1(reason)));
    fState = std::move(aNext);
    // Runs before the calling step has finished: Ask still has to raise fLastId and Start still
    // has to read fState.Run, so a handler that changed the slot here would upset them.
    if (OnChanged)
        OnChanged();
}

std::optional<TKAVOperation> TKAVOperationSlot::At(TSlotStage aStage) const
{
    if (fState.Current && fState.Stage == aStage)
        return fState.Current->Op;
    return std::nullopt;
}

std::optional<TKAVOperation> TKAVOperationSlot::CurrentOp() const
{
    return fState.Current ? std::optional<TKAVOperation>(fState.Current->Op) : std::nullopt;
}

std::optional<TKAVOperation> TKAVOperationSlot::WaitingOp() const
{
    return fState.Waiting ? std::optional<TKAVOperation>(fState.Waiting->Op) : std::nullopt;
}

QString TKAVOperationSlot::Refusal(TKAVOperation aOp, bool aConnecting) const
{
    const QString name = KAVOperationName(aOp);
    if (aConnecting)
        return QString::fromLatin1(kRefusedWhileConnectingText).arg(name);
    if (fState.Current && fState.Current->Op == aOp)
        return QString::fromLatin1(fState.Stage == TSlotStage::ssSettling ? kRefusedEndingText
                                                                          : kRefusedUnderWayText)
            .arg(name);
    if (fState.Waiting && fState.Waiting->Op == aOp)
        return QString::fromLatin1(kRefusedWaitingText).arg(name);
    if (fState.Waiting)
        return QString::fromLatin1(kRefusedAnotherWaitsText).arg(name, KAVOperationName(fState.Waiting->Op));
    // One being prepared asks its questions now: nothing else is asked meanwhile.
    if (fState.Current && fState.Stage == TSlotStage::ssPreparing)
        return QString::fromLatin1(kRefusedPreparingText).arg(name, KAVOperationName(fState.Current->Op));
    // Either the slot is idle, or another operation is under way or settling with none waiting:
    // Ask then lets aOp in or makes it wait.
    return {};
}

bool TKAVOperationSlot::Ask(TSlotEntry aEntry)
{
    TSlotState next = fState;
    // Whatever the caller filled in, a new entry starts without a duty; only a later step gives it
    // one.
    aEntry.ClosesSession = false;
    aEntry.Follows = false;
    aEntry.Lapsed = false;
    // fLastId itself is raised only after Change has accepted the entry, so a throw uses up no
    // number.
    aEntry.Id = fLastId + 1;
    if (!next.Current && !next.Waiting) {
        // The caller prepares it right away, so there is no later turn to run.
        aEntry.Turn = nullptr;
        next.Current = std::move(aEntry);
        next.Stage = TSlotStage::ssPreparing;
        next.Holds = 0;
        Change(std::move(next));
        ++fLastId;
        return true;
    }
    // Also reached when the holder has just left and the waiting one has not yet taken its turn,
    // so a newcomer cannot overtake it.
    if (next.Waiting)
        throw EQeltError(QStringLiteral("One operation at a time: a second one asked to wait"));
    next.Waiting = std::move(aEntry);
    Change(std::move(next));
    ++fLastId;
    return false;
}

std::function<void()> TKAVOperationSlot::TakeTurn()
{
    if (!TurnDue())
        return {};
    TSlotState next = fState;
    next.Current = std::exchange(next.Waiting, std::nullopt);
    next.Current->Follows = true;
    // Moved out before the change and returned, so the caller runs it once the entry is already
    // preparing; a duty passed on earlier stays with the entry.
    std::function<void()> turn = std::exchange(next.Current->Turn, nullptr);
    next.Stage = TSlotStage::ssPreparing;
    next.Holds = 0;
    Change(std::move(next));
    return turn;
}

quint64 TKAVOperationSlot::Start(bool aSessionOpen)
{
    if (!At(TSlotStage::ssPreparing))
        throw EQeltError(QStringLiteral("One operation at a time: a start with no operation prepared"));
    if (fState.Current->Lapsed)
        throw EQeltError(QStringLiteral("One operation at a time: a start of a lapsed preparation"));
    TSlotState next = fState;
    // A duty inherited while waiting survives even though the session is open now: true || !true
    // is true. Without one, an open session gives false and a closed one true.
    next.Current->ClosesSession = next.Current->ClosesSession || !aSessionOpen;
    next.Stage = TSlotStage::ssUnderWay;
    // Makes earlier runs stale: once Run goes from 4 to 5, StillRun(4) is false, even for the same
    // kind of operation.
    ++next.Run;
    Change(std::move(next));
    return fState.Run;
}

bool TKAVOperationSlot::Decline()
{
    if (!At(TSlotStage::ssPreparing))
        return false;
    TSlotState next = fState;
    // Read before the entry is reset, since the duty goes with it.
    const bool closes = next.Current->ClosesSession;
    next.Current.reset();
    next.Holds = 0; // its holds lapse with it (they are counted by its Id)
    next.Stage = TSlotStage::ssPreparing;
    Change(std::move(next));
    return closes;
}

bool TKAVOperationSlot::LapsePreparation()
{
    if (!At(TSlotStage::ssPreparing) || fState.Current->Lapsed)
        return false;
    TSlotState next = fState;
    // The entry stays in the slot, which keeps others out until its preparation returns and
    // Decline removes it.
    next.Current->Lapsed = true;
    next.Current->ClosesSession = false; // a session that is over closes nothing
    Change(std::move(next));
    return true;
}

TKAVOperationSlot::TChainEnd TKAVOperationSlot::ChainEnded()
{
    TChainEnd end;
    if (!At(TSlotStage::ssUnderWay))
        return end;
    TSlotState next = fState;
    const bool closes = std::exchange(next.Current->ClosesSession, false);
    if (closes && next.Waiting)
        next.Waiting->ClosesSession = true; // the session stays open for the one waiting
    else
        end.CloseSession = closes;
    next.Stage = TSlotStage::ssSettling;
    // Counted before the change: with no hold, settling would empty the slot at once and there
    // would be no Current whose Id the hold could take.
    ++next.Holds; // the hold returned below
    Change(std::move(next));
    end.Hold = MakeHold(fState.Current->Id);
    return end;
}

TKAVOperationSlot::TUnfinished TKAVOperationSlot::Unfinished()
{
    TUnfinished result;
    const std::optional<TKAVOperation> op = At(TSlotStage::ssUnderWay);
    if (!op)
        return result;
    result.Op = op;
    TSlotState next = fState;
    const bool closes = std::exchange(next.Current->ClosesSession, false);
    if (closes && next.Waiting)
        next.Waiting->ClosesSession = true;
    else
        result.CloseSession = closes;
    // Holds taken while it was under way still keep its end open; unlike ChainEnded, no new one is
    // added, so without them it leaves now.
    if (next.Holds > 0) {
        next.Stage = TSlotStage::ssSettling;
    } else {
        next.Current.reset();
        next.Stage = TSlotStage::ssPreparing;
    }
    Change(std::move(next));
    return result;
}

std::shared_ptr<void> TKAVOperationSlot::Hold()
{
    if (!fState.Current)
        return {};
    TSlotState next = fState;
    // Counted in first, because MakeHold only arranges the counting off.
    ++next.Holds;
    Change(std::move(next));
    return MakeHold(fState.Current->Id);
}

std::shared_ptr<void> TKAVOperationSlot::MakeHold(quint64 aId)
{
    // The hold owns nothing but is never empty (a holder tests it); its deleter counts it off.
    static char token;
    // Copies share one deleter, so a hold copied several times is counted off once. The weak fLife
    // expires with the slot, which keeps a late deleter from using a dead this.
    return std::shared_ptr<void>(&token, [this, aId, life = std::weak_ptr<char>(fLife)](void *) {
        if (!life.expired())
            Release(aId);
    });
}

void TKAVOperationSlot::Release(quint64 aId)
{
    // A hold of an operation that has left the slot was counted off with it.
    if (!fState.Current || fState.Current->Id != aId || fState.Holds <= 0)
        return;
    TSlotState next = fState;
    --next.Holds;
    Change(std::move(next));
}

std::optional<TSlotEntry> TKAVOperationSlot::DropWaiting()
{
    if (!fState.Waiting)
        return std::nullopt;
    TSlotState next = fState;
    // Keeps ClosesSession as it stood, so the caller can see whether the session is now its to
    // close.
    const std::optional<TSlotEntry> dropped = std::exchange(next.Waiting, std::nullopt);
    Change(std::move(next));
    return dropped;
}

std::optional<TSlotEntry> TKAVOperationSlot::SessionEnded()
{
    TSlotState next = fState;
    if (next.Current)
        next.Current->ClosesSession = false;
    std::optional<TSlotEntry> dropped = std::exchange(next.Waiting, std::nullopt);
    // Unlike in DropWaiting, the duty is wiped, since the session it referred to is over.
    if (dropped)
        dropped->ClosesSession = false;
    Change(std::move(next));
    return dropped;
}
