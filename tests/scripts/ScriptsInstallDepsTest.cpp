// The package installation as a user who is not root, on a machine without
// sudo: it names the missing packages and how to install them, and installs
// nothing.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(ScriptsInstallDeps, WithoutRootOrSudoItNamesTheMissingPackagesAndInstallsNothing)
{
    const PathOfFakes path({{QStringLiteral("sudo"), QByteArray()},
                            {QStringLiteral("id"), QByteArray("#!/bin/sh\necho 1000\n")},
                            // Every package looks missing.
                            {QStringLiteral("dpkg-query"), QByteArray("#!/bin/sh\nexit 1\n")},
                            {QStringLiteral("apt-get"), QByteArray("#!/bin/sh\ntouch \"$0.ran\"\n")}});
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), path.Path());
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("/bin/bash"), {TestSupport::SourceDir() + QStringLiteral("/scripts/install-deps.sh")});
    ASSERT_TRUE(script.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not stop";
    const QString output = QString::fromUtf8(script.readAll());
    EXPECT_NE(script.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("missing: build-essential cmake"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("sudo is not installed"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("apt-get install build-essential"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(path.File(QStringLiteral("apt-get.ran")))) << output.toStdString();
}

} // namespace
