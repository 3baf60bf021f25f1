/*
 * Takes the client's pid at construction, because setupChildProcess runs in the forked child.
 */
#include "ExcelReaderProcess.h"

#include "ParentDeath.h"

#include <csignal>
#include <unistd.h>

ExcelReaderProcess::ExcelReaderProcess()
    : m_parentPid(::getpid())
{
}

void ExcelReaderProcess::setupChildProcess()
{
    ParentDeath::EndWithParent(m_parentPid, SIGKILL);
}
