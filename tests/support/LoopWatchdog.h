#pragma once
// Ends the test program as a failure when the event loop of the thread that made the watchdog stops
// turning: a step that freezes the program (a loop that never returns) fails its case at once rather
// than holding ctest until its time-out. The loop's own timer beats; a thread of the watchdog looks
// at the beats, and when none came for aStallMs it names aWhat and ends the process with status 1.
// Nothing here measures speed: the bound is far beyond any step of a case, and only a loop that has
// stopped turning reaches it.
#include "support/WaitFor.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace qelttest {

class TLoopWatchdog
{
public:
    explicit TLoopWatchdog(std::string aWhat, int aStallMs = kGuardMs)
        : fWhat(std::move(aWhat)), fStallMs(aStallMs)
    {
        Beat();
        fBeat.setInterval(100);
        QObject::connect(&fBeat, &QTimer::timeout, [this] { Beat(); });
        fBeat.start();
        fThread = std::thread([this] { Watch(); });
    }
    ~TLoopWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(fMutex);
            fStop = true;
        }
        fWake.notify_all();
        fThread.join();
    }
    TLoopWatchdog(const TLoopWatchdog &) = delete;
    TLoopWatchdog &operator=(const TLoopWatchdog &) = delete;

private:
    using TClock = std::chrono::steady_clock;

    void Beat() { fLast.store(TClock::now().time_since_epoch().count()); }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        while (!fWake.wait_for(lock, std::chrono::milliseconds(250), [this] { return fStop; })) {
            const auto last = TClock::time_point(TClock::duration(fLast.load()));
            if (TClock::now() - last > std::chrono::milliseconds(fStallMs)) {
                std::fprintf(stderr, "\n[ FAILED   ] the event loop stopped turning (no beat for %d ms): %s\n",
                             fStallMs, fWhat.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const std::string fWhat;
    const int fStallMs;
    QTimer fBeat;
    std::atomic<TClock::rep> fLast{0};
    std::mutex fMutex;
    std::condition_variable fWake;
    bool fStop = false;
    std::thread fThread;
};

} // namespace qelttest
