#include "IProcessInfo.h"

#include "LinuxProcessInfo.h"

#include <atomic>

namespace {
std::atomic<IProcessInfo*> g_instance{nullptr};
}

IProcessInfo& IProcessInfo::Instance()
{
    if (IProcessInfo* set = g_instance.load())
        return *set;
    static LinuxProcessInfo linuxInfo;
    return linuxInfo;
}

IProcessInfo* IProcessInfo::SetInstance(IProcessInfo* instance)
{
    return g_instance.exchange(instance);
}
