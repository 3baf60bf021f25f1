#pragma once

// Xlib's display, declared here so its macros stay out of Qt's headers.
struct _XDisplay;

// A window property that holds one 32-bit value, as the desktop conventions
// keep a window's process id (_NET_WM_PID) or a manager's check window
// (_NET_SUPPORTING_WM_CHECK).
class X11WindowProperty
{
public:
    // The property's value when it is there with that type and 32-bit values
    // (the first, when it holds more), else 0. A window that is gone gives 0
    // too, once the caller's error handler lets its error pass.
    static unsigned long ReadOne(_XDisplay* display, unsigned long window, unsigned long property,
                                 unsigned long type);
};
