#pragma once

#include "UISingleton.h"

// Where a lower layer reaches a service that a higher layer provides: the
// layer below declares the interface I, the class above that implements it
// installs a factory for its instance when its file is loaded, and callers
// below ask for it without knowing the class. Get is null until something
// is installed.
template <class I>
class UIServiceSlot
{
public:
    using Factory = I* (*)();

    static void Install(Factory factory) { s_factory = factory; }
    // Installs the client-wide instance of T; true, for a file-scope constant.
    template <class T>
    static bool InstallSingleton()
    {
        Install([]() -> I* { return UISingleton<T>::GetInstance(); });
        return true;
    }
    static I* Get() { return s_factory ? s_factory() : nullptr; }

private:
    static Factory s_factory;
};

template <class I>
typename UIServiceSlot<I>::Factory UIServiceSlot<I>::s_factory = nullptr;
