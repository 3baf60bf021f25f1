#pragma once

#include <QtGlobal>

#include <functional>

class TvClockSource;

// The program's clock driven by the test. Made, it takes the place of the
// clock in place and stands still until the test moves it; gone, it gives
// that clock back. The program's monotonic reading goes on from where it
// stood (so the program's own times stay comparable); the wall clock starts
// at the system's. A rest on it lasts that long on the system's clock and
// leaves it where it stands, unless the test gives rests of its own.
class TvTestClock
{
public:
    TvTestClock();
    ~TvTestClock();
    TvTestClock(const TvTestClock&) = delete;
    TvTestClock& operator=(const TvTestClock&) = delete;

    // Time passes: both readings move on together.
    void Advance(qint64 ms) { AdvanceNs(ms * 1000000); }
    void AdvanceNs(qint64 ns);
    // The wall clock is set to that instant, as the user or the network may;
    // the monotonic reading stays.
    void SetEpochMs(qint64 ms);
    // Rests of the test's own, e.g. moving this clock on (empty: the system's).
    // Set before the program rests on it.
    void SetRest(std::function<void(qint64 ns)> rest);

    // The program's monotonic reading, in milliseconds.
    static qint64 NowMs();

private:
    class Source;
    // Outlives the test clock: a thread of the program may still be reading it.
    Source* m_source;
    TvClockSource* m_before = nullptr;
};
