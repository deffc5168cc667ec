#pragma once
// TKAVOperationTurns: how the operations of an addressable session take their turns, beside the
// one-operation rule (TKAVOperationSlot) that it keeps. A window asks an operation once (Ask), with
// its preparation (checks and questions) and its Ready; the turns refuse it in words, or prepare it
// now, or have it wait in the please-wait box for the one that holds the slot. The waiting one
// takes its turn as soon as the one before has ended and no reply is pending: the slot tells when
// its turn falls due, and the box's own timer only watches a reply still pending. The turns also
// keep how each operation's last run ended and tell the windows of an end that was not reached.
//
// A session that ends while an operation is being prepared (its window's question or preview
// stands) leaves that operation lapsed: it never starts, its preparation asks nothing more
// (PreparationStands), and its answer ends it without a further question; as that answer is given
// (its preparation returns) it is told once "... did not start: the connection to the panel was
// lost." as the window's closing line, there and by nothing else. A session that ends
// while one waits drops the waiting one ("... did not start."). The rule's own errors are program
// faults: they never reach a window as an operation's failure.
//
// Everything runs on the user-interface thread.
#include "comm/IntervalTimer.h"
#include "comm/KAVOperationSlot.h"
#include "comm/KAVOperations.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class TKAVBaseCommunication;
class TKAVCommStatusLog;
class TPleaseWait;
class TUserPrompt;

// How a window asks an operation, once.
struct TKAVOperationAsk
{
    TKAVOperation Op;
    // Its checks and questions, run when it starts (now, or at its turn after the one under way),
    // from the panel and the session as they are then: false declines it (nothing is asked of the
    // panel, and a session left open for it closes). None: nothing to prepare.
    std::function<bool()> Prepare;
    std::function<void()> Ready;
    std::optional<uint8_t> Filter; // the device-status or sensitivity report's
    // The window that asked (DropRequestsOf); null: the main window.
    const void *Owner = nullptr;
    // An exception from its preparation or its start, with its message: the window tells it (the
    // operation has ended failed, or never started). None: the exception goes on to the caller.
    std::function<void(const QString &aMessage)> Failed;
};

// What the turns need of the session they run in.
class TKAVTurnsSession
{
public:
    virtual ~TKAVTurnsSession() = default;
    // A connection is being made or ended: nothing may be asked now.
    virtual bool Connecting() const = 0;
    virtual bool Connected() const = 0;
    // A reply is pending on the link in use.
    virtual bool ReplyPending() const = 0;
    // The link in use (the box watches its pending reply); may be null.
    virtual TKAVBaseCommunication *Link() const = 0;
    // One information line in the communication-status window.
    virtual void ShowInfo(const QString &aLine) = 0;
    // A session that was left open for an operation that never ran is closed (it is connected).
    virtual void CloseSession() = 0;
    // The operation prepared has started (under way as run aRun): the session's frame runs it, its
    // start step only while aRun stands.
    virtual void Begin(TKAVOperation aOp, std::function<void()> aReady, std::optional<uint8_t> aFilter,
                       quint64 aRun) = 0;
};

class TKAVOperationTurns
{
public:
    // The box's timer is made by aTimers (none: a real one) and ticks every aBusyInterval ms.
    TKAVOperationTurns(TKAVTurnsSession &aSession, TKAVCommStatusLog &aLog, TUserPrompt &aPrompt,
                       TTimerFactory aTimers, int aBusyInterval);
    ~TKAVOperationTurns();
    TKAVOperationTurns(const TKAVOperationTurns &) = delete;
    TKAVOperationTurns &operator=(const TKAVOperationTurns &) = delete;

    TKAVOperationSlot &Slot() { return fSlot; }
    const TKAVOperationSlot &Slot() const { return fSlot; }

