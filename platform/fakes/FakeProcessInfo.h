#pragma once

#include "IProcessInfo.h"

// Handle count and tick count that a test sets and moves on.
class FakeProcessInfo : public IProcessInfo
{
public:
    quint32 HandleCount() const override { return m_handles; }
    quint32 TickCount() const override { return m_ticks; }

    void SetHandleCount(quint32 handles) { m_handles = handles; }
    void SetTickCount(quint32 ticks) { m_ticks = ticks; }
    // Wraps at 2^32 as the real counter does.
    void AdvanceTicks(quint32 ms) { m_ticks += ms; }

private:
    quint32 m_handles = 0;
    quint32 m_ticks = 0;
};
