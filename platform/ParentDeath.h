#pragma once

#include <QtGlobal>

// A child process that does not outlive the thread that started it, however
// the starting process ends (SIGTERM, a crash, kill -9): the kernel sends it
// the signal then.
namespace ParentDeath {
// Called in the forked child before exec (a QProcess's setupChildProcess), so
// it uses only async-signal-safe calls. parentPid: the starting process's id,
// taken before the fork.
void EndWithParent(qint64 parentPid, int signalNumber);

// Every child this process forks from now on is set up as by EndWithParent
// right in its fork, before any code of the forking library runs in it (a
// child waiting for its parent's word to go on to its exec would otherwise
// wait for good once the parent is killed). Once per process; the first
// signal given counts.
void EndForkedChildrenWithParent(int signalNumber);

// A starter that runs no code of its own in the child (posix_spawn) puts its
// id in this variable of the child's environment instead...
constexpr char kParentVariable[] = "TV_END_WITH_PARENT";
// ...and the child calls this first thing. Without the variable, nothing.
void EndWithParentNamed(int signalNumber);
} // namespace ParentDeath
