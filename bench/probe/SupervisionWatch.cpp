#include "SupervisionWatch.h"

#include "SupervisionScenario.h"

#include "BaseWnd.h"
#include "UIMainController.h"
#include "UIMonitorChatRecordPanel.h"
#include "UIMonitorChatTableView.h"
#include "UIWebView.h"

#include <QEvent>
#include <QToolButton>

#include <cstdio>

using namespace SupervisionScenario;

namespace {
constexpr int kGiveUpMs = 60000;
constexpr int kAfterMs = 10000;

template <typename T>
T* Find(const QString& name = QString())
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame ? frame->findChild<T*>(name) : nullptr;
}
} // namespace

SupervisionWatch::SupervisionWatch()
{
    m_tick.setInterval(5);
    connect(&m_tick, &QTimer::timeout, this, &SupervisionWatch::Tick);
    m_clock.StartAtLogin([this] { m_tick.start(); });
}

bool SupervisionWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || watched != m_painted)
        return false;
    // Noted once the paint is done: the figure holds the whole of it.
    m_painted->removeEventFilter(this);
    m_painted = nullptr;
    QTimer::singleShot(0, this, [this] {
        const double ms = m_since.nsecsElapsed() / 1e6;
        if (m_step == Step::Page) {
            m_pageMs = ms;
            m_step = Step::Rows;
        } else if (m_step == Step::ChatPaint) {
            m_chatMs = ms;
            m_step = Step::After;
            m_sinceTick.start();
        }
    });
    return false;
}

void SupervisionWatch::Tick()
{
    if (m_step == Step::After) {
        // The other tabs' pages of the chat load behind the transcript.
        m_longestGapMs = qMax(m_longestGapMs, m_sinceTick.nsecsElapsed() / 1e6);
        m_sinceTick.restart();
        if (m_pagesMs < 0 && (!HugeNames() || PagesFilled()))
            m_pagesMs = HugeNames() ? m_since.nsecsElapsed() / 1e6 : m_chatMs;
        if (m_since.elapsed() > m_chatMs + kAfterMs)
            Report();
        return;
    }
    if (m_step == Step::Waiting && m_clock.SinceLoginMs() >= kOpenAtMs)
        OpenPage();
    else if (m_step == Step::Rows)
        PickChat();
    else if (m_step == Step::Chat)
        CheckChat();
    if (m_step != Step::Done && m_step != Step::Waiting && m_since.elapsed() > kGiveUpMs && m_step != Step::After)
        Report();
}

void SupervisionWatch::OpenPage()
{
    auto* button = Find<QToolButton>(QStringLiteral("m_monitorChatBtn"));
    auto* page = Find<QWidget>(QStringLiteral("m_monitorChatPanel"));
    if (!button || !page)
        return;
    m_step = Step::Page;
    m_painted = page;
    page->installEventFilter(this);
    m_since.start();
    button->click();
}

void SupervisionWatch::PickChat()
{
    auto* table = Find<UIMonitorChatTableView>();
    if (!table || !table->model() || table->model()->rowCount() < Chats())
        return;
    // With huge names the chat of the longest one.
    const QString wanted = QStringLiteral("v%1").arg(Chats() - 1);
    QModelIndex index = table->model()->index(0, 0);
    for (int row = 0; HugeNames() && row < table->model()->rowCount(); ++row) {
        const QModelIndex name = table->model()->index(row, 2);
        if (name.data(Qt::UserRole).toString() == wanted)
            index = table->model()->index(row, 0);
    }
    m_step = Step::Chat;
    m_since.start();
    table->setCurrentIndex(index);
    emit table->clicked(index);
}

namespace {
// The entries the pages of a panel hold, laid out: reading the height lays
// a page out, as showing it does.
int Entries(const char* panel, const char* selector)
{
    // The own-chat page has panels of the same names.
    auto* page = Find<QWidget>(QStringLiteral("m_monitorChatPanel"));
    auto* holder = page ? page->findChild<QWidget*>(QLatin1String(panel)) : nullptr;
    int entries = 0;
    for (UIWebView* view : holder ? holder->findChildren<UIWebView*>() : QList<UIWebView*>()) {
        if (!view->EngineView())
            continue;
        entries = qMax(entries, view->Evaluate(QStringLiteral("document.body.scrollHeight, "
                                                              "document.querySelectorAll('%1').length")
                                                   .arg(QLatin1String(selector)))
                                    .toInt());
    }
    return entries;
}
} // namespace

bool SupervisionWatch::PagesFilled()
{
    return Entries("m_mc_historyWidgetPanel", ".line") >= 2 * kLines
        && Entries("m_mc_tarckWidgetPanel", ".page") >= kLines;
}

int SupervisionWatch::LinesShown()
{
    auto* panel = Find<UIMonitorChatRecordPanel>();
    UIWebView* view = panel ? panel->CurrentView() : nullptr;
    if (!view || !view->isVisible() || !view->EngineView())
        return 0;
    return view->Evaluate(QStringLiteral("document.body.scrollHeight, document.querySelectorAll('.line').length"))
        .toInt();
}

void SupervisionWatch::CheckChat()
{
    // The chat is there once its transcript and the pages of its other tabs
    // (earlier chats with this one's lines, pages viewed) hold their lines.
    m_lines = LinesShown();
    // With huge names the figure is the transcript's first paint: the
    // service's earlier chats of the longest-named visitor carry his name in
    // each of their lines, and their pages are timed apart (pages_ms).
    if (m_lines < kLines || (!HugeNames() && !PagesFilled()))
        return;
    auto* panel = Find<UIMonitorChatRecordPanel>();
    m_step = Step::ChatPaint;
    m_painted = panel->CurrentView()->EngineView();
    m_painted->installEventFilter(this);
    m_painted->update();
}

void SupervisionWatch::Report()
{
    m_step = Step::Done;
    m_tick.stop();
    std::printf("supervision probe: report page_ms=%.1f chat_ms=%.1f pages_ms=%.1f lines=%d earlier=%d pages=%d "
                "gap_ms=%.1f\n",
                m_pageMs, m_chatMs, m_pagesMs, m_lines, Entries("m_mc_historyWidgetPanel", ".line"),
                Entries("m_mc_tarckWidgetPanel", ".page"), m_longestGapMs);
    std::fflush(stdout);
}
