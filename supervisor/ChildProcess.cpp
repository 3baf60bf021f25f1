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
    // Both ends closed on exec: only the child's standard input stays open in it.
    if (::pipe2(m_input, O_CLOEXEC) != 0)
        m_input[0] = m_input[1] = -1;
    else
        ::fcntl(m_input[1], F_SETFL, ::fcntl(m_input[1], F_GETFL) | O_NONBLOCK);
    // QProcess makes no pipe of its own for the input.
    setInputChannelMode(QProcess::ForwardedInputChannel);
}

ChildProcess::~ChildProcess()
{
    CloseChildEnd();
    CloseInput();
}

void ChildProcess::CloseInput()
{
    if (m_input[1] >= 0)
        ::close(m_input[1]);
    m_input[1] = -1;
}

void ChildProcess::CloseChildEnd()
{
    if (m_input[0] >= 0)
        ::close(m_input[0]);
    m_input[0] = -1;
}

void ChildProcess::setupChildProcess()
{
    // Runs in the forked child before exec: only async-signal-safe calls.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Corvane may have died between the fork and the line above.
    if (::getppid() != pid_t(m_parentPid))
        ::raise(SIGTERM);
    // The input pipe in place of Corvane's own standard input.
    if (m_input[0] < 0 || ::dup2(m_input[0], STDIN_FILENO) < 0)
        ::_exit(127);
    // Larger pipes (best effort: the user's pipe memory may be used up).
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, kPipeBytes);
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
}
