#pragma once
// A simulated panel behind its transport, with the time on a test's clock (support/SettledClock.h)
// at which each of its requests reached it: what the far end of the line saw, the measure of a
// program's reply time-out from outside it.
//
// On a pseudo-terminal the settled clock stands from the moment the program writes a request until
// the far end has taken and handled it, so a request's time here is the clock's time when the
// program wrote it: a retransmission comes exactly one reply time-out after the transmission it
// repeats, whatever the machine's load.
#include "sim/SimFarEnd.h"
#include "sim/SimTime.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <memory>

class TTimedFarEnd final : public sim::TFarEnd
{
public:
    // aRequestCount: the requests aPanel has taken whole so far.
    TTimedFarEnd(std::shared_ptr<sim::TFarEnd> aPanel, std::function<int()> aRequestCount,
                 const sim::TTestTime &aClock)
        : fPanel(std::move(aPanel)), fRequestCount(std::move(aRequestCount)), fClock(aClock)
    {}

    // The clock's time (ms) at which request n (from 1) reached the panel; -1 while it has not.
    qint64 At(int n) const
    {
        QMutexLocker lock(&fLock);
        return n >= 1 && n <= fTimes.size() ? fTimes[n - 1] : -1;
    }

    sim::TOutput Receive(const QByteArray &Bytes) override
    {
        QMutexLocker lock(&fLock);
        const qint64 now = fClock.Now();
        sim::TOutput out = fPanel->Receive(Bytes);
        for (int taken = fRequestCount(); fTimes.size() < taken;)
            fTimes.append(now);
        return out;
    }
    void Note(bool ToPanel, const QByteArray &Bytes, const QString &What = {}) override
    {
        fPanel->Note(ToPanel, Bytes, What);
    }
    void ResetInput() override { fPanel->ResetInput(); }
    bool CallBackPending() const override { return fPanel->CallBackPending(); }
    void ClearCallBack() override { fPanel->ClearCallBack(); }

private:
    std::shared_ptr<sim::TFarEnd> fPanel;
    std::function<int()> fRequestCount;
    const sim::TTestTime &fClock;
    mutable QMutex fLock;
    QList<qint64> fTimes;
};
