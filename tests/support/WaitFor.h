#pragma once
// Runs the event loop until a condition holds or a deadline passes; never sleeps.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

// True when Condition held before TimeoutMs passed.
inline bool WaitFor(const std::function<bool()> &Condition, int TimeoutMs = 10000)
{
    QDeadlineTimer deadline(TimeoutMs);
    while (!Condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Runs the event loop for the events already due (queued calls, ready sockets), without waiting.
inline void DrainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
