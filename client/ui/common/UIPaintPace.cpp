#include "UIPaintPace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

void UIPaintPace::Install(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || window->findChild<UIPaintPace*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new UIPaintPace(window);
}

UIPaintPace::UIPaintPace(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_frameEnd.setSingleShot(true);
    // A coarse timer may end the frame early.
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &UIPaintPace::PaintNow);
    window->installEventFilter(this);
}

bool UIPaintPace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_delivering)
        return QObject::eventFilter(watched, event);
    if (m_frameEnd.isActive())
        return true;
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= FrameMs) {
        m_sincePaint.start();
        return false;
    }
    // Held: Qt asks for no other paint of the window until this one is made,
    // and paints everything that changed meanwhile with it.
    m_frameEnd.start(int(FrameMs - m_sincePaint.elapsed()));
    return true;
}

void UIPaintPace::PaintNow()
{
    m_sincePaint.start();
    QEvent request(QEvent::UpdateRequest);
    const QScopedValueRollback<bool> delivering(m_delivering, true);
    QCoreApplication::sendEvent(m_window, &request);
}
