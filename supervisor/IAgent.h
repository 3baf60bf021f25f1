#pragma once

#include "CorvaneTimings.h"
#include "LineBuffer.h"
#include "ProcessLine.h"
#include "SendQueue.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

// Stands for one child process: starts its program, turns the protocol lines
// it writes into DoReceive (a line longer than ProcessLine::kMaxLineBytes or a
// broken message is dropped with a log line), writes lines to it without
// blocking, stops it and reports its end through DoExit.
class ChildProcess;
class ILineRelay;
class QSocketNotifier;
class QTimer;

class IAgent : public QObject
{
    Q_OBJECT
public:
    ~IAgent() override;

    // Starts the program for the endpoint without waiting for it: null when
    // the program is missing or could not be forked; a program that fails
    // later to start emits DoStartFailed, and one not started within
    // startWaitMs is killed (its end comes through DoExit as a crash).
    // Handed bytes reach the child through a pipe of its own (LoginHandover);
    // when they cannot, it starts without them, with a log line.
    static IAgent* Create(const QString& name, const QString& program, const QStringList& arguments,
                          int startWaitMs, const QByteArray& handed = QByteArray());

    QString Name() const { return m_name; }
    // Process id of the running child, or 0.
    qint64 ProcessId() const;

    // Ends the child for good; its end is no longer reported.
    virtual void Stop();
    // Writes one protocol line (without its line end) and the five filler lines.
    virtual void Execute(const QString& line);
    // The same for a line already in bytes.
    void Relay(const char* line, int size);
    void Relay(const QByteArray& line) { Relay(line.constData(), line.size()); }
    // Ends the child's process; the end is still reported.
    virtual void Kill();
    // Offers each line in the exact relay form to relay first; what it
    // declines, and every other message, comes through DoReceive.
    void SetLineRelay(ILineRelay* relay) { m_lineRelay = relay; }

    // The bytes a child may leave unread on its standard input before the
    // children writing to it wait, and how long the child may read nothing while over
    // it before it counts as stopped for good (then lines to it are dropped).
    void SetLimits(qint64 maxPendingBytes, int stallMs);
    // More waits for the child than the limit allows.
    bool IsBackedUp() const;
    // Reads no further line of this child until the receiver has drained
    // (or is gone, or stopped reading for good); meanwhile what the child
    // writes waits in its own pipe, and the child waits once that is full.
    void HoldFor(IAgent* receiver);

signals:
    void DoExit(int code, bool isCrash);
    void DoReceive(QString sender, QString receiver, QString body);
    // The children held for this one may be read again.
    void Drained();
    // The program could not be run (the child ended without it); no DoExit follows.
    void DoStartFailed();

private slots:
    void Finished(int exitCode, QProcess::ExitStatus status);
    void Started();
    void StartOverdue();
    void ProcessError(QProcess::ProcessError error);
    void Output();
    void Stalled();
    void Release();
    void SendUnsent();
    void WriteUnsent();

private:
    explicit IAgent(const QString& name);
    // One line up to and including its line end.
    void ReadLine(const char* line, int size);
    void ReadLines();
    // The start of a line for the log, cut before its body.
    static QString LineHead(const QByteArray& line);
    void WriteLine(const char* line, int size);
    // Bytes went to the child: it reads.
    void Written();
    // Nothing more reaches the child's input (it closed it or is gone).
    void CloseInput();
    // Reads once from the child's output pipe into m_output; false when
    // nothing came (for now, or ever again).
    bool TakeOutput();
    // The child's output has ended or failed: nothing more to read.
    void StopReading();
    bool IsDrained() const;
    // Bytes written to the child but not yet read by it, queued ones included.
    qint64 PendingBytes() const;

    ChildProcess* m_process = nullptr;
    QString m_name;
    ILineRelay* m_lineRelay = nullptr;
    qint64 m_maxPendingBytes = CorvaneTimings().maxPendingBytes;
    QTimer* m_stallTimer = nullptr;
    QTimer* m_startTimer = nullptr;
    QPointer<IAgent> m_heldBy;
    bool m_stalled = false;
    // The child has ended: what it wrote is read without waiting for receivers.
    bool m_ended = false;
    int m_dropped = 0;
    // Output read from the child, split into lines.
    LineBuffer m_output;
    // The start of the child's last line in the exact relay form.
    ProcessLineHead m_lastHead;
    // Lines queued for the child until the event loop comes by, or until its
    // input pipe takes more (m_writable).
    Corvane::SendQueue m_unsent;
    QSocketNotifier* m_writable = nullptr;
    // Off while the child is held.
    QSocketNotifier* m_readable = nullptr;
};

// The agent for an endpoint name (letter case counts), started with the
// arguments (and handed bytes); null for an unknown name or a program that
// could not be started.
IAgent* CreateAgent(const QString& name, const QStringList& arguments, int startWaitMs,
                    const QByteArray& handed = QByteArray());
