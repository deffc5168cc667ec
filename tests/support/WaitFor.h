#pragma once
// Runs the event loop until a condition holds or a deadline passes; never sleeps, never spins.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The real-time guard of a wait for what comes by itself (a reply, a session's end, whatever runs on
// a test's clock, which a loaded machine slows down): far above what any machine takes, at a load of
// 35 and under a sanitizer too. It is never the behaviour under test: a wait that reaches it has
// failed. (CTest ends a case after 300 s.)
inline constexpr int kGuardMs = 120000;

// How often a wait looks at its condition when no event comes (ms): a condition may follow what
// another thread does (a simulated panel's requests), which wakes no event of this thread.
inline constexpr int kLookMs = 5;

namespace qelttest {

// The timers that wake a wait to look: the settled clock does not count their events as the
// program's (support/SettledClock.h), so a wait never keeps the program from seeming idle.
inline std::vector<const QObject *> &WaitLooks()
{
    static std::vector<const QObject *> looks;
    return looks;
}

// How many times a wait has looked at its condition, and how many waits run: the settled clock
// runs ahead past a moment where all has settled only once a wait has looked at it, so that a state
// that lasts until something falls due (a panel's reply on its way) is seen however fast the clock
// runs.
struct TWaitCounts
{
    quint64 Looks = 0;
    int Running = 0;
};
inline TWaitCounts &WaitCounts()
{
    static TWaitCounts counts;
    return counts;
}

// A wait's look timer while the wait lasts.
class TWaitLook
{
public:
    TWaitLook()
    {
        fTimer.setInterval(kLookMs);
        fTimer.start();
        WaitLooks().push_back(&fTimer);
        ++WaitCounts().Running;
    }
    ~TWaitLook()
    {
        std::erase(WaitLooks(), &fTimer);
        --WaitCounts().Running;
    }
    TWaitLook(const TWaitLook &) = delete;
    TWaitLook &operator=(const TWaitLook &) = delete;

private:
    QTimer fTimer;
};

} // namespace qelttest

// True when Condition held before TimeoutMs passed. Between looks the thread blocks until an event
// comes (a timed processEvents would return at once and spin a core for the whole wait).
[[nodiscard]] inline bool WaitFor(const std::function<bool()> &Condition, int TimeoutMs = kGuardMs)
{
    if (Condition())
        return true;
    QDeadlineTimer deadline(TimeoutMs);
    qelttest::TWaitLook look;
    for (;;) {
        const bool held = Condition();
        ++qelttest::WaitCounts().Looks;
        if (held)
            break;
        if (deadline.hasExpired())
            return false;
        // Blocks until something comes, then handles all that is ready meanwhile (what a handler
        // posts too), as a turn of the event loop does, before looking again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents, kLookMs);
    }
    return true;
}

// Runs the event loop for the events already due (queued calls, ready sockets), without waiting.
inline void DrainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
