#include "SoakWatch.h"

#include "ProbeChats.h"
#include "SoakScenario.h"

#include <QVector>

#include <cstdio>
#include <cstdlib>

using namespace SoakScenario;

namespace {

struct DueClose
{
    int at;
    QString chatId;
};

// Every chat of the shift in the order its row is closed.
const QVector<DueClose>& Closes()
{
    static const QVector<DueClose> closes = [] {
        QVector<DueClose> all;
        for (int round = 0; round < TotalRounds(); ++round) {
            if (!HasChats(round))
                continue;
            for (int n = 0; n < kChats; ++n)
                all.append({ChatCloseAt(round, n), ChatId(round, n)});
        }
        return all;
    }();
    return closes;
}

} // namespace

SoakWatch::SoakWatch()
{
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &SoakWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

void SoakWatch::CloseDueChats(qint64 at)
{
    const QVector<DueClose>& closes = Closes();
    while (m_nextClose < closes.size() && closes[m_nextClose].at <= at) {
        if (ProbeChats::CloseEndedChat(closes[m_nextClose].chatId))
            ++m_closed;
        else
            ++m_missed;
        ++m_nextClose;
    }
}

void SoakWatch::ReadAfter(int phase, qint64 at)
{
    if (m_read != phase || at < ReadAt(Phase(phase)))
        return;
    m_heapKb[phase] = ProbeClock::HeapInUseKb();
    m_rssKb[phase] = ProbeClock::ResidentKb();
    m_rows = qMax(m_rows, ProbeChats::ChatRows());
    ++m_read;
}

void SoakWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    CloseDueChats(at);
    ReadAfter(m_read, at);
    if (m_read < 3)
        return;
    m_tick.stop();
    std::printf("soak probe: report warm_heap_kb=%lld visitors_heap_kb=%lld chats_heap_kb=%lld warm_rss_kb=%lld "
                "visitors_rss_kb=%lld chats_rss_kb=%lld closed=%d missed=%d rows=%d\n",
                m_heapKb[0], m_heapKb[1], m_heapKb[2], m_rssKb[0], m_rssKb[1], m_rssKb[2], m_closed, m_missed,
                m_rows);
    std::fflush(stdout);
    // For a heap profiler: what the client holds now shows as not freed.
    if (qEnvironmentVariableIntValue("TV_BENCH_SOAK_EXIT") == 1)
        std::exit(0);
}
