#pragma once

#include <QString>

#include <functional>

// Periods and time-outs that tests shorten, stretched by one factor so that a
// slow build (sanitizers) on a loaded machine keeps the same margins. The
// factor comes from TV_TEST_TIME_FACTOR (default 1, never below 1).
class TvTestTime
{
public:
    static double Factor();
    static int Scaled(int ms);
    // The scaled period as the text an environment variable takes.
    static QString ScaledText(int ms);
    // Processes events until condition holds or the scaled time-out passes
// (by default QTest::qWaitFor's).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
};

// GoogleTest checks that first wait, processing events, for the condition to
// hold (QTRY_* of QtTest would not report a failure to GoogleTest). Like
// ASSERT_*, they end the test function when the condition never holds.
#define TV_TRY_ASSERT_TRUE(condition, timeoutMs)                                                    \
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return static_cast<bool>(condition); }, timeoutMs))      \
        << #condition
#define TV_TRY_ASSERT_EQ(actual, expected, timeoutMs)                                               \
    do {                                                                                            \
        TvTestTime::WaitFor([&] { return (actual) == (expected); }, timeoutMs);                     \
        ASSERT_EQ(actual, expected);                                                                \
    } while (false)
