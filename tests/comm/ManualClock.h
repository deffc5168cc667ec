#pragma once
// A clock a test moves by hand, and the timers that run on it: hand Timers() to what makes its
// timers through a TTimerFactory, then Advance the clock; every timer due on the way fires in the
// order of its due time, a repeating one as often as its interval fits.
#include "comm/IntervalTimer.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

class TManualClock
{
public:
    TTimerFactory Timers()
    {
        return [this](TTimerKind aKind) { return std::make_unique<TManualTimer>(*this, aKind); };
    }

    qint64 Now() const { return fNow; }
    // How many timers made by Timers() are active now.
    int ActiveTimers() const
    {
        return int(std::count_if(fTimers.begin(), fTimers.end(), [](const TManualTimer *t) { return t->IsActive(); }));
    }

    // Moves the clock aMs forward, firing what falls due on the way.
    void Advance(qint64 aMs)
    {
        const qint64 until = fNow + aMs;
        while (TManualTimer *next = NextDue(until)) {
            fNow = next->fDueAt;
            next->Fire();
        }
        fNow = until;
    }

private:
    class TManualTimer final : public TIntervalTimer
    {
    public:
        TManualTimer(TManualClock &aClock, TTimerKind aKind) : fClock(aClock), fKind(aKind)
        {
            fClock.fTimers.push_back(this);
        }
        ~TManualTimer() override { std::erase(fClock.fTimers, this); }
        void Start(int aInterval) override
        {
            fInterval = aInterval;
            fActive = true;
            fDueAt = fClock.fNow + aInterval;
            fOrder = ++fClock.fStarts;
        }
        void Stop() override { fActive = false; }
        bool IsActive() const override { return fActive; }
        void SetInterval(int aInterval) override
        {
            fInterval = aInterval;
            if (fActive)
                Start(aInterval);
        }
        int Interval() const override { return fInterval; }
        bool IsSingleShot() const override { return fKind == TTimerKind::tkSingleShot; }

        void Fire()
        {
            if (fKind == TTimerKind::tkSingleShot) {
                fActive = false;
            } else {
                fDueAt += std::max(fInterval, 1);
                fOrder = ++fClock.fStarts;
            }
            if (OnTimer)
                OnTimer(); // may destroy this timer
        }

        TManualClock &fClock;
        TTimerKind fKind;
        bool fActive = false;
        int fInterval = 0;
        qint64 fDueAt = 0;
        quint64 fOrder = 0; // of two due at once, the one started first fires first
    };

    TManualTimer *NextDue(qint64 aUntil) const
    {
        TManualTimer *next = nullptr;
        for (TManualTimer *t : fTimers)
            if (t->fActive && t->fDueAt <= aUntil
                && (!next || t->fDueAt < next->fDueAt || (t->fDueAt == next->fDueAt && t->fOrder < next->fOrder)))
                next = t;
        return next;
    }

    qint64 fNow = 0;
    quint64 fStarts = 0;
    std::vector<TManualTimer *> fTimers;
};
