#pragma once

class QWidget;

// Getting the agent's attention with a top-level window.
class IWindowControl
{
public:
    virtual ~IWindowControl() = default;

    // Marks the window as wanting attention (taskbar entry, title) until it is
    // activated. A null window is ignored.
    virtual void Alert(QWidget* window) = 0;
    // Shows the window if hidden, lifts it above other programs' windows
    // without keeping it on top, and activates it. A null window is ignored.
    virtual void BringToFront(QWidget* window) = 0;
    // Whether a window manager draws title bars (with their close button)
    // around the top-level windows.
    virtual bool HasWindowManager() = 0;

    static IWindowControl& Instance();
    // nullptr puts the Qt implementation back; returns the one set before.
    static IWindowControl* SetInstance(IWindowControl* instance);
};
