#pragma once

#include "TvdataGlobal.h"

#include <QStringList>

// The permission names granted to the agent ("TransChat", "KillChat", ...).
class TVDATA_EXPORT PermissionsSetting
{
public:
    void AddPermission(QString name) { m_permissions.append(name); }
    // Names compare without regard to letter case.
    bool HasPermissionByKey(const QString& key) const
    {
        return m_permissions.contains(key, Qt::CaseInsensitive);
    }

private:
    QStringList m_permissions;
};
