/*
 * Runs the workbook helper as a child process and turns its standard output into rows. ReadExcel
 * starts the helper with its memory and CPU limits on the command line, then polls it, draining
 * both pipes while it checks the wall clock and the output size itself. Rows are decoded only
 * after a normal exit with code 0; the other ends are logged and mapped to a Failure.
 */
#include "ExcelHelper.h"

#include "LogHelper.h"
#include "ParentDeath.h"
#include "SpawnedProcess.h"
#include "UtilsHelper.h"

#include <QElapsedTimer>

#include <unistd.h>

namespace {

void LogFailure(const QString& path, const QString& why)
{
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, QStringLiteral("读取表格失败 %1: %2").arg(path, why));
}

// What the helper said on its standard error, short: a sanitizer or crash
// report can run to pages.
QString Head(const QByteArray& text)
{
    // Cut to 300 bytes before decoding, so a long report costs little; simplified turns its line
    // breaks into spaces and keeps the log entry on one line.
    return QString::fromUtf8(text.left(300)).simplified();
}

} // namespace

QString ExcelHelper::ReaderProgram()
{
    return UtilsHelper::GetAppDirPath() + QStringLiteral("/ToviraExcelReader");
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path, Failure* failure)
{
    return ReadExcel(path, ReaderProgram(), Limits(), failure);
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path, const QString& program, const Limits& limits,
                                               Failure* failure)
{
    // A caller that passes no failure gets this local instead, so the code below can set the
    // reason without testing for null.
    Failure ignored = Failure::None;
    Failure& why = failure ? *failure : ignored;
    why = Failure::None;
    QList<Row> rows;
    // An empty path is no failure: it gives no rows, leaves the reason at None and logs nothing.
    if (path.isEmpty())
        return rows;
    // Spawned, not forked: a fork of the client copied its page tables,
    // holding the GUI thread a good part of a tenth of a second.
    SpawnedProcess helper;
    QElapsedTimer clock;
    clock.start();
    if (!helper.Start(program,
                      {QStringLiteral("--memory-mb"), QString::number(limits.memoryMb),
                       QStringLiteral("--cpu-seconds"), QString::number(limits.cpuSeconds), path},
                      {QStringLiteral("%1=%2").arg(QLatin1String(ParentDeath::kParentVariable)).arg(::getpid())})) {
        LogFailure(path, QStringLiteral("表格读取程序无法启动 %1 (%2)").arg(program, helper.ErrorString()));
        why = Failure::ReaderMissing;
        return rows;
    }
    QByteArray output;
    QByteArray errors;
    QString overrun;
    // Read as it comes, so the helper never waits on a full pipe; stop it at
    // the first limit it passes.
    while (overrun.isEmpty()) {
        // Taken before the reads: once the helper is seen to have ended, they still run one last
        // time, so what it wrote just before its end is kept.
        const bool running = helper.State() == SpawnedProcess::Status::Running;
        // Waits 1 to 100 ms at a time. With a limit of 30000 ms and 29950 elapsed the wait is 50
        // ms; past the limit it is 1 ms, never negative.
        if (running)
            helper.WaitForOutput(int(qBound<qint64>(1, limits.wallMs - clock.elapsed(), 100)));
        output += helper.ReadAllStandardOutput();
        const QByteArray more = helper.ReadAllStandardError();
        // Error output is drained throughout but kept only up to 8191 bytes: 4095 held plus one
        // last piece of 4096.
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
        helper.Kill();
        helper.WaitForFinished(5000);
        LogFailure(path, overrun);
        why = Failure::ReaderFailed;
        return rows;
    }
    // The exit code counts only after a normal exit, so a crash is ReaderFailed whatever number
    // comes with it.
    const bool exited = helper.State() == SpawnedProcess::Status::Exited;
    if (!exited || helper.ExitCode() != 0) {
        LogFailure(path, QStringLiteral("表格读取程序结束 (%1 %2): %3")
                             .arg(exited ? QStringLiteral("code") : QStringLiteral("crashed"))
                             .arg(helper.ExitCode())
                             .arg(Head(errors)));
        why = exited && helper.ExitCode() == kExitNoWorkbook     ? Failure::NoWorkbook
              : exited && helper.ExitCode() == kExitOutOfMemory ? Failure::ReaderOutOfMemory
                                                                 : Failure::ReaderFailed;
        return rows;
    }
    // Exit code 0 alone is not enough: output that does not decode is ReaderFailed too.
    if (!SheetRows::Decode(output, &rows)) {
        LogFailure(path, QStringLiteral("表格读取程序的输出不完整或格式不对"));
        why = Failure::ReaderFailed;
    }
    return rows;
}
