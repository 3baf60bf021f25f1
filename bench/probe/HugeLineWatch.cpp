/*
 * Steps through a fixed timetable on a 100 ms timer: show the chat, begin the watch, save the
 * card, then read memory and stall once and print them. Showing and saving are tried again on
 * later ticks until they succeed or the report is due.
 */
#include "HugeLineWatch.h"

#include "HugeLineScenario.h"
#include "IProtocolAgent.h"
#include "ProbeChats.h"

#include <QFile>

#include <cstdio>

using namespace HugeLineScenario;

namespace {
// The peak resident size counts from now on.
void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 here makes Linux lower the peak resident mark to the current size. If the file
    // can't be opened, the peak still includes what came before the watch.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
} // namespace

HugeLineWatch::HugeLineWatch()
{
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &HugeLineWatch::Tick);
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_PostHttpExtendDataFinished, this,
            [this](QString, QString, QString, QString, QString chatId) {
                if (chatId == ChatId(0))
                    ++m_posts;
            });
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

void HugeLineWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    if (!m_shown && at >= kShowAtMs)
        m_shown = ProbeChats::ShowChat(ChatId(0));
    if (!m_watching && at >= kWatchFromMs) {
        m_watching = true;
        ResetPeakResident();
        m_stall.Start();
    }
    if (!m_saved && at >= kSaveAtMs)
        m_saved = ProbeChats::SaveShownCard();
    if (m_reported || at < kReadAtMs)
        return;
    m_reported = true;
    m_tick.stop();
    // Read before the memory figures are gathered, so that their cost stays out of the stall.
    const double stallMs = m_stall.Stop();
    std::printf("hugeline probe: report shown=%d saved=%d posts=%d rss_kb=%lld peak_kb=%lld heap_kb=%lld "
                "stall_ms=%.1f\n",
                m_shown ? 1 : 0, m_saved ? 1 : 0, m_posts, ProbeClock::ResidentKb(), ProbeClock::PeakResidentKb(),
                ProbeClock::HeapInUseKb(), stallMs);
    std::fflush(stdout);
}
