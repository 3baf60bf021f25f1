#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A child program started without copying the starting process: posix_spawn
// shares the address space until the exec, where a fork copies the page
// tables of the whole client with its memory map locked meanwhile, which
// holds every thread of it, the GUI thread included. Its standard input is
// the null device, its standard output and error come back apart. The calls
// wait (poll), so it is used from a worker thread.
class SpawnedProcess
{
public:
    enum class Status
    {
        NotStarted,
        Running,
        Exited,  // ExitCode() holds its code
        Crashed, // ended by a signal (ExitCode() holds the signal)
    };

    SpawnedProcess() = default;
    // Kills and reaps a child still running.
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // The arguments go to the program as they are (no shell). environment:
    // "NAME=value" entries added to this process's own.
    bool Start(const QString& program, const QStringList& arguments, const QStringList& environment = {});
    // Why Start failed.
    QString ErrorString() const { return m_error; }

    // Waits up to ms for output or the child's end, and takes in what came.
    void WaitForOutput(int ms);
    // Waits up to ms for the child's end, taking in its output meanwhile.
    bool WaitForFinished(int ms);
    void Kill();

    QByteArray ReadAllStandardOutput();
    QByteArray ReadAllStandardError();

    Status State() const { return m_status; }
    int ExitCode() const { return m_exitCode; }
    qint64 ProcessId() const { return m_pid; }

private:
    void Poll(int ms);
    void Drain(int* fd, QByteArray* into);
    void Reap();
    static void Close(int* fd);

    pid_t m_pid = 0;
    int m_pidFd = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    Status m_status = Status::NotStarted;
    int m_exitCode = 0;
    QByteArray m_out;
    QByteArray m_err;
    QString m_error;
};
