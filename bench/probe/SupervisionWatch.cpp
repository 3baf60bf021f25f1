/*
 * Walks the chat-monitor page through the values of Step. A 5 ms timer moves on the steps that
 * wait for a condition, and an event filter, on one widget at a time, ends the two that wait for a
 * paint. m_since restarts when the page is opened and again when the chat is picked, so each time
 * counts from its own click. After the transcript's paint the same timer measures the gaps between
 * its ticks and goes through the other tabs, until Report stops it.
 */
#include "SupervisionWatch.h"

#include "SupervisionScenario.h"

#include "BaseWnd.h"
#include "UIMainController.h"
#include "UIMonitorChatRecordPanel.h"
#include "UIMonitorChatTableView.h"
#include "UIWSMonitorChatWidget.h"
#include "UIWebView.h"

#include <QEvent>
#include <QToolButton>

#include <cstdio>

using namespace SupervisionScenario;

namespace {
// Counted on m_since: one such span covers opening the page and waiting for its rows, and a new
// one begins when the chat is picked.
constexpr int kGiveUpMs = 60000;
constexpr int kAfterMs = 10000;

// Without a name the null string makes findChild match by type alone. Null while there is no main
// frame, which the callers take as not ready yet.
template <typename T>
T* Find(const QString& name = QString())
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame ? frame->findChild<T*>(name) : nullptr;
}
} // namespace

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
        // The script's comma expression answers its last part, the count; the height is read and
        // dropped. The largest count among the views is kept, not the sum: views with 3 and 40
        // entries give 40.
        entries = qMax(entries, view->Evaluate(QStringLiteral("document.body.scrollHeight, "
                                                              "document.querySelectorAll('%1').length")
                                                   .arg(QLatin1String(selector)))
                                    .toInt());
    }
    return entries;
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
    // A filter sees the event before the widget does. Each path returns false so that the widget
    // still gets its paint.
    if (event->type() != QEvent::Paint || watched != m_painted)
        return false;
    // Noted once the paint is done: the figure holds the whole of it.
    m_painted->removeEventFilter(this);
    m_painted = nullptr;
    // If Tick has given up and reported in the meantime, the step is Done, neither branch applies
    // and the figure stays at -1.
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
        // The gap is the time between two ticks, so an idle thread shows about the timer's 5 ms,
        // not 0. The restart comes before ShowOtherTabs, so the cost of the tab clicks and page
        // queries falls into the next gap.
        m_longestGapMs = qMax(m_longestGapMs, m_sinceTick.nsecsElapsed() / 1e6);
        m_sinceTick.restart();
        ShowOtherTabs();
        // m_since still runs from the pick of the chat, so its own time is added: a chat painted
        // after 800 ms is reported on once 10800 ms have passed.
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
    // Waiting is left out because m_since has not been started then; the wait for the login time
    // and the page's button has no limit.
    if (m_step != Step::Done && m_step != Step::Waiting && m_since.elapsed() > kGiveUpMs && m_step != Step::After)
        Report();
}

// The agent then looks at the chat's earlier chats and pages viewed, each
// timed from the click on its tab until its page holds the lines laid out.
void SupervisionWatch::ShowOtherTabs()
{
    auto* page = Find<QWidget>(QStringLiteral("m_monitorChatPanel"));
    // The panel found by name may be the monitor widget itself or only hold it.
    auto* widget = qobject_cast<UIWSMonitorChatWidget*>(page);
    if (!widget && page)
        widget = page->findChild<UIWSMonitorChatWidget*>();
    if (!widget || m_tab > 2)
        return;
    // m_tab counts the progress: 0 nothing clicked, 1 waiting for the earlier chats, 2 waiting for
    // the pages viewed, 3 done. A tick makes at most one move.
    if (m_tab == 0) {
        m_tabSince.start();
        // The slot is found by its name at run time, so renaming it breaks this call without a
        // build error.
        QMetaObject::invokeMethod(widget, "R_OnMC_HistoryBtnClick");
        m_tab = 1;
    } else if (m_tab == 1 && Entries("m_mc_historyWidgetPanel", ".line") >= 2 * kLines) {
        m_historyMs = m_tabSince.nsecsElapsed() / 1e6;
        m_tabSince.start();
        QMetaObject::invokeMethod(widget, "R_OnMC_TrackBtnClick");
        m_tab = 2;
    } else if (m_tab == 2 && Entries("m_mc_tarckWidgetPanel", ".page") >= kLines) {
        m_trackMs = m_tabSince.nsecsElapsed() / 1e6;
        m_tab = 3;
    }
}

void SupervisionWatch::OpenPage()
{
    auto* button = Find<QToolButton>(QStringLiteral("m_monitorChatBtn"));
    auto* page = Find<QWidget>(QStringLiteral("m_monitorChatPanel"));
    // The step stays at Waiting, so the next tick tries again.
    if (!button || !page)
        return;
    // Step, filter and clock are set before the click, so that a paint that comes while the click
    // is handled is not lost.
    m_step = Step::Page;
    m_painted = page;
    page->installEventFilter(this);
    m_since.start();
    button->click();
}

void SupervisionWatch::PickChat()
{
    auto* table = Find<UIMonitorChatTableView>();
    // Picking waits for all the chats to be listed; before that the wanted row might not be among
    // them.
    if (!table || !table->model() || table->model()->rowCount() < Chats())
        return;
    // With huge names the chat of the longest one.
    const QString wanted = QStringLiteral("v%1").arg(Chats() - 1);
    QModelIndex index = table->model()->index(0, 0);
    // Without huge names the loop is skipped and row 0 stays chosen. Otherwise the row is found by
    // the id in column 2's user role, not by position: of 40 chats the one wanted is v39.
    for (int row = 0; HugeNames() && row < table->model()->rowCount(); ++row) {
        const QModelIndex name = table->model()->index(row, 2);
        if (name.data(Qt::UserRole).toString() == wanted)
            index = table->model()->index(row, 0);
    }
    m_step = Step::Chat;
    m_since.start();
    table->setCurrentIndex(index);
    // Setting the current index does not emit clicked, so the signal is raised by hand for the
    // slots that listen to it.
    emit table->clicked(index);
}


// Answers 0 while no transcript view is on show, which CheckChat treats like a transcript still
// filling.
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
    // Asked again at each tick. m_lines keeps the last count, so a report after giving up tells
    // how far the transcript got.
    if (m_lines < kLines)
        return;
    auto* panel = Find<UIMonitorChatRecordPanel>();
    m_step = Step::ChatPaint;
    // LinesShown has just found lines in this view, so the panel, the view and its engine view
    // exist here. The filter sits on the engine view, the widget whose paint is timed.
    m_painted = panel->CurrentView()->EngineView();
    m_painted->installEventFilter(this);
    // The lines may have been painted already; asking for another paint makes sure that the filter
    // sees one.
    m_painted->update();
}

void SupervisionWatch::Report()
{
    m_step = Step::Done;
    m_tick.stop();
    std::printf("supervision probe: report page_ms=%.1f chat_ms=%.1f history_ms=%.1f track_ms=%.1f lines=%d "
                "earlier=%d pages=%d gap_ms=%.1f\n",
                m_pageMs, m_chatMs, m_historyMs, m_trackMs, m_lines, Entries("m_mc_historyWidgetPanel", ".line"),
                Entries("m_mc_tarckWidgetPanel", ".page"), m_longestGapMs);
    std::fflush(stdout);
}
