/*
 * Turns the pointer's enter and leave events into one signal carrying a flag.
 */
#include "CustomToolBtn.h"

CustomToolBtn::CustomToolBtn(QWidget* parent)
    : QToolButton(parent)
{
}

void CustomToolBtn::enterEvent(QEvent*)
{
    emit S_MoveOnButton(true);
}

void CustomToolBtn::leaveEvent(QEvent*)
{
    emit S_MoveOnButton(false);
}
