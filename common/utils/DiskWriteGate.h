#pragma once

#include "DiskWriteAlarm.h"

#include <QString>

// Asked before the programs' own files are written: whether the disk refuses
// the write, and for what cause. Without a gate the disk answers by the
// write's own failure; a gate put in place (DiskWriteAlarm::SetGate) answers
// first, as a test does to make a folder full or not writable.
class TVCOMMON_EXPORT DiskWriteGate
{
public:
    virtual ~DiskWriteGate() = default;

    // Any thread.
    virtual bool Refuses(const QString& path, DiskWriteAlarm::Cause* cause) const = 0;
};
