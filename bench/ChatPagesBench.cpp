#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEarly = 10;
constexpr int kLate = 5000;
constexpr int kWarmUp = 20;

// Lays the page out now and lets its queued scroll run, so what an append
// costs is paid before the next one.
void Settle(QWebView& view)
{
    view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.body.scrollHeight"));
    QCoreApplication::processEvents();
}

// Appends the message numbered state.range(0) (and the ones after it, one per
// iteration) to a chat page that already shows the earlier ones, through the
// bridge, until the page has laid it out. Timing starts in steady state: the
// earlier lines are laid out and a few appends have run untimed.
void BM_ChatPageAppendMessage(benchmark::State& state)
{
    QWebView view;
    view.resize(600, 400);
    view.show();
    JsNewChatHelper page;
    page.BindWebView(&view, QStringLiteral("chatHistory"));
    MChatItemData item;
    item.SetBaseInfo(QStringLiteral("visitor-1"), QStringLiteral("static-1"), QStringLiteral("chat-1"),
                     QStringLiteral("访客"), 2, ECHATITEMSTATE(2));
    page.JsInit(&item);
    page.Load(QStringLiteral(CHATPAGES_HTML_DIR "/chat.html"));
    const QDeadlineTimer deadline(20000);
    while (!page.IsLoaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!page.IsLoaded()) {
        state.SkipWithError("the chat page did not report ready");
        return;
    }

    MMessageItemData message;
    message.SetMsgType(7);
    message.SetFromUserId(QStringLiteral("visitor-1"));
    message.SetChatUserId(QStringLiteral("visitor-1"));
    message.SetMsgTime(QDateTime::currentDateTime());
    message.SetContent(QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 <ok> & thanks"));
    const int target = static_cast<int>(state.range(0));
    const int warmUp = std::min(kWarmUp, target - 1);
    const int first = target - warmUp;
    int next = 1;
    auto append = [&] {
        message.SetMsgId(QStringLiteral("m%1").arg(next++));
        page.AddReceiveMessage(&message);
    };
    while (next < first)
        append();
    Settle(view);
    for (int i = 0; i < warmUp; ++i) {
        append();
        Settle(view);
    }

    for (auto _ : state) {
        append();
        // The page lays the line out and scrolls to it: part of what an append costs.
        Settle(view);
    }
    state.counters["lines"] = next - 1;
}

BENCHMARK(BM_ChatPageAppendMessage)
    ->Arg(kEarly)
    ->Arg(kLate)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter& times) {
        const double early = times.Time("BM_ChatPageAppendMessage/" + std::to_string(kEarly) + "_median");
        const double late = times.Time("BM_ChatPageAppendMessage/" + std::to_string(kLate) + "_median");
        if (early > 0 && late > 0)
            std::printf("append of message %d / message %d, medians of 5 runs: %.2f (goal <= 1.1)\n", kLate, kEarly,
                        late / early);
    });
}
