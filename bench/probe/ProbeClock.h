#pragma once

// What the probes in the client read of their process: the time since the
// login (when the protocol stand-in starts its clock), the GUI thread's busy
// time (the processor time it has used) and the memory.

#include <QElapsedTimer>

#include <functional>
#include <QObject>

class ProbeClock : public QObject
{
    Q_OBJECT
public:
    ProbeClock();

    // Starts the clock at the login; calls started() then.
    void StartAtLogin(std::function<void()> started);
    bool IsStarted() const { return m_sinceLogin.isValid(); }
    qint64 SinceLoginMs() const { return m_sinceLogin.isValid() ? m_sinceLogin.elapsed() : -1; }
    double SinceLoginExactMs() const { return m_sinceLogin.isValid() ? m_sinceLogin.nsecsElapsed() / 1e6 : -1; }
    // The processor time the calling thread has used, in nanoseconds.
    static qint64 BusyNs();

    static qint64 ResidentKb();
    static qint64 PeakResidentKb();
    // What the process's heap holds in use (small blocks and mapped ones):
    // unlike the resident memory, it does not stand still while freed
    // memory is used again.
    static qint64 HeapInUseKb();

private:
    QElapsedTimer m_sinceLogin;
    bool m_loggedIn = false;
};
