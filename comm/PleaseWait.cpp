/*
 * Polls on a repeating timer until nothing holds the wait, then reports the end through
 * OnFinished. Timer1Timer, LookNow and Cancel can each end the wait through Finish, while Abandon
 * ends it silently. fFinished makes whatever comes after the end do nothing.
 */
#include "comm/PleaseWait.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "comm/uKAVCommunication.h"

TPleaseWait::TPleaseWait(TKAVCommStatusLog &aLog, int aBusyInterval, const TTimerFactory &aTimers)
    : fLog(aLog), fTimer(MakeTimer(aTimers, TTimerKind::tkRepeating, [this] { Timer1Timer(); }))
{
    fTimer->Start(aBusyInterval);
}

TPleaseWait::~TPleaseWait() = default;

bool TPleaseWait::Running() const
{
    return fTimer->IsActive();
}

int TPleaseWait::Interval() const
{
    return fTimer->Interval();
}

void TPleaseWait::Timer1Timer()
{
    if (fFinished)
        return;
    fLog.AppendLine(QString::fromLatin1(kBusyTimerLine));
    LookNow();
}

void TPleaseWait::LookNow()
{
    if (fFinished)
        return;
    // Without a Busy test only the link's pending reply holds the wait (and no link, none ends it).
    const bool free = Busy ? !Busy() : fLink && !fLink->OnDataReady;
    if (free) {
        fLog.AppendLine(QString::fromLatin1(kBusyTimerWaitCompleteLine));
        Finish(true);
    }
}

void TPleaseWait::Cancel()
{
    if (!fFinished)
        Finish(false);
}

void TPleaseWait::Abandon()
{
    fFinished = true;
    fTimer->Stop();
}

void TPleaseWait::Finish(bool Ok)
{
    // Flag and timer are settled before the handler runs, as nothing here may be touched after it;
    // a Cancel from inside the handler then finds the wait over.
    fFinished = true;
    fTimer->Stop();
    if (OnFinished) {
        const std::function<void(bool)> handler = OnFinished; // the handler may free this object
        handler(Ok);
    }
}
