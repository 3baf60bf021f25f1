// The demo command builds only the programs and what they load, and an
// unchanged tree builds nothing the second time.
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList DemoTargets()
{
    QProcess script;
    script.start("bash", {TestSupport::SourceDir() + "/scripts/demo-targets.sh"});
    script.waitForFinished(TvTestTime::Scaled(30000));
    return QString::fromUtf8(script.readAllStandardOutput()).split(QRegExp("\\s+"), Qt::SkipEmptyParts);
}

// Runs ninja on the build tree with the arguments; answers what it printed.
QByteArray Ninja(const QStringList& arguments)
{
    QProcess ninja;
    ninja.setProcessChannelMode(QProcess::MergedChannels);
    ninja.start(QStringLiteral(TV_MAKE_PROGRAM), QStringList{"-C", TV_BUILD_DIR} + arguments);
    if (!ninja.waitForFinished(TvTestTime::Scaled(120000)))
        return "ninja did not finish";
    return ninja.readAll();
}

// Whether a build input lies in a folder named tests or bench of the checkout
// (whose own folder name may hold those letters, as "wt-daytests" does).
bool InTestsOrBench(QByteArray path)
{
    const QByteArray source = TestSupport::SourceDir().toUtf8() + '/';
    if (path.startsWith(source))
        path = path.mid(source.size());
    for (const QByteArray& part : path.split('/')) {
        if (part == "tests" || part == "bench")
            return true;
    }
    return false;
}

class ScriptsDemoBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStringLiteral(TV_GENERATOR) != QLatin1String("Ninja"))
            GTEST_SKIP() << "needs a Ninja build tree";
        m_targets = DemoTargets();
        ASSERT_TRUE(m_targets.contains("ToviraClient_EP")) << m_targets.join(' ').toStdString();
    }
    QStringList m_targets;
};

TEST_F(ScriptsDemoBuild, BuildsTheProgramsAndNothingOfTheTests)
{
    const QByteArray inputs = Ninja(QStringList{"-t", "inputs"} + m_targets);
    for (const QByteArray& line : inputs.split('\n'))
        EXPECT_FALSE(InTestsOrBench(line.trimmed())) << line.constData();
}

TEST_F(ScriptsDemoBuild, AnUnchangedTreeHasNoBuildStep)
{
    // The targets were built before this test program: building them again does nothing.
    // (A dry run cannot tell: it always counts the check of the source globs.)
    const QByteArray plan = Ninja(m_targets);
    EXPECT_TRUE(plan.contains("ninja: no work to do.")) << plan.constData();
}

} // namespace
