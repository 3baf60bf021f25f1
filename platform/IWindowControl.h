#pragma once

#include <functional>

class QString;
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
    // Whether the desktop runs a system tray, where a program's icon shows.
    virtual bool HasSystemTray() = 0;
    // Runs restack, which lifts this program's windows. Without a window
    // manager the shown windows of the page program (that program file,
    // started by our own parent) then go back where they were above ours: the
    // agent could not bring a covered one back. With one, restack alone.
    virtual void RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack) = 0;

    static IWindowControl& Instance();
    // nullptr puts the Qt implementation back; returns the one set before.
    static IWindowControl* SetInstance(IWindowControl* instance);
};
