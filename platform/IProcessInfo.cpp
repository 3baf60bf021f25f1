/*
 * Picks the source of process facts at each Instance call, so a replacement affects later calls,
 * not references already held.
 */
#include "IProcessInfo.h"

#include "LinuxProcessInfo.h"

#include <atomic>

namespace {
std::atomic<IProcessInfo*> g_processInfo{nullptr};
}

IProcessInfo& IProcessInfo::Instance()
{
    if (IProcessInfo* set = g_processInfo.load())
        return *set;
    static LinuxProcessInfo linuxInfo;
    return linuxInfo;
}

IProcessInfo* IProcessInfo::SetInstance(IProcessInfo* instance)
{
    return g_processInfo.exchange(instance);
}
