#pragma once

#include <QProcess>

// What the harness starts (Corvane, or the Launcher that starts it) ends with
// the test process, however that ends: a ctest time-out kills the test with
// SIGKILL, and a system left running would hold the test's output open and
// run on beside the next tests.
class HarnessProcess : public QProcess
{
public:
    HarnessProcess();
    // The signal the started program gets once the test process is gone.
    void SetEndSignal(int signalNumber) { m_endSignal = signalNumber; }

protected:
    void setupChildProcess() override;

private:
    const qint64 m_parentPid;
    int m_endSignal = 0;
};
