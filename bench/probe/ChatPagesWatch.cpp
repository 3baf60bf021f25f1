#include "ChatPagesWatch.h"

#include "ChatPagesScenario.h"
#include "ProbeApplication.h"
#include "ProbeChats.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIMainController.h"
#include "UIWebView.h"
#include "Im_Message.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace ChatPagesScenario;

namespace {
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}
} // namespace

// The lines in the page on show (the long chat's): a page that lost its
// lines would make a long chat's line as cheap as a short one's.
int ChatPagesWatch::ShownLines() const
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    int lines = -1;
    for (UIChatRecordWidgetPanel* panel : frame ? frame->findChildren<UIChatRecordWidgetPanel*>()
                                                : QList<UIChatRecordWidgetPanel*>()) {
        UIWebView* view = panel->CurrentView();
        if (view && view->isVisible() && view->EngineView())
            lines = qMax(lines, view->Evaluate(QStringLiteral("document.querySelectorAll('.block > :not(.block)').length")).toInt());
    }
    return lines;
}

void ChatPagesWatch::ShowChats()
{
    // The long chat last: the one on show, the other's page hidden behind it.
    const QString chat = QStringLiteral("c%1").arg(m_chatsShown);
    if (ProbeChats::ShowChat(chat) && ++m_chatsShown == 2)
        m_showTimer.stop();
}

ChatPagesWatch::ChatPagesWatch()
{
    m_showTimer.setInterval(20);
    connect(&m_showTimer, &QTimer::timeout, this, &ChatPagesWatch::ShowChats);
    m_clock.StartAtLogin([this] {
        m_showTimer.start();
        connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_ReceiveMessage, this,
                [this](const Im_Message& message) {
                    // Timed lines are numbered from 10,000 on; an event that
                    // brought more than one line (the stand-in behind) counts
                    // for none.
                    const bool timed = message.GetValueByKey(QStringLiteral("msg")).section(' ', -1).toInt() >= 10000;
                    if (!timed)
                        return;
                    ++m_timedSeen;
                    m_chat = m_linesInEvent++ == 0 ? message.GetValueByKey(QStringLiteral("chatId")) : QString();
                });
        ProbeApplication::SetHandledObserver([this](qint64 ns) {
            if (m_linesInEvent == 1 && m_chat == QLatin1String("c0"))
                m_shortUs.push_back(ns / 1000.0);
            else if (m_linesInEvent == 1 && m_chat == QLatin1String("c1"))
                m_longUs.push_back(ns / 1000.0);
            m_chat.clear();
            m_linesInEvent = 0;
            if (m_timedSeen == kTimed && !m_reported) {
                m_reported = true;
                // After this event: the report must not be timed itself.
                QTimer::singleShot(0, this, [this] {
                    std::printf("chatpages probe: report short_us=%.1f long_us=%.1f short=%zu long=%zu "
                                "shown_lines=%d\n",
                                Median(m_shortUs), Median(m_longUs), m_shortUs.size(), m_longUs.size(), ShownLines());
                    std::fflush(stdout);
                });
            }
        });
    });
}
