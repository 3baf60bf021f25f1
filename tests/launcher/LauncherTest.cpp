#include <gtest/gtest.h>

#include "LauncherEnv.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program folder of its own: a copy of the launcher, with or without a
// stand-in supervisor that records how it was started.
class LauncherFolder
{
public:
    LauncherFolder()
    {
        m_launcher = m_dir.filePath("Launcher");
        QFile::copy(TestSupport::BinDir() + "/Launcher", m_launcher);
        QFile::setPermissions(m_launcher, QFile::permissions(m_launcher) | QFile::ExeOwner);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    void SetEnv(const QString& key, const QString& value) { m_extraEnv.insert(key, value); }

    // Written aside and renamed, so the launcher never sees half a script.
    void AddSupervisor()
    {
        const QString temp = Path("Corvane.tmp");
        TestSupport::WriteAll(temp, "#!/bin/sh\n"
                                    "printf '%s\\n' \"$LD_LIBRARY_PATH\" \"$PWD\" > started.tmp\n"
                                    "mv started.tmp started\n");
        QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::rename(temp, Path("Corvane"));
    }

    void WriteConfig(const QByteArray& text)
    {
        QDir().mkpath(m_home.Path() + "/config/Tovira");
        TestSupport::WriteAll(m_home.Path() + "/config/Tovira/launcher.conf", text);
    }

    void Start(const QStringList& args, const QByteArray& libraryPath = "/old/lib")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH", QString::fromUtf8(libraryPath));
        env.insert("TV_LAUNCHER_RETRY_MS", "50");
        env.insert("XDG_CONFIG_HOME", m_home.Path() + "/config");
        env.insert(m_extraEnv);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QDir::tempPath());
        m_process.start(m_launcher, args);
        m_process.waitForStarted(TvTestTime::Scaled(10000));
    }

    bool Finish() { return m_process.waitForFinished(TvTestTime::Scaled(15000)) && m_process.exitStatus() == QProcess::NormalExit; }
    QProcess& Process() { return m_process; }

    ~LauncherFolder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TvTestTime::Scaled(5000));
        }
    }

private:
    TestSupport::ScopedHome m_home;
    QTemporaryDir m_dir;
    QString m_launcher;
    QProcessEnvironment m_extraEnv;
    QProcess m_process;
};

} // namespace

TEST(Launcher, GivenCommandRunsDirectlyWithoutShellAndNeverTheSupervisor)
{
    LauncherFolder folder;
    folder.AddSupervisor();
    folder.Start({"/bin/echo", "a  b", "$HOME;x", "`id`"});
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 0);
    EXPECT_EQ(folder.Process().readAllStandardOutput(), "a  b $HOME;x `id`\n");
    EXPECT_FALSE(QFile::exists(folder.Path("started")));
}

TEST(Launcher, CommandThatCannotStartIsReportedOnceWithItsErrorCode)
{
    LauncherFolder folder;
    folder.Start({"tv-no-such-program"});
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 127);
    EXPECT_EQ(folder.Process().readAllStandardOutput(), "2\n"); // ENOENT
}

TEST(Launcher, WithoutSupervisorRetriesUntilItAppearsThenStartsItFromTheProgramFolder)
{
    LauncherFolder folder;
    folder.Start({});
    // Each failed attempt prints its error code; wait for two of them.
    QByteArray output;
    ASSERT_TRUE(TvTestTime::WaitFor(
        [&] {
            output += folder.Process().readAllStandardOutput();
            return output.count('\n') >= 2;
        },
        10000));
    EXPECT_TRUE(output.startsWith("2\n2\n")) << output.constData();
    EXPECT_EQ(folder.Process().state(), QProcess::Running);

    folder.AddSupervisor();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return QFile::exists(folder.Path("started")); }, 10000));
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 0);
    const QList<QByteArray> lines = TestSupport::ReadAll(folder.Path("started")).split('\n');
    EXPECT_EQ(lines.value(0), "/old/lib"); // no settings file: library path untouched
    EXPECT_EQ(QDir(QString::fromUtf8(lines.value(1))).canonicalPath(), QDir(folder.Path(".")).canonicalPath());
}

// An end signal during the wait between attempts ends the launcher at once,
// not after the retry period.
TEST(Launcher, EndSignalWhileWaitingToRetryEndsItAtOnce)
{
    LauncherFolder folder;
    folder.SetEnv("TV_LAUNCHER_RETRY_MS", "600000");
    folder.Start({});
    QByteArray output;
    ASSERT_TRUE(TvTestTime::WaitFor(
        [&] {
            output += folder.Process().readAllStandardOutput();
            return output.contains('\n');
        },
        10000));
    folder.Process().terminate();
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 0);
    EXPECT_FALSE(QFile::exists(folder.Path("started")));
}

