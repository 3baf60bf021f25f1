#pragma once

#include "DiskWriteAlarm.h"

#include <QString>

// A full disk as a test makes it: every write of the programs' own writers
// (the log, the settings files) under the folder fails as on a full disk, or
// for the cause given (a folder that may not be written).
class TvTestFullDisk
{
public:
    // From now on; an empty folder lets every write through again.
    static void Fill(const QString& folder, DiskWriteAlarm::Cause cause = DiskWriteAlarm::Cause::DiskFull);
    // The next failure is announced again, as the first of a run.
    static void Rearm();
};
