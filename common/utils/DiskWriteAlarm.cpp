#include "DiskWriteAlarm.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

DiskWriteAlarm* DiskWriteAlarm::GetInstance()
{
    static DiskWriteAlarm* instance = [] {
        auto* alarm = new DiskWriteAlarm;
        // Its announcement reaches the windows' thread, whichever writer made it.
        if (QCoreApplication* app = QCoreApplication::instance())
            alarm->moveToThread(app->thread());
        return alarm;
    }();
    return instance;
}

void DiskWriteAlarm::Report(const QString& path, const QString& reason)
{
    if (m_failed.exchange(true))
        return;
    // Not into the log: its own writes may be what fails.
    std::fprintf(stderr, "write failed: %s: %s\n", qUtf8Printable(path), qUtf8Printable(reason));
    std::fflush(stderr);
    QMetaObject::invokeMethod(
        this, [this, path, reason] { emit S_FirstFailure(path, reason); }, Qt::QueuedConnection);
}

void DiskWriteAlarm::SimulateFullDisk(const QString& folder)
{
    QMutexLocker locker(&m_lock);
    m_fullFolder = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    m_simulated = !m_fullFolder.isEmpty();
}

bool DiskWriteAlarm::IsFull(const QString& path, QString* reason) const
{
    if (!m_simulated)
        return false;
    const QString file = QDir::cleanPath(QDir(path).absolutePath());
    QMutexLocker locker(&m_lock);
    if (m_fullFolder.isEmpty() || !(file == m_fullFolder || file.startsWith(m_fullFolder + QLatin1Char('/'))))
        return false;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    return true;
}
