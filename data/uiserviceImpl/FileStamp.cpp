/*
 * Keeps what one lstat call tells about a path, so that two stamps taken at different times can be
 * compared without opening the file. A path that is not a regular file leaves the stamp empty, and
 * an empty stamp fails both checks.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
    struct stat status {};
    // lstat does not follow a symbolic link, so a link gives an empty stamp even when its target
    // is a regular file.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.m_plainFile = true;
    stamp.m_device = quint64(status.st_dev);
    stamp.m_inode = quint64(status.st_ino);
    stamp.m_size = qint64(status.st_size);
    stamp.m_modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.m_changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    stamp.m_mode = quint32(status.st_mode);
    return stamp;
}

bool FileStamp::IsOwnerOnly() const
{
    return m_plainFile && (m_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool FileStamp::SameAs(const FileStamp& other) const
{
    return m_plainFile && other.m_plainFile && m_device == other.m_device && m_inode == other.m_inode
        && m_size == other.m_size && m_modifiedNs == other.m_modifiedNs && m_changedNs == other.m_changedNs
        && m_mode == other.m_mode;
}
