#pragma once

#include "IProcessInfo.h"

// Handle count from /proc/self/fd (the shared counter), tick count from the
// program's monotonic clock.
class LinuxProcessInfo : public IProcessInfo
{
public:
    quint32 HandleCount() const override;
    quint32 TickCount() const override;
};
