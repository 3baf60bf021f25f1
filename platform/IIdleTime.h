#pragma once

#include <QtGlobal>

// How long the computer has had no keyboard or mouse input.
class IIdleTime
{
public:
    virtual ~IIdleTime() = default;

    // Whole seconds since the last input; 0 where the desktop cannot tell.
    virtual quint32 IdleSeconds() = 0;

    static IIdleTime& Instance();
    // nullptr puts the X11 implementation back; returns the one set before.
    static IIdleTime* SetInstance(IIdleTime* instance);
};
