#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Plays the agent's part in the shift of SoakScenario: closes each ended
// chat's row a round after its end, and reads the heap in use and the
// resident memory after the warm-up, after the visitors' rounds and after
// the chats' rounds. Then prints on standard output "soak probe: report
// warm_heap_kb=<> visitors_heap_kb=<> chats_heap_kb=<> warm_rss_kb=<>
// visitors_rss_kb=<> chats_rss_kb=<> closed=<rows closed> missed=<rows not
// there or not ended when due> rows=<open-chat rows at each reading, most>".
// With TV_BENCH_SOAK_EXIT=1 the process ends right after the report without
// freeing what the client holds (for a heap profiler).
class SoakWatch : public QObject
{
public:
    SoakWatch();

private:
    void Tick();
    void CloseDueChats(qint64 at);
    void ReadAfter(int phase, qint64 at);

    ProbeClock m_clock;
    QTimer m_tick;
    int m_nextClose = 0;
    int m_closed = 0;
    int m_missed = 0;
    int m_rows = 0;
    int m_read = 0;
    qint64 m_heapKb[3] = {-1, -1, -1};
    qint64 m_rssKb[3] = {-1, -1, -1};
};
