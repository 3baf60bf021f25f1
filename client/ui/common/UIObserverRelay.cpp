/*
 * Passes notifications on to an observer that it asks the stored function for on every call
 * instead of keeping it, so the answer may differ between calls; null drops that notification.
 */
#include "UIObserverRelay.h"

#include <utility>

UIObserverRelay::UIObserverRelay(std::function<IUIObserver*()> target)
    : m_target(std::move(target))
{
}

void UIObserverRelay::UpdateObject(QString type, QObject* info)
{
    if (IUIObserver* target = m_target())
        target->UpdateObject(type, info);
}

void UIObserverRelay::UpdateValue(QString type, QString value)
{
    if (IUIObserver* target = m_target())
        target->UpdateValue(type, value);
}

void UIObserverRelay::UpdateList(QString type, QList<QObject*> infoList)
{
    if (IUIObserver* target = m_target())
        target->UpdateList(type, infoList);
}
