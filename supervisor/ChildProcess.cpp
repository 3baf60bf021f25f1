#include "ChildProcess.h"

#include "LoginHandover.h"
#include "ParentDeath.h"

#include <QProcessEnvironment>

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
    CloseEnd(m_handed);
}

bool ChildProcess::HandOver(const QByteArray& bytes)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    // Above the standard channels, which the child's set-up replaces.
    if (ends[0] <= STDERR_FILENO) {
        const int moved = ::fcntl(ends[0], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(ends[0]);
        ends[0] = moved;
    }
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    if (bytes.size() > ::fcntl(ends[1], F_GETPIPE_SZ))
        ::fcntl(ends[1], F_SETPIPE_SZ, bytes.size());
    ssize_t written = 0;
    if (ends[0] >= 0) {
        do {
            written = ::write(ends[1], bytes.constData(), size_t(bytes.size()));
        } while (written < 0 && errno == EINTR);
    }
    // Closed at once: the child reads the bytes to their end, never waits for more.
    const int error = ends[0] < 0 || written < 0 ? errno : EMSGSIZE;
    CloseEnd(ends[1]);
    if (written != bytes.size()) {
        CloseEnd(ends[0]);
        // Why, for the caller's log line.
        errno = error;
        return false;
    }
    CloseEnd(m_handed);
    m_handed = ends[0];
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(LoginHandover::kVariable), QString::number(m_handed));
    setProcessEnvironment(environment);
    return true;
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
    // The handover pipe stays open across the exec (the flag is the child's own copy).
    if (m_handed >= 0)
        ::fcntl(m_handed, F_SETFD, 0);
    // Larger pipes (best effort: the user's pipe memory may be used up).
    ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, kPipeBytes);
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
}
