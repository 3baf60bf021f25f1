#include "IGlobalHotKey.h"

#include "X11GlobalHotKey.h"

#include <atomic>

namespace {
std::atomic<IGlobalHotKey*> g_hotKey{nullptr};
}

IGlobalHotKey& IGlobalHotKey::Instance()
{
    if (IGlobalHotKey* set = g_hotKey.load())
        return *set;
    // Kept to the end of the process: the X server drops the grabs with the
    // connection, and a destructor running after the application object would
    // find no connection to talk to.
    static X11GlobalHotKey* x11 = new X11GlobalHotKey;
    return *x11;
}

IGlobalHotKey* IGlobalHotKey::SetInstance(IGlobalHotKey* instance)
{
    return g_hotKey.exchange(instance);
}
