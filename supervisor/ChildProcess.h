#pragma once

#include <QProcess>

// A child program's process that does not outlive Corvane: the kernel sends
// it SIGTERM when Corvane dies, however Corvane ends (kill -9 included).
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    explicit ChildProcess(QObject* parent = nullptr);

protected:
    void setupChildProcess() override;

private:
    qint64 m_parentPid = 0;
};
