#include "comm/IntervalTimer.h"

#include <QTimer>

#include <algorithm>

std::unique_ptr<TIntervalTimer> MakeTimer(const TTimerFactory &aFactory, TTimerKind aKind,
                                          std::function<void()> aOnTimer)
{
    std::unique_ptr<TIntervalTimer> timer = aFactory ? aFactory(aKind) : nullptr;
    if (!timer)
        timer = std::make_unique<TQtIntervalTimer>(aKind);
    timer->OnTimer = std::move(aOnTimer);
    return timer;
}

TQtIntervalTimer::TQtIntervalTimer(TTimerKind aKind) : fTimer(std::make_unique<QTimer>())
{
    fTimer->setSingleShot(aKind == TTimerKind::tkSingleShot);
    // A coarse timer (Qt's default) may fall due up to 5 % before its interval: a reply time-out
    // must never be shorter than the one configured.
    fTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(fTimer.get(), &QTimer::timeout, fTimer.get(), [this] {
        if (OnTimer)
            OnTimer();
    });
}

TQtIntervalTimer::~TQtIntervalTimer() = default;

void TQtIntervalTimer::Start(int aInterval)
{
    fTimer->start(aInterval);
}

void TQtIntervalTimer::Stop()
{
    fTimer->stop();
}

bool TQtIntervalTimer::IsActive() const
{
    return fTimer->isActive();
}

void TQtIntervalTimer::SetInterval(int aInterval)
{
    fTimer->setInterval(aInterval);
}

int TQtIntervalTimer::Interval() const
{
    return fTimer->interval();
}

bool TQtIntervalTimer::IsSingleShot() const
{
    return fTimer->isSingleShot();
}

void TDeferredRuns::After(int aMs, std::function<void()> aThen)
{
    // Runs whose continuation has returned go now; a timer is never freed inside its own signal.
    fRuns.remove_if([](const TRun &aRun) { return aRun.Done; });
    TRun &run = fRuns.emplace_back();
    run.Timer = MakeTimer(fFactory, TTimerKind::tkSingleShot, [&run, aThen = std::move(aThen)] {
        if (aThen)
            aThen();
        run.Done = true;
    });
    run.Timer->Start(aMs);
}

int TDeferredRuns::Pending() const
{
    return int(std::count_if(fRuns.begin(), fRuns.end(), [](const TRun &aRun) { return !aRun.Done; }));
}
