#pragma once

#include "TvCommonGlobal.h"

#include <QtGlobal>

class TvClockSource;

// The program's one clock. Intervals, ages and paces are measured on its
// monotonic reading, which never goes back; the epoch reading is the wall
// clock, for stamps that people and the service read. Both come from one
// source, so that whoever drives the time moves them together.
class TVCOMMON_EXPORT TvClock
{
public:
    static qint64 MonotonicNs();
    static qint64 MonotonicMs();
    static qint64 EpochMs();
    // The calling thread rests that many nanoseconds of the clock.
    static void Rest(qint64 ns);

    // Reads from that source from now on (nullptr: the system's clocks) and
    // returns the source read before; the caller keeps ownership and keeps the
    // source alive while it is in place. The monotonic reading goes on from
    // where it stood, whatever the new source reads.
    static TvClockSource* SetSource(TvClockSource* source);
};
