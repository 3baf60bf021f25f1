// Cost of appending one message to a chat page through its bridge, early in a
// chat and deep into a long one: the two must stay alike. Two pages are open
// at once, one at message 10 and one at message 5,000, and their appends
// alternate, so a change in the machine's load hits both alike; each append
// is timed in steady state, after the page's first layout and a few untimed
// appends, until the page has laid it out.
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
constexpr int kWarmUp = 20;
constexpr int kAppends = 300;

double g_ratio = -1;

// One chat page that has shown messages up to a given number.
class ChatPage
{
public:
    bool Open(int shown)
    {
        m_view.resize(600, 400);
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
        const int warmUp = std::min(kWarmUp, shown - 1);
        while (m_next < shown - warmUp)
            Append();
        Settle();
        for (int i = 0; i < warmUp; ++i)
            TimedAppend();
        return true;
    }

    // One append until the page has laid the line out and scrolled to it,
    // in nanoseconds.
    qint64 TimedAppend()
    {
        QElapsedTimer timer;
        timer.start();
        Append();
        Settle();
        return timer.nsecsElapsed();
    }

private:
    void Append()
    {
        m_message.SetMsgId(QStringLiteral("m%1").arg(m_next++));
        m_page.AddReceiveMessage(&m_message);
    }

    void Settle()
    {
        m_view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.body.scrollHeight"));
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
        state.SkipWithError("a chat page did not report ready");
        return;
    }
    std::vector<qint64> earlyTimes;
    std::vector<qint64> lateTimes;
    for (auto _ : state) {
        earlyTimes.push_back(early.TimedAppend());
        lateTimes.push_back(late.TimedAppend());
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
