#pragma once

#include "CorvaneTimings.h"

#include <QtGlobal>

// How long a child that keeps failing soon after its start waits before it is
// started again. The first such end waits only for the least gap between two
// starts; each further one in a row waits twice as long as the one before,
// counted from the end, up to the longest pause (one no longer than the least
// gap leaves only the gap). A run that lasted, or an end that is no fault,
// starts the count afresh.
class RestartBackoff
{
public:
    // From the restart gap, the longest pause and the lasting run.
    explicit RestartBackoff(const CorvaneTimings& timings = CorvaneTimings());

    // The child's end after it ran for ranMs. Returns the pause from the end
    // to the next start; 0 leaves only the least gap from the last start.
    int Ended(qint64 ranMs, bool fault);
    // The faults in a row that each came soon after their start.
    int EarlyFaults() const { return m_earlyFaults; }

private:
    int m_leastGapMs;
    int m_longestPauseMs;
    int m_lastingRunMs;
    int m_earlyFaults = 0;
};
