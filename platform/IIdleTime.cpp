#include "IIdleTime.h"

#include "X11IdleTime.h"

#include <atomic>

namespace {
std::atomic<IIdleTime*> g_instance{nullptr};
}

IIdleTime& IIdleTime::Instance()
{
    if (IIdleTime* set = g_instance.load())
        return *set;
    static X11IdleTime x11;
    return x11;
}

IIdleTime* IIdleTime::SetInstance(IIdleTime* instance)
{
    return g_instance.exchange(instance);
}
