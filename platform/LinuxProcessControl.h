#pragma once

#include "IProcessControl.h"

// SIGKILL for another process, _exit for this one: like an outright
// termination, no handlers, destructors or atexit functions run.
class LinuxProcessControl : public IProcessControl
{
public:
    bool KillProcess(qint64 pid, int exitCode) override;
};
