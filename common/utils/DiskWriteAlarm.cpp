#include "DiskWriteAlarm.h"

#include "DiskWriteGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Less room than this is a full disk to a writer: the next settings file or
// log entry does not fit.
constexpr qint64 kNearlyFullBytes = 1024 * 1024;

bool RefusedByModes(const QString& path)
{
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// The nearest folder of the path that is there.
QString ExistingFolder(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

} // namespace

DiskWriteAlarm* DiskWriteAlarm::GetInstance()
{
    static DiskWriteAlarm* instance = [] {
        qRegisterMetaType<DiskWriteAlarm::Cause>("DiskWriteAlarm::Cause");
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
    // Judged now, while the folder is as the writer met it.
    const Cause cause = CauseOf(path);
    QMetaObject::invokeMethod(
        this, [this, path, reason, cause] { emit S_FirstFailure(path, reason, cause); }, Qt::QueuedConnection);
}

DiskWriteAlarm::Cause DiskWriteAlarm::CauseOf(const QString& path) const
{
    Cause gated = Cause::Other;
    if (Gated(path, &gated))
        return gated;
    const QString folder = ExistingFolder(path);
    struct statvfs disk = {};
    const bool known = ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0;
    if ((known && (disk.f_flag & ST_RDONLY) != 0) || RefusedByModes(folder)
        || (QFileInfo::exists(path) && RefusedByModes(path)))
        return Cause::NotWritable;
    // Room for what the owner may write, or no file entry left.
    const bool full = qint64(disk.f_bavail) * qint64(disk.f_frsize) < kNearlyFullBytes
                      || (disk.f_files > 0 && disk.f_favail == 0);
    return known && full ? Cause::DiskFull : Cause::Other;
}

const DiskWriteGate* DiskWriteAlarm::SetGate(const DiskWriteGate* gate)
{
    return m_gate.exchange(gate, std::memory_order_acq_rel);
}

bool DiskWriteAlarm::Gated(const QString& path, Cause* cause) const
{
    const DiskWriteGate* gate = m_gate.load(std::memory_order_acquire);
    return gate && gate->Refuses(path, cause);
}

bool DiskWriteAlarm::Refuses(const QString& path, QString* reason) const
{
    Cause cause = Cause::Other;
    if (!Gated(path, &cause))
        return false;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(cause == Cause::DiskFull ? ENOSPC : EACCES));
    return true;
}
