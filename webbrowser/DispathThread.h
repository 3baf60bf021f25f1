#pragma once

#include <QString>
#include <QThread>

// Reads process message lines from standard input. Lines that begin with
// "TV: " go to the GUI thread without that prefix; every other line (the
// relay's filler lines among them) is dropped.
class DispathThread : public QThread
{
    Q_OBJECT
public:
    DispathThread();

    // The part of a line after "TV: ", or a null string for lines without it.
    static QString CommandOf(const QByteArray& line);

signals:
    void ReceiveCmdData(QString cmd);

protected:
    void run() override;
};
