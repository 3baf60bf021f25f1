#include "UIPointerHold.h"

#include "TvClock.h"
#include "UIHandLook.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGuiApplication>

namespace {
// How soon a hold that ended during a press looks again for its release.
const int kReleaseLookMs = 50;
} // namespace

UIPointerHold::UIPointerHold(QAbstractScrollArea* view, int pauseMs)
    : QObject(view)
    , m_viewport(view->viewport())
    , m_pauseMs(qMax(0, pauseMs))
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        // Never between a press and its release: soon after it.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_pause.start(kReleaseLookMs);
        else
            Release();
    });
    m_viewport->installEventFilter(this);
    m_over = m_viewport->underMouse();
}

bool UIPointerHold::Over()
{
    if (!m_over)
        UIHandLook::Look(m_viewport);
    return m_over;
}

void UIPointerHold::Held(qint64 sinceMs)
{
    const qint64 now = TvClock::MonotonicMs();
    const qint64 due = (sinceMs < 0 ? now : qMin(sinceMs, now)) + m_pauseMs;
    // A change that came before those the hold waits for ends it sooner.
    if (!m_held || due < m_dueAt)
        m_dueAt = due;
    m_held = true;
    const int left = int(qBound<qint64>(0, m_dueAt - now, m_pauseMs));
    if (!m_pause.isActive() || m_pause.remainingTime() > left)
        m_pause.start(left);
}

void UIPointerHold::Forget()
{
    m_held = false;
    m_pause.stop();
}

void UIPointerHold::Release()
{
    if (!m_held)
        return;
    Forget();
    emit S_Release();
}

bool UIPointerHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_viewport)
            m_over = true;
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched == m_viewport) {
            m_over = false;
            // The next change looks for the pointer again, in this turn too.
            UIHandLook::Forget(m_viewport);
            Release();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
