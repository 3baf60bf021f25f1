/*
 * Reads a workbook by running a separate reader program and decoding what it writes to standard
 * output. The program gets its memory and CPU limits as arguments, while this side enforces the
 * wall time and output size. A failure to start, a passed limit or a bad exit is logged and gives
 * an empty list, so partial output is never decoded in those cases.
 */
#include "ExcelHelper.h"

#include "LogHelper.h"
#include "UtilsHelper.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

namespace {

// Guards g_program, since a read may run on a worker thread while the program is set on another.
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
    // Cut in bytes before conversion, then simplified so that line breaks become spaces and the
    // log entry stays on one line.
    return QString::fromUtf8(text.left(300)).simplified();
}

} // namespace

QString ExcelHelper::ReaderProgram()
{
    QMutexLocker lock(&g_programLock);
    // An empty setting stands for the reader beside the application, so setting an empty string
    // restores the default.
    return g_program.isEmpty() ? UtilsHelper::GetAppDirPath() + QStringLiteral("/ToviraExcelReader") : g_program;
}

void ExcelHelper::SetReaderProgram(const QString& program)
{
    QMutexLocker lock(&g_programLock);
    g_program = program;
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path)
{
    return ReadExcel(path, ReaderProgram(), Limits());
}

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path, const QString& program, const Limits& limits)
{
    QList<Row> rows;
    if (path.isEmpty())
        return rows;
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    // A read from standard input meets end of file at once instead of waiting.
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.start(program, {QStringLiteral("--memory-mb"), QString::number(limits.memoryMb),
                           QStringLiteral("--cpu-seconds"), QString::number(limits.cpuSeconds), path});
    QElapsedTimer clock;
    clock.start();
    if (!helper.waitForStarted(limits.wallMs)) {
        LogFailure(path, QStringLiteral("表格读取程序无法启动 %1 (%2)").arg(program, helper.errorString()));
        return rows;
    }
    QByteArray output;
    QByteArray errors;
    QString failure;
    // Read as it comes, so the helper never waits on a full pipe; stop it at
    // the first limit it passes.
    while (failure.isEmpty()) {
        // Sampled before the reads below: when the helper exits during this pass, the loop goes
        // round once more and collects its last output before it stops.
        const bool running = helper.state() == QProcess::Running;
        // Waits in slices of at most 100 ms so the limits are checked often. With 30 ms left it
        // waits 30; past the limit it waits 1, since a negative timeout would mean no timeout at
        // all.
        if (running)
            helper.waitForReadyRead(int(qBound<qint64>(1, limits.wallMs - clock.elapsed(), 100)));
        output += helper.readAllStandardOutput();
        const QByteArray more = helper.readAllStandardError();
        // Errors are always drained but kept only while below 4096 bytes, so at most 4095 + 4096 =
        // 8191 bytes are held.
        if (errors.size() < 4096)
            errors += more.left(4096);
        if (output.size() > limits.maxOutputBytes)
            failure = QStringLiteral("表格读取程序输出超过%1字节").arg(limits.maxOutputBytes);
        else if (clock.elapsed() > limits.wallMs)
            failure = QStringLiteral("表格读取超过%1毫秒").arg(limits.wallMs);
        else if (!running)
            break;
    }
    if (!failure.isEmpty()) {
        helper.kill();
        // Gives the killed process up to five seconds to end before the QProcess object goes.
        helper.waitForFinished(5000);
        LogFailure(path, failure);
        return rows;
    }
    helper.waitForFinished(int(qMax<qint64>(1, limits.wallMs - clock.elapsed())));
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        LogFailure(path, QStringLiteral("表格读取程序结束 (%1 %2): %3")
                             .arg(helper.exitStatus() == QProcess::NormalExit ? QStringLiteral("code")
                                                                              : QStringLiteral("crashed"))
                             .arg(helper.exitCode())
                             .arg(Head(errors)));
        return rows;
    }
    if (!SheetRows::Decode(output, &rows))
        LogFailure(path, QStringLiteral("表格读取程序的输出不完整或格式不对"));
    return rows;
}
