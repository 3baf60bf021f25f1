// Start-up of the client: from starting the real program (ToviraClient_EP,
// no saved account) until the X server maps its login window ("登录"),
// against a bare Qt widgets program (a label and a button) painted by the
// raster engine only, as the client paints its own, until its one window is
// mapped, on an Xvfb display, in pairs taken in turn; the figure is the
// median of the pairs' ratios. The same program painting as Qt does by
// default (which loads the display's GL driver for its first window) and
// with an empty window are timed in the same turns and their ratios printed
// beside, not held to the goal.
// Beside each program's time, the processor time its threads had spent when
// its window was mapped: what the time beyond it was spent waiting for
// (the X server, other threads, a turn on a busy machine) is not the
// program's own work. And its page faults by then: each costs some
// microseconds (more in a virtual machine), and libraries loaded, relocated
// and touched show in them.
// The display is an Xvfb of the benchmark's own without the GLX extension:
// with it, a widgets program's first window loads Mesa's software GL driver
// through GLX (some 150 ms on the shared build machine), which would drown
// the rest. TV_BENCH_STARTUP_GLX=1 measures with the extension.
#include "BenchRatios.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <poll.h>
#include <signal.h>

namespace {

constexpr int kPairs = 9;
constexpr int kSets = 2;
constexpr double kGoal = 1.3;

std::vector<double> g_ratios;
std::vector<double> g_clientMs;
std::vector<double> g_bareMs;
std::vector<double> g_emptyRatios;
std::vector<double> g_emptyMs;
std::vector<double> g_glRatios;
std::vector<double> g_rasterMs;
std::vector<double> g_clientCpuMs;
std::vector<double> g_rasterCpuMs;
std::vector<double> g_clientFaults;
std::vector<double> g_rasterFaults;

// Processor time of all threads of a process so far, in milliseconds.
double ProcessCpuMs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ms = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (file.open(QIODevice::ReadOnly))
            ms += file.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return ms;
}

// Minor page faults of a process so far; -1 when unknown.
double ProcessMinorFaults(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // After the command name in parentheses: state is field 3, minflt field 10.
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const double faults = fields.value(7).toDouble(&ok);
    return ok ? faults : -1;
}

struct Shown
{
    double ms = -1;     // from the start until the window was mapped
    double cpuMs = -1;  // the program's processor time by then
    double faults = -1; // its minor page faults by then
};

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// An Xvfb of its own unless the test display is given.
class Screen
{
public:
    Screen()
    {
        m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments = {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-noreset"};
        // TV_BENCH_STARTUP_GLX=1 keeps the extension, as a desktop's server has it.
        if (qEnvironmentVariableIntValue("TV_BENCH_STARTUP_GLX") != 1)
            arguments << "-extension" << "GLX";
        m_xvfb.start(QStringLiteral("Xvfb"), arguments);
        if (m_xvfb.waitForReadyRead(10000))
            m_name = ":" + m_xvfb.readLine().trimmed();
        if (!m_name.isEmpty())
            m_display = XOpenDisplay(m_name.constData());
        if (m_display) {
            XSetErrorHandler(IgnoreErrors);
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        }
    }
    ~Screen()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }
    bool IsOpen() const { return m_display != nullptr; }
    QByteArray Name() const { return m_name; }

    // Milliseconds from starting the program until a window of that title is
    // mapped, and the processor time it had spent by then; -1 when none is
    // within the time-out.
    Shown TimeToWindow(const QString& program, const QByteArray& title, const QStringList& arguments = {})
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(m_name));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("APPDATA", home.path() + "/appdata");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        // Events of earlier programs do not count.
        XSync(m_display, True);
        QElapsedTimer started;
        started.start();
        process.start(program, arguments);
        Shown shown;
        while (shown.ms < 0 && started.elapsed() < 30000) {
            if (XPending(m_display) == 0) {
                pollfd fd = {ConnectionNumber(m_display), POLLIN, 0};
                ::poll(&fd, 1, 50);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && Title(event.xmap.window) == title)
                shown.ms = started.nsecsElapsed() / 1e6;
        }
        if (shown.ms >= 0) {
            // Stopped first: what it does after the window is mapped does not count.
            ::kill(pid_t(process.processId()), SIGSTOP);
            shown.cpuMs = ProcessCpuMs(process.processId());
            shown.faults = ProcessMinorFaults(process.processId());
        }
        process.kill();
        process.waitForFinished(5000);
        return shown;
    }

