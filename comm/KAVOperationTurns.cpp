// The turns of the addressable session's operations: asking, preparing, waiting in the please-wait
// box, and how each operation's last run ended.
#include "comm/KAVOperationTurns.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVFire.h"
#include "comm/KAVSessionTexts.h"
#include "comm/PleaseWait.h"
#include "foundation/UserPrompt.h"

#include <QDebug>
#include <QObject>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

QString Named(const char *aText, TKAVOperation aOp)
{
    return QString::fromLatin1(aText).arg(KAVOperationName(aOp));
}

// A step the rule refused where the turns had made sure it may be taken: a fault of the program, not
// a failure of the operation. It goes to the program's own log, never to a window.
void RuleFault(const std::exception &aError)
{
    qCritical("%s", aError.what());
}

} // namespace

TKAVOperationTurns::TKAVOperationTurns(TKAVTurnsSession &aSession, TKAVCommStatusLog &aLog, TUserPrompt &aPrompt,
                                       TTimerFactory aTimers, int aBusyInterval)
    : fSession(aSession),
      fLog(aLog),
      fPrompt(aPrompt),
      fTimers(std::move(aTimers)),
      fBusyInterval(aBusyInterval),
      fContext(std::make_unique<QObject>())
{
    fSlot.OnChanged = [this] { SlotChanged(); };
}

TKAVOperationTurns::~TKAVOperationTurns()
{
    fSlot.OnChanged = nullptr;
    fBox.reset();
}

// ---- Asking ----

QString TKAVOperationTurns::Refusal(TKAVOperation aOp) const
{
    QString refusal = fSlot.Refusal(aOp, fSession.Connecting());
    // One box at a time: the one under way waits in it for a reply.
    if (refusal.isEmpty() && fBox) {
        const std::optional<TKAVOperation> other = fSlot.CurrentOp();
        refusal = QString::fromLatin1(kRefusedAnotherWaitsText)
                      .arg(KAVOperationName(aOp), other ? KAVOperationName(*other) : QString());
    }
    return refusal;
}

bool TKAVOperationTurns::MayAsk(TKAVOperation aOp)
{
    const QString refusal = Refusal(aOp);
    // Told without waiting (a request may be in flight); the operation under way, its window and the
    // menus stay as they are.
    if (!refusal.isEmpty())
        fPrompt.NotifyLater(TPromptNotice::pnInform, refusal);
    return refusal.isEmpty();
}

bool TKAVOperationTurns::Ask(TKAVOperationAsk aAsk)
{
    const TKAVOperation op = aAsk.Op;
    if (!MayAsk(op))
        return false;
    TSlotEntry entry;
    entry.Op = op;
    entry.Owner = aAsk.Owner;
    auto ask = std::make_shared<TKAVOperationAsk>(std::move(aAsk));
    entry.Turn = [this, ask] { Prepare(std::move(*ask)); };
    if (fSlot.Ask(std::move(entry))) {
        Prepare(std::move(*ask));
        return true;
    }
    Wait(op);
    return true;
}

void TKAVOperationTurns::Prepare(TKAVOperationAsk aAsk)
{
    const TKAVOperation op = aAsk.Op;
    // Only a session open now can end under the preparation.
    fPreparedConnected = fSession.Connected();
    bool go = true;
    try {
        // The preparation runs the window's checks and questions: false declines it.
        go = !aAsk.Prepare || aAsk.Prepare();
    } catch (const std::exception &e) {
        const bool lapsed = fSlot.PreparationLapsed();
        Decline(op); // a preparation that threw never started
        if (lapsed) {
            TellLapsed(op); // it did not start because the session ended, whatever its error
            return;
        }
        if (!aAsk.Failed)
            throw;
        aAsk.Failed(QString::fromUtf8(e.what()));
        return;
    }
    if (fSlot.At(TSlotStage::ssPreparing) != op)
        return; // no longer this operation's turn (the turns dropped it meanwhile): nothing more
    if (fSlot.PreparationLapsed()) {
        // The session ended under its question: its answer ends it without a further question, and
        // its window's closing line says it did not start. A window that prepared it to start puts
        // back what it had changed for it.
        Decline(op);
        TellLapsed(op);
        if (go) {
            SetEnd(op, TOperationEnd::oeNotStarted);
            TellUnfinished(op);
        }
        return;
    }
    if (!go) {
        Decline(op);
        return;
    }
    quint64 run = 0;
    try {
        SetEnd(op, TOperationEnd::oeUnderWay);
        run = fSlot.Start(fSession.Connected());
    } catch (const std::exception &e) {
        RuleFault(e);
        SetEnd(op, TOperationEnd::oeNotStarted);
        TellUnfinished(op);
        return;
    }
    try {
        fSession.Begin(op, std::move(aAsk.Ready), aAsk.Filter, run);
    } catch (const std::exception &e) {
        if (!aAsk.Failed)
            throw;
        aAsk.Failed(QString::fromUtf8(e.what()));
    }
}

