#pragma once

#include <QtGlobal>

// Facts about the running process that the scope timer and idle checks read.
class IProcessInfo
{
public:
    virtual ~IProcessInfo() = default;

    // Number of open file descriptors of this process.
    virtual quint32 HandleCount() const = 0;
    // Milliseconds of a monotonic clock, wrapping at 2^32 like a 32-bit tick
    // counter; differences are taken in unsigned 32-bit arithmetic.
    virtual quint32 TickCount() const = 0;

    // The instance in use: the one set with SetInstance, else the Linux one.
    static IProcessInfo& Instance();
    // Puts another implementation in place (nullptr: back to the Linux one);
    // returns the one set before. The caller keeps ownership.
    static IProcessInfo* SetInstance(IProcessInfo* instance);
};
