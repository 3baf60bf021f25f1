#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr int kOutputPipeBytes = 1 << 20;
} // namespace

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
    // A larger pipe for what the child writes: Corvane takes it in fewer,
    // larger reads and the child waits less (best effort: the user's pipe
    // memory may be used up).
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kOutputPipeBytes);
}