void TKAVOperationTurns::Decline(TKAVOperation aOp)
{
    if (fSlot.At(TSlotStage::ssPreparing) != aOp)
        return;
    // A session left open for it closes now, as the one before would have closed it.
    if (fSlot.Decline() && fSession.Connected())
        fSession.CloseSession();
}

void TKAVOperationTurns::DropRequestsOf(const void *aOwner)
{
    const std::optional<TSlotEntry> &waiting = fSlot.State().Waiting;
    if (!aOwner || !waiting || waiting->Owner != aOwner)
        return;
    DropWaiter(Named(kDidNotStartLine, waiting->Op));
}

void TKAVOperationTurns::WhenEnded(std::function<void()> aThen)
{
    fWhenEnded = std::move(aThen);
    SlotChanged();
}

// ---- Waits ----

std::unique_ptr<TPleaseWait> TKAVOperationTurns::MakeBox()
{
    auto box = std::make_unique<TPleaseWait>(fLog, fBusyInterval, fTimers);
    box->SetCommunicationObject(fSession.Link());
    return box;
}

void TKAVOperationTurns::ReleaseBox()
{
    fWaitingForTurn = false;
    if (!fBox)
        return;
    // The box may be finishing inside its own timer's signal: it is freed from the event loop (or
    // with this object).
    fRetiredBoxes.push_back(std::move(fBox));
    QTimer::singleShot(0, fContext.get(), [this] { fRetiredBoxes.clear(); });
    FireEvent(OnPleaseWait, nullptr);
}

void TKAVOperationTurns::WaitForReply(std::function<void()> aThen, std::function<void()> aCancelled)
{
    if (!fSession.ReplyPending()) {
        FireEvent(aThen);
        return;
    }
    if (fBox) {
        // The box is modal: an operation cannot be started while it waits. One that is started
        // anyway is given up as the user would.
        fSession.ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo));
        FireEvent(aCancelled);
        return;
    }
    fSession.ShowInfo(QString::fromLatin1(kWaitingForProcessInfo));
    fBox = MakeBox();
    fBox->OnFinished = [this, aThen = std::move(aThen), aCancelled = std::move(aCancelled)](bool Ok) {
        ReleaseBox();
        if (!Ok) {
            fSession.ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo));
            FireEvent(aCancelled);
            return;
        }
        FireEvent(aThen);
    };
    FireEvent(OnPleaseWait, fBox.get());
}

void TKAVOperationTurns::Wait(TKAVOperation aOp)
{
    fSession.ShowInfo(QString::fromLatin1(kWaitingForProcessInfo));
    fBox = MakeBox();
    fWaitingForTurn = true;
    // Its turn is taken as the slot tells that it is due (SlotChanged); the box's tick watches a
    // reply still pending then.
    fBox->Busy = [this] { return !fSlot.TurnDue() || fSession.ReplyPending(); };
    fBox->OnFinished = [this, aOp](bool Ok) {
        ReleaseBox();
        if (!Ok) {
            fSession.ShowInfo(QString::fromLatin1(kUserAbortedWaitInfo));
            DropWaiter({});
            return;
        }
        if (fSlot.WaitingOp() == aOp)
            TakeTurnNow();
    };
    FireEvent(OnPleaseWait, fBox.get());
}

