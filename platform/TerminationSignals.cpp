#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler only writes the signal number into the pipe: the rest runs on the event loop.
int g_pipe[2] = {-1, -1};
// The process that installed the handlers. A child forked from it keeps them
// until its exec: there a signal (its parent's death signal among them) must
// end it as it would any program, not reach the parent's pipe.
pid_t g_owner = 0;

void OnSignal(int signalNumber)
{
    if (::getpid() != g_owner) {
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signalNumber, &fallback, nullptr);
        // Pending until the handler returns, then it ends the process.
        ::raise(signalNumber);
        return;
    }
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
    errno = saved;
}
} // namespace

TerminationSignals::TerminationSignals()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("TerminationSignals: no pipe (%d); SIGTERM, SIGINT and SIGHUP keep their default action", errno);
        return;
    }
    g_owner = ::getpid();
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::R_Readable);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals* TerminationSignals::Install()
{
    static TerminationSignals* watcher = new TerminationSignals;
    return watcher;
}

void TerminationSignals::R_Readable()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit S_Terminate(int(byte));
}
