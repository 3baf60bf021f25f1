/*
 * Shows and hides a pop-up window without state of its own; ShowAt activates it because
 * HideOnDeactivate waits for WindowDeactivate, which comes when an active window stops being so.
 */
#include "UIHoverPopup.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

void UIHoverPopup::ShowAt(QWidget* popup, const QPoint& globalTopLeft)
{
    popup->move(globalTopLeft);
    popup->show();
    popup->activateWindow();
}

void UIHoverPopup::HideUnlessPointerInside(QWidget* popup)
{
    if (popup && !popup->geometry().contains(QCursor::pos()))
        popup->hide();
}

bool UIHoverPopup::HideOnDeactivate(QWidget* popup, QObject* watched, QEvent* event)
{
    if (watched != popup || event->type() != QEvent::WindowDeactivate)
        return false;
    popup->hide();
    return true;
}
