#include "ParentDeath.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ParentDeath {

void EndWithParent(qint64 parentPid, int signalNumber)
{
    ::prctl(PR_SET_PDEATHSIG, signalNumber);
    // The parent may have died between the fork and the line above.
    if (::getppid() != pid_t(parentPid))
        ::raise(signalNumber);
}

namespace {
pid_t g_forkingParent = 0;
int g_forkedChildSignal = 0;

// Runs in the child inside fork.
void OnForkedChild()
{
    EndWithParent(g_forkingParent, g_forkedChildSignal);
}
} // namespace

void EndForkedChildrenWithParent(int signalNumber)
{
    if (g_forkingParent != 0)
        return;
    g_forkingParent = ::getpid();
    g_forkedChildSignal = signalNumber;
    ::pthread_atfork(nullptr, nullptr, OnForkedChild);
}

void EndWithParentNamed(int signalNumber)
{
    const char* value = std::getenv(kParentVariable);
    if (!value || !*value)
        return;
    char* end = nullptr;
    const long long parentPid = std::strtoll(value, &end, 10);
    // A child of its own would find another parent there and end at once.
    ::unsetenv(kParentVariable);
    if (*end == '\0' && parentPid > 0)
        EndWithParent(parentPid, signalNumber);
}

} // namespace ParentDeath
