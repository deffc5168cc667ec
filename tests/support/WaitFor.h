#pragma once
// Runs the event loop until a condition holds or a deadline passes; never sleeps.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

// The real-time guard of a wait for what comes by itself (a reply, a session's end, whatever runs on
// a test's clock, which a loaded machine slows down): far above what any machine takes, at a load of
// 35 and under a sanitizer too. It is never the behaviour under test: a wait that reaches it has
// failed. (CTest ends a case after 300 s.)
inline constexpr int kGuardMs = 120000;

// True when Condition held before TimeoutMs passed.
[[nodiscard]] inline bool WaitFor(const std::function<bool()> &Condition, int TimeoutMs = kGuardMs)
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
