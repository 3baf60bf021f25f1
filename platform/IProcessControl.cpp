#include "IProcessControl.h"

#include "LinuxProcessControl.h"

#include <atomic>

namespace {
std::atomic<IProcessControl*> g_instance{nullptr};
}

IProcessControl& IProcessControl::Instance()
{
    if (IProcessControl* set = g_instance.load())
        return *set;
    static LinuxProcessControl linuxControl;
    return linuxControl;
}

IProcessControl* IProcessControl::SetInstance(IProcessControl* instance)
{
    return g_instance.exchange(instance);
}
