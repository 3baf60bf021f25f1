#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Plays the agent's part in the shift of SoakScenario: closes each ended
// chat's row a minute after its end, and at the end of every minute prints
// on standard output "soak probe: minute=<n> heap_kb=<heap in use>
// rss_kb=<resident> rows=<open-chat rows> widgets=<widgets alive>". After the last minute it prints
// "soak probe: report minutes=<n> closed=<rows closed> missed=<rows not
// there or not ended when due> due=<rows due to close>".
// With TV_BENCH_SOAK_EXIT=1 the process ends right after the report without
// freeing what the client holds (for a heap profiler).
class SoakWatch : public QObject
{
public:
    SoakWatch();

private:
    void Tick();
    void CloseDueChats(qint64 at);
    void Report();

    ProbeClock m_clock;
    QTimer m_tick;
    int m_nextClose = 0;
    int m_closed = 0;
    int m_missed = 0;
    int m_minute = 0;
};
