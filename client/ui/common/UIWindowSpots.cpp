/*
 * Remembers which screen rectangles changed and when, and answers when a given point last changed.
 * Entries come from watched windows as they show, hide or are destroyed; showing and hiding must
 * be reported through Saw, as no event filter is installed here. Entries stay until DropBefore or
 * Forget removes them.
 */
#include "UIWindowSpots.h"

#include <QWidget>

#include <algorithm>

UIWindowSpots::UIWindowSpots(Stamp stamp)
    : m_stamp(std::move(stamp))
{
}

void UIWindowSpots::Watch(QWidget* window)
{
    if (!window)
        return;
    if (!m_windows.contains(window))
        m_windows.append(window);
    // A window that goes without hiding first still leaves its spot.
    connect(window, &QObject::destroyed, this, [this, area = window->frameGeometry()] {
        // By the time destroyed is emitted, the QPointer to that window is already null, so
        // removing the nulls removes its entry.
        m_windows.removeAll(nullptr);
        Changed(area);
    });
    if (window->isVisible())
        Changed(window->frameGeometry());
}

void UIWindowSpots::Saw(QObject* watched)
{
    for (const QPointer<QWidget>& window : qAsConst(m_windows)) {
        if (window == watched)
            Changed(window->frameGeometry());
    }
}

void UIWindowSpots::Changed(const QRect& area)
{
    m_changes.append({area, m_stamp()});
}

qint64 UIWindowSpots::ChangedAt(const QPoint& globalPos, qint64 never) const
{
    qint64 latest = never;
    for (const Change& one : m_changes) {
        if (one.area.contains(globalPos))
            latest = qMax(latest, one.at);
    }
    return latest;
}

void UIWindowSpots::Restamp(qint64 from, qint64 to)
{
    for (Change& one : m_changes) {
        if (one.at == from)
            one.at = to;
    }
}

void UIWindowSpots::DropBefore(qint64 at)
{
    // A change stamped exactly `at` stays; only smaller stamps go.
    m_changes.erase(std::remove_if(m_changes.begin(), m_changes.end(), [at](const Change& one) { return one.at < at; }),
                    m_changes.end());
}
