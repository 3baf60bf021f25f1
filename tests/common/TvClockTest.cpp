#include "TvClock.h"
#include "TvClockSource.h"
#include "TvTestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A source whose rests are only noted.
class NotedRests : public TvClockSource
{
public:
    qint64 MonotonicNs() const override { return 7; }
    qint64 EpochMs() const override { return 1700000000000; }
    void Rest(qint64 ns) const override { rests.push_back(ns); }
    mutable std::vector<qint64> rests;
};

TEST(TvClock, WithoutASourceItIsTheSteadyClock)
{
    const qint64 before = SteadyNs();
    const qint64 reading = TvClock::MonotonicNs();
    const qint64 after = SteadyNs();
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
    EXPECT_EQ(TvClock::MonotonicMs(), TvClock::MonotonicNs() / 1000000);
}

TEST(TvClock, ADrivenClockGoesOnFromWhereTheClockStood)
{
    const qint64 before = TvClock::MonotonicNs();
    {
        TvTestClock clock;
        const qint64 taken = TvClock::MonotonicNs();
        EXPECT_GE(taken, before);
        // It stands still until the test moves it.
        EXPECT_EQ(TvClock::MonotonicNs(), taken);
        clock.AdvanceNs(5);
        EXPECT_EQ(TvClock::MonotonicNs(), taken + 5);
        {
            TvTestClock inner;
            EXPECT_EQ(TvClock::MonotonicNs(), taken + 5);
            inner.Advance(2);
            EXPECT_EQ(TvClock::MonotonicNs(), taken + 5 + 2000000);
        }
        // The outer clock is back, and the reading did not go back with it.
        EXPECT_EQ(TvClock::MonotonicNs(), taken + 5 + 2000000);
        // An hour ahead of the system's clock.
        clock.Advance(3600 * 1000);
    }
    // The system's clock drives it again, from where the test left it.
    const qint64 back = TvClock::MonotonicNs();
    EXPECT_GE(back, before + qint64(3600) * 1000 * 1000000);
    EXPECT_GE(TvClock::MonotonicNs(), back);
}

TEST(TvClock, TheWallClockMovesWithTimeAndJumpsAlone)
{
    TvTestClock clock;
    clock.SetEpochMs(1700000000000);
    const qint64 monotonic = TvClock::MonotonicMs();
    clock.Advance(1500);
    EXPECT_EQ(TvClock::EpochMs(), 1700000001500);
    EXPECT_EQ(TvClock::MonotonicMs(), monotonic + 1500);
    // Set back an hour, as the user may: the monotonic reading stays.
    clock.SetEpochMs(1700000001500 - 3600 * 1000);
    EXPECT_EQ(TvClock::EpochMs(), 1700000001500 - 3600 * 1000);
    EXPECT_EQ(TvClock::MonotonicMs(), monotonic + 1500);
}

TEST(TvClock, ReadsAndRestsGoToTheSourceInPlace)
{
    NotedRests source;
    TvClockSource* before = TvClock::SetSource(&source);
    const qint64 taken = TvClock::MonotonicNs();
    EXPECT_EQ(TvClock::EpochMs(), 1700000000000);
    TvClock::Rest(250);
    TvClock::Rest(0);
    EXPECT_EQ(source.rests, std::vector<qint64>{250});
    EXPECT_EQ(TvClock::SetSource(before), &source);
    EXPECT_GE(TvClock::MonotonicNs(), taken);
}

TEST(TvClock, ARestOnTheTestsClockMovesItWhenTheTestSaysSo)
{
    TvTestClock clock;
    const qint64 taken = TvClock::MonotonicNs();
    clock.SetRest([&clock](qint64 ns) { clock.AdvanceNs(ns); });
    TvClock::Rest(3000000);
    EXPECT_EQ(TvClock::MonotonicNs(), taken + 3000000);
}

} // namespace
