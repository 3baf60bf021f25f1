/*
 * Asks its source for the panel afresh on every notification, caching nothing, then forwards the
 * call; an empty source function would throw, while a null panel just ends it.
 */
#include "UIWSObserverRelay.h"

UIWSObserverRelay::UIWSObserverRelay(PanelSource panel)
    : m_panel(std::move(panel))
{
}

void UIWSObserverRelay::UpdateObject(QString type, QObject* info)
{
    if (IUIObserver* panel = m_panel())
        panel->UpdateObject(type, info);
}

void UIWSObserverRelay::UpdateValue(QString type, QString value)
{
    if (IUIObserver* panel = m_panel())
        panel->UpdateValue(type, value);
}

void UIWSObserverRelay::UpdateList(QString type, QList<QObject*> infoList)
{
    if (IUIObserver* panel = m_panel())
        panel->UpdateList(type, infoList);
}
