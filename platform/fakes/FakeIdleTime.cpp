/*
 * Counts each query and answers with the preset idle seconds.
 */
#include "FakeIdleTime.h"

quint32 FakeIdleTime::IdleSeconds()
{
    ++m_queries;
    return m_seconds;
}
