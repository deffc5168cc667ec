// The program's real timers (TQtIntervalTimer, TQtOneShotTimer) on the machine's own clock: every
// link and session case runs its timers on a test's clock, so these are what tells that a real
// time-out keeps its interval. A length is proven by a lower bound on a monotonic clock (a loaded
// machine only makes a timer later, never earlier), and by an upper one that no load breaks: the
// least late of several tries fires within a small margin after the interval
// (support/RealLateness.h). They take the real time of their intervals. Every wait's upper end is a guard far above any machine's time.
#include "comm/IntervalTimer.h"
#include "comm/OneShotTimer.h"
#include "support/RealLateness.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr qint64 kRealNsPerMs = kNsPerMs;
// The interval of the cases that bound a timer from above: a tenth of it lies well above the margin
// and the scheduler's noise (support/RealLateness.h).
constexpr int kBoundedInterval = 1000;

// One real timer under test, through the face every kind shares: a start with an interval, a stop,
// whether it runs, and the moments (ns on the case's monotonic clock) it fired at.
class TTimerUnderTest
{
public:
    virtual ~TTimerUnderTest() = default;
    virtual void Start(int aMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Destroys the timer itself (the record of its firings stays).
    virtual void Destroy() = 0;

    QElapsedTimer Clock;
    std::vector<qint64> Fired; // ns since Clock started

protected:
    std::function<void()> Recorder()
    {
        return [this] { Fired.push_back(Clock.nsecsElapsed()); };
    }
};

class TIntervalUnderTest final : public TTimerUnderTest
{
public:
    explicit TIntervalUnderTest(TTimerKind aKind) : fTimer(std::make_unique<TQtIntervalTimer>(aKind))
    {
        fTimer->OnTimer = Recorder();
    }
    void Start(int aMs) override { fTimer->Start(aMs); }
    void Stop() override { fTimer->Stop(); }
    bool IsActive() const override { return fTimer->IsActive(); }
    void Destroy() override { fTimer.reset(); }
    TIntervalTimer &Timer() { return *fTimer; } // as the program holds it

private:
    std::unique_ptr<TQtIntervalTimer> fTimer;
};

class TOneShotUnderTest final : public TTimerUnderTest
{
public:
    TOneShotUnderTest() : fTimer(std::make_unique<TQtOneShotTimer>()) { fTimer->OnTimer = Recorder(); }
    void Start(int aMs) override { fTimer->Start(aMs); }
    void Stop() override { fTimer->Stop(); }
    bool IsActive() const override { return fTimer->IsActive(); }
    void Destroy() override { fTimer.reset(); }

private:
    std::unique_ptr<TQtOneShotTimer> fTimer;
};

enum class TRealKind { IntervalSingleShot, OneShot };

void PrintTo(TRealKind aKind, std::ostream *aOut)
{
    *aOut << (aKind == TRealKind::IntervalSingleShot ? "IntervalSingleShot" : "OneShot");
}

// Runs the event loop for at least aMs of real time (a watch: a load only makes it longer).
void WatchRealTime(int aMs)
{
    QElapsedTimer watched;
    watched.start();
    EXPECT_TRUE(WaitFor([&] { return watched.elapsed() >= aMs; }, aMs + kGuardMs));
}

// The single-shot kinds: the interval-timer made single-shot, and the one-shot timer.
class RealSingleShotTest : public ::testing::TestWithParam<TRealKind>
{
protected:
    std::unique_ptr<TTimerUnderTest> Make() const
    {
        if (GetParam() == TRealKind::IntervalSingleShot)
            return std::make_unique<TIntervalUnderTest>(TTimerKind::tkSingleShot);
        return std::make_unique<TOneShotUnderTest>();
    }
};

// It fires once, no earlier than its interval after its start, never inside Start, and is inactive
// afterwards.
TEST_P(RealSingleShotTest, FiresOnceNoEarlierThanItsInterval)
{
    const auto timer = Make();
    for (const int interval : {0, 37, 150}) {
        SCOPED_TRACE(interval);
        timer->Fired.clear();
        timer->Clock.start();
        timer->Start(interval);
        EXPECT_TRUE(timer->Fired.empty()) << "fired inside Start";
        EXPECT_TRUE(timer->IsActive());
        ASSERT_TRUE(WaitFor([&] { return !timer->Fired.empty(); })) << "never fired";
        EXPECT_GE(timer->Fired.front(), interval * kRealNsPerMs) << "fired early";
        EXPECT_FALSE(timer->IsActive());
        WatchRealTime(3 * interval + 50);
        EXPECT_EQ(timer->Fired.size(), 1U) << "a single shot fired again";
    }
}

// It falls due within a small margin after its interval: the least late of several tries.
TEST_P(RealSingleShotTest, FallsDueWithinASmallMarginAfterItsInterval)
{
    const auto timer = Make();
    ExpectLeastWithinMargin("single_shot", kBoundedInterval, [&]() -> std::optional<qint64> {
        timer->Fired.clear();
        timer->Clock.start();
        timer->Start(kBoundedInterval);
        if (!WaitFor([&] { return !timer->Fired.empty(); }))
            return std::nullopt;
        EXPECT_GE(timer->Fired.front(), kBoundedInterval * kRealNsPerMs) << "fired early";
        return timer->Fired.front() - kBoundedInterval * kRealNsPerMs;
    });
}

// Started again while it runs, it counts from the new start, and fires once.
TEST_P(RealSingleShotTest, AStartWhileItRunsCountsFromThere)
{
    const auto timer = Make();
    constexpr int kInterval = 400;
    qint64 restarted = 0;
    // A machine so loaded that the first start fell due before the second cannot tell: tried again.
    for (int trial = 0; trial < 5 && restarted == 0; ++trial) {
        timer->Stop();
        timer->Fired.clear();
        timer->Clock.start();
        timer->Start(kInterval);
        WatchRealTime(kInterval / 4);
        if (timer->Fired.empty()) {
            restarted = timer->Clock.nsecsElapsed();
            timer->Start(kInterval);
        }
    }
    ASSERT_GT(restarted, 0) << "the machine never let the timer be started again in time";
    ASSERT_TRUE(WaitFor([&] { return !timer->Fired.empty(); })) << "never fired";
    EXPECT_GE(timer->Fired.front() - restarted, kInterval * kRealNsPerMs) << "counted from the first start";
    WatchRealTime(2 * kInterval);
    EXPECT_EQ(timer->Fired.size(), 1U);
}

// Stopped, or destroyed, while it runs: nothing fires.
TEST_P(RealSingleShotTest, NothingFiresOnceStoppedOrGone)
{
    const auto stopped = Make();
    const auto gone = Make();
    stopped->Start(30);
    gone->Start(30);
    stopped->Stop();
    EXPECT_FALSE(stopped->IsActive());
    gone->Destroy();
    WatchRealTime(300);
    EXPECT_TRUE(stopped->Fired.empty());
    EXPECT_TRUE(gone->Fired.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealSingleShotTest,
                         ::testing::Values(TRealKind::IntervalSingleShot, TRealKind::OneShot),
                         [](const ::testing::TestParamInfo<TRealKind> &aInfo) {
                             return aInfo.param == TRealKind::IntervalSingleShot ? "IntervalSingleShot"
                                                                                 : "OneShot";
                         });

// The interval set is the one it keeps and starts with; set on a running timer, it starts it again
// from then.
TEST(RealIntervalTimerTest, KeepsItsIntervalAndANewOneRestartsIt)
{
    TIntervalUnderTest timer(TTimerKind::tkSingleShot);
    timer.Timer().SetInterval(120);
    EXPECT_EQ(timer.Timer().Interval(), 120);
    EXPECT_TRUE(timer.Timer().IsSingleShot());
    EXPECT_FALSE(timer.IsActive());
    timer.Clock.start();
    timer.Timer().Start(); // with its interval
    EXPECT_EQ(timer.Timer().Interval(), 120);
    ASSERT_TRUE(WaitFor([&] { return !timer.Fired.empty(); }));
    EXPECT_GE(timer.Fired.front(), 120 * kRealNsPerMs);

    // A Start with an interval makes it the timer's.
    timer.Fired.clear();
    timer.Clock.start();
    timer.Timer().Start(90);
    EXPECT_EQ(timer.Timer().Interval(), 90);
    ASSERT_TRUE(WaitFor([&] { return !timer.Fired.empty(); }));
    EXPECT_GE(timer.Fired.front(), 90 * kRealNsPerMs);

    // A new interval on a running timer: it counts the new interval from the change (tried again when
    // a loaded machine let the first interval pass before the change).
    qint64 changed = 0;
    for (int trial = 0; trial < 5 && changed == 0; ++trial) {
        timer.Stop();
        timer.Fired.clear();
        timer.Clock.start();
        timer.Timer().Start(800);
        WatchRealTime(100);
        if (timer.Fired.empty()) {
            changed = timer.Clock.nsecsElapsed();
            timer.Timer().SetInterval(250);
        }
    }
    ASSERT_GT(changed, 0) << "the machine never let the interval be changed in time";
    EXPECT_TRUE(timer.IsActive());
    ASSERT_TRUE(WaitFor([&] { return !timer.Fired.empty(); }));
    EXPECT_GE(timer.Fired.front() - changed, 250 * kRealNsPerMs)
        << "the new interval was not counted from the change";
    WatchRealTime(500);
    EXPECT_EQ(timer.Fired.size(), 1U);
}

// A repeating timer fires every interval until stopped: its n-th firing no earlier than n intervals
// after its start.
TEST(RealIntervalTimerTest, ARepeatingTimerKeepsItsPaceUntilStopped)
{
    TIntervalUnderTest timer(TTimerKind::tkRepeating);
    EXPECT_FALSE(timer.Timer().IsSingleShot());
    constexpr int kInterval = 60;
    timer.Clock.start();
    timer.Start(kInterval);
    ASSERT_TRUE(WaitFor([&] { return timer.Fired.size() >= 4; }));
    for (size_t n = 0; n < timer.Fired.size(); ++n)
        EXPECT_GE(timer.Fired[n], qint64(n + 1) * kInterval * kRealNsPerMs) << "firing " << n + 1 << " came early";
    EXPECT_TRUE(timer.IsActive());
    timer.Stop();
    const size_t fired = timer.Fired.size();
    WatchRealTime(4 * kInterval);
    EXPECT_EQ(timer.Fired.size(), fired) << "fired after its stop";

    // Gone while it runs: nothing more.
    timer.Start(kInterval);
    timer.Destroy();
    WatchRealTime(4 * kInterval);
    EXPECT_EQ(timer.Fired.size(), fired) << "fired after it was gone";
}

// A repeating timer's firings, and a pause of TDeferredRuns, fall due within a small margin after
// their interval: the least late of several tries. A repeating try is as late as the later of its
// first firing after its start and its second after its first.
TEST(RealIntervalTimerTest, RepeatingTimersAndPausesFallDueWithinASmallMargin)
{
    TIntervalUnderTest repeating(TTimerKind::tkRepeating);
    ExpectLeastWithinMargin("repeating", kBoundedInterval, [&]() -> std::optional<qint64> {
        repeating.Stop();
        repeating.Fired.clear();
        repeating.Clock.start();
        repeating.Start(kBoundedInterval);
        const bool fired = WaitFor([&] { return repeating.Fired.size() >= 2; });
        repeating.Stop();
        if (!fired)
            return std::nullopt;
        const qint64 interval = kBoundedInterval * kRealNsPerMs;
        return std::max(repeating.Fired[0] - interval, repeating.Fired[1] - repeating.Fired[0] - interval);
    });

    ExpectLeastWithinMargin("pause", kBoundedInterval, [&]() -> std::optional<qint64> {
        QElapsedTimer clock;
        std::optional<qint64> ran;
        TDeferredRuns runs; // a pause that never ran goes with it
        clock.start();
        runs.After(kBoundedInterval, [&] { ran = clock.nsecsElapsed(); });
        if (!WaitFor([&] { return ran.has_value(); }))
            return std::nullopt;
        return *ran - kBoundedInterval * kRealNsPerMs;
    });
}

// A pause of TDeferredRuns, on real timers, runs once and no earlier than asked; one dropped with
// its owner never runs.
TEST(RealIntervalTimerTest, DeferredRunsOnRealTimersKeepTheirPause)
{
    QElapsedTimer clock;
    std::vector<qint64> ran;
    bool droppedRan = false;
    {
        auto dropped = std::make_unique<TDeferredRuns>();
        dropped->After(40, [&] { droppedRan = true; });
        dropped.reset();
    }
    TDeferredRuns runs;
    clock.start();
    runs.After(120, [&] { ran.push_back(clock.nsecsElapsed()); });
    EXPECT_EQ(runs.Pending(), 1);
    ASSERT_TRUE(WaitFor([&] { return !ran.empty(); }));
    EXPECT_GE(ran.front(), 120 * kRealNsPerMs);
    EXPECT_EQ(runs.Pending(), 0);
    WatchRealTime(300);
    EXPECT_EQ(ran.size(), 1U);
    EXPECT_FALSE(droppedRan);
}

} // namespace
