#pragma once

#include "IUIObserver.h"

#include <functional>

// Stands in for a panel that is made later: each notification first gets the
// panel (the function makes it when it is not there yet) and hands the
// notification on to it in the same call, so nothing said before is lost.
class UIObserverRelay : public IUIObserver
{
public:
    explicit UIObserverRelay(std::function<IUIObserver*()> target);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void UpdateList(QString type, QList<QObject*> infoList) override;

private:
    std::function<IUIObserver*()> m_target;
};
