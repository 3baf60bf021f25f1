#pragma once

#include "SupervisorHarness.h"

#include <QString>

#include <csignal>
#include <sys/types.h>

// Kills whatever still runs as the program when the test ends, pass or fail,
// so a client Corvane started again is not left behind.
class ProgramKiller
{
public:
    explicit ProgramKiller(QString path)
        : m_path(std::move(path))
    {
    }
    ~ProgramKiller()
    {
        for (qint64 pid : CorvaneHarness::ProcessesOf(m_path))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    ProgramKiller(const ProgramKiller&) = delete;
    ProgramKiller& operator=(const ProgramKiller&) = delete;

private:
    QString m_path;
};
