#include "ProbeApplication.h"

#include "ProbeClock.h"

#include <QThread>

namespace {
qint64 g_handlingNs = 0;
}

ProbeApplication::ProbeApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ProbeApplication::notify(QObject* receiver, QEvent* event)
{
    // Other threads' events are theirs; nested deliveries count once.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    if (m_depth++ == 0)
        m_startedNs = ProbeClock::BusyNs();
    const bool handled = QApplication::notify(receiver, event);
    if (--m_depth == 0)
        g_handlingNs += ProbeClock::BusyNs() - m_startedNs;
    return handled;
}

qint64 ProbeApplication::HandlingNs()
{
    return g_handlingNs;
}
