#include "SupervisorHarnessProcess.h"

#include "ParentDeath.h"

#include <unistd.h>

HarnessProcess::HarnessProcess()
    : m_parentPid(::getpid())
{
}

void HarnessProcess::setupChildProcess()
{
    // In the forked child before exec: only async-signal-safe calls.
    if (m_endSignal != 0)
        ParentDeath::EndWithParent(m_parentPid, m_endSignal);
}
