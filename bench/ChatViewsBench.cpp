// Memory of open chat views: 20 chat pages opened one after another as the
// chat record panel opens every chat (a web view with the page bridge, the
// chat page, both sides' fonts and colours), each with 20 messages laid out.
// Prints what each view after the first adds to the resident memory, read
// two ways:
// - held: the script engine collects as each view has opened
//   (QWebSettings::clearMemoryCaches drops its compiled code and runs its
//   garbage collector), so the garbage of one view's page calls is freed and
//   reused by the next, as in a client whose engine has collected since. This
//   is what a view holds, and the figure of the goal. A single collection
//   after all twenty would overstate it: the garbage of twenty openings is
//   then freed at once, and the process keeps those pages for its next
//   allocations instead of handing them back (views opened after such a
//   collection add about 0.13 MB less each).
// - as the pages leave it: no collection. It also counts each page call's
//   compiled code and garbage, which the engine keeps for the whole process
//   until its heap has grown by several megabytes; across hundreds of views
//   this reading falls towards the held one as the engine collects.
// The same again for visitor chats, which the panel also gives the visitor's
// details and the chat's state lines. Each measurement runs in a fresh process
// of this program (memory a process has freed is not given back at once and
// would be reused by a second round); the figures are the medians of those
// runs.
#include "BenchRatios.h"

#include "JsNewChatHelper.h"
#include "JsVisitorPageInfo.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>


#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kViews = 20;
constexpr int kMessages = 20;
constexpr double kGoalMb = 0.5;
constexpr int kRuns = 5;
// Set in the environment of the child processes that measure.
constexpr char kChildVariable[] = "TV_CHATVIEWS_MEASURE";

// What each view shows besides its messages.
enum class Kind { Chat, VisitorChat };

struct Figures
{
    double rawMb = -1;
    double heldMb = -1;
};
Figures g_figures[2];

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

// What the panel gives every chat's page: both sides' fonts and colours.
void AddFonts(ChatView& chat)
{
    const QFont font(QStringLiteral("WenQuanYi Micro Hei"), 10);
    chat.page->JsSetFont(font, 1);
    chat.page->JsSetFontColor(QStringLiteral("#1c8a3c"), 1);
    chat.page->JsSetFont(font, 2);
    chat.page->JsSetFontColor(QStringLiteral("#333333"), 2);
}

// What the panel gives a visitor chat's page besides: the visitor's details
// (the fields a visitor's browser usually reports) and the lines of a chat in
// progress.
void AddVisitorChatParts(ChatView& chat, int index)
{
    JsVisitorPageInfo info;
    info.chatid = chat.item.GetChatId();
    info.cusName = chat.item.GetName();
    info.visitorUserId = QStringLiteral("static-%1").arg(index);
    info.fromWeb = QStringLiteral("https://www.example.com/products/list?id=%1").arg(index);
    info.ip = QStringLiteral("10.0.3.%1").arg(index);
    info.location = QStringLiteral("浙江杭州");
    info.visitorCount = QStringLiteral("3");
    info.lastActiveUrl = QStringLiteral("https://www.example.com/products/item/%1").arg(index);
    info.device = QStringLiteral("pc");
    info.keyWord = QStringLiteral("价格");
    info.searchEngineId = QStringLiteral("百度");
    chat.page->JsSetVisitorInfo(info, {});
    chat.page->AddChatActionInfo(3, chat.item.GetName());
    chat.page->AddChatActionInfo(0, chat.item.GetName());
}

// The views live in one panel window, one shown at a time, as in the client.
bool Open(QWidget& panel, ChatView& chat, int index, Kind kind)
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
    if (kind == Kind::VisitorChat)
        AddVisitorChatParts(chat, index);
    AddFonts(chat);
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

// How a measuring process reads the memory: as the pages leave it, or held,
// with a collection as each view has opened (QWebSettings::clearMemoryCaches
// runs the script engine's garbage collector). Each reading has processes of
// its own, so neither disturbs the other.
enum class Reading { Raw, Held };

double ResidentBytesFor(Reading reading)
{
    if (reading == Reading::Held) {
        QWebSettings::clearMemoryCaches();
        QCoreApplication::processEvents();
    }
    return ResidentBytes();
}

// Opens the views in this process; the memory each adds after the first, in
// MB, or a negative number when a page did not load.
double MeasureHere(Kind kind, Reading reading)
{
    QWidget panel;
    panel.resize(600, 400);
    panel.show();
    std::vector<std::unique_ptr<ChatView>> views;
    double afterFirst = 0;
    double afterLast = 0;
    for (int i = 0; i < kViews; ++i) {
        views.push_back(std::make_unique<ChatView>());
        if (!Open(panel, *views.back(), i, kind))
            return -1;
        if (i == 0 || i == kViews - 1 || reading == Reading::Held)
            afterLast = ResidentBytesFor(reading);
        if (i == 0)
            afterFirst = afterLast;
    }
    return (afterLast - afterFirst) / (kViews - 1) / (1024.0 * 1024.0);
}

// One measurement in a fresh process of this program.
double MeasureInChild(Kind kind, Reading reading)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable),
               QString::fromLatin1(kind == Kind::VisitorChat ? "visitor-" : "")
                   + (reading == Reading::Held ? QStringLiteral("held") : QStringLiteral("raw")));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double mb = child.readAllStandardOutput().trimmed().split('\n').last().toDouble(&ok);
    return ok ? mb : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(benchmark::State& state, Kind kind)
{
    std::vector<double> raw;
    std::vector<double> held;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            raw.push_back(MeasureInChild(kind, Reading::Raw));
            held.push_back(MeasureInChild(kind, Reading::Held));
            if (raw.back() < 0 || held.back() < 0) {
                state.SkipWithError("a measuring run failed (a chat page did not report ready?)");
                return;
            }
        }
    }
    Figures& figures = g_figures[int(kind)];
    figures.rawMb = Median(raw);
    figures.heldMb = Median(held);
    state.counters["mb_per_view"] = figures.rawMb;
    state.counters["mb_per_view_held"] = figures.heldMb;
}

void BM_OpenChatViews(benchmark::State& state)
{
    Measure(state, Kind::Chat);
}
BENCHMARK(BM_OpenChatViews)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenVisitorChatViews(benchmark::State& state)
{
    Measure(state, Kind::VisitorChat);
}
BENCHMARK(BM_OpenVisitorChatViews)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QByteArray what = qgetenv(kChildVariable);
        const Kind kind = what.startsWith("visitor-") ? Kind::VisitorChat : Kind::Chat;
        if (kind == Kind::VisitorChat)
            what.remove(0, int(sizeof("visitor-")) - 1);
        const double mb = MeasureHere(kind, what == "held" ? Reading::Held : Reading::Raw);
        std::printf("%.4f\n", mb);
        return mb < 0 ? 1 : 0;
    }
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        const char* const what[] = {"chat view", "visitor chat view"};
        for (int kind = 0; kind < 2; ++kind) {
            const Figures& figures = g_figures[kind];
            if (figures.heldMb < 0)
                continue;
            std::printf("memory per additional open %s (%d views of %d messages, median of %d processes): "
                        "%.2f MB held, the engine collecting as views open (goal <= %.1f MB); %.2f MB as the pages "
                        "leave it\n",
                        what[kind], kViews, kMessages, kRuns, figures.heldMb, kGoalMb, figures.rawMb);
        }
    });
}
