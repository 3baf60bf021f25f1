/*
 * Makes writes under one folder fail by installing a gate that DiskWriteAlarm can ask about a
 * path. Fill() sets the folder and then the gate; the lock lets writers ask from other threads
 * meanwhile.
 */
#include "TvTestFullDisk.h"

#include "DiskWriteAlarm.h"
#include "DiskWriteGate.h"

#include <QDir>
#include <QMutex>


namespace {

// Never freed: a writer of another thread may still be asking it.
class FullFolder final : public DiskWriteGate
{
public:
    static FullFolder& Get()
    {
        static auto* gate = new FullFolder();
        return *gate;
    }

    void SetFolder(const QString& folder, DiskWriteAlarm::Cause cause)
    {
        QMutexLocker locker(&m_lock);
        // Stored absolute and cleaned, the form Refuses() gives each path, so the two compare as
        // plain text.
        m_folder = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
        m_cause = cause;
    }

    bool Refuses(const QString& path, DiskWriteAlarm::Cause* cause) const override
    {
        const QString file = QDir::cleanPath(QDir(path).absolutePath());
        QMutexLocker locker(&m_lock);
        // The added slash keeps siblings out: with "/tmp/a" full, "/tmp/a/x" is refused but
        // "/tmp/ab" is not.
        if (m_folder.isEmpty() || !(file == m_folder || file.startsWith(m_folder + QLatin1Char('/'))))
            return false;
        if (cause)
            *cause = m_cause;
        return true;
    }

private:
    mutable QMutex m_lock;
    QString m_folder;
    DiskWriteAlarm::Cause m_cause = DiskWriteAlarm::Cause::DiskFull;
};

} // namespace

void TvTestFullDisk::Fill(const QString& folder, DiskWriteAlarm::Cause cause)
{
    FullFolder::Get().SetFolder(folder, cause);
    DiskWriteAlarm::GetInstance()->SetGate(folder.isEmpty() ? nullptr : &FullFolder::Get());
}

void TvTestFullDisk::Rearm()
{
    DiskWriteAlarm::GetInstance()->m_failed = false;
}
