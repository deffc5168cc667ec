#pragma once
// A clock a test moves by hand, and the timers that run on it: hand Timers() to what makes its
// timers through a TTimerFactory, then Advance the clock; every timer due on the way fires in the
// order of its due time, a repeating one as often as its interval fits.
#include "comm/IntervalTimer.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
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
        return int(
            std::count_if(fTimers.begin(), fTimers.end(), [](const TManualTimer *t) { return t->IsActive(); }));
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

    // When the next active timer falls due; none while no timer is active.
    std::optional<qint64> NextDueAt() const
    {
        const TManualTimer *next = NextDue(std::numeric_limits<qint64>::max());
        return next ? std::optional<qint64>(next->fDueAt) : std::nullopt;
    }
    // The next active timer to fall due fires once only.
    bool NextIsSingleShot() const
    {
        const TManualTimer *next = NextDue(std::numeric_limits<qint64>::max());
        return next && next->IsSingleShot();
    }
    // Moves the clock to aTime, firing nothing; a time past a due timer is taken as that timer's.
    void MoveTo(qint64 aTime)
    {
        if (const std::optional<qint64> due = NextDueAt())
            aTime = std::min(aTime, *due);
        fNow = std::max(fNow, aTime);
    }
    // Moves the clock to the next active timer's due time and fires that one timer; false when no
    // timer is active.
    bool FireNext()
    {
        TManualTimer *next = NextDue(std::numeric_limits<qint64>::max());
        if (!next)
            return false;
        fNow = std::max(fNow, next->fDueAt);
        next->Fire();
        return true;
    }
    // Of the active timers, how many fire once only.
    int ActiveSingleShots() const
    {
        return int(std::count_if(fTimers.begin(), fTimers.end(),
                                 [](const TManualTimer *t) { return t->IsActive() && t->IsSingleShot(); }));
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
