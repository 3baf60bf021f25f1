/*
 * Collects damaged paths under one lock; a path still waiting to be taken is neither stored nor
 * announced again.
 */
#include "SettingsFileSignal.h"

#include <QMutexLocker>

#include <utility>

SettingsFileSignal* SettingsFileSignal::GetInstance()
{
    static SettingsFileSignal* instance = new SettingsFileSignal;
    return instance;
}

void SettingsFileSignal::Damaged(const QString& path)
{
    {
        QMutexLocker locker(&m_lock);
        if (m_damaged.contains(path))
            return;
        m_damaged.append(path);
    }
    // Emitted with the lock released, since a directly connected slot may call TakeDamaged, which
    // locks it.
    emit S_FileDamaged();
}

QStringList SettingsFileSignal::TakeDamaged()
{
    QMutexLocker locker(&m_lock);
    return std::exchange(m_damaged, {});
}
