#include "ChatWaveWatch.h"

#include "ChatWaveScenario.h"
#include "ProbeChats.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "Im_Message.h"
#include "UIChatTreePanel.h"
#include "UIMainController.h"
#include "UIWSChatTreePanel.h"

#include <cstdio>

using namespace ChatWaveScenario;

namespace {
constexpr double kGapLimitMs = 50;
constexpr int kReportAfterMs = kLastAtMs + 120000;
} // namespace

ChatWaveWatch::ChatWaveWatch()
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &ChatWaveWatch::Tick);
    m_clock.StartAtLogin([this] { Started(); });
}

void ChatWaveWatch::Started()
{
    // Each kind of event by what the stand-in sends for it; events play in
    // their order, so the n-th arrival is the n-th visitor's.
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    connect(agent, &IProtocolAgent::S_AddMonitorVisitorList, this, [this] {
        if (m_arrivals <= kChats)
            Played(ArrivalAt(m_arrivals++));
    });
    connect(agent, &IProtocolAgent::S_CreateTempChat, this, [this](const UIChatInfo& chat) {
        bool ok = false;
        const int n = chat.ChatId().mid(1).toInt(&ok);
        if (ok && n >= 0 && n < kChats)
            Played(OpenAt(n));
    });
    connect(agent, &IProtocolAgent::S_ReceiveMessage, this, [this](const Im_Message& message) {
        const QString tail = message.GetValueByKey(QStringLiteral("msg")).section(' ', -1);
        bool chatOk = false;
        bool lineOk = false;
        const int chat = tail.section('/', 0, 0).toInt(&chatOk);
        const int line = tail.section('/', 1, 1).toInt(&lineOk);
        if (chatOk && lineOk && chat >= 0 && chat < kChats && line >= 0 && line < kLinesPerChat)
            Played(LineAt(chat, line));
    });
    connect(agent, &IProtocolAgent::S_ReceiveChatCloseMsg, this, [this](const QString& chatId, const QString&,
                                                                        const QString&) {
        bool ok = false;
        const int n = chatId.mid(1).toInt(&ok);
        if (ok && n >= 0 && n < kChats)
            Played(EndAt(n));
    });
    m_sinceTick.start();
    m_busyStartNs = ProbeClock::BusyNs();
    m_tick.start();
}

void ChatWaveWatch::Played(double dueMs)
{
    const double late = m_clock.SinceLoginExactMs() - dueMs;
    ++m_played;
    m_latestMs = qMax(m_latestMs, late);
    m_lastPlayedLateMs = late;
}

void ChatWaveWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    const double gap = m_sinceTick.nsecsElapsed() / 1e6;
    m_sinceTick.restart();
    if (at >= kFirstAtMs && at <= kLastAtMs + 1000) {
        if (gap > m_longestGapMs) {
            m_longestGapMs = gap;
            m_longestGapAtMs = at;
        }
        if (gap > kGapLimitMs)
            ++m_gapsOver50;
    }
    // Looked for now and then: the search walks the whole window.
    if (!m_shown && at >= OpenAt(0) + 200 && ++m_ticks % 100 == 0)
        m_shown = ProbeChats::ShowChat(QStringLiteral("c0"));
    if ((m_played >= kEvents && at > kLastAtMs + 1000) || at >= kReportAfterMs)
        Report();
}

int ChatWaveWatch::ListRows()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    if (!frame)
        return -1;
    if (auto* list = frame->findChild<UIWSChatTreePanel*>())
        return list->RowOrder().size();
    if (auto* list = frame->findChild<UIChatTreePanel*>())
        return list->RowOrder().size();
    return -1;
}

void ChatWaveWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    std::printf("wave probe: report events=%d late_max_ms=%.1f last_late_ms=%.1f gap_ms=%.1f gap_at_ms=%.0f "
                "gaps_over_50=%d shown=%d rows=%d gui_cpu_s=%.2f\n",
                m_played, m_latestMs, m_lastPlayedLateMs, m_longestGapMs, m_longestGapAtMs, m_gapsOver50,
                m_shown ? 1 : 0, ListRows(), (ProbeClock::BusyNs() - m_busyStartNs) / 1e9);
    std::fflush(stdout);
}
