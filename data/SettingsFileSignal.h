#pragma once

#include "TvdataGlobal.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

// Settings files found damaged and replaced by defaults: kept until the
// client takes them to tell the agent (the first may come before the client
// listens), announced as they come.
class TVDATA_EXPORT SettingsFileSignal : public QObject
{
    Q_OBJECT

public:
    static SettingsFileSignal* GetInstance();

    void Damaged(const QString& path);
    // The files found damaged since the last call, oldest first.
    QStringList TakeDamaged();

signals:
    void S_FileDamaged();

private:
    SettingsFileSignal() = default;

    QMutex m_lock;
    QStringList m_damaged;
};
