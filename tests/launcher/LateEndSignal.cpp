// Loaded into the Launcher (LD_PRELOAD) by its tests: the desktop's end
// signal (SIGTERM) arrives right after the Launcher has collected its child,
// when the child's id is free to name another process. The file named by
// TV_LATE_SIGNAL_LOG gets "collected <pid>" for each child collected and
// "kill <signal> <pid>" for each signal sent to an id already collected.
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t g_collected = 0;

// Appends the number's decimal digits.
char* PutNumber(char* at, long value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// Async-signal-safe: called from the Launcher's signal handler too.
void Record(const char* what, int a, int b)
{
    const char* path = std::getenv("TV_LATE_SIGNAL_LOG");
    if (!path || !*path)
        return;
    char line[64];
    char* at = line;
    for (const char* c = what; *c; ++c)
        *at++ = *c;
    *at++ = ' ';
    at = PutNumber(at, a);
    if (b >= 0) {
        *at++ = ' ';
        at = PutNumber(at, b);
    }
    *at++ = '\n';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t written = ::write(fd, line, size_t(at - line));
    (void)written;
    ::close(fd);
}

void Collected(pid_t pid)
{
    const int saved = errno;
    g_collected = pid;
    Record("collected", int(pid), -1);
    ::raise(SIGTERM);
    errno = saved;
}

// Only the Launcher takes the library: its child inherits the environment,
// and a sanitized build of the library cannot load into a plain program.
__attribute__((constructor)) void KeepOutOfTheChild()
{
    ::unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" pid_t waitpid(pid_t pid, int* status, int options)
{
    using Wait = pid_t (*)(pid_t, int*, int);
    static const Wait real = reinterpret_cast<Wait>(::dlsym(RTLD_NEXT, "waitpid"));
    const pid_t got = real(pid, status, options);
    if (got > 0)
        Collected(got);
    return got;
}

extern "C" int waitid(idtype_t type, id_t id, siginfo_t* info, int options)
{
    using Wait = int (*)(idtype_t, id_t, siginfo_t*, int);
    static const Wait real = reinterpret_cast<Wait>(::dlsym(RTLD_NEXT, "waitid"));
    const int result = real(type, id, info, options);
    if (result == 0 && info && info->si_pid > 0 && !(options & WNOWAIT))
        Collected(info->si_pid);
    return result;
}

extern "C" int kill(pid_t pid, int signalNumber)
{
    using Kill = int (*)(pid_t, int);
    static const Kill real = reinterpret_cast<Kill>(::dlsym(RTLD_NEXT, "kill"));
    if (pid > 0 && pid == g_collected)
        Record("kill", signalNumber, int(pid));
    return real(pid, signalNumber);
}
