// Launcher: started at log-on; puts the Qt libraries on the library path and
// starts the supervisor, or the command line it was given, and waits for it.
// It links nothing beyond the C++ runtime, so it runs before the Qt folder is
// known.
#include "LauncherEnv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// The program being waited for, and the ending signal that arrived (0: none).
volatile pid_t g_child = 0;
volatile sig_atomic_t g_endSignal = 0;

// SIGTERM, SIGINT and SIGHUP end the whole system: the signal is passed on to
// the supervisor, which ends its children, and the launcher leaves after it.
void OnEndSignal(int signalNumber)
{
    g_endSignal = signalNumber;
    if (g_child > 0)
        kill(g_child, signalNumber);
}

void InstallEndSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

const char kErrorText[] =
    "We apologize for this inconvenience, but an error has been detected. Please re-install.";

// Starts argv without a shell; answers the process id, or 0 with the error code.
pid_t Spawn(const std::vector<std::string>& args, bool searchPath, int* error)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    *error = rc;
    return rc == 0 ? pid : 0;
}

// Shells' code for a command that could not be started.
const int kNotStartedCode = 127;

// The launcher's own exit code for how the child ended: its exit code, or
// 128 + the signal that killed it, so a crash or a kill is not a success. The
// end signal the launcher passed on itself is the requested end.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        return signalNumber == g_endSignal ? 0 : 128 + signalNumber;
    }
    return 1;
}

int WaitFor(pid_t pid)
{
    g_child = pid;
    // A signal that came while the child was being started is passed on now.
    if (g_endSignal)
        kill(pid, g_endSignal);
    // Its end is awaited without collecting it: until it is collected its id
    // names no other process, so an end signal passed on meanwhile reaches
    // the ended child and nothing else.
    siginfo_t info = {};
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    g_child = 0;
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    return waited == pid ? ExitCodeOf(status) : 1;
}

// Waits out the retry period, or until an end signal comes. The end signals
// stay blocked until pselect unblocks them, so one that comes just before the
// wait cuts it short as well.
void SleepUnlessEnding(int ms)
{
    sigset_t ends;
    sigset_t previous;
    sigemptyset(&ends);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ends, signalNumber);
    sigprocmask(SIG_BLOCK, &ends, &previous);
    const timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    if (!g_endSignal)
        pselect(0, nullptr, nullptr, nullptr, &delay, &previous);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void ReportStartFailure(int error)
{
    std::printf("%d\n", error);
    std::fflush(stdout);
}

// Answers false when the settings file is there but unusable.
bool PrepareEnvironment()
{
    const LauncherEnv::QtDir qtDir = LauncherEnv::ReadQtDir(LauncherEnv::ConfigPath());
    if (qtDir.state == LauncherEnv::QtDirState::Broken)
        return false;
    if (qtDir.state == LauncherEnv::QtDirState::Found) {
        const std::string libraryPath = LauncherEnv::LibraryPathWith(qtDir.value, std::getenv("LD_LIBRARY_PATH"));
        setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
    }
    return true;
}

int RunCommand(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    int error = 0;
    const pid_t pid = Spawn(args, true, &error);
    if (pid)
        return WaitFor(pid);
    ReportStartFailure(error);
    return kNotStartedCode;
}

int RunSupervisor(const std::string& programDir)
{
    const std::vector<std::string> args{programDir + "/Corvane"};
    const int retryMs = LauncherEnv::RetryPeriodMs();
    while (!g_endSignal) {
        int error = 0;
        const pid_t pid = Spawn(args, false, &error);
        if (pid)
            return WaitFor(pid);
        ReportStartFailure(error);
        SleepUnlessEnding(retryMs);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string programDir = LauncherEnv::ProgramDir();
    if (chdir(programDir.c_str()) != 0)
        std::perror("Launcher: cannot enter the program folder");

    if (!PrepareEnvironment()) {
        std::fprintf(stderr, "Error: %s\n", kErrorText);
        return 0;
    }
    InstallEndSignals();
    return argc > 1 ? RunCommand(argc, argv) : RunSupervisor(programDir);
}
