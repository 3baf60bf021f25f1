/*
 * Starts a child program with posix_spawnp and collects its standard output and error in memory
 * until it ends. A successful Start leaves three descriptors: the read ends of two pipes and a
 * pidfd for the child. Both wait methods go through Poll, which watches these together and passes
 * readable pipes to Drain and the child's end to Reap. Reap stores the exit status and takes the
 * state out of Running, after which no wait polls again. A closed descriptor is -1 throughout, and
 * the read methods hand over just what a wait has already collected.
 */
#include "SpawnedProcess.h"

#include <QDeadlineTimer>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace {

// Through syscall(): this C library's header lacks the C linkage.
int OpenPidFd(pid_t pid)
{
    // The descriptor turns readable when the process ends, so one poll can wait for the end and
    // the output together.
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

int SignalPidFd(int pidFd, int signalNumber)
{
    // A pidfd stays bound to its process, so the signal cannot reach a later process that got the
    // same number.
    return int(::syscall(SYS_pidfd_send_signal, pidFd, signalNumber, nullptr, 0));
}

QString ErrnoText(const char* what, int error)
{
    // strerror answers in the locale's encoding. The result reads like "pipe: Too many open
    // files".
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// posix_spawn's file actions and attributes, released however Start leaves.
struct SpawnSetup
{
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

SpawnedProcess::~SpawnedProcess()
{
    // SIGKILL cannot be caught, so the wait that follows is short; without it the child would stay
    // a zombie. An interrupted wait is repeated.
    if (m_status == Status::Running) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Close(&m_pidFd);
    Close(&m_outFd);
    Close(&m_errFd);
}

bool SpawnedProcess::Start(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    // One object runs one child, so an ended one is refused too. A failed Start leaves NotStarted
    // and may be repeated.
    if (m_status != Status::NotStarted) {
        m_error = QStringLiteral("already started");
        return false;
    }
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other programs; the dup2 copies made for the child do
    // not carry the flag. If the second pipe2 fails, the first pair is closed and the entries
    // still at -1 are skipped.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        m_error = ErrnoText("pipe", errno);
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]})
            Close(fd);
        return false;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, err[1], STDERR_FILENO);
    // The child starts with no signal blocked or ignored, whatever this thread
    // blocks and this process ignores (SIGPIPE).
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // The mask and the default set take effect only with these flags.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv and envp hold bare pointers into these byte arrays, so the arrays must stay alive and
    // unchanged until the spawn call returns.
    QVector<QByteArray> argumentBytes;
    argumentBytes.reserve(arguments.size() + 1);
    argumentBytes.append(program.toLocal8Bit());
    for (const QString& argument : arguments)
        argumentBytes.append(argument.toLocal8Bit());
    QVector<char*> argv;
    for (QByteArray& bytes : argumentBytes)
        argv.append(bytes.data());
    argv.append(nullptr);

    QVector<QByteArray> environmentBytes;
    for (const QString& entry : environment)
        environmentBytes.append(entry.toLocal8Bit());
    QVector<char*> envp;
    // A given entry replaces this process's own of that name.
    const auto given = [&environmentBytes](const char* entry) {
        const char* equals = std::strchr(entry, '=');
        if (!equals)
            return false;
        // The length includes the equals sign: for PATH=/bin it is 5, so a given PATH=/opt matches
        // but PATHS=/opt does not.
        const size_t nameSize = size_t(equals - entry) + 1;
        for (const QByteArray& bytes : environmentBytes) {
            if (size_t(bytes.size()) >= nameSize && std::strncmp(bytes.constData(), entry, nameSize) == 0)
                return true;
        }
        return false;
    };
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!given(*entry))
            envp.append(*entry);
    }
    for (QByteArray& bytes : environmentBytes)
        envp.append(bytes.data());
    envp.append(nullptr);

    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int failed = ::posix_spawnp(&pid, argv.at(0), &setup.actions, &setup.attributes, argv.data(), envp.data());
    // While this process held a write end, the pipe would not report end of file after the child
    // closed its own.
    Close(&out[1]);
    Close(&err[1]);
    if (failed != 0) {
        m_error = ErrnoText("cannot start the program", failed);
        Close(&out[0]);
        Close(&err[0]);
        return false;
    }
    m_pid = pid;
    m_status = Status::Running;
    // Drain reads until the pipe is empty and would hang there on a blocking descriptor.
    m_outFd = out[0];
    m_errFd = err[0];
    ::fcntl(m_outFd, F_SETFL, ::fcntl(m_outFd, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_errFd, F_SETFL, ::fcntl(m_errFd, F_GETFL) | O_NONBLOCK);
    m_pidFd = OpenPidFd(pid);
    if (m_pidFd < 0) {
        // Without it the child's end cannot be waited for with its output.
        m_error = ErrnoText("pidfd_open", errno);
        // Kill and Reap need the Running state set above, and Reap changes it, so NotStarted is
        // restored last.
        Kill();
        Reap();
        Close(&m_outFd);
        Close(&m_errFd);
        m_status = Status::NotStarted;
        return false;
    }
    return true;
}

