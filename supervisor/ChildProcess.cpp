#include "ChildProcess.h"

#include "ParentDeath.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool MakePipe(int ends[2], int nonBlockingEnd)
{
    // Both ends closed on exec: only the ends moved onto the child's standard
    // channels stay open in it.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ends[0] = ends[1] = -1;
        return false;
    }
    ::fcntl(ends[nonBlockingEnd], F_SETFL, ::fcntl(ends[nonBlockingEnd], F_GETFL) | O_NONBLOCK);
    return true;
}

void CloseEnd(int& end)
{
    if (end >= 0)
        ::close(end);
    end = -1;
}

// waitid on a process descriptor (this C library's header lacks the name).
constexpr idtype_t kByPidFd = static_cast<idtype_t>(3);

// Pipes to and from a child: large enough that a relayed burst moves in a few
// large reads and writes (each a pass of Corvane's event loop and a wake-up
// of the child), small enough to stay in the processor's cache.
constexpr int kPipeBytes = 1 << 18;
} // namespace

ChildProcess::ChildProcess(QObject* parent)
    : QProcess(parent)
    , m_parentPid(::getpid())
{
    // From the fork on, not only from the start of the child's own set-up.
    ParentDeath::EndForkedChildrenWithParent(SIGTERM);
    // A child without both pipes is not started (IAgent::Create).
    if (MakePipe(m_input, 1) && !MakePipe(m_output, 0)) {
        CloseEnd(m_input[0]);
        CloseEnd(m_input[1]);
    }
    // QProcess makes no pipes of its own.
    setInputChannelMode(QProcess::ForwardedInputChannel);
    setProcessChannelMode(QProcess::ForwardedChannels);
}

ChildProcess::~ChildProcess()
{
    CloseChildEnd();
    CloseInput();
    CloseEnd(m_output[0]);
}

void ChildProcess::CloseInput()
{
    CloseEnd(m_input[1]);
}

void ChildProcess::CloseChildEnd()
{
    CloseEnd(m_input[0]);
    CloseEnd(m_output[1]);
}

void ChildProcess::NoticeEarlyEnd()
{
    // A process started by a class derived from QProcess is forked; the
    // SIGCHLD of a child that ends before its id is recorded finds no one
    // to tell. Once the id is recorded, a new SIGCHLD has it collected
    // (looked at here without collecting it).
    const pid_t pid = static_cast<pid_t>(processId());
    if (pid <= 0)
        return;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        ::raise(SIGCHLD);
}

bool ChildProcess::Kill()
{
    const pid_t pid = static_cast<pid_t>(processId());
    if (pid <= 0)
        return false;
    // The descriptor names one process for good; through it the check that
    // the process is still a child of ours and the signal reach the same one.
    const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    siginfo_t info{};
    if (pidFd < 0) {
        // Gone; else no descriptor to be had (an old kernel, no descriptors
        // left): the check and the signal by id.
        if (errno == ESRCH || ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return false;
        return ::kill(pid, SIGKILL) == 0;
    }
    // (A kernel that has the descriptors but cannot wait on them: by id.)
    const bool ours = ::waitid(kByPidFd, static_cast<id_t>(pidFd), &info, WEXITED | WNOHANG | WNOWAIT) == 0
                      || (errno == EINVAL && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0);
    const bool killed = ours && ::syscall(SYS_pidfd_send_signal, pidFd, SIGKILL, nullptr, 0) == 0;
    ::close(pidFd);
    return killed;
}

void ChildProcess::setupChildProcess()
{
    // Runs in the forked child before exec: only async-signal-safe calls.
    ParentDeath::EndWithParent(m_parentPid, SIGTERM);
    // The input pipe in place of Corvane's own standard input.
    if (m_input[0] < 0 || ::dup2(m_input[0], STDIN_FILENO) < 0)
        ::_exit(127);
    // Standard error goes with the output, as the lines and what the child prints for itself are read together.
    if (m_output[1] < 0 || ::dup2(m_output[1], STDOUT_FILENO) < 0 || ::dup2(m_output[1], STDERR_FILENO) < 0)
        ::_exit(127);
    // Larger pipes (best effort: the user's pipe memory may be used up).
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, kPipeBytes);
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
}
