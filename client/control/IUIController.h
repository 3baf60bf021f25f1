#pragma once

#include "UISingleton.h"

#include <QObject>
#include <QString>

// Settings and services that belong to no single view.
class IUIController : public QObject, public UISingleton<IUIController>
{
    Q_OBJECT

public:
    IUIController();

    // Once, from the bus's Init: starts the deferred tree-row relay.
    void Init();

    // The agent's own setting, else the system setting, else the default; a
    // per-user value that is set but empty counts as unset.
    QString GetConfigValue(const QString& key, const QString& defaultValue);
};
