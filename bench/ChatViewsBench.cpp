// Memory of open chat views: 20 chat pages opened one after another as the
// chat record panel opens them (a web view with the page bridge, the chat
// page and its fonts), each with 20 messages laid out. Prints what each view
// after the first adds to the resident memory, read twice: as the pages leave
// it, and after a collection (QWebSettings::clearMemoryCaches, which runs the
// script engine's garbage collector). The first reading also counts the
// garbage of the page calls (each call is a small program of its own), which
// the engine keeps until its heap has grown by several megabytes; the second
// is what the views hold. Each measurement runs in a fresh process of this
// program (memory a process has freed is not given back at once and would be
// reused by a second round); the figures are the medians of those runs.
#include "BenchRatios.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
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

double g_rawMb = -1;
double g_collectedMb = -1;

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

// How a measuring process reads the memory: as the pages leave it, or after a
// collection (QWebSettings::clearMemoryCaches runs the script engine's garbage
// collector). Each reading has processes of its own, so neither disturbs the other.
enum class Reading { Raw, Collected };

double ResidentBytesFor(Reading reading)
{
    if (reading == Reading::Collected) {
        QWebSettings::clearMemoryCaches();
        QCoreApplication::processEvents();
    }
    return ResidentBytes();
}

// Opens the views in this process; the memory each adds after the first, in
// MB, or a negative number when a page did not load.
double MeasureHere(Reading reading)
{
    QWidget panel;
    panel.resize(600, 400);
    panel.show();
    std::vector<std::unique_ptr<ChatView>> views;
    double afterFirst = 0;
    for (int i = 0; i < kViews; ++i) {
        views.push_back(std::make_unique<ChatView>());
        if (!Open(panel, *views.back(), i))
            return -1;
        if (i == 0)
            afterFirst = ResidentBytesFor(reading);
    }
    return (ResidentBytesFor(reading) - afterFirst) / (kViews - 1) / (1024.0 * 1024.0);
}

// One measurement in a fresh process of this program.
double MeasureInChild(Reading reading)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable),
               reading == Reading::Collected ? QStringLiteral("collected") : QStringLiteral("raw"));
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

void BM_OpenChatViews(benchmark::State& state)
{
    std::vector<double> raw;
    std::vector<double> collected;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            raw.push_back(MeasureInChild(Reading::Raw));
            collected.push_back(MeasureInChild(Reading::Collected));
            if (raw.back() < 0 || collected.back() < 0) {
                state.SkipWithError("a measuring run failed (a chat page did not report ready?)");
                return;
            }
        }
    }
    g_rawMb = Median(raw);
    g_collectedMb = Median(collected);
    state.counters["mb_per_view"] = g_rawMb;
    state.counters["mb_per_view_collected"] = g_collectedMb;
}
BENCHMARK(BM_OpenChatViews)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const bool collected = qgetenv(kChildVariable) == "collected";
        const double mb = MeasureHere(collected ? Reading::Collected : Reading::Raw);
        std::printf("%.4f\n", mb);
        return mb < 0 ? 1 : 0;
    }
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_collectedMb < 0)
            return;
        std::printf("memory per additional open chat view (%d views of %d messages, median of %d processes): "
                    "%.2f MB after a collection (goal <= %.1f MB); %.2f MB as the pages leave it\n",
                    kViews, kMessages, kRuns, g_collectedMb, kGoalMb, g_rawMb);
    });
}
