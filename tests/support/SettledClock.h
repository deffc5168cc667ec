#pragma once
// The clock of the tests whose links and sessions talk to simulated panels: the links' and the
// session's timers (reply time-outs, retries, polls, pauses) and the panels' own delays (a slow
// reply, a late one, the modem's rings) run on it.
//
// What falls due runs only once the program has had nothing to do for a while (kIdleMs of real
// time with no event of its thread: longer than any short timer of its windows, which run on the
// machine's clock) and every simulated panel is quiet too (sim::TPanelServer::Quiet: nothing being
// handled, written or carried either way). A reply on its way, or one a panel is still making,
// therefore always comes before a time-out, however slow or loaded the machine. The clock then runs
// ahead: it moves straight to what falls due next (a timer of the clock, or a panel's delay),
// without that time passing on the machine's clock, so a 5 s time-out costs no 5 s of the case.
// A repeating timer (a poll) runs ahead only inside Pass(), up to the time passed; a wait for
// anything else lets it keep the pace of real time, so that a wait for what never comes meets its
// guard after a few polls, not thousands. Otherwise the clock moves with the real time that passes
// while the program waits, and a stretch the program works through counts a few milliseconds a turn
// of its event loop at most (a slow machine does not make it run on), except towards a panel's
// delay, which runs while the program works, as a panel's own time does.
//
// On a real screen (a platform other than offscreen: the cases that run again under a window
// manager) the clock keeps the pace of real time (KeepPace()): the window manager answers from
// another process, whose work the clock cannot see, so a time-out must not come before it has
// stacked and activated the program's windows.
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
    // whatever falls due meanwhile run (running ahead, repeating timers too). False after aGuardMs of
    // real time.
    [[nodiscard]] bool Pass(qint64 aMs, int aGuardMs = kGuardMs);
    // From now on what falls due waits for its time to pass on the machine's clock, as the clock
    // moves with real time while the program waits: for a case whose program waits on something
    // outside this process that the clock cannot see (a window manager). Say why where it is used.
    void KeepPace() { fRunAhead = false; }
    bool RunsAhead() const { return fRunAhead; }
    // Runs ahead as soon as everything has settled (two quiet turns), without waiting kIdleMs: for
    // the cases where every timer of what is under test runs on this clock (no window's), such as a
    // campaign of many sessions.
    void RunAheadAtOnce()
    {
        fRunAhead = true;
        fIdleMs = 0;
    }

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
    qint64 fRealSeen = 0;                  // fReal at the last turn
    qint64 fRealEvent = 0;                 // fReal at the last turn that saw an event of the program
    quint64 fSeen = 0;                     // the events counted at the last turn
    int fQuietTurns = 0;                   // turns in a row with no event between them
    std::vector<qint64> fPassing;          // the times the running Pass() calls wait for (nested in dialogs)
    std::optional<quint64> fSettledAtLook; // the waits' looks when all last settled (none: not settled)
    bool fTurning = false;
    bool fRunAhead = true;
    int fIdleMs; // how long the program must have had nothing to do before the clock runs ahead
};

} // namespace qelttest
