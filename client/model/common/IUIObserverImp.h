#pragma once

#include "ClientEnums.h"
#include "IUIObserver.h"

// The observer base of every panel: empty handlers, so a panel overrides only
// the forms it handles, and the tab gating words.
class IUIObserverImp : public IUIObserver
{
public:
    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void UpdateList(QString type, QList<QObject*> infoList) override;

    // The tab page the panel sits on; 0 for a panel on no tab.
    void SetTabType(E_TABTYPE type);
    E_TABTYPE GetTabType() const;
    // The tab page shown now, as last announced on the bus.
    void SetCurrentTabType(E_TABTYPE type);
    E_TABTYPE GetCurrentTabType() const;
    // True when the panel is on no tab or on the one shown now.
    bool IsCurrentTab() const;

protected:
    ~IUIObserverImp() = default;

private:
    E_TABTYPE m_tabType = E_TAB_NONE;
    E_TABTYPE m_currentTabType = E_TAB_NONE;
};
