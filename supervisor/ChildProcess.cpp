#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// Pipes to and from a child: large enough that a relayed burst moves in a few
// large reads and writes (each a pass of Corvane's event loop and a wake-up
// of the child), small enough to stay in the processor's cache.
constexpr int kPipeBytes = 1 << 18;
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
    // Larger pipes (best effort: the user's pipe memory may be used up).
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, kPipeBytes);
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
}
