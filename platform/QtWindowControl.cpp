#include "QtWindowControl.h"

#include <QApplication>
#include <QWidget>

void QtWindowControl::Alert(QWidget* window)
{
    if (!window)
        return;
    // 0: the alert lasts until the window is activated.
    QApplication::alert(window->window(), 0);
}

void QtWindowControl::BringToFront(QWidget* window)
{
    if (!window)
        return;
    QWidget* topLevel = window->window();
    if (!topLevel->isVisible())
        topLevel->show();
    topLevel->raise();
    topLevel->activateWindow();
}
