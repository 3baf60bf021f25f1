#include "KillProcessHelper.h"

#include "IProcessControl.h"

void KillProcessHelper::EnableDebugPrivilege()
{
}

void KillProcessHelper::KillProcess(int processId, int exitCode)
{
    EnableDebugPrivilege();
    // A process that is gone or not ours is left alone; nothing is reported.
    IProcessControl::Instance().KillProcess(processId, exitCode);
}
