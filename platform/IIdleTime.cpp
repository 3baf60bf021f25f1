/*
 * Gives the idle-time source in use; the X11 one is constructed only when Instance finds none set.
 */
#include "IIdleTime.h"

#include "X11IdleTime.h"

#include <atomic>

namespace {
std::atomic<IIdleTime*> g_idleTime{nullptr};
}

IIdleTime& IIdleTime::Instance()
{
    if (IIdleTime* set = g_idleTime.load())
        return *set;
    static X11IdleTime x11;
    return x11;
}

IIdleTime* IIdleTime::SetInstance(IIdleTime* instance)
{
    return g_idleTime.exchange(instance);
}
