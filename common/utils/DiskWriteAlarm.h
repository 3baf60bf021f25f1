#pragma once

#include "TvCommonGlobal.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// The programs' own files that could not be written: a full disk, a folder
// that may not be written, a folder that went away. Each writer logs its own
// failure; the first failure of a run is announced once, with what kept the
// file from being written, so the agent hears of it once and not at every log
// line that follows.
class TVCOMMON_EXPORT DiskWriteAlarm : public QObject
{
    Q_OBJECT

public:
    // What kept a file from being written, as far as its folder tells.
    enum class Cause
    {
        DiskFull,    // no room left on the disk
        NotWritable, // the folder or the file may not be written, or its disk is read-only
        Other,
    };
    Q_ENUM(Cause)

    static DiskWriteAlarm* GetInstance();

    // Any thread. Announced on the thread of the application's object, once.
    void Report(const QString& path, const QString& reason);
    bool HasFailed() const { return m_failed; }
    // Judged from the file's folder as it is now.
    Cause CauseOf(const QString& path) const;

    // Tests: every write under the folder fails for that cause; an empty
    // folder ends it. Rearm: the next failure is announced again.
    void Simulate(const QString& folder, Cause cause);
    void SimulateFullDisk(const QString& folder) { Simulate(folder, Cause::DiskFull); }
    void Rearm() { m_failed = false; }
    // Whether a write of the path fails as simulated; the reason then.
    bool Refuses(const QString& path, QString* reason) const;

signals:
    void S_FirstFailure(QString path, QString reason, DiskWriteAlarm::Cause cause);

private:
    DiskWriteAlarm() = default;
    bool Simulated(const QString& path, Cause* cause) const;

    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_simulated{false};
    mutable QMutex m_lock;
    QString m_failingFolder;
    Cause m_simulatedCause = Cause::DiskFull;
};
