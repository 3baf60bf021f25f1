#pragma once

#include "IUIObserver.h"

#include <functional>

// Stands in a model's list of observers for a panel that is made later: each
// notification first gets the panel (the function makes it when it is not
// there yet; null hands nothing on) and hands the notification on to it in
// the same call, so the panel misses nothing the model told before it existed.
class UIObserverRelay final : public IUIObserver
{
public:
    explicit UIObserverRelay(std::function<IUIObserver*()> target);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void UpdateList(QString type, QList<QObject*> infoList) override;

private:
    std::function<IUIObserver*()> m_target;
};
