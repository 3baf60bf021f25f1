#pragma once

#include "IWindowControl.h"

// QApplication::alert for attention, raise() and activateWindow() for front.
class QtWindowControl : public IWindowControl
{
public:
    void Alert(QWidget* window) override;
    void BringToFront(QWidget* window) override;
};