void SpawnedProcess::WaitForOutput(int ms)
{
    // A negative time would make poll wait without limit, so it counts as 0.
    if (m_status == Status::Running)
        Poll(qMax(0, ms));
}

bool SpawnedProcess::WaitForFinished(int ms)
{
    // The deadline is set once, so arriving output does not extend it: with 1000 ms and output
    // after 300, the next Poll gets about 700.
    const QDeadlineTimer deadline(qMax(0, ms));
    while (m_status == Status::Running) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        Poll(int(left));
    }
    return m_status != Status::Running;
}

void SpawnedProcess::Kill()
{
    // This just sends the signal; the state stays Running until a wait reaps the child. Until then
    // its number is not reused, so the plain kill reaches the right process.
    if (m_status == Status::Running && (m_pidFd < 0 || SignalPidFd(m_pidFd, SIGKILL) != 0))
        ::kill(m_pid, SIGKILL);
}

QByteArray SpawnedProcess::ReadAllStandardOutput()
{
    return std::exchange(m_out, {});
}

QByteArray SpawnedProcess::ReadAllStandardError()
{
    return std::exchange(m_err, {});
}

void SpawnedProcess::Poll(int ms)
{
    pollfd fds[3];
    nfds_t count = 0;
    // The pidfd must come last. Reap may close both pipes, and a pipe entry handled after it would
    // match neither member and lead to a second Reap.
    for (int fd : {m_outFd, m_errFd, m_pidFd}) {
        if (fd >= 0)
            fds[count++] = pollfd{fd, POLLIN, 0};
    }
    if (::poll(fds, count, ms) <= 0)
        return; // time-out or a signal: the caller looks again
    for (nfds_t i = 0; i < count; ++i) {
        // A hang-up counts as well as data: Drain then reads the end of file and closes the pipe,
        // which would otherwise wake each later poll at once.
        if (!fds[i].revents)
            continue;
        if (fds[i].fd == m_outFd)
            Drain(&m_outFd, &m_out);
        else if (fds[i].fd == m_errFd)
            Drain(&m_errFd, &m_err);
        else
            Reap();
    }
}

void SpawnedProcess::Drain(int* fd, QByteArray* into)
{
    char chunk[65536];
    while (*fd >= 0) {
        const ssize_t got = ::read(*fd, chunk, sizeof chunk);
        if (got > 0) {
            into->append(chunk, int(got));
        } else if (got == 0) {
            // Every write end is closed, so nothing more can come.
            Close(fd);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Empty for now, but a writer remains, so the descriptor stays open for the next Poll.
            return;
        } else if (errno != EINTR) {
            Close(fd);
        }
    }
}

void SpawnedProcess::Reap()
{
    int status = 0;
    pid_t done = -1;
    do {
        // Without WNOHANG this blocks, so it is called once the pidfd reports the end or after
        // Kill.
        done = ::waitpid(m_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    Close(&m_pidFd);
    if (done < 0) {
        // Reaped by someone else: its end is not known.
        m_status = Status::Crashed;
        m_exitCode = -1;
    } else if (WIFEXITED(status)) {
        m_status = Status::Exited;
        // An exit with code 3 gives Exited and 3; a death by SIGKILL gives Crashed and 9.
        m_exitCode = WEXITSTATUS(status);
    } else {
        m_status = Status::Crashed;
        m_exitCode = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    // What it wrote before its end is in the pipes already.
    Drain(&m_outFd, &m_out);
    // A descendant of the child may still hold a pipe; Drain then stops at the empty pipe, and the
    // destructor closes it.
    Drain(&m_errFd, &m_err);
}

void SpawnedProcess::Close(int* fd)
{
    // Resetting to -1 makes a second Close harmless, even if the number has been given to another
    // file since.
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}
