#pragma once

#include <QProcess>

// The workbook helper's process: it ends with the client however the client
// ends (SIGTERM in the middle of an import included), rather than running on
// to its own time limit.
class ExcelReaderProcess : public QProcess
{
public:
    ExcelReaderProcess();

protected:
    void setupChildProcess() override;

private:
    qint64 m_parentPid = 0;
};
