#include "UIPointerHold.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

UIPointerHold::UIPointerHold(QAbstractScrollArea* view)
    : QObject(view)
    , m_viewport(view->viewport())
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        // Never between a press and its release.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_pause.start();
        else
            Release();
    });
    m_viewport->installEventFilter(this);
    m_over = m_viewport->underMouse();
}

UIPointerHold::~UIPointerHold()
{
    WatchTheHand(false);
}

void UIPointerHold::Held()
{
    if (m_held)
        return;
    m_held = true;
    m_pause.start();
    WatchTheHand(true);
}

void UIPointerHold::Forget()
{
    m_held = false;
    m_pause.stop();
    WatchTheHand(false);
}

void UIPointerHold::Release()
{
    if (!m_held)
        return;
    Forget();
    emit S_Release();
}

void UIPointerHold::WatchTheHand(bool on)
{
    // Every move of the hand restarts the pause, wherever the row under it
    // takes the move, so only while something is held.
    if (on == m_watching || !QCoreApplication::instance())
        return;
    m_watching = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool UIPointerHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        if (m_held && m_pause.isActive())
            m_pause.start();
        break;
    case QEvent::Enter:
        if (watched == m_viewport)
            m_over = true;
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched == m_viewport) {
            m_over = false;
            Release();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
