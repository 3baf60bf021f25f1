#pragma once

#include <QString>
#include <QtGlobal>

// What a file on disk is at one moment, enough to tell whether anybody
// wrote, replaced or changed it since: which file it is (a replacement is
// another file), its size, when its content and its attributes last
// changed, and its permission bits.
class FileStamp
{
public:
    FileStamp() = default;

    // The plain file at path as it is now; an empty stamp for anything else.
    static FileStamp Of(const QString& path);

    bool IsEmpty() const { return !m_plainFile; }
    // Group and others can neither read nor write it.
    bool IsOwnerOnly() const;
    // Both name a plain file and nothing about it changed between them.
    bool SameAs(const FileStamp& other) const;

private:
    bool m_plainFile = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    qint64 m_changedNs = 0;
    quint32 m_mode = 0;
};
