#include "ParentDeath.h"

#include <csignal>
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

} // namespace ParentDeath
