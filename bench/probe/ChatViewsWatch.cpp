/*
 * A 100 ms timer, started at the login, drives the readings through Tick. Each tick first brings
 * due chats on show and only then reads memory. The first reading stays in members until the last
 * one is due, when both are printed and the timer stops.
 */
#include "ChatViewsWatch.h"

#include "ChatViewsScenario.h"
#include "ProbeChats.h"

#include "BaseWnd.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIMainController.h"

#include <cstdio>

using namespace ChatViewsScenario;

ChatViewsWatch::ChatViewsWatch()
    : m_chats(qEnvironmentVariableIntValue("TV_BENCH_CHATS"))
    , m_showAll(qEnvironmentVariableIntValue("TV_BENCH_SHOW_CHATS") == 1)
{
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &ChatViewsWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

// Takes the largest count among the panels found, not their sum, and gives 0 while there is no
// main window.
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

int ChatViewsWatch::ViewsMade() const
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    int made = 0;
    if (frame) {
        for (UIChatRecordWidgetPanel* panel : frame->findChildren<UIChatRecordWidgetPanel*>())
            made = qMax(made, panel->ViewsCreated());
    }
    return made;
}

void ChatViewsWatch::ShowOpenChats(qint64 at)
{
    // Each chat once its lines are in; only the first unless all are asked for.
    const int wanted = m_showAll ? m_chats : 1;
    // m_shown is both the count of chats shown and the number of the next one. When ShowChat
    // returns false the loop ends and the same chat is tried again at the next tick, so the order
    // holds. With kMessages at 20, a chat would be due 100 + 200 + 300 = 600 ms after it opens.
    while (m_shown < wanted && at >= OpenAt(m_shown) + 100 + kMessages * 10 + 300
           && ProbeChats::ShowChat(QStringLiteral("c%1").arg(m_shown)))
        ++m_shown;
}

void ChatViewsWatch::Tick()
{
    const qint64 at = m_clock.SinceLoginMs();
    ShowOpenChats(at);
    // A negative m_firstKb means the first reading is still to be taken.
    if (m_firstKb < 0 && at >= kFirstReadAtMs) {
        m_firstKb = ProbeClock::ResidentKb();
        m_firstViews = Views();
    }
    if (!m_reported && at >= LastReadAt(m_chats)) {
        m_reported = true;
        m_tick.stop();
        std::printf("chatviews probe: report first_views=%d views=%d made=%d first_kb=%lld all_kb=%lld\n",
                    m_firstViews, Views(), ViewsMade(), m_firstKb, ProbeClock::ResidentKb());
        std::fflush(stdout);
    }
}
