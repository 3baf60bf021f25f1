#include "IWindowControl.h"

#include "QtWindowControl.h"

#include <atomic>

namespace {
std::atomic<IWindowControl*> g_instance{nullptr};
}

IWindowControl& IWindowControl::Instance()
{
    if (IWindowControl* set = g_instance.load())
        return *set;
    static QtWindowControl qtControl;
    return qtControl;
}

IWindowControl* IWindowControl::SetInstance(IWindowControl* instance)
{
    return g_instance.exchange(instance);
}
