// Cost of appending one message to a chat page through its bridge, early in a
// chat and deep into a long one: the two must stay alike. Two pages are open
// at once, one showing 9 messages and one showing 4,999, and their appends
// alternate (in turn which goes first), so a change in the machine's load
// hits both alike. Each append is timed in steady state, after the page's
// first layout and some untimed appends, until the page has laid it out; the
// line is then taken out again untimed, so every timed append is message 10
// or message 5,000. The figure is the ratio of the medians of many appends.
#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEarly = 10;
constexpr int kLate = 5000;
constexpr int kWarmUp = 50;
constexpr int kAppends = 1500;
// Low enough that message 10 already scrolls the page: both pages do the
// same work per line, and only the page's length differs.
constexpr int kViewWidth = 600;
constexpr int kViewHeight = 250;
// Untimed time for a page's timers after each timed append.
constexpr int kSettleMs = 3;

double g_ratio = -1;

// One chat page that has shown messages up to a given number.
class ChatPage
{
public:
    // Shows messages up to number `count - 1`, so the next append is message `count`.
    bool Open(int count)
    {
        m_view.resize(kViewWidth, kViewHeight);
        m_view.show();
        m_page.BindWebView(&m_view, QStringLiteral("chatHistory"));
        m_item.SetBaseInfo(QStringLiteral("visitor-1"), QStringLiteral("static-1"), QStringLiteral("chat-1"),
                           QStringLiteral("访客"), 2, ECHATITEMSTATE(2));
        m_page.JsInit(&m_item);
        m_page.Load(QStringLiteral(CHATPAGES_HTML_DIR "/chat.html"));
        const QDeadlineTimer deadline(20000);
        while (!m_page.IsLoaded() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!m_page.IsLoaded())
            return false;
        m_message.SetMsgType(7);
        m_message.SetFromUserId(QStringLiteral("visitor-1"));
        m_message.SetChatUserId(QStringLiteral("visitor-1"));
        m_message.SetMsgTime(QDateTime::currentDateTime());
        m_message.SetContent(QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 <ok> & thanks"));
        while (m_next < count)
            Append();
        LetThePageSettle();
        for (int i = 0; i < kWarmUp; ++i)
            TimedAppend();
        return LineCount() == count - 1;
    }

    // Whether the page is longer than its view, so that each new line scrolls it.
    bool Scrolls() const { return Frame()->scrollBarMaximum(Qt::Vertical) > 0; }

    // One append until the page has laid the line out, scrolled to it and
    // painted, in nanoseconds. The page scrolls to a new line from a
    // zero-delay timer, which waits for the timer's granularity (about a
    // millisecond) and would swamp the work timed here; the page's own
    // scrollBottom() does the same scroll at once. Afterwards, untimed, the
    // page's timer runs and the line is taken out again.
    qint64 TimedAppend()
    {
        QElapsedTimer timer;
        timer.start();
        Append();
        Frame()->evaluateJavaScript(QStringLiteral("scrollBottom()"));
        QCoreApplication::processEvents();
        const qint64 ns = timer.nsecsElapsed();
        LetThePageSettle();
        RemoveLastLine();
        LetThePageSettle();
        return ns;
    }

private:
    QWebFrame* Frame() const { return m_view.page()->mainFrame(); }

    void Append()
    {
        m_message.SetMsgId(QStringLiteral("m%1").arg(m_next++));
        m_page.AddReceiveMessage(&m_message);
    }

    int LineCount() const
    {
        return Frame()->evaluateJavaScript(QStringLiteral("document.querySelectorAll('#records .line').length")).toInt();
    }

    // Takes the newest line out of the innermost block; the page keeps
    // appending to that block.
    void RemoveLastLine()
    {
        Frame()->evaluateJavaScript(QStringLiteral(
            "(function () { var b = document.getElementById('records');"
            " while (b.lastChild && b.lastChild.className === 'block') b = b.lastChild;"
            " b.removeChild(b.lastChild); })()"));
    }

    // Lays the page out and runs its pending timers and paints.
    void LetThePageSettle()
    {
        Frame()->evaluateJavaScript(QStringLiteral("document.body.scrollHeight"));
        const QDeadlineTimer deadline(kSettleMs);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents();
    }

    QWebView m_view;
    JsNewChatHelper m_page;
    MChatItemData m_item;
    MMessageItemData m_message;
    int m_next = 1;
};

double Median(std::vector<qint64> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return double(values[values.size() / 2]);
}

void BM_ChatPageAppendEarlyAndLate(benchmark::State& state)
{
    ChatPage early;
    ChatPage late;
    if (!early.Open(kEarly) || !late.Open(kLate)) {
        state.SkipWithError("a chat page did not report ready or did not show its messages");
        return;
    }
    if (!early.Scrolls() || !late.Scrolls()) {
        state.SkipWithError("a page does not scroll: the view is too high for the comparison");
        return;
    }
    std::vector<qint64> earlyTimes;
    std::vector<qint64> lateTimes;
    bool earlyFirst = true;
    for (auto _ : state) {
        if (earlyFirst) {
            earlyTimes.push_back(early.TimedAppend());
            lateTimes.push_back(late.TimedAppend());
        } else {
            lateTimes.push_back(late.TimedAppend());
            earlyTimes.push_back(early.TimedAppend());
        }
        earlyFirst = !earlyFirst;
    }
    g_ratio = Median(lateTimes) / Median(earlyTimes);
    state.counters["early_median_us"] = Median(earlyTimes) / 1000.0;
    state.counters["late_median_us"] = Median(lateTimes) / 1000.0;
}
BENCHMARK(BM_ChatPageAppendEarlyAndLate)->Iterations(kAppends)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_ratio > 0)
            std::printf("append of message %d / message %d, medians of %d alternating appends: %.2f (goal <= 1.1)\n",
                        kLate, kEarly, kAppends, g_ratio);
    });
}
