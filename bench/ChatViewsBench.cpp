// Memory of open chat views: 20 chat pages opened one after another as the
// chat record panel opens them (a web view with the page bridge, the chat
// page and its fonts), each with 20 messages laid out. Prints what each view
// after the first adds to the resident memory.
#include "BenchRatios.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>


#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kViews = 20;
constexpr int kMessages = 20;
constexpr double kGoalMb = 0.5;

double g_perViewMb = -1;

// Resident memory of this process in bytes.
double ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(::sysconf(_SC_PAGESIZE)) : 0;
}

struct ChatView
{
    MChatItemData item;
    std::unique_ptr<JsNewChatHelper> page = std::make_unique<JsNewChatHelper>();
    std::unique_ptr<QWebView> view = std::make_unique<QWebView>();
};

// The views live in one panel window, one shown at a time, as in the client.
bool Open(QWidget& panel, ChatView& chat, int index)
{
    const QString vid = QStringLiteral("visitor-%1").arg(index);
    chat.view->setParent(&panel);

    chat.view->resize(panel.size());
    chat.view->show();
    chat.page->BindWebView(chat.view.get(), QStringLiteral("chatHistory"));
    chat.item.SetBaseInfo(vid, QStringLiteral("static-%1").arg(index), QStringLiteral("chat-%1").arg(index),
                          QStringLiteral("访客%1").arg(index), 2, ECHATITEMSTATE(2));
    chat.page->JsSetUserInfo(QStringLiteral("8001"), QStringLiteral("林晓"));
    chat.page->JsInit(&chat.item);
    chat.page->Load(QStringLiteral(CHATVIEWS_HTML_DIR "/chat.html"));
    const QDeadlineTimer deadline(20000);
    while (!chat.page->IsLoaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!chat.page->IsLoaded())
        return false;
    MMessageItemData message;
    message.SetMsgType(7);
    message.SetFromUserId(vid);
    message.SetChatUserId(vid);
    message.SetMsgTime(QDateTime::currentDateTime());
    message.SetContent(QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间"));
    for (int i = 0; i < kMessages; ++i) {
        message.SetMsgId(QStringLiteral("m%1-%2").arg(index).arg(i));
        chat.page->AddReceiveMessage(&message);
    }
    chat.view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.body.scrollHeight"));
    QCoreApplication::processEvents();
    // Only the selected chat's view shows; the panel hides the others.
    chat.view->hide();
    QCoreApplication::processEvents();
    return true;
}

void BM_OpenChatViews(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget panel;
        panel.resize(600, 400);
        panel.show();
        std::vector<std::unique_ptr<ChatView>> views;
        double afterFirst = 0;
        for (int i = 0; i < kViews; ++i) {
            views.push_back(std::make_unique<ChatView>());
            if (!Open(panel, *views.back(), i)) {
                state.SkipWithError("a chat page did not report ready");
                return;
            }
            if (i == 0)
                afterFirst = ResidentBytes();
        }
        g_perViewMb = (ResidentBytes() - afterFirst) / (kViews - 1) / (1024.0 * 1024.0);
    }
    state.counters["mb_per_view"] = g_perViewMb;
}
BENCHMARK(BM_OpenChatViews)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_perViewMb >= 0)
            std::printf("memory per additional open chat view (%d views of %d messages): %.2f MB (goal <= %.1f MB)\n",
                        kViews, kMessages, g_perViewMb, kGoalMb);
    });
}
