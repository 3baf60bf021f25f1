#pragma once

#include "LineBuffer.h"

#include <QString>
#include <QThread>

#include <functional>

// Reads process message lines from standard input, at most one process
// message line long (LineBuffer). Lines that begin with "TV: " go to the GUI
// thread without that prefix; every other line (the relay's filler lines
// among them) is dropped.
class DispathThread : public QThread
{
    Q_OBJECT
public:
    DispathThread();

    // The part of a line after "TV: ", or a null string for lines without it.
    static QString CommandOf(const QByteArray& line);
    // The commands of the whole lines the buffer holds, and once the input
    // has ended of what follows the last line end; a line longer than the
    // buffer's maximum is dropped with a warning.
    static void TakeCommands(LineBuffer* input, bool ended, const std::function<void(const QString&)>& take);

signals:
    void ReceiveCmdData(QString cmd);

protected:
    void run() override;
};