    // ---- Asking ----
    // The words that refuse aOp now, or empty.
    QString Refusal(TKAVOperation aOp) const;
    // Refusal told as a notice (without waiting): false when aOp may not be asked now.
    bool MayAsk(TKAVOperation aOp);
    // aAsk refused in words (false), or taken (true): prepared and started now, or waiting in the
    // please-wait box. Not for the status read.
    bool Ask(TKAVOperationAsk aAsk);
    // The operation being prepared may go on asking its window's questions: false once the session
    // it was prepared in has ended under it (its answer then ends it without a word).
    bool PreparationStands() const { return !fSlot.PreparationLapsed(); }
    // The window aOwner closes: its request waiting in the box is dropped ("... did not start.").
    void DropRequestsOf(const void *aOwner);
    // The end of the operation that ended is not over while the hold lives.
    TOperationHold Hold() { return fSlot.Hold(); }
    // aThen runs once no operation's end settles (at once when none does): from the event loop, as
    // the slot leaves its settling stage. A later call replaces an earlier one still waiting.
    void WhenEnded(std::function<void()> aThen);

    // ---- Waits ----
    // A reply pending: aThen runs once the please-wait box sees none, or never when the user
    // cancels, in which case aCancelled runs. None pending: aThen runs at once.
    void WaitForReply(std::function<void()> aThen, std::function<void()> aCancelled);
    // The please-wait box while one waits (null otherwise).
    TPleaseWait *Box() const { return fBox.get(); }
    // The box was opened (non-null) or closed (null): the window shows or hides it.
    std::function<void(TPleaseWait *aBox)> OnPleaseWait;

    // ---- The session's end ----
    // The session has ended (or is ending, a fault ended it): the box goes, the one waiting never
    // starts ("... did not start."), and one being prepared in it lapses: its closing line is told
    // as its preparation returns, and nowhere else.
    void SessionEnded();

    // ---- How operations ended ----
    TOperationEnd End(TKAVOperation aOp) const { return fEnds[size_t(aOp)]; }
    void SetEnd(TKAVOperation aOp, TOperationEnd aEnd) { fEnds[size_t(aOp)] = aEnd; }
    // The windows are told that aOp ended as its End says, without reaching its chain's end.
    void TellUnfinished(TKAVOperation aOp);
    std::function<void(TKAVOperation, TOperationEnd)> OnOperationUnfinished;
    int AddUnfinishedListener(std::function<void(TKAVOperation, TOperationEnd)> aListener);
    void RemoveUnfinishedListener(int aId);

private:
    void Prepare(TKAVOperationAsk aAsk);
    void Decline(TKAVOperation aOp);
    // aOp, asked while another holds the slot, waits in the box.
    void Wait(TKAVOperation aOp);
    // The one waiting never starts: the box goes, aLine (if any) and its end told, and a session
    // left open for it closed.
    void DropWaiter(const QString &aLine);
    void TellDropped(TKAVOperation aOp, const QString &aLine);
    // The closing line of aOp, whose preparation lapsed: "... did not start: the connection to the
    // panel was lost.", in the status window shown again. Told once, as its preparation returns.
    void TellLapsed(TKAVOperation aOp);
    std::unique_ptr<TPleaseWait> MakeBox();
    void ReleaseBox();
    // The slot changed: a turn that fell due is taken (from the event loop), and an end that is
    // over lets WhenEnded's wait go.
    void SlotChanged();
    void TakeTurnNow();

    TKAVTurnsSession &fSession;
    TKAVCommStatusLog &fLog;
    TUserPrompt &fPrompt;
    TTimerFactory fTimers;
    int fBusyInterval;
    TKAVOperationSlot fSlot;
    std::unique_ptr<QObject> fContext; // queued calls of this object die with it
    std::unique_ptr<TPleaseWait> fBox;
    std::vector<std::unique_ptr<TPleaseWait>> fRetiredBoxes; // finished, freed from the event loop
    bool fWaitingForTurn = false; // the box holds an operation for its turn (not only for a reply)
    bool fTurnLookPosted = false;
    bool fPreparedConnected = false; // the one being prepared was prepared in an open session
    std::function<void()> fWhenEnded;
    std::array<TOperationEnd, kKAVOperationCount> fEnds{};
    std::vector<std::pair<int, std::function<void(TKAVOperation, TOperationEnd)>>> fUnfinishedListeners;
    int fNextListenerId = 1;
};
