#pragma once

#include <QObject>

class QSocketNotifier;

// The desktop's way to end a program (log-out, shutdown, Ctrl+C, kill):
// SIGTERM, SIGINT and SIGHUP. Once installed they no longer end the process
// at once; each arrives on the event loop as S_Terminate, so the program can
// take its normal way out. A child forked from the process (until its exec)
// still ends on them as by default.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers (once per process) and answers the one watcher.
    static TerminationSignals* Install();

signals:
    void S_Terminate(int signalNumber);

private slots:
    void R_Readable();

private:
    TerminationSignals();

    QSocketNotifier* m_notifier = nullptr;
};
