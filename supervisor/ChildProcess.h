#pragma once

#include <QProcess>

// A child program's process that does not outlive Corvane: the kernel sends
// it SIGTERM when Corvane dies, however Corvane ends (kill -9 included).
// Its standard input is a pipe of its own that Corvane writes straight to,
// without QProcess's buffer in between.
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // The non-blocking end Corvane writes the child's input to; -1 when the
    // pipe could not be made or is closed.
    int InputFd() const { return m_input[1]; }
    // The child reads its input to the end; nothing more is written.
    void CloseInput();
    // After the start: only the child reads the pipe.
    void CloseChildEnd();

protected:
    void setupChildProcess() override;

private:
    qint64 m_parentPid = 0;
    int m_input[2] = {-1, -1};
};
