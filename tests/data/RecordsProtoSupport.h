#pragma once

// The record of the given keys and values, as the service's lists carry them.

#include "CommInfo.h"

#include <QMap>
#include <QString>

inline CommInfo CommInfoOf(const QMap<QString, QString>& values)
{
    CommInfo info;
    info.AddCommInfo(values);
    return info;
}
