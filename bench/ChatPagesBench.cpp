#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QWebView>

#include <benchmark/benchmark.h>

namespace {

// Appends the message numbered state.range(0) (and the ones after it, one per
// iteration) to a chat page that already shows the earlier ones, through the
// bridge, until the page has laid it out.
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
    for (int i = 1; i < state.range(0); ++i) {
        message.SetMsgId(QStringLiteral("m%1").arg(i));
        page.AddReceiveMessage(&message);
    }
    QCoreApplication::processEvents();

    int next = static_cast<int>(state.range(0));
    for (auto _ : state) {
        message.SetMsgId(QStringLiteral("m%1").arg(next++));
        page.AddReceiveMessage(&message);
        // The page lays the line out and scrolls to it: part of what an append costs.
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = next - 1;
}

BENCHMARK(BM_ChatPageAppendMessage)->Arg(10)->Arg(5000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
