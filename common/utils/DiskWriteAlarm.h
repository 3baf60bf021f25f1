#pragma once

#include "TvCommonGlobal.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// The programs' own files that could not be written: a full disk, a folder
// that went away. Each writer logs its own failure; the first failure of a
// run is announced once, so the agent hears of it once and not at every log
// line that follows.
class TVCOMMON_EXPORT DiskWriteAlarm : public QObject
{
    Q_OBJECT

public:
    static DiskWriteAlarm* GetInstance();

    // Any thread. Announced on the thread of the application's object, once.
    void Report(const QString& path, const QString& reason);
    bool HasFailed() const { return m_failed; }

    // Tests: every write under the folder fails as on a full disk; an empty
    // folder ends it. Rearm: the next failure is announced again.
    void SimulateFullDisk(const QString& folder);
    void Rearm() { m_failed = false; }
    // Whether a write of the path fails as on a full disk; the reason then.
    bool IsFull(const QString& path, QString* reason) const;

signals:
    void S_FirstFailure(QString path, QString reason);

private:
    DiskWriteAlarm() = default;

    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_simulated{false};
    mutable QMutex m_lock;
    QString m_fullFolder;
};
