#pragma once
// TKAVOperationSlot: the one-operation rule of the addressable session, as one state changed in one
// place (Change), so that no combination the rule forbids can be written: a duty to close the session
// with no operation to carry it, one waiting with nothing to wait for, a hold with nothing held.
//
// The slot is idle, or one operation holds it, at one of three stages:
//   - preparing: its window's checks and questions run (now, or at its turn after the one before);
//   - under way: started, until its chain reaches its end or it ends otherwise (the session ended
//     under it, its connection declined or failed, the panel refused it);
//   - settling: its chain has ended, and its end is not over while a hold lives (its final step and
//     the window's handlers it posted, a question or a window of its end still open).
// A settling operation with no hold left leaves the slot. While one holds the slot, one other may
// wait for it; once nothing holds the slot the waiting one's turn is due, and it takes it (TakeTurn)
// and is then prepared.
//
// Each operation in the slot carries whether it closes the session at its end (ClosesSession): it
// opened the session (it started while the session was not connected), or the one before it had
// opened it and ended while it waited, so that the session was left open for it. When an operation
// that closes the session ends and one waits, the duty passes to the one waiting (the session stays
// open); a waiting one that is dropped, or that declines at its turn, gives the duty back: the caller
// then closes the session. An operation that did not open the session never closes it.
//
// The session manager keeps one slot; the slot asks nothing of the session and shows nothing: each
// change says what the caller must do (close the session, tell the operation dropped). The status
// read is the session's own and never takes the slot.
#include "comm/KAVOperations.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

enum class TSlotStage { ssPreparing, ssUnderWay, ssSettling };

// One operation in the slot, the one that holds it or the one that waits.
struct TSlotEntry
{
    TKAVOperation Op;
    bool ClosesSession = false;  // it closes the session at its end (see above)
    bool Follows = false;        // it waited for the one before: its lines follow that one's log
    const void *Owner = nullptr; // the window that asked it; null: the main window
    quint64 Id = 0;              // given as it is asked: its holds are its own
    // The session it was being prepared for ended under its preparation: it never starts, and its
    // window's preparation asks nothing more.
    bool Lapsed = false;
    // What runs when the one waiting takes its turn (its preparation, then its start).
    std::function<void()> Turn;
};

// What the slot holds: nothing (idle), or the operation at its stage, the live holds of its end and
// the one waiting for it.
struct TSlotState
{
    std::optional<TSlotEntry> Current;
    TSlotStage Stage = TSlotStage::ssPreparing;
    int Holds = 0; // the live holds of Current's end; another's holds never count here
    std::optional<TSlotEntry> Waiting;
    quint64 Run = 0; // counts the operations started: a start step asks whether its run still stands
};

class TKAVOperationSlot
{
public:
    TKAVOperationSlot();
    ~TKAVOperationSlot();
    TKAVOperationSlot(const TKAVOperationSlot &) = delete;
    TKAVOperationSlot &operator=(const TKAVOperationSlot &) = delete;

    const TSlotState &State() const { return fState; }
    // Nothing holds the slot and none waits.
    bool Idle() const { return !fState.Current && !fState.Waiting; }
    // Nothing holds the slot and one waits: its turn is due (TakeTurn).
    bool TurnDue() const { return !fState.Current && fState.Waiting.has_value(); }
    // The operation holding the slot at aStage, if any.
    std::optional<TKAVOperation> At(TSlotStage aStage) const;
    std::optional<TKAVOperation> CurrentOp() const;
    std::optional<TKAVOperation> WaitingOp() const;
    // The run of the operation under way, and whether aRun is still the one under way.
    bool StillRun(quint64 aRun) const { return At(TSlotStage::ssUnderWay) && fState.Run == aRun; }

    // ---- Asking ----
    // The words that refuse aOp now, or empty: a connection being made or ended (aConnecting), aOp
    // holding the slot or waiting already, another waiting already.
    QString Refusal(TKAVOperation aOp, bool aConnecting) const;
    // aEntry asked (not refused): the slot was idle and it now prepares in it (true), or it waits for
    // the one holding it (false).
    bool Ask(TSlotEntry aEntry);
    // The one waiting takes its turn (TurnDue): it now prepares, its lines following the log of the
    // one before; its Turn is returned for the caller to run. Empty (nothing changes) when its turn is
    // not due.
    std::function<void()> TakeTurn();

    // ---- The operation preparing ----
    // It starts (under way); it closes the session at its end when it carried the duty already or
    // the session is not open now (aSessionOpen false). Its run.
    quint64 Start(bool aSessionOpen);
    // Its window declined it (a check or a question answered No), or its preparation lapsed: the
    // slot is idle again, and the holds it took lapse with it. True when it carried the duty to close
    // the session, which its caller now closes.
    bool Decline();
    // The session ended under its preparation: it is marked lapsed (it never starts). True when one
    // was being prepared and is lapsed now.
    bool LapsePreparation();
    // The one being prepared lapsed.
    bool PreparationLapsed() const { return At(TSlotStage::ssPreparing) && fState.Current->Lapsed; }

    // ---- The operation under way ----
    // Its chain reached its end: it settles while the hold this returns (and any taken later) lives.
    // CloseSession: it closes the session now (it opened it, and none waits); when one waits, the
    // session stays open for that one, which closes it at its own end.
    struct TChainEnd
    {
        std::shared_ptr<void> Hold;
        bool CloseSession = false;
    };
    TChainEnd ChainEnded();
    // It ended without reaching its chain's end (the session ended under it, its connection never
    // came, the panel refused it). The operation, and whether the session is its to close now (it
    // opened it and none waits for it: a session that is over closes nothing). One only being
    // prepared is not under way: nothing changes for it here (LapsePreparation).
    struct TUnfinished
    {
        std::optional<TKAVOperation> Op;
        bool CloseSession = false;
    };
    TUnfinished Unfinished();

    // ---- Holds ----
    // The end of the operation holding the slot is not over while the hold lives; an empty hold when
    // the slot is idle (there is nothing to hold). A hold is its operation's own: once that operation
    // has left the slot, the hold going counts nothing off another.
    std::shared_ptr<void> Hold();

    // ---- The one waiting ----
    // It is dropped (Cancel in the box, its window closed, the session ending): the entry, when one
    // waited. Its CloseSession says that the session left open for it is now the caller's to close.
    std::optional<TSlotEntry> DropWaiting();
    // The session is over: nothing is left to close, and the one waiting is dropped (returned).
    std::optional<TSlotEntry> SessionEnded();

    // Runs after every change of the state, with the state changed (the turns watch for a turn that
    // falls due and an end that is over). It must not change the slot itself.
    std::function<void()> OnChanged;

private:
    // The one place the state changes: aNext must keep the rule (see above), or EQeltError is thrown
    // and nothing changes.
    void Change(TSlotState aNext);
    void Release(quint64 aId);
    // A hold of the operation aId, counted (the caller has counted it in): its last copy going counts
    // it off, while that operation still holds the slot.
    std::shared_ptr<void> MakeHold(quint64 aId);

    TSlotState fState;
    quint64 fLastId = 0;
    std::shared_ptr<char> fLife = std::make_shared<char>(); // holds outliving the slot count nothing
};
