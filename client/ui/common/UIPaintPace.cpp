#include "UIPaintPace.h"

#include "TvClock.h"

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
    connect(&m_frameEnd, &QTimer::timeout, this, &UIPaintPace::EndFrame);
    window->installEventFilter(this);
}

qint64 UIPaintPace::SincePaint() const
{
    return m_paintedAt < 0 ? FrameMs : TvClock::MonotonicMs() - m_paintedAt;
}

bool UIPaintPace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_delivering)
        return QObject::eventFilter(watched, event);
    if (m_frameEnd.isActive())
        return true;
    if (SincePaint() >= FrameMs) {
        m_paintedAt = TvClock::MonotonicMs();
        return false;
    }
    // Held: Qt asks for no other paint of the window until this one is made,
    // and paints everything that changed meanwhile with it.
    EndFrameLater();
    return true;
}

void UIPaintPace::EndFrameLater()
{
    m_frameEnd.start(int(FrameMs - SincePaint()));
}

void UIPaintPace::EndFrame()
{
    // The timer and the clock may disagree; the clock keeps the frame.
    if (SincePaint() < FrameMs) {
        EndFrameLater();
        return;
    }
    m_paintedAt = TvClock::MonotonicMs();
    QEvent request(QEvent::UpdateRequest);
    const QScopedValueRollback<bool> delivering(m_delivering, true);
    QCoreApplication::sendEvent(m_window, &request);
}
