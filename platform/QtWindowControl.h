#pragma once

#include "IWindowControl.h"

// QApplication::alert for attention, raise() and activateWindow() for front.
class QtWindowControl : public IWindowControl
{
public:
    void Alert(QWidget* window) override;
    void BringToFront(QWidget* window) override;
    // On X11: a manager that follows the desktop conventions names its check
    // window on the root window. Elsewhere the platform draws the frames.
    bool HasWindowManager() override;
    bool HasSystemTray() override;
    void RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack) override;
};
