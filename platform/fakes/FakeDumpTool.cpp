/*
 * Answers Load from a preset result and logs the other calls in order.
 */
#include "FakeDumpTool.h"

void FakeDumpTool::SetLoadResult(bool ok, const QString& error)
{
    m_loadResult = ok;
    m_error = error;
}

bool FakeDumpTool::Load()
{
    ++m_loadCalls;
    // A load that succeeds clears the reason an earlier failure left.
    m_lastError = m_loadResult ? QString() : m_error;
    return m_loadResult;
}

QString FakeDumpTool::ErrorString() const
{
    return m_lastError;
}

void FakeDumpTool::SetDumpLevel(int level)
{
    m_levels.append(level);
}

void FakeDumpTool::Enable(const QString& dumpName, int flag, const QString& dumpFolder)
{
    m_enables.append({dumpName, flag, dumpFolder});
}
