#pragma once
// The upper bound of a real timer's length on the machine's clock. A loaded machine makes a timer
// fire late, never early, and may make one try of it late by much; it does not make every one of
// several tries late. So a timer is tried again until one try fires within a small margin after its
// interval: the least late try must fall within that margin.
//
// The margin is a share of the interval (a twentieth), never below a floor for the scheduler's own
// noise: a timer that keeps a tenth more than its interval is late by twice the margin in every try,
// and fails. The cases' intervals are long enough (a second) that a tenth of them lies well above
// what a loaded machine adds to the least late of several tries.
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

inline constexpr int kRealLatePercent = 5;
inline constexpr int kRealLateFloorMs = 20;
inline constexpr int kRealTries = 8;
inline constexpr qint64 kNsPerMs = 1000000;

// The margin (ns) a real timer of aIntervalMs may fire after its interval in its least late try.
inline qint64 RealLateMarginNs(int aIntervalMs)
{
    return std::max<qint64>(qint64(aIntervalMs) * kRealLatePercent * kNsPerMs / 100, kRealLateFloorMs * kNsPerMs);
}

// Runs aTry (one try of a timer of aIntervalMs; it returns how late, in ns past the interval, the
// timer fired, or nothing when the try failed: the case has failed then, and no more are tried)
// until one try comes within the margin, at most kRealTries times; expects the least late within the
// margin. The least lateness and the tries taken are recorded as properties of the case, named after
// aWhat ("<aWhat>_least_late_us", "<aWhat>_tries").
inline void ExpectLeastWithinMargin(const std::string &aWhat, int aIntervalMs,
                                    const std::function<std::optional<qint64>()> &aTry)
{
    const qint64 margin = RealLateMarginNs(aIntervalMs);
    std::optional<qint64> least;
    int tries = 0;
    while (tries < kRealTries && (!least || *least > margin)) {
        ++tries;
        const std::optional<qint64> late = aTry();
        ASSERT_TRUE(late.has_value()) << aWhat << ": try " << tries << " failed";
        least = least ? std::min(*least, *late) : *late;
    }
    ::testing::Test::RecordProperty(aWhat + "_least_late_us", std::to_string(*least / 1000));
    ::testing::Test::RecordProperty(aWhat + "_tries", std::to_string(tries));
    EXPECT_LE(*least, margin) << aWhat << ": every one of " << tries << " tries of " << aIntervalMs
                              << " ms fired late, the least late " << *least / 1000
                              << " us after its interval (margin " << margin / 1000 << " us)";
}