private:
    QByteArray Title(Window window)
    {
        static const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        static const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        QByteArray title;
        if (XGetWindowProperty(m_display, window, netName, 0, 256, False, utf8, &type, &format, &items, &after, &data)
                == Success
            && data) {
            title = QByteArray(reinterpret_cast<const char*>(data), int(items));
            XFree(data);
        }
        return title;
    }

    QProcess m_xvfb;
    QByteArray m_name;
    Display* m_display = nullptr;
};

void BM_ClientStartAgainstBareWindow(benchmark::State& state)
{
    Screen screen;
    if (!screen.IsOpen()) {
        state.SkipWithError("no X display (Xvfb missing?)");
        return;
    }
    const QString client = QStringLiteral(TV_BENCH_BIN_DIR "/ToviraClient_EP");
    const QString bare = QStringLiteral(TV_BENCH_BARE_WINDOW);
    const QStringList empty = {QStringLiteral("--empty")};
    const QStringList raster = {QStringLiteral("--raster")};
    // Each program once before the timing: the files are in the cache for both.
    screen.TimeToWindow(bare, "bare");
    screen.TimeToWindow(bare, "bare", empty);
    screen.TimeToWindow(bare, "bare", raster);
    screen.TimeToWindow(client, "登录");
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            // Which goes first alternates.
            const bool clientFirst = pair % 2 == 1;
            Shown clientShown = clientFirst ? screen.TimeToWindow(client, "登录") : Shown();
            const double bareMs = screen.TimeToWindow(bare, "bare").ms;
            const double emptyMs = screen.TimeToWindow(bare, "bare", empty).ms;
            const Shown rasterShown = screen.TimeToWindow(bare, "bare", raster);
            if (!clientFirst)
                clientShown = screen.TimeToWindow(client, "登录");
            const double clientMs = clientShown.ms;
            const double rasterMs = rasterShown.ms;
            if (clientMs < 0 || bareMs < 0 || emptyMs < 0 || rasterMs < 0) {
                state.SkipWithError("a window was not shown");
                return;
            }
            g_clientMs.push_back(clientMs);
            g_bareMs.push_back(bareMs);
            g_glRatios.push_back(clientMs / bareMs);
            g_emptyMs.push_back(emptyMs);
            g_emptyRatios.push_back(clientMs / emptyMs);
            g_rasterMs.push_back(rasterMs);
            g_ratios.push_back(clientMs / rasterMs);
            g_clientCpuMs.push_back(clientShown.cpuMs);
            g_rasterCpuMs.push_back(rasterShown.cpuMs);
            g_clientFaults.push_back(clientShown.faults);
            g_rasterFaults.push_back(rasterShown.faults);
        }
    }
}
BENCHMARK(BM_ClientStartAgainstBareWindow)->Iterations(kSets)->UseRealTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The machine's load beside the figures: they are only comparable at a like load.
void PrintLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s", file.readLine().constData());
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        PrintLoad();
        if (g_ratios.empty())
            return;
        std::printf("client start to login window shown: %.1f ms; bare Qt widgets window painted by the raster "
                    "engine only: %.1f ms (medians of %zu)\n",
                    Median(g_clientMs), Median(g_rasterMs), g_ratios.size());
        std::printf("client / bare raster window: %.2f (goal <= %.1f; median of %zu pairs, in %d sets)\n",
                    Median(g_ratios), kGoal, g_ratios.size(), kSets);
        std::printf("processor time by then (all threads): client %.1f ms, bare raster program %.1f ms (medians)\n",
                    Median(g_clientCpuMs), Median(g_rasterCpuMs));
        std::printf("minor page faults by then: client %.0f, bare raster program %.0f (medians)\n",
                    Median(g_clientFaults), Median(g_rasterFaults));
        std::printf("bare program painting as Qt does by default: %.1f ms; client / that window: %.2f (median of "
                    "%zu pairs)\n",
                    Median(g_bareMs), Median(g_glRatios), g_glRatios.size());
        std::printf("bare program with an empty window: %.1f ms; client / empty window: %.2f (median of %zu pairs)\n",
                    Median(g_emptyMs), Median(g_emptyRatios), g_emptyRatios.size());
    });
}
