/*
 * Keeps a short list of screen areas where a watched window has just shown or gone, and swallows
 * mouse presses that fall in one of them. Watch registers a window, and the application-wide event
 * filter notes its show and hide events through Changed. The same filter asks Fresh about each
 * press and remembers refused buttons in m_refused until their release.
 */
#include "UINoticePressGuard.h"

#include "TvClock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

UINoticePressGuard::UINoticePressGuard()
{
    // Needs the application object, so neither Watch nor Install may run before it exists.
    qApp->installEventFilter(this);
}

UINoticePressGuard* UINoticePressGuard::Instance()
{
    static UINoticePressGuard* guard = new UINoticePressGuard();
    return guard;
}

void UINoticePressGuard::Watch(QWidget* window)
{
    if (!window)
        return;
    UINoticePressGuard* guard = Instance();
    if (!guard->m_windows.contains(window))
        guard->m_windows.append(window);
    // A window that goes without hiding first still leaves its spot.
    connect(window, &QObject::destroyed, guard, [guard, area = window->frameGeometry()] {
        guard->m_windows.removeAll(nullptr);
        guard->Changed(area);
    });
    // A window already on screen has had its show event, so its area is noted now.
    if (window->isVisible())
        guard->Changed(window->frameGeometry());
}

void UINoticePressGuard::Install()
{
    Instance();
}

qint64 UINoticePressGuard::Now()
{
    return TvClock::MonotonicMs();
}

void UINoticePressGuard::Changed(const QRect& area)
{
    const qint64 now = Now();
    // Old entries are dropped only when a new one comes, which is why Fresh checks the age again.
    m_changes.erase(std::remove_if(m_changes.begin(), m_changes.end(),
                                   [now](const Change& one) { return now - one.at >= kSettleMs; }),
                    m_changes.end());
    m_changes.append({area, now});
}

bool UINoticePressGuard::Fresh(const QPoint& globalPos)
{
    const qint64 now = Now();
    for (const Change& one : m_changes) {
        // For a change at 1000 ms a press at 1399 is refused and one at 1400 goes through.
        if (now >= one.at && now - one.at < kSettleMs && one.area.contains(globalPos))
            return true;
    }
    return false;
}

bool UINoticePressGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        for (const QPointer<QWidget>& window : qAsConst(m_windows)) {
            if (window == watched)
                Changed(window->frameGeometry());
        }
        break;
    // Judged where the window system hands the press to a window of the
    // program, before any widget sees it.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the QWindow passes isWindowType; the widgets below it do not.
        if (!m_changes.isEmpty() && watched->isWindowType() && Fresh(mouse->globalPos())) {
            m_refused |= mouse->button();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Tracked by button: with the left press refused, a right button pressed elsewhere still
        // gets its release.
        if (watched->isWindowType() && (m_refused & mouse->button())) {
            m_refused &= ~mouse->button();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
