#include "LinuxProcessInfo.h"

#include "ProcessHandleCount.h"

#include <time.h>

quint32 LinuxProcessInfo::HandleCount() const
{
    return TvProcessHandleCount();
}

quint32 LinuxProcessInfo::TickCount() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms);
}
