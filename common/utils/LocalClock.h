#pragma once

#include "TvCommonGlobal.h"

#include <QString>

// Local wall-clock texts without asking the C library for the zone on every
// call: each local conversion there reads the zone file's state again. The
// offset from UTC is taken once per quarter hour of UTC, the step at which
// zones change their offsets, so the texts are those of a local QDateTime.
class TVCOMMON_EXPORT LocalClock
{
public:
    // The local time of the instant (milliseconds since the epoch) in a
    // QDateTime format.
    static QString Text(qint64 epochMs, const QString& format);
    static QString NowText(const QString& format);

private:
    static int OffsetSeconds(qint64 epochMs);
};
