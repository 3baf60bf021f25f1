#pragma once

#include "IUIObserver.h"
#include "UIEnums.h"

#include <QList>
#include <QObject>
#include <QString>

// The panel side of the observer scheme: empty handlers, so a panel overrides
// only the forms it handles, and the tab filter. A panel with own tab type 0
// belongs to no tab and always counts as current.
class IUIObserverImp : public IUIObserver
{
public:
    IUIObserverImp() = default;

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void UpdateList(QString type, QList<QObject*> infoList) override;

    void SetTabType(E_TABTYPE type) { m_tabType = type; }
    E_TABTYPE GetTabType() const { return m_tabType; }
    void SetCurrentTabType(E_TABTYPE type) { m_currentTabType = type; }
    E_TABTYPE GetCurrentTabType() const { return m_currentTabType; }
    bool IsCurrentTab() const { return m_tabType == E_TABTYPE(0) || m_tabType == m_currentTabType; }

private:
    E_TABTYPE m_tabType = E_TABTYPE(0);
    E_TABTYPE m_currentTabType = E_TABTYPE(0);
};
