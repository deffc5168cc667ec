#include "comm/OneShotTimer.h"

#include <QTimer>

TQtOneShotTimer::TQtOneShotTimer() : fTimer(std::make_unique<QTimer>())
{
    fTimer->setSingleShot(true);
    fTimer->setTimerType(Qt::PreciseTimer); // never before its interval (a coarse one may be)
    QObject::connect(fTimer.get(), &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer();
    });
}

TQtOneShotTimer::~TQtOneShotTimer() = default;

void TQtOneShotTimer::Start(int Interval)
{
    fTimer->start(Interval);
}
void TQtOneShotTimer::Stop()
{
    fTimer->stop();
}
bool TQtOneShotTimer::IsActive() const
{
    return fTimer->isActive();
}
