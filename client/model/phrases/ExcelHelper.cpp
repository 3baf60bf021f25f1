#include "ExcelHelper.h"

#include "ExcelReaderProcess.h"

#include "LogHelper.h"
#include "UtilsHelper.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_programLock;
QString g_program;

void LogFailure(const QString& path, const QString& why)
{
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, QStringLiteral("读取表格失败 %1: %2").arg(path, why));
}

// What the helper said on its standard error, short: a sanitizer or crash
// report can run to pages.
QString Head(const QByteArray& text)
{
    return QString::fromUtf8(text.left(300)).simplified();
}

} // namespace

QString ExcelHelper::ReaderProgram()
{
    QMutexLocker lock(&g_programLock);
    return g_program.isEmpty() ? UtilsHelper::GetAppDirPath() + QStringLiteral("/ToviraExcelReader") : g_program;
}

void ExcelHelper::SetReaderProgram(const QString& program)
{
    QMutexLocker lock(&g_programLock);
    g_program = program;
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path, Failure* failure)
{
    return ReadExcel(path, ReaderProgram(), Limits(), failure);
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path, const QString& program, const Limits& limits,
                                               Failure* failure)
{
    Failure ignored = Failure::None;
    Failure& why = failure ? *failure : ignored;
    why = Failure::None;
    QList<Row> rows;
    if (path.isEmpty())
        return rows;
    ExcelReaderProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.start(program, {QStringLiteral("--memory-mb"), QString::number(limits.memoryMb),
                           QStringLiteral("--cpu-seconds"), QString::number(limits.cpuSeconds), path});
    QElapsedTimer clock;
    clock.start();
    if (!helper.waitForStarted(limits.wallMs)) {
        LogFailure(path, QStringLiteral("表格读取程序无法启动 %1 (%2)").arg(program, helper.errorString()));
        why = Failure::ReaderMissing;
        return rows;
    }
    QByteArray output;
    QByteArray errors;
    QString overrun;
    // Read as it comes, so the helper never waits on a full pipe; stop it at
    // the first limit it passes.
    while (overrun.isEmpty()) {
        const bool running = helper.state() == QProcess::Running;
        if (running)
            helper.waitForReadyRead(int(qBound<qint64>(1, limits.wallMs - clock.elapsed(), 100)));
        output += helper.readAllStandardOutput();
        const QByteArray more = helper.readAllStandardError();
        if (errors.size() < 4096)
            errors += more.left(4096);
        if (output.size() > limits.maxOutputBytes)
            overrun = QStringLiteral("表格读取程序输出超过%1字节").arg(limits.maxOutputBytes);
        else if (clock.elapsed() > limits.wallMs)
            overrun = QStringLiteral("表格读取超过%1毫秒").arg(limits.wallMs);
        else if (!running)
            break;
    }
    if (!overrun.isEmpty()) {
        helper.kill();
        helper.waitForFinished(5000);
        LogFailure(path, overrun);
        why = Failure::ReaderFailed;
        return rows;
    }
    helper.waitForFinished(int(qMax<qint64>(1, limits.wallMs - clock.elapsed())));
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        LogFailure(path, QStringLiteral("表格读取程序结束 (%1 %2): %3")
                             .arg(helper.exitStatus() == QProcess::NormalExit ? QStringLiteral("code")
                                                                              : QStringLiteral("crashed"))
                             .arg(helper.exitCode())
                             .arg(Head(errors)));
        const bool exited = helper.exitStatus() == QProcess::NormalExit;
        why = exited && helper.exitCode() == kExitNoWorkbook     ? Failure::NoWorkbook
              : exited && helper.exitCode() == kExitOutOfMemory ? Failure::ReaderOutOfMemory
                                                                 : Failure::ReaderFailed;
        return rows;
    }
    if (!SheetRows::Decode(output, &rows)) {
        LogFailure(path, QStringLiteral("表格读取程序的输出不完整或格式不对"));
        why = Failure::ReaderFailed;
    }
    return rows;
}
