/*
 * Logs each kill request and returns the preset result.
 */
#include "FakeProcessControl.h"

bool FakeProcessControl::KillProcess(qint64 pid, int exitCode)
{
    m_calls.append({pid, exitCode});
    return m_result;
}
