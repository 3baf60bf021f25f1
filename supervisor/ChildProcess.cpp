#include "ChildProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ChildProcess::ChildProcess(QObject* parent)
    : QProcess(parent)
    , m_parentPid(::getpid())
{
}

void ChildProcess::setupChildProcess()
{
    // Runs in the forked child before exec: only async-signal-safe calls.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Corvane may have died between the fork and the line above.
    if (::getppid() != pid_t(m_parentPid))
        ::raise(SIGTERM);
}
