/*
 * Gives the three observer updates empty bodies and keeps the two tab values that decide whether a
 * panel is on show.
 */
#include "IUIObserverImp.h"

void IUIObserverImp::UpdateObject(QString, QObject*) {}

void IUIObserverImp::UpdateValue(QString, QString) {}

void IUIObserverImp::UpdateList(QString, QList<QObject*>) {}

void IUIObserverImp::SetTabType(E_TABTYPE type) { m_tabType = type; }

E_TABTYPE IUIObserverImp::GetTabType() const { return m_tabType; }

void IUIObserverImp::SetCurrentTabType(E_TABTYPE type) { m_currentTabType = type; }

E_TABTYPE IUIObserverImp::GetCurrentTabType() const { return m_currentTabType; }

// With a tab set, this stays false until the same type arrives through SetCurrentTabType.
bool IUIObserverImp::IsCurrentTab() const
{
    return m_tabType == E_TAB_NONE || m_tabType == m_currentTabType;
}
