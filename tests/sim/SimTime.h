#pragma once
// The time of the simulated far ends: real time, or a clock a test runs (support/SettledClock.h).
// On a test's clock a far end counts its delays (a slow reply, a late one, the modem's rings, the
// pace of a slow line) in that clock's milliseconds; they run when the clock reaches them, in the
// order of their due times among the test's own timers, and never by the machine's speed.
#include <QtGlobal>

namespace sim {

class TPanelServer;

class TTestTime
{
public:
    virtual ~TTestTime() = default;
    // The clock's time in milliseconds; from any thread.
    virtual qint64 Now() const = 0;
    // A far end that counts its delays on this clock has started (Start), or ends (its destructor).
    virtual void Attach(TPanelServer &aServer) = 0;
    virtual void Detach(TPanelServer &aServer) = 0;
};

// The clock that the far ends started from now on count on; null: real time.
TTestTime *CurrentTestTime();
void SetCurrentTestTime(TTestTime *aTime);

} // namespace sim
