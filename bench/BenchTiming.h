#pragma once

// The timing lines the benchmarks of the real client print alike: how late
// the events came against their goal and the GUI thread's longest gap.

#include <QByteArray>

#include <cstdio>

namespace BenchTiming {

constexpr double kGapGoalMs = 50;
constexpr double kLateGoalMs = 1000;

// ": ratio R (goal <= 1, <goal>)"; "inf" when a part is missing, so the line
// cannot read as a goal met.
inline QByteArray Ratio(double value, double goal, const QByteArray& goalText, bool complete = true)
{
    const QByteArray ratio = complete && value >= 0 ? QByteArray::number(value / goal, 'f', 2) : QByteArray("inf");
    return ": ratio " + ratio + " (goal <= 1, " + goalText + ")";
}

// "longest GUI-thread gap <during> X ms at Y s, N gaps over 50 ms"; over < 0: not counted.
inline QByteArray GapText(const char* during, double gapMs, double atMs, int over)
{
    char text[256];
    std::snprintf(text, sizeof text, "longest GUI-thread gap %s %.1f ms at %.2f s", during, gapMs, atMs / 1000);
    QByteArray line(text);
    if (over >= 0)
        line += ", " + QByteArray::number(over) + " gaps over " + QByteArray::number(kGapGoalMs) + " ms";
    return line;
}

// "<who>: longest GUI-thread gap ...: ratio R (goal <= 1, no gap over 50 ms)"
inline void PrintGap(const char* who, const char* during, double gapMs, double atMs, int over)
{
    std::printf("%s: %s%s\n", who, GapText(during, gapMs, atMs, over).constData(),
                Ratio(gapMs, kGapGoalMs, "no gap over " + QByteArray::number(kGapGoalMs) + " ms").constData());
}

// "<who>: N of M <things> <came>; the latest X ms after its time, the last Y ms[, <more>]: ratio R (goal <= 1,
// every one within G ms)"
inline void PrintLateness(const char* who, const char* things, const char* came, int got, int expected,
                          double latestMs, double lastMs, double goalMs = kLateGoalMs, const QByteArray& more = {})
{
    const bool all = got == expected;
    std::printf("%s: %d of %d %s %s%s; the latest %.0f ms after its time, the last %.0f ms%s%s\n", who, got, expected,
                things, came, all ? "" : " (SOME MISSING)", latestMs, lastMs,
                more.isEmpty() ? "" : (", " + more).constData(),
                Ratio(latestMs, goalMs, "every one within " + QByteArray::number(goalMs) + " ms", all).constData());
}

} // namespace BenchTiming
