/*
 * Chooses who ends processes: a replacement held in an atomic pointer wins, and the Linux
 * implementation is created at the first call without one.
 */
#include "IProcessControl.h"

#include "LinuxProcessControl.h"

#include <atomic>

namespace {
std::atomic<IProcessControl*> g_processControl{nullptr};
}

IProcessControl& IProcessControl::Instance()
{
    if (IProcessControl* set = g_processControl.load())
        return *set;
    static LinuxProcessControl linuxControl;
    return linuxControl;
}

IProcessControl* IProcessControl::SetInstance(IProcessControl* instance)
{
    return g_processControl.exchange(instance);
}
