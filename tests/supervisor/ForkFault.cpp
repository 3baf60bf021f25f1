// Loaded into Corvane (LD_PRELOAD) by the tests of a child's start: it hits
// the child that Corvane has just forked, before Corvane's own code after the
// fork runs and while the child still waits to exec (the child has ended, or
// stopped, by the time that code runs). Each fork takes the
// first action of the plan file named by TV_FORK_FAULT_PLAN:
//   <n>us  kills the child (SIGKILL) n microseconds after its fork, before its exec;
//   <n>ms  kills it n milliseconds after its fork, from a thread of its own;
//   stop   stops it (SIGSTOP, raised by the child itself) before its exec;
//          it stays stopped until the plan file's ".go" exists and it is
//          continued: the tests' process group has no parent in the session,
//          so the kernel sends a stopped member SIGHUP and SIGCONT whenever
//          another member ends, which must not let it go on;
//   hold   stops it so, and then stops Corvane itself, still inside its fork;
// and appends "<action> <pid> <monotonic ms>" to the plan file's ".done".
// Without the variable, or with the plan used up, fork is left alone.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string ReadWhole(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    ::close(fd);
    return text;
}

void WriteWhole(const std::string& path, const std::string& text, bool append)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0)
        return;
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

long long MonotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The first action of the plan, taken out of it; empty when there is none.
std::string TakeAction(const std::string& plan)
{
    const std::string text = ReadWhole(plan);
    const size_t from = text.find_first_not_of(" \n");
    if (from == std::string::npos)
        return std::string();
    const size_t to = text.find_first_of(" \n", from);
    const std::string action = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    const std::string rest = to == std::string::npos ? std::string() : text.substr(to);
    WriteWhole(plan + ".new", rest, false);
    ::rename((plan + ".new").c_str(), plan.c_str());
    return action;
}

void Hit(pid_t child, const std::string& action)
{
    const long long amount = std::atoll(action.c_str());
    // Until the child has stopped or ended, not collecting it: Corvane's own
    // code after the fork finds it so.
    siginfo_t info{};
    if (action == "stop" || action == "hold") {
        ::waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOWAIT);
    } else if (action.size() > 2 && action.compare(action.size() - 2, 2, "us") == 0) {
        // Busy: the child waits for this process before it goes on to its exec.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(amount);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
    } else if (action.size() > 2 && action.compare(action.size() - 2, 2, "ms") == 0) {
        std::thread([child, amount] {
            std::this_thread::sleep_for(std::chrono::milliseconds(amount));
            ::kill(child, SIGKILL);
        }).detach();
    }
}

// In the forked child: only async-signal-safe calls.
void StopUntilLetGo(const char* go)
{
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGHUP, &ignore, &before);
    do
        ::raise(SIGSTOP);
    while (::access(go, F_OK) != 0);
    ::sigaction(SIGHUP, &before, nullptr);
}

} // namespace

extern "C" pid_t fork(void)
{
    using Fork = pid_t (*)();
    static const Fork real = reinterpret_cast<Fork>(::dlsym(RTLD_NEXT, "fork"));
    const int saved = errno;
    const char* plan = std::getenv("TV_FORK_FAULT_PLAN");
    // Taken before the fork: a child to be stopped stops itself, so it is
    // stopped before its exec however the two are scheduled.
    const std::string action = plan && *plan ? TakeAction(plan) : std::string();
    const bool stops = action == "stop" || action == "hold";
    const std::string go = plan ? std::string(plan) + ".go" : std::string();
    const pid_t pid = real();
    if (pid == 0 && stops)
        StopUntilLetGo(go.c_str());
    if (pid < 0)
        return pid;
    if (pid == 0) {
        errno = saved;
        return pid;
    }
    const long long forkedAt = MonotonicMs();
    if (!action.empty()) {
        Hit(pid, action);
        WriteWhole(std::string(plan) + ".done",
                   action + ' ' + std::to_string(pid) + ' ' + std::to_string(forkedAt) + '\n', true);
        if (action == "hold")
            ::raise(SIGSTOP);
    }
    errno = saved;
    return pid;
}
