/*
 * Hands out the dump tool in use: the one given to SetInstance, otherwise a loader built on first
 * need.
 */
#include "IDumpTool.h"

#include "DumpToolLoader.h"

#include <atomic>

namespace {
std::atomic<IDumpTool*> g_dumpTool{nullptr};
}

IDumpTool& IDumpTool::Instance()
{
    if (IDumpTool* set = g_dumpTool.load())
        return *set;
    static DumpToolLoader loader;
    return loader;
}

IDumpTool* IDumpTool::SetInstance(IDumpTool* instance)
{
    return g_dumpTool.exchange(instance);
}
