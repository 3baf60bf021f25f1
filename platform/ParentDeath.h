#pragma once

#include <QtGlobal>

// A child process that does not outlive the thread that started it, however
// the starting process ends (SIGTERM, a crash, kill -9): the kernel sends it
// the signal then. Called in the forked child before exec (a QProcess's
// setupChildProcess), so it uses only async-signal-safe calls.
namespace ParentDeath {
// parentPid: the starting process's id, taken before the fork.
void EndWithParent(qint64 parentPid, int signalNumber);
} // namespace ParentDeath
