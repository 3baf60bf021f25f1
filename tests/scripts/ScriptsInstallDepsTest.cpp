// The package installation: as a user who is not root, on a machine without
// sudo, it names the missing packages and how to install them, and installs
// nothing; with nothing missing it asks dpkg once; while another process
// holds one of the package manager's locks it says so and waits, then goes on.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A folder with every program of /usr/bin and /bin but those named, which
// are the scripts given instead (or left out when empty).
class PathOfFakes
{
public:
    explicit PathOfFakes(const QMap<QString, QByteArray>& fakes)
    {
        for (const QString& folder : {QStringLiteral("/usr/bin"), QStringLiteral("/bin")}) {
            for (const QFileInfo& program : QDir(folder).entryInfoList(QDir::Files | QDir::System)) {
                if (!fakes.contains(program.fileName()))
                    QFile::link(program.absoluteFilePath(), m_dir.filePath(program.fileName()));
            }
        }
        for (auto it = fakes.begin(); it != fakes.end(); ++it) {
            if (it.value().isEmpty())
                continue;
            TestSupport::WriteAll(m_dir.filePath(it.key()), it.value());
            QFile::setPermissions(m_dir.filePath(it.key()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString Path() const { return m_dir.path(); }
    QString File(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The script run with the given PATH; its output comes out merged.
void StartScript(QProcess* script, const QString& path)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), path);
    script->setProcessEnvironment(env);
    script->setProcessChannelMode(QProcess::MergedChannels);
    script->start(QStringLiteral("/bin/bash"), {TestSupport::SourceDir() + QStringLiteral("/scripts/install-deps.sh")});
}

TEST(ScriptsInstallDeps, WithoutRootOrSudoItNamesTheMissingPackagesAndInstallsNothing)
{
    const PathOfFakes path({{QStringLiteral("sudo"), QByteArray()},
                            {QStringLiteral("id"), QByteArray("#!/bin/sh\necho 1000\n")},
                            // Every package looks missing.
                            {QStringLiteral("dpkg-query"), QByteArray("#!/bin/sh\nexit 1\n")},
                            {QStringLiteral("apt-get"), QByteArray("#!/bin/sh\ntouch \"$0.ran\"\n")}});
    QProcess script;
    StartScript(&script, path.Path());
    ASSERT_TRUE(script.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not stop";
    const QString output = QString::fromUtf8(script.readAll());
    EXPECT_NE(script.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("missing: build-essential cmake"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("sudo is not installed"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("apt-get install build-essential"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(path.File(QStringLiteral("apt-get.ran")))) << output.toStdString();
}

// Every package present: one question to dpkg for all of them (one a
// package took seconds at every start), and nothing installed.
TEST(ScriptsInstallDeps, WithNothingMissingItAsksDpkgOnceAndInstallsNothing)
{
    const PathOfFakes path({{QStringLiteral("dpkg-query"),
                             QByteArray("#!/bin/sh\necho asked >>\"$0.calls\"\n"
                                        "for a; do case \"$a\" in -*) ;; *) echo \"$a install ok installed\" ;; esac; done\n")},
                            {QStringLiteral("apt-get"), QByteArray("#!/bin/sh\ntouch \"$0.ran\"\n")}});
    QProcess script;
    StartScript(&script, path.Path());
    ASSERT_TRUE(script.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not stop";
    const QByteArray output = script.readAll();
    EXPECT_EQ(script.exitCode(), 0) << output.constData();
    EXPECT_EQ(TestSupport::ReadAll(path.File(QStringLiteral("dpkg-query.calls"))).count("asked"), 1);
    EXPECT_FALSE(QFile::exists(path.File(QStringLiteral("apt-get.ran")))) << output.constData();
}

struct HeldLock
{
    const char* name;
    // Where apt's settings put it, under the folder of the case.
    const char* file;
    // flock(2), as the flock command takes it; else fcntl(2), as apt and dpkg do.
    bool flock;
};

void PrintTo(const HeldLock& lock, std::ostream* out)
{
    *out << lock.name;
}

class ScriptsInstallDepsLock : public ::testing::TestWithParam<HeldLock>
{
};

// Another installation runs: the script says whose lock it waits for,
// installs nothing meanwhile, and goes on once the lock is free.
TEST_P(ScriptsInstallDepsLock, WaitsWithALineWhileAnotherProcessHoldsTheLockAndGoesOnAfter)
{
    const HeldLock held = GetParam();
    QTemporaryDir apt;
    ASSERT_TRUE(apt.isValid());
    for (const char* folder : {"dpkg", "lists", "archives"})
        ASSERT_TRUE(QDir(apt.path()).mkpath(QLatin1String(folder)));
    const QString lockFile = apt.filePath(QLatin1String(held.file));
    const QByteArray settings = "#!/bin/sh\nprintf \"%s\\n\" \"DPKG_STATUS='" + QFile::encodeName(apt.path())
                                + "/dpkg/status'\" \"LISTS='" + QFile::encodeName(apt.path()) + "/lists/'\" \"ARCHIVES='"
                                + QFile::encodeName(apt.path()) + "/archives/'\"\n";
    const PathOfFakes path({{QStringLiteral("id"), QByteArray("#!/bin/sh\necho 0\n")},
                            // Every package looks missing.
                            {QStringLiteral("dpkg-query"), QByteArray("#!/bin/sh\nexit 1\n")},
                            {QStringLiteral("apt-config"), settings},
                            {QStringLiteral("apt-get"), QByteArray("#!/bin/sh\necho \"$*\" >>\"$0.ran\"\n")}});

    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    ASSERT_GE(fd, 0);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(held.flock ? ::flock(fd, LOCK_EX) : ::fcntl(fd, F_SETLK, &range), 0);

    QProcess script;
    QByteArray output;
    StartScript(&script, path.Path());
    const QByteArray waiting = "Waiting for the package manager's lock: " + QFile::encodeName(lockFile)
                               + " is held by process " + QByteArray::number(QCoreApplication::applicationPid());
    const bool waited = TvTestTime::WaitFor([&] {
        output += script.readAll();
        return output.contains(waiting) || script.state() == QProcess::NotRunning;
    }, TvTestTime::Scaled(30000));
    EXPECT_TRUE(waited && output.contains(waiting)) << output.constData();
    EXPECT_FALSE(QFile::exists(path.File(QStringLiteral("apt-get.ran")))) << "apt ran while the lock was held";

    range.l_type = F_UNLCK;
    ASSERT_EQ(held.flock ? ::flock(fd, LOCK_UN) : ::fcntl(fd, F_SETLK, &range), 0);
    ::close(fd);
    ASSERT_TRUE(script.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not go on";
    output += script.readAll();
    EXPECT_EQ(script.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("The package manager's lock is free after")) << output.constData();
    const QList<QByteArray> runs = TestSupport::ReadAll(path.File(QStringLiteral("apt-get.ran"))).split('\n');
    ASSERT_GE(runs.size(), 2) << output.constData();
    EXPECT_TRUE(runs.at(0).endsWith("update -qq")) << runs.at(0).constData();
    EXPECT_TRUE(runs.at(1).contains("install -y -qq --no-install-recommends build-essential")) << runs.at(1).constData();
}

INSTANTIATE_TEST_SUITE_P(, ScriptsInstallDepsLock,
    ::testing::Values(HeldLock{"FrontendByFcntl", "dpkg/lock-frontend", false},
                      HeldLock{"DpkgByFcntl", "dpkg/lock", false},
                      HeldLock{"ListsByFlock", "lists/lock", true},
                      HeldLock{"ArchivesByFlock", "archives/lock", true}),
    [](const ::testing::TestParamInfo<HeldLock>& info) { return std::string(info.param.name); });

} // namespace
