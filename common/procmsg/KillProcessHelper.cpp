#include "KillProcessHelper.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

void KillProcessHelper::EnableDebugPrivilege()
{
}

void KillProcessHelper::KillProcess(int processId, int exitCode)
{
    EnableDebugPrivilege();
    // 0 and negative ids would signal whole process groups.
    if (processId <= 0)
        return;
    if (processId == static_cast<int>(::getpid())) {
        ::_exit(exitCode);
    }
    // A process that is gone or not ours: nothing happens, nothing is reported.
    ::kill(static_cast<pid_t>(processId), SIGKILL);
}
