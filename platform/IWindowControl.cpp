/*
 * Selects the window control at each call; the Qt object, once created, keeps its state while a
 * replacement is set.
 */
#include "IWindowControl.h"

#include "QtWindowControl.h"

#include <atomic>

namespace {
std::atomic<IWindowControl*> g_windowControl{nullptr};
}

IWindowControl& IWindowControl::Instance()
{
    if (IWindowControl* set = g_windowControl.load())
        return *set;
    static QtWindowControl qtControl;
    return qtControl;
}

IWindowControl* IWindowControl::SetInstance(IWindowControl* instance)
{
    return g_windowControl.exchange(instance);
}
