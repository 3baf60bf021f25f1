#pragma once

#include "LineBuffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// Reads the supervisor's lines from standard input on a thread of its own and
// answers each "bizkeepalive" from "Corvane" with a "bizkeepalive" from
// "Tovira" to "Corvane". The answer is written from the thread that started
// the reader (the client's GUI thread), so a client whose event loop hangs
// stops answering and the supervisor restarts it.
class KeepAliveReader : public QObject
{
    Q_OBJECT
public:
    static KeepAliveReader* GetInstance();

    // Starts reading standard input once; later calls do nothing.
    void Start();

    // One line as read from standard input; answers a keep-alive. Other lines
    // and the filler lines are skipped. Public for the reader thread.
    Q_INVOKABLE void HandleLine(const QByteArray& line);
    // The whole lines the buffer holds, without their ends, and once the
    // input has ended what follows the last line end; longer lines than the
    // buffer's maximum are dropped.
    static QList<QByteArray> TakeLines(LineBuffer* input, bool ended);

signals:
    // Standard input reached its end (the supervisor is gone).
    void S_InputClosed();

private:
    KeepAliveReader() = default;

    bool m_started = false;
};
