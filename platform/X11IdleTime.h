#pragma once

#include "IIdleTime.h"

// Idle time from the X screen-saver extension of the application's display;
// 0 without an X11 display or without the extension.
class X11IdleTime : public IIdleTime
{
public:
    quint32 IdleSeconds() override;
};
