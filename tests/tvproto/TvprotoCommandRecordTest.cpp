// The stand-in keeps the commands the client sent in memory only for tests,
// which ask for it: over an agent's shift they would pile up unread.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts a separate probe program for each switch setting, tells it how many commands to send, and
// compares the "kept N of M" line it prints with what that setting should give. Each row pairs a
// switch value with whether commands are kept. The switch and scenario path reach the probe only
// through its own environment, so this process's environment stays unchanged.
struct KeepCase
{
    const char* name;
    const char* keep; // the switch's value; null: not set
    bool kept;
};

class CommandRecordKept : public ::testing::TestWithParam<KeepCase>
{
};

TEST_P(CommandRecordKept, OnlyAProgramThatAsksKeepsTheCommands)
{
    const KeepCase& c = GetParam();
    const unsigned seed = TestSupport::RandomSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // bounded(40) yields 0 to 39, so 1 to 40 commands are sent; with none sent, keeping and
    // dropping would print the same count.
    const int sent = 1 + int(QRandomGenerator(seed).bounded(40));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(TestSupport::WriteAll(home.path() + "/scenario.json", "{}"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("APPDATA", home.path() + "/appdata");
    env.insert("TVPROTO_SCENARIO", home.path() + "/scenario.json");
    // The inherited environment may already hold the switch, which would spoil the not-set case.
    env.remove("TVPROTO_KEEP_COMMANDS");
    if (c.keep)
        env.insert("TVPROTO_KEEP_COMMANDS", QString::fromLatin1(c.keep));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationDirPath() + "/tvproto_commands_probe", {QString::number(sent)});
    // This is also false when the probe could not be started.
    ASSERT_TRUE(probe.waitForFinished(TvTestTime::Scaled(20000))) << "the probe did not end";
    const QByteArray out = probe.readAllStandardOutput();
    // With 7 sent, "kept 7 of 7" when on, otherwise "kept 0 of 7".
    const QByteArray expected = "kept " + QByteArray::number(c.kept ? sent : 0) + " of " + QByteArray::number(sent);
    EXPECT_EQ(out.trimmed().toStdString(), expected.toStdString()) << probe.readAllStandardError().toStdString();
}

// The "0" row shows that the switch's value counts, not its mere presence.
INSTANTIATE_TEST_SUITE_P(Switch, CommandRecordKept,
                         ::testing::Values(KeepCase{"NotSet", nullptr, false}, KeepCase{"Off", "0", false},
                                           KeepCase{"On", "1", true}),
                         [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

} // namespace
