#pragma once

#include <QtGlobal>

// Ends processes: another one by its id, or this one with an exit code.
class IProcessControl
{
public:
    virtual ~IProcessControl() = default;

    // Ends the process with this id at once. For this process itself the call
    // does not return and the process exits with exitCode; another process is
    // killed outright (its exit code cannot be chosen on Linux). Returns false
    // when nothing was ended: the process is gone, not ours to end, or the id
    // is not a single process (zero or negative).
    virtual bool KillProcess(qint64 pid, int exitCode) = 0;

    static IProcessControl& Instance();
    // nullptr puts the Linux implementation back; returns the one set before.
    static IProcessControl* SetInstance(IProcessControl* instance);
};
