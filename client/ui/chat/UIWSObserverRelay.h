#pragma once

#include "IUIObserver.h"

#include <functional>

// Stands in a model's list of observers for a panel that is made later: the
// first notification has the panel made, and every notification is handed on
// to it in the same call, so the panel misses nothing the model told before
// it existed.
class UIWSObserverRelay final : public IUIObserver
{
public:
    // Makes the panel if it is not there yet and gives it; null for a relay
    // that only has something done first and hands nothing on.
    using PanelSource = std::function<IUIObserver*()>;

    explicit UIWSObserverRelay(PanelSource panel);
    ~UIWSObserverRelay() = default;

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void UpdateList(QString type, QList<QObject*> infoList) override;

private:
    PanelSource m_panel;
};
