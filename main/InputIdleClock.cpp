/*
 * Turns the key and mouse events passing the application's filter into one time stamp, against
 * which the idle time is measured on the same clock.
 */
#include "main/InputIdleClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <memory>

TInputIdleClock::TInputIdleClock(std::function<qint64()> aNowMs, QObject *aParent)
    : QObject(aParent), fNowMs(std::move(aNowMs))
{
    if (!fNowMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        // The lambda shares ownership of the timer, which so outlives the constructor.
        fNowMs = [timer] { return timer->elapsed(); };
    }
    Stamp();
}

void TInputIdleClock::Install()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

qint64 TInputIdleClock::SecondsSinceLastInput() const
{
    const qint64 elapsed = fNowMs() - fLastInput;
    // Division drops the rest: 1999 ms gives 1. A clock that went back gives 0.
    return elapsed > 0 ? elapsed / 1000 : 0;
}

void TInputIdleClock::Stamp()
{
    fLastInput = fNowMs();
}

bool TInputIdleClock::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    switch (aEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel: Stamp(); break;
    default: break;
    }
    // The base filter returns false, so the event still reaches its target.
    return QObject::eventFilter(aWatched, aEvent);
}
