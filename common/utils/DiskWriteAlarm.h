#pragma once

#include "TvCommonGlobal.h"

#include <QObject>
#include <QString>

#include <atomic>

class DiskWriteGate;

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
    // Judged from the file's folder as it is now (or as the gate says).
    Cause CauseOf(const QString& path) const;

    // Asks that gate before each write from now on (nullptr: none) and returns
    // the one asked before; the caller keeps it alive, also after replacing
    // it, while a writer of another thread may still be asking it.
    const DiskWriteGate* SetGate(const DiskWriteGate* gate);
    // Whether the gate refuses a write of the path; the reason then.
    bool Refuses(const QString& path, QString* reason) const;

signals:
    void S_FirstFailure(QString path, QString reason, DiskWriteAlarm::Cause cause);

private:
    // Tests announce the first failure of each case again.
    friend class TvTestFullDisk;

    DiskWriteAlarm() = default;
    bool Gated(const QString& path, Cause* cause) const;

    std::atomic<bool> m_failed{false};
    std::atomic<const DiskWriteGate*> m_gate{nullptr};
};
