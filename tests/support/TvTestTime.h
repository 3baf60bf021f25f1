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
    // Processes events until condition holds or the scaled time-out passes.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
};
