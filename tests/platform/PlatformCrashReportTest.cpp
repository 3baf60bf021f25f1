// The project's own crash-dump library: a program that crashes on purpose
// leaves a text report in the dump folder and still dies of its signal.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the crasher and answers the signal that ended it (0: it was not a signal).
int CrashWith(const QString& folder, const char* how)
{
    const QByteArray program = (QCoreApplication::applicationDirPath() + "/dumptool_crasher").toLocal8Bit();
    const QByteArray library = (TestSupport::BinDir() + "/libDumpTool.so").toLocal8Bit();
    const QByteArray target = folder.toLocal8Bit();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(library.constData()),
                    const_cast<char*>(target.constData()), const_cast<char*>(how), nullptr};
    // In a sanitized build the sanitizer would take the fatal signals first.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "handle_segv=0:handle_abort=0");
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
    qputenv("ASAN_OPTIONS", sanitizer);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

struct CrashCase
{
    const char* how;
    int signalNumber;
    const char* signalName;
};

class PlatformCrashReport : public ::testing::TestWithParam<CrashCase>
{
};

TEST_P(PlatformCrashReport, WritesAnOwnerOnlyReportAndEndsWithTheSignal)
{
    const CrashCase& crash = GetParam();
    QTemporaryDir home;
    const QString folder = home.path() + "/DUMP/";
    ASSERT_EQ(CrashWith(folder, crash.how), crash.signalNumber);

    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    const QStringList reports = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1) << reports.join(' ').toStdString();
    EXPECT_TRUE(reports.first().startsWith("minidump_9.8.7_")) << reports.first().toStdString();
    const QString path = folder + reports.first();
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0FFF & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                          | QFile::WriteUser),
              0);

    const QByteArray report = TestSupport::ReadAll(path);
    EXPECT_TRUE(report.contains("signal: " + QByteArray::number(crash.signalNumber) + " (" + crash.signalName + ")"))
        << report.constData();
    EXPECT_TRUE(report.contains("version: 9.8.7")) << report.constData();
    EXPECT_TRUE(report.contains("dumptool_crasher")) << report.constData();
    // The crashing thread's backtrace names the function, the other thread is listed.
    EXPECT_TRUE(report.contains("(crashed):")) << report.constData();
    EXPECT_TRUE(report.contains("CrashHere")) << report.constData();
    EXPECT_TRUE(report.contains("Other threads")) << report.constData();
    EXPECT_TRUE(report.contains("\n  thread ")) << report.constData();
}

INSTANTIATE_TEST_SUITE_P(Faults, PlatformCrashReport,
                         ::testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV"}, CrashCase{"abort", SIGABRT, "SIGABRT"}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.how); });

} // namespace