void TKAVOperationTurns::TakeTurnNow()
{
    // Its turn runs from the event loop: an error its window does not take is told here, never
    // thrown into the event loop.
    try {
        FireEvent(fSlot.TakeTurn());
    } catch (const std::exception &e) {
        fPrompt.NotifyLater(TPromptNotice::pnError, QString::fromUtf8(e.what()));
    }
}

void TKAVOperationTurns::SlotChanged()
{
    // Looked at from the event loop: the change may come from inside a step of the slot's caller (a
    // hold going as its holder is freed).
    if (fBox && fWaitingForTurn && fSlot.TurnDue() && !fTurnLookPosted) {
        fTurnLookPosted = true;
        QTimer::singleShot(0, fContext.get(), [this] {
            fTurnLookPosted = false;
            if (fBox && fWaitingForTurn)
                fBox->LookNow();
        });
    }
    if (fWhenEnded && !fSlot.At(TSlotStage::ssSettling)) {
        QTimer::singleShot(0, fContext.get(), [this] {
            // It may have been taken meanwhile, or another end begun since.
            if (!fWhenEnded || fSlot.At(TSlotStage::ssSettling))
                return;
            FireEvent(std::exchange(fWhenEnded, nullptr));
        });
    }
}

void TKAVOperationTurns::DropWaiter(const QString &aLine)
{
    const std::optional<TSlotEntry> waiter = fSlot.DropWaiting();
    if (!waiter)
        return;
    if (fBox) {
        fBox->Abandon();
        ReleaseBox();
    }
    TellDropped(waiter->Op, aLine);
    // The operation that ended had left the session open for this one: it closes now, as that one
    // would have closed it.
    if (waiter->ClosesSession && fSession.Connected())
        fSession.CloseSession();
}

void TKAVOperationTurns::TellDropped(TKAVOperation aOp, const QString &aLine)
{
    if (!aLine.isEmpty())
        fSession.ShowInfo(aLine);
    SetEnd(aOp, TOperationEnd::oeNotStarted);
    TellUnfinished(aOp);
}

// ---- The session's end ----

void TKAVOperationTurns::SessionEnded()
{
    if (fBox) {
        fBox->Abandon();
        ReleaseBox();
    }
    // The session is ending: nothing is left open for anyone, and the one that waited never starts.
    if (const std::optional<TSlotEntry> dropped = fSlot.SessionEnded())
        TellDropped(dropped->Op, Named(kDidNotStartLine, dropped->Op));
    // One being prepared in it never starts either; its window is told once its preparation returns
    // (the answer to the question that stood), there and then, and by nothing else.
    if (fSlot.At(TSlotStage::ssPreparing) && fPreparedConnected)
        fSlot.LapsePreparation();
}

void TKAVOperationTurns::TellLapsed(TKAVOperation aOp)
{
    fLog.ProcessStopped(Named(kDidNotStartLostLine, aOp), {});
    // Told where the user sees it, whichever window had hidden the status window.
    fLog.Reveal();
}

// ---- How operations ended ----

void TKAVOperationTurns::TellUnfinished(TKAVOperation aOp)
{
    const TOperationEnd end = End(aOp);
    FireEvent(OnOperationUnfinished, aOp, end);
    // A listener may remove itself (or another) as it is told.
    const auto listeners = fUnfinishedListeners;
    for (const auto &l : listeners)
        FireEvent(l.second, aOp, end);
}

int TKAVOperationTurns::AddUnfinishedListener(std::function<void(TKAVOperation, TOperationEnd)> aListener)
{
    const int id = fNextListenerId++;
    fUnfinishedListeners.emplace_back(id, std::move(aListener));
    return id;
}

void TKAVOperationTurns::RemoveUnfinishedListener(int aId)
{
    std::erase_if(fUnfinishedListeners, [aId](const auto &l) { return l.first == aId; });
}
