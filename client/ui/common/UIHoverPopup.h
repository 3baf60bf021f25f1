#pragma once

#include <QPoint>

class QEvent;
class QObject;
class QWidget;

// The hover pop-ups of the merchants windows: shown beside a button while the
// pointer is on it, kept while the pointer moves into them, hidden when they
// lose activation.
class UIHoverPopup
{
public:
    // Moves the pop-up to the global position, shows and activates it.
    static void ShowAt(QWidget* popup, const QPoint& globalTopLeft);
    // Hides the pop-up unless the pointer lies inside it (its edge counts).
    static void HideUnlessPointerInside(QWidget* popup);
    // The pop-up's own filter: hides it when it stops being the active window.
    static bool HideOnDeactivate(QWidget* popup, QObject* watched, QEvent* event);
};
