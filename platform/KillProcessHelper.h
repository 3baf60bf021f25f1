#pragma once

#include <QObject>

// Ends a process by id through the platform layer: another process is killed
// outright, the calling process itself leaves at once with the given exit
// code, without running exit handlers.
class KillProcessHelper : public QObject
{
    Q_OBJECT
public:
    // Nothing to enable on this platform: a process may signal its own children.
    static void EnableDebugPrivilege();
    static void KillProcess(int processId, int exitCode);
};
