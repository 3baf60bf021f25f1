// A script given a wrong argument stops before it installs, builds or tests
// anything, names what is wrong and says how it is used; the build without
// its tools says where they come from. Each runs from a scratch tree whose
// other scripts only report that they were started.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct WrongUse
{
    const char* name;
    const char* script;
    QStringList arguments;
    const char* variable; // set in the environment as "NAME=value", or nullptr
    const char* says;
};

void PrintTo(const WrongUse& row, std::ostream* out)
{
    *out << row.name;
}

// The scripts the others start; in the scratch tree each only says it began.
const char* const kHelpers[] = {"install-deps.sh", "build.sh",     "check-layers.sh", "unity-locals.sh",
                                "form-styles.sh",  "demo-targets.sh", "demo-edition.sh", "xvfb.sh"};
const char kStarted[] = "STARTED";

bool MakeScratchTree(const QTemporaryDir& dir, const QString& script)
{
    if (!QDir(dir.path()).mkpath(QStringLiteral("scripts")))
        return false;
    for (const char* helper : kHelpers) {
        const QString name = QString::fromLatin1(helper);
        if (name == script)
            continue;
        TestSupport::WriteAll(dir.filePath("scripts/" + name),
                              QByteArray("echo ") + kStarted + ' ' + helper + "\nexit 1\n");
    }
    return QFile::copy(TestSupport::SourceDir() + "/scripts/" + script, dir.filePath("scripts/" + script));
}

class ScriptsUsage : public ::testing::TestWithParam<WrongUse>
{
};

TEST_P(ScriptsUsage, StopsBeforeAnyWorkAndSaysWhatIsWrong)
{
    const WrongUse& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = QString::fromLatin1(row.script);
    ASSERT_TRUE(MakeScratchTree(dir, script));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TV_DEMO_EDITION"));
    env.remove(QStringLiteral("TV_FUZZ_SECONDS"));
    // No display is needed to stop at a wrong argument.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (row.variable) {
        const QString variable = QString::fromUtf8(row.variable);
        const int eq = variable.indexOf('=');
        env.insert(variable.left(eq), variable.mid(eq + 1));
    }
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/bin/bash"), QStringList {dir.filePath("scripts/" + script)} + row.arguments);
    ASSERT_TRUE(run.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not stop";
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("usage:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8(row.says))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String(kStarted))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptsUsage,
    ::testing::Values(
        WrongUse {"BuildKind", "build.sh", {"debug"}, nullptr, "unknown build kind \"debug\""},
        WrongUse {"DemoArgument", "run-demo.sh", {"4"}, nullptr, "TV_DEMO_EDITION"},
        WrongUse {"DemoEdition", "run-demo.sh", {}, "TV_DEMO_EDITION=5", "TV_DEMO_EDITION is \"5\""},
        WrongUse {"EditionFolderWithoutEdition", "demo-edition.sh", {}, nullptr, "must be 0, 1, 2, 3 or 4"},
        WrongUse {"EditionFolderOfNoEdition", "demo-edition.sh", {"9"}, nullptr, "not \"9\""},
        WrongUse {"FuzzSeconds", "fuzz.sh", {"ten"}, nullptr, "not \"ten\""},
        WrongUse {"FuzzWithoutEnd", "fuzz.sh", {}, "TV_FUZZ_SECONDS=0", "not \"0\""},
        WrongUse {"TestCommandArgument", "run-tests.sh", {"DoorsProgram"}, nullptr, "Running one test"},
        WrongUse {"TestDisplayRunNotSourced", "xvfb.sh", {}, nullptr, "source scripts/xvfb.sh; start_xvfb"},
        WrongUse {"PicturesArgument", "screenshots.sh", {"docs/main-window.png"}, nullptr, "no arguments"}),
    [](const ::testing::TestParamInfo<WrongUse>& info) { return std::string(info.param.name); });

// Before the packages are installed the build says where its tools come from.
TEST(ScriptsBuildTools, WithoutCmakeTheBuildNamesWhatInstallsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeScratchTree(dir, QStringLiteral("build.sh")));
    // A PATH with what the script needs before its build, and no cmake.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString dirname = QStandardPaths::findExecutable(QStringLiteral("dirname"));
    ASSERT_FALSE(dirname.isEmpty());
    ASSERT_TRUE(QFile::link(dirname, bin.filePath(QStringLiteral("dirname"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path());
    env.insert(QStringLiteral("TV_JOBS"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/bin/bash"), {dir.filePath(QStringLiteral("scripts/build.sh")), QStringLiteral("release")});
    ASSERT_TRUE(run.waitForFinished(TvTestTime::Scaled(30000))) << "the script did not stop";
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("cmake is not installed: bash scripts/install-deps.sh installs")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("command not found"))) << output.toStdString();
}

} // namespace
