/*
 * Collects the folder's inotify notices into a list of file names, read without blocking whenever
 * a count is asked for. If the watch could not be set up, counts stay 0, so IsWatching should be
 * checked first.
 */
#include "FileWrites.h"

#include <QFile>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

FileWrites::FileWrites(const QString& folder)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
}

FileWrites::~FileWrites()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWrites::Count(const QString& name)
{
    Collect();
    return int(m_landed.count(name));
}

void FileWrites::Collect()
{
    if (m_fd < 0)
        return;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return; // EAGAIN: nothing more is queued
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                m_landed.append(QFile::decodeName(event->name));
            // Records vary in length: len covers the name with its padding, so the next one starts
            // after header plus len.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}
