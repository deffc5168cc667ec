#pragma once
// The clock of the tests whose links and sessions talk to simulated panels: the links' and the
// session's timers (reply time-outs, retries, polls, pauses) and the panels' own delays (a slow
// reply, a late one, the modem's rings) run on it.
//
// It moves with the real time that passes while the program waits, up to what falls due next; a
// stretch the program works through counts a few milliseconds a turn of its event loop at most (a
// slow machine does not make it run on), except towards a panel's delay, which runs while the
// program works, as a panel's own time does. What falls due runs only once the program has had
// nothing to do for two turns and every simulated panel is quiet too (sim::TPanelServer::Quiet:
// nothing being handled, written or carried either way). A reply on its way, or one a panel is
// still making, therefore always comes before a time-out, however slow or loaded the machine.
// Timers and panel delays (a reply made late on purpose) run in the order of their due times, so a
// late reply comes before or after a time-out as their times say, on every machine. Only a panel
// that stays silent, or one late on this clock, meets a time-out. While a panel on a
// pseudo-terminal has not yet taken what came to it (its thread slow to run), the clock stands:
// its delays count from when it takes a request, as though it had taken it at once.
//
// Hand Timers() to whatever makes its timers through a TTimerFactory (a link's, the session's or
// the program's environment); the simulated panels started while the clock lives count their
// delays on it (sim/SimTime.h). It runs from the event loop of the thread that made it, by a timer
// of its own: in every wait, and in a dialog's loop too. One clock at a time; it must outlive the
// timers it made.
#include "comm/ManualClock.h"
#include "sim/SimTime.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QTimer;

namespace qelttest {

class TSettledClock final : public sim::TTestTime
{
public:
    TSettledClock();
    ~TSettledClock() override;
    TSettledClock(const TSettledClock &) = delete;
    TSettledClock &operator=(const TSettledClock &) = delete;

    TTimerFactory Timers() { return fClock.Timers(); }
    // The clock's time in ms since it was made; from any thread.
    qint64 Now() const override { return fNow.load(); }
    // Nothing more comes by itself: everything is settled (as for a timer to fall due), and
    // neither a single-shot timer of the clock nor a panel's delay is pending (repeating timers,
    // the polls, may run on).
    bool Still();
    // Runs the event loop until nothing more comes by itself (Still()); false after aGuardMs of
    // real time (a guard far above any machine's).
    [[nodiscard]] bool Settle(int aGuardMs = kGuardMs);
    // Runs the event loop until the clock has moved aMs: the program has waited that long, with
    // whatever falls due meanwhile run. False after aGuardMs of real time.
    [[nodiscard]] bool Pass(qint64 aMs, int aGuardMs = kGuardMs);
    // From now on a single-shot timer or a panel's delay that falls due next runs as soon as
    // everything has settled, without waiting for its time to pass (a repeating timer keeps the pace
    // of real time): for the cases whose every wait is on this clock (a campaign of many sessions).
    void RunAhead() { fRunAhead = true; }

    void Attach(sim::TPanelServer &aServer) override;
    void Detach(sim::TPanelServer &aServer) override;

private:
    class TEventCount;
    // One turn, from the clock's own timer: while the program waits the clock moves by the real
    // time since the last turn, up to the next due time; what falls due runs once all is settled.
    void Turn();
    bool PanelsQuiet() const;
    // The panel whose delay falls due before aDue (none: null), aDue then moved to it.
    sim::TPanelServer *EarliestPanelDelay(std::optional<qint64> &aDue) const;
    void Publish() { fNow.store(fClock.Now()); }

    TManualClock fClock;
    std::atomic<qint64> fNow{0};
    QElapsedTimer fReal;
    std::vector<sim::TPanelServer *> fServers;
    std::unique_ptr<TEventCount> fEvents;
    std::unique_ptr<QTimer> fTick;
    qint64 fRealSeen = 0; // fReal at the last turn
    quint64 fSeen = 0;    // the events counted at the last turn
    int fQuietTurns = 0;  // turns in a row with no event between them
    bool fTurning = false;
    bool fRunAhead = false;
};

} // namespace qelttest
