#include "RestartBackoff.h"

#include <algorithm>

RestartBackoff::RestartBackoff(const CorvaneTimings& timings)
    : m_leastGapMs(timings.restartGapMs)
    , m_longestPauseMs(timings.longestPauseMs)
    , m_lastingRunMs(timings.lastingRunMs)
{
}

int RestartBackoff::Ended(qint64 ranMs, bool fault)
{
    if (!fault || ranMs >= m_lastingRunMs) {
        m_earlyFaults = 0;
        return 0;
    }
    ++m_earlyFaults;
    if (m_earlyFaults == 1 || m_longestPauseMs <= m_leastGapMs)
        return 0;
    // Doubled from the least gap; the shift is capped so it stays in range.
    const int doublings = std::min(m_earlyFaults - 1, 30);
    return int(std::min<qint64>(qint64(m_leastGapMs) << doublings, m_longestPauseMs));
}
