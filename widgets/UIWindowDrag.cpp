/*
 * Turns mouse events on a bar into moves of the window that holds it. The helper is a child of the
 * bar and its event filter: a left press notes the grab point, each move keeps that point under
 * the cursor, and a release ends the drag. Events used for the drag stop here; the others go on to
 * the bar.
 */
#include "UIWindowDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
const char kDragName[] = "UIWindowDrag";
} // namespace

void UIWindowDrag::Attach(QWidget* bar)
{
    if (bar && !bar->findChild<UIWindowDrag*>(QLatin1String(kDragName), Qt::FindDirectChildrenOnly))
        new UIWindowDrag(bar);
}

UIWindowDrag::UIWindowDrag(QWidget* bar)
    : QObject(bar)
    , m_bar(bar)
{
    setObjectName(QLatin1String(kDragName));
    bar->installEventFilter(this);
}

bool UIWindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar)
        return false;
    QWidget* window = m_bar->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press on the bar itself or on a part of it that takes no click
        // (its title, its icon); its buttons keep theirs.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // With the frame corner at (100, 100), a press at (150, 110) gives (50, 10); a move to
        // (200, 130) then puts the corner at (150, 120).
        m_grab = mouse->globalPos() - window->frameGeometry().topLeft();
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The button check matters when a release never reached the bar: m_dragging is then still
        // set, but the window does not follow the cursor.
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        window->move(mouse->globalPos() - m_grab);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}
