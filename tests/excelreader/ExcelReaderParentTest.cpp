#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

// The helper ends with the program that started it, which hands it its id in
// the environment.
namespace {

QString HelperProgram()
{
    return TestSupport::BinDir() + QStringLiteral("/ToviraExcelReader");
}

// Gone, or a zombie its new parent has not reaped yet.
bool Ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

TEST(ExcelReaderParent, EndsWhenItsStarterEndsMidway)
{
    QTemporaryDir dir;
    // Opening a pipe without a writer holds the helper until the end.
    const QString book = dir.filePath(QStringLiteral("book.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(book).constData(), 0600), 0);
    QProcess starter;
    starter.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("TV_END_WITH_PARENT=$$ \"$0\" --memory-mb 1024 --cpu-seconds 20 \"$1\" & "
                                  "echo $!; wait"),
                   HelperProgram(), book});
    ASSERT_TRUE(starter.waitForStarted());
    while (!starter.canReadLine() && starter.waitForReadyRead(TvTestTime::Scaled(10000))) {
    }
    ASSERT_TRUE(starter.canReadLine());
    const qint64 helper = starter.readLine().trimmed().toLongLong();
    ASSERT_GT(helper, 0);
    EXPECT_FALSE(Ended(helper));
    starter.kill();
    ASSERT_TRUE(starter.waitForFinished(TvTestTime::Scaled(10000)));
    const bool ended = TvTestTime::WaitFor([helper] { return Ended(helper); }, TvTestTime::Scaled(10000));
    if (!ended)
        ::kill(pid_t(helper), SIGKILL);
    EXPECT_TRUE(ended);
}

TEST(ExcelReaderParent, EndsAtOnceWhenItsStarterIsAlreadyGone)
{
    // Its parent here is this test, not the process named.
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TV_END_WITH_PARENT"), QStringLiteral("1"));
    helper.setProcessEnvironment(environment);
    helper.start(HelperProgram(), {QStringLiteral("--memory-mb"), QStringLiteral("1024"),
                                   QStringLiteral("--cpu-seconds"), QStringLiteral("20"),
                                   TestSupport::BinDir() + QStringLiteral("/../tests/phrase_sheets/gaps.xls")});
    ASSERT_TRUE(helper.waitForFinished(TvTestTime::Scaled(30000)));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(helper.readAllStandardOutput().isEmpty());
}

} // namespace
