#include "LinuxProcessInfo.h"

#include <QByteArray>

#include <dirent.h>
#include <time.h>

quint32 LinuxProcessInfo::HandleCount() const
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return 0;
    // The listing holds the descriptor of the listing itself; leave it out.
    const int own = dirfd(dir);
    quint32 count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool ok = false;
        const int fd = QByteArray(entry->d_name).toInt(&ok);
        if (ok && fd != own)
            ++count;
    }
    closedir(dir);
    return count;
}

quint32 LinuxProcessInfo::TickCount() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms);
}
