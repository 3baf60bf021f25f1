#pragma once

#include <QProcess>

// A child program's process that does not outlive Corvane: the kernel sends
// it SIGTERM when Corvane dies, however Corvane ends (kill -9 included).
// Its standard input and its output (standard error merged) are pipes of its
// own that Corvane writes to and reads from straight, without QProcess's
// buffers in between: a child whose lines cannot be passed on yet is simply
// not read, and waits on its full pipe.
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // The non-blocking end Corvane writes the child's input to; -1 when the
    // pipe could not be made or is closed.
    int InputFd() const { return m_input[1]; }
    // The non-blocking end Corvane reads the child's output from; -1 when the
    // pipe could not be made.
    int OutputFd() const { return m_output[0]; }
    // The child reads its input to the end; nothing more is written.
    void CloseInput();
    // Before the start: bytes the child finds in a pipe of its own that its
    // environment names (LoginHandover), already closed by Corvane; false
    // when the pipe could not be made or would not take them all (errno says why).
    bool HandOver(const QByteArray& bytes);
    // After the start: only the child holds its ends of the pipes.
    void CloseChildEnd();
    // Right after the start: a child that ended before QProcess knew its
    // process id (killed between its fork and its exec) is reported all the
    // same; without this its end would be noticed only with another child's.
    void NoticeEarlyEnd();
    // Kills the child outright while it is still this process's child, ended
    // or not; false once it has been collected: its id may name another
    // process by then, though QProcess has not yet noticed the end.
    bool Kill();

protected:
    void setupChildProcess() override;

private:
    qint64 m_parentPid = 0;
    int m_input[2] = {-1, -1};
    int m_output[2] = {-1, -1};
    // The read end of the handover pipe, kept open across the child's exec.
    int m_handed = -1;
};
