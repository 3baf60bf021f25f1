#pragma once

#include "TvCommonGlobal.h"

#include <QtGlobal>

// Where the program's clock (TvClock) reads the time: the system's clocks
// unless another source is put in place, as a test does to drive time.
class TVCOMMON_EXPORT TvClockSource
{
public:
    virtual ~TvClockSource() = default;

    // Nanoseconds of a clock that only goes forward, whatever the wall clock does.
    virtual qint64 MonotonicNs() const = 0;
    // Milliseconds since 1970-01-01 00:00 UTC on the wall clock, which the
    // user or the network may set forward or back.
    virtual qint64 EpochMs() const = 0;
    // The calling thread rests that many nanoseconds of this clock.
    virtual void Rest(qint64 ns) const = 0;
};
