#include "ChatViewsWatch.h"

#include "ChatViewsScenario.h"

#include "BaseWnd.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIMainController.h"

#include <cstdio>

using namespace ChatViewsScenario;

ChatViewsWatch::ChatViewsWatch()
    : m_chats(qEnvironmentVariableIntValue("TV_BENCH_CHATS"))
{
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &ChatViewsWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

int ChatViewsWatch::Views() const
{
    // The chat area of the window on show: editions 1 to 3 have one, edition
    // 4's chat page one of its own kind.
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    int views = 0;
    if (frame) {
        for (UIChatRecordWidgetPanel* panel : frame->findChildren<UIChatRecordWidgetPanel*>())
            views = qMax(views, panel->PageCount());
    }
    return views;
}

void ChatViewsWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    if (m_firstKb < 0 && at >= kFirstReadAtMs) {
        m_firstKb = ProbeClock::ResidentKb();
        m_firstViews = Views();
    }
    if (!m_reported && at >= LastReadAt(m_chats)) {
        m_reported = true;
        m_tick.stop();
        std::printf("chatviews probe: report first_views=%d views=%d first_kb=%lld all_kb=%lld\n", m_firstViews,
                    Views(), m_firstKb, ProbeClock::ResidentKb());
        std::fflush(stdout);
    }
}
