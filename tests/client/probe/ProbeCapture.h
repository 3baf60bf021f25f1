#pragma once

// What the probes' hands share to use a window of the main frame and the
// screen capture: a widget of the frame on show, mouse events sent straight
// to a widget, and a capture finished as the agent finishes it.

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// A widget of the frame by object name (any name when empty), the first on show.
template <class T>
T* ProbeShownIn(QWidget* frame, const QString& name = QString())
{
    for (T* child : frame ? frame->findChildren<T*>(name) : QList<T*>()) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// A mouse event of the left button sent to the widget at a point of it.
inline void ProbeSendMouse(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                      ? Qt::LeftButton
                                      : Qt::NoButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// In the capture overlay: a rectangle dragged out, then finished by a double click inside it.
inline void ProbeFinishCapture(QWidget* overlay)
{
    ProbeSendMouse(overlay, QEvent::MouseButtonPress, QPoint(100, 100));
    ProbeSendMouse(overlay, QEvent::MouseMove, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseMove, QPoint(300, 220));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(300, 220));
    ProbeSendMouse(overlay, QEvent::MouseButtonPress, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonDblClick, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(200, 160));
}
