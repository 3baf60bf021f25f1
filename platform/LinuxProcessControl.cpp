#include "LinuxProcessControl.h"

#include <QtDebug>

#include <signal.h>
#include <unistd.h>

bool LinuxProcessControl::KillProcess(qint64 pid, int exitCode)
{
    // kill() reads 0 and negative ids as process groups, -1 as every process
    // we may signal: never pass those on.
    if (pid <= 0 || pid != qint64(pid_t(pid))) {
        qWarning("KillProcess: refused process id %lld", static_cast<long long>(pid));
        return false;
    }
    if (pid_t(pid) == getpid())
        _exit(exitCode);
    // A process that is gone or not ours is left alone without a message.
    return kill(pid_t(pid), SIGKILL) == 0;
}
