#pragma once

#include "IIdleTime.h"

// Answers a set idle time and counts the questions.
class FakeIdleTime : public IIdleTime
{
public:
    void SetIdleSeconds(quint32 seconds) { m_seconds = seconds; }
    quint32 IdleSeconds() override;
    int Queries() const { return m_queries; }

private:
    quint32 m_seconds = 0;
    int m_queries = 0;
};
