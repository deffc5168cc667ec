#include "comm/IntervalTimer.h"

#include <QTimer>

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
