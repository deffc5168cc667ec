#pragma once
// The upper bound of a real timer's length on the machine's clock. A loaded machine makes a timer
// fire late, never early, and may make one try of it late by much; it does not make every one of
// several tries late. So a timer is tried again until one try fires within a small margin after its
// interval: the least late try must fall within that margin. A timer that keeps twice its interval
// is late by a whole interval in every try.
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

// The margin a real timer may fire after its interval in its least late try, and how many tries it
// has. A case's interval lies well above the margin.
inline constexpr int kRealLateMarginMs = 100;
inline constexpr int kRealTries = 8;
inline constexpr qint64 kNsPerMs = 1000000;

// How late (ns past its interval) the least late of the tries fired: aTry runs one try and returns
// its lateness, or nothing when it failed (the case has failed then, and no more are tried). Tries
// stop once one came within the margin.
inline std::optional<qint64> LeastLateness(const std::function<std::optional<qint64>()> &aTry)
{
    std::optional<qint64> least;
    for (int i = 0; i < kRealTries && (!least || *least > kRealLateMarginMs * kNsPerMs); ++i) {
        const std::optional<qint64> late = aTry();
        if (!late)
            return std::nullopt;
        least = least ? std::min(*least, *late) : *late;
    }
    return least;
}

// The least late try (LeastLateness) fired within the margin after its interval.
inline void ExpectLeastWithinMargin(const std::optional<qint64> &aLeast)
{
    ASSERT_TRUE(aLeast.has_value()) << "a try failed";
    EXPECT_LE(*aLeast, kRealLateMarginMs * kNsPerMs)
        << "every try fired late: the least late " << *aLeast / 1000 << " us after its interval";
}
