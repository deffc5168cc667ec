#pragma once
// A one-shot timer on the test's own clock: it fires when the test has advanced the clock past the
// interval, never on its own.
#include "comm/OneShotTimer.h"

class TFakeOneShotTimer final : public TOneShotTimer
{
public:
    void Start(int Interval) override
    {
        fActive = true;
        fLastInterval = Interval;
        fDueAt = fNow + Interval;
    }
    void Stop() override { fActive = false; }
    bool IsActive() const override { return fActive; }

    void Advance(qint64 ms)
    {
        fNow += ms;
        if (fActive && fNow >= fDueAt) {
            fActive = false;
            if (OnTimer)
                OnTimer();
        }
    }
    int LastInterval() const { return fLastInterval; }

private:
    bool fActive = false;
    qint64 fNow = 0;
    qint64 fDueAt = 0;
    int fLastInterval = 0;
};
