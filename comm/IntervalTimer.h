#pragma once
// The timers of the links and the session (reply time-outs, retries, the status and idle ticks,
// the please-wait look, the modem's dial and carrier). Each owner makes its timers through a
// TTimerFactory it is given; none given makes real ones (TQtIntervalTimer). Tests give a factory
// whose timers run on a clock of their own, so time-outs are tried without waiting for them.
//
// A single-shot timer fires OnTimer once, Interval ms after its start; a repeating one every
// Interval ms until stopped. Starting an active timer starts it again from now. OnTimer runs from
// the event loop (or the test's clock), never inside Start. A timer that is destroyed never fires.
#include <functional>
#include <list>
#include <memory>

class QTimer;

class TIntervalTimer
{
public:
    virtual ~TIntervalTimer() = default;
    // (Re)starts the timer with aInterval ms, which becomes its interval.
    virtual void Start(int aInterval) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // The interval the next Start() takes; setting it on an active timer starts it again from now.
    virtual void SetInterval(int aInterval) = 0;
    virtual int Interval() const = 0;
    virtual bool IsSingleShot() const = 0;

    // (Re)starts the timer with its interval.
    void Start() { Start(Interval()); }

    std::function<void()> OnTimer;
};

enum class TTimerKind { tkSingleShot, tkRepeating };

// Makes one timer of the kind asked.
using TTimerFactory = std::function<std::unique_ptr<TIntervalTimer>(TTimerKind aKind)>;

// A timer from aFactory, or a TQtIntervalTimer when aFactory is empty; aOnTimer becomes its OnTimer.
std::unique_ptr<TIntervalTimer> MakeTimer(const TTimerFactory &aFactory, TTimerKind aKind,
                                          std::function<void()> aOnTimer);

// The real one: a QTimer on the owning thread.
class TQtIntervalTimer final : public TIntervalTimer
{
public:
    explicit TQtIntervalTimer(TTimerKind aKind);
    ~TQtIntervalTimer() override;
    void Start(int aInterval) override;
    void Stop() override;
    bool IsActive() const override;
    void SetInterval(int aInterval) override;
    int Interval() const override;
    bool IsSingleShot() const override;

private:
    std::unique_ptr<QTimer> fTimer;
};

// Pauses: each After() runs its continuation once, aMs later, on a single-shot timer of its own
// from the factory; any number may run at once. Those that have not run yet are dropped with this
// object. A continuation may call After() again.
class TDeferredRuns
{
public:
    explicit TDeferredRuns(TTimerFactory aFactory = {}) : fFactory(std::move(aFactory)) {}
    void After(int aMs, std::function<void()> aThen);
    // How many have not run yet.
    int Pending() const;

private:
    struct TRun
    {
        std::unique_ptr<TIntervalTimer> Timer;
        bool Done = false;
    };
    TTimerFactory fFactory;
    std::list<TRun> fRuns;
};
