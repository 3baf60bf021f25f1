/*
 * Answers both process facts from shared helpers.
 */
#include "LinuxProcessInfo.h"

#include "ProcessHandleCount.h"
#include "TvClock.h"

quint32 LinuxProcessInfo::HandleCount() const
{
    return TvProcessHandleCount();
}

quint32 LinuxProcessInfo::TickCount() const
{
    // The cast wraps: 2^32 + 5 ms comes out as 5.
    return quint32(TvClock::MonotonicMs());
}
