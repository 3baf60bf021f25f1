#include "ProbeApplication.h"

#include "ProbeClock.h"

#include <QEvent>
#include <QThread>

#include <cstdio>
#include <ctime>

namespace {
qint64 g_handlingNs = 0;
std::function<void(qint64)> g_handledObserver;
QObject* g_leftOut = nullptr;

// TV_BENCH_TRACE_MS=n: every GUI-thread event that takes at least n ms of
// processor time or of wall time (a wait, or the thread left without a core
// under load) is written to standard error with its receiver, its type and
// its monotonic start and end, to find it in a profile (perf -k mono).
double TraceMs()
{
    static const double ms = qEnvironmentVariableIsSet("TV_BENCH_TRACE_MS")
                                 ? qEnvironmentVariable("TV_BENCH_TRACE_MS").toDouble()
                                 : -1;
    return ms;
}

double MonotonicS()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}
} // namespace

ProbeApplication::ProbeApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ProbeApplication::notify(QObject* receiver, QEvent* event)
{
    // Other threads' events are theirs; nested deliveries count once.
    if (QThread::currentThread() != thread() || (m_depth == 0 && receiver == g_leftOut))
        return QApplication::notify(receiver, event);
    double startedAt = 0;
    const char* receiverClass = nullptr;
    QString receiverName;
    const int type = int(event->type());
    if (m_depth++ == 0) {
        m_startedNs = ProbeClock::BusyNs();
        if (TraceMs() >= 0) {
            startedAt = MonotonicS();
            receiverClass = receiver->metaObject()->className();
            receiverName = receiver->objectName();
        }
    }
    const bool handled = QApplication::notify(receiver, event);
    if (--m_depth == 0) {
        const qint64 took = ProbeClock::BusyNs() - m_startedNs;
        if (receiverClass) {
            const double endedAt = MonotonicS();
            const double wallMs = (endedAt - startedAt) * 1e3;
            if (took >= TraceMs() * 1e6 || wallMs >= TraceMs())
                std::fprintf(stderr, "probe event: %.1f ms cpu, %.1f ms wall, %.6f-%.6f, %s \"%s\" type %d\n",
                             took / 1e6, wallMs, startedAt, endedAt, receiverClass, qPrintable(receiverName), type);
        }
        g_handlingNs += took;
        if (g_handledObserver)
            g_handledObserver(took);
    }
    return handled;
}

void ProbeApplication::Mark(const QString& step, const char* what)
{
    if (TraceMs() >= 0)
        std::fprintf(stderr, "probe event: mark %s %s at %.6f\n", qPrintable(step), what, MonotonicS());
}

void ProbeApplication::LeaveOut(QObject* receiver)
{
    g_leftOut = receiver;
}

qint64 ProbeApplication::HandlingNs()
{
    return g_handlingNs;
}

void ProbeApplication::SetHandledObserver(std::function<void(qint64)> observer)
{
    g_handledObserver = std::move(observer);
}
