#include "HugeLineWatch.h"

#include "HugeLineScenario.h"
#include "ProbeChats.h"

#include <cstdio>

using namespace HugeLineScenario;

HugeLineWatch::HugeLineWatch()
{
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &HugeLineWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

void HugeLineWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    if (!m_shown && at >= kShowAtMs)
        m_shown = ProbeChats::ShowChat(QStringLiteral("c0"));
    if (m_reported || at < kReadAtMs)
        return;
    m_reported = true;
    m_tick.stop();
    std::printf("hugeline probe: report shown=%d rss_kb=%lld peak_kb=%lld heap_kb=%lld\n", m_shown ? 1 : 0,
                ProbeClock::ResidentKb(), ProbeClock::PeakResidentKb(), ProbeClock::HeapInUseKb());
    std::fflush(stdout);
}
