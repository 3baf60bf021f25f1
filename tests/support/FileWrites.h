#pragma once

#include <QString>
#include <QStringList>

// Counts the writes that land on files of one folder, as the system tells
// them: a file written and closed, or another moved onto its name (an atomic
// replacement). A write that has returned is counted: the system queues its
// notice before the write returns.
class FileWrites
{
public:
    explicit FileWrites(const QString& folder);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    bool IsWatching() const { return m_watch >= 0; }
    // The writes that landed on the file of this name since the watch began.
    int Count(const QString& name);

private:
    void Collect();

    int m_fd = -1;
    int m_watch = -1;
    QStringList m_landed;
};
