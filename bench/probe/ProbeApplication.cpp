#include "ProbeApplication.h"

#include "ProbeClock.h"

#include <QThread>

namespace {
qint64 g_handlingNs = 0;
std::function<void(qint64)> g_handledObserver;
QObject* g_leftOut = nullptr;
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
    if (m_depth++ == 0)
        m_startedNs = ProbeClock::BusyNs();
    const bool handled = QApplication::notify(receiver, event);
    if (--m_depth == 0) {
        const qint64 took = ProbeClock::BusyNs() - m_startedNs;
        g_handlingNs += took;
        if (g_handledObserver)
            g_handledObserver(took);
    }
    return handled;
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
