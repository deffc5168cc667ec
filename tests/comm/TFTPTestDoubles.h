#pragma once
// Stand-ins for the firmware transfer window's surroundings: a refresh timer on the test's own
// clock, and a sound player that records what it was asked to play.
#include "comm/SimpleTFTServer.h"
#include "comm/SystemSound.h"

#include <QStringList>

// Fires when the test has advanced its clock past the interval; never on its own.
class TFakeRefreshTimer final : public TRefreshTimer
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

class TRecordedSound final : public TSystemSound
{
public:
    void PlaySystemSound(const QString &Name) override { Played << Name; }
    QStringList Played;
};
