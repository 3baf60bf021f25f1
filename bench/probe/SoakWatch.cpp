/*
 * Plays a shift against the login clock: a 50 ms timer, started at the login, closes the rows that
 * have come due and prints the figures once a minute's reading time has passed. The closing times
 * form one sorted list walked by a single index, so each chat is tried once. The last minute's
 * reading leads straight to the report, which stops the timer.
 */
#include "SoakWatch.h"

#include "ProbeChats.h"
#include "SoakScenario.h"

#include <QApplication>
#include <QVector>

#include <algorithm>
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
        for (int minute = 0; minute < Minutes(); ++minute) {
            for (int n = 0; n < kChats; ++n)
                all.append({ChatCloseAt(minute, n), ChatId(minute, n)});
        }
        // CloseDueChats stops at the first entry not yet due, so the list has to be in order of
        // time; chats due at the same time keep their order by minute and number.
        std::stable_sort(all.begin(), all.end(), [](const DueClose& a, const DueClose& b) { return a.at < b.at; });
        return all;
    }();
    return closes;
}

} // namespace

SoakWatch::SoakWatch()
{
    m_tick.setInterval(50);
    connect(&m_tick, &QTimer::timeout, this, &SoakWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

void SoakWatch::CloseDueChats(qint64 at)
{
    const QVector<DueClose>& closes = Closes();
    // A late tick catches up on everything due by now. A row that cannot be closed counts as
    // missed and is not tried again, so closed and missed add up to m_nextClose.
    while (m_nextClose < closes.size() && closes[m_nextClose].at <= at) {
        if (ProbeChats::CloseEndedChat(closes[m_nextClose].chatId))
            ++m_closed;
        else
            ++m_missed;
        ++m_nextClose;
    }
}

void SoakWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    CloseDueChats(at);
    // Due rows are closed before the figures are read. One tick reads at most one minute; after a
    // long stall the following ticks make up for the others.
    if (at < ReadAt(m_minute))
        return;
    std::printf("soak probe: minute=%d heap_kb=%lld rss_kb=%lld rows=%d widgets=%d\n", m_minute,
                ProbeClock::HeapInUseKb(), ProbeClock::ResidentKb(), ProbeChats::ChatRows(),
                int(QApplication::allWidgets().size()));
    std::fflush(stdout);
    if (++m_minute == Minutes())
        Report();
}

void SoakWatch::Report()
{
    m_tick.stop();
    std::printf("soak probe: report minutes=%d closed=%d missed=%d due=%d\n", m_minute, m_closed, m_missed,
                m_nextClose);
    std::fflush(stdout);
    // For a heap profiler: what the client holds now shows as not freed,
    // what statics own included (std::exit would run their destructors).
    if (qEnvironmentVariableIntValue("TV_BENCH_SOAK_EXIT") == 1)
        std::_Exit(0);
}
