#include "ProcessHandleCount.h"

#include <QByteArray>

#include <dirent.h>

quint32 TvProcessHandleCount()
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