// A child that failed or was killed is not reported as a success.
TEST(Launcher, EndsWithTheCodeOfHowItsChildEnded)
{
    const struct {
        QStringList command;
        int code;
    } cases[] = {
        {{"/bin/sh", "-c", "exit 0"}, 0},
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "kill -9 $$"}, 128 + 9},
        {{"/bin/sh", "-c", "kill -SEGV $$"}, 128 + 11},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.command.join(' ').toStdString());
        LauncherFolder folder;
        folder.Start(one.command);
        ASSERT_TRUE(folder.Finish());
        EXPECT_EQ(folder.Process().exitCode(), one.code);
    }
}

TEST(Launcher, SupervisorKilledWithSignalNineEndsTheLauncherWithAFailure)
{
    LauncherFolder folder;
    const QString script = folder.Path("Corvane");
    TestSupport::WriteAll(script, "#!/bin/sh\nkill -9 $$\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.Start({});
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 128 + 9);
}

// The end the launcher was asked for, passed on to its child, is no failure.
TEST(Launcher, TerminationPassedOnToTheChildEndsItWithZero)
{
    LauncherFolder folder;
    folder.Start({"/bin/sleep", "60"});
    ASSERT_EQ(folder.Process().state(), QProcess::Running);
    // The launcher installs its handlers right after it starts: until then a
    // SIGTERM would end it by default, so wait for its child first.
    ASSERT_TRUE(TvTestTime::WaitFor(
        [&] {
            QProcess pgrep;
            pgrep.start("pgrep", {"-P", QString::number(folder.Process().processId()), "sleep"});
            return pgrep.waitForFinished(TvTestTime::Scaled(5000)) && pgrep.exitCode() == 0;
        },
        10000));
    folder.Process().terminate();
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 0);
}

// An end signal that comes once the child has been collected is not passed
// on: the child's id may already name another process by then.
TEST(Launcher, EndSignalAfterItsChildWasCollectedReachesNoOtherProcess)
{
    LauncherFolder folder;
    const QString record = folder.Path("late-signal.log");
    folder.SetEnv("LD_PRELOAD", QStringLiteral(LAUNCHER_LATE_SIGNAL));
    folder.SetEnv("TV_LATE_SIGNAL_LOG", record);
    // A sanitizer runtime is then no longer the first library loaded.
    folder.SetEnv("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    folder.Start({"/bin/true"});
    ASSERT_TRUE(folder.Finish());
    const QByteArray recorded = TestSupport::ReadAll(record);
    ASSERT_TRUE(recorded.startsWith("collected ")) << recorded.constData();
    EXPECT_FALSE(recorded.contains("kill ")) << recorded.constData();
    // The end asked for is still no failure.
    EXPECT_EQ(folder.Process().exitCode(), 0);
}

TEST(Launcher, QtFolderLeadsTheChildsLibraryPathAndPathIsKept)
{
    LauncherFolder folder;
    folder.WriteConfig("# Qt of this machine\n[Launcher]\nQTDIR = /opt/qt 5\n");
    folder.Start({"/usr/bin/env"});
    ASSERT_TRUE(folder.Finish());
    const QList<QByteArray> env = folder.Process().readAllStandardOutput().split('\n');
    EXPECT_TRUE(env.contains("LD_LIBRARY_PATH=/opt/qt 5/lib:/old/lib"));
    EXPECT_TRUE(env.contains("PATH=" + qgetenv("PATH")));
}

TEST(Launcher, SettingsFileWithoutQtFolderStopsWithTheErrorAndStartsNothing)
{
    LauncherFolder folder;
    folder.AddSupervisor();
    folder.WriteConfig("QTDIR=\n");
    folder.Start({});
    ASSERT_TRUE(folder.Finish());
    EXPECT_EQ(folder.Process().exitCode(), 0);
    EXPECT_TRUE(folder.Process().readAllStandardError().contains(
        "We apologize for this inconvenience, but an error has been detected. Please re-install."));
    EXPECT_FALSE(QFile::exists(folder.Path("started")));
}

TEST(LauncherEnv, LibraryPathWithoutEarlierValueIsTheQtFolderAlone)
{
    EXPECT_EQ(LauncherEnv::LibraryPathWith("/q", nullptr), "/q/lib");
    EXPECT_EQ(LauncherEnv::LibraryPathWith("/q", ""), "/q/lib");
    EXPECT_EQ(LauncherEnv::LibraryPathWith("/q", "/a:/b"), "/q/lib:/a:/b");
}
