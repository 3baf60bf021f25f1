// How the whole-program tests end a client: the agent's way (SIGTERM, which
// the client takes on its quit's route), with what the sanitizer tree's leak
// checker finds at that end failing the test. Checked on a stand-in that
// takes SIGTERM as the client does and leaves blocks behind or not.
#include "ClientProgramSupport.h"

#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using ClientProgram::RunningClient;

struct EndCase {
    const char* name;
    const char* mode;
    bool leaves; // blocks left behind at the end
};

void PrintTo(const EndCase& end, std::ostream* out)
{
    *out << end.name;
}

class ClientEnd : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(ClientEnd, FailsWhereTheLeakCheckerFindsBlocksLeft)
{
    const EndCase& end = GetParam();
    QProcessEnvironment env;
    env.insert("TV_END_PROBE", end.mode);
    RunningClient probe(env, TestSupport::BinDir() + "/tv_end_probe");
    ASSERT_TRUE(probe.Started());
    if (QByteArray(end.mode) == "leak-now") {
        // Ended by itself before the test ends it.
        ASSERT_TRUE(probe.Process().waitForFinished(TvTestTime::Scaled(20000)));
    } else {
        // SIGTERM before the handler is set would end it by the signal.
        while (!probe.Output().contains("end probe: ready")
               && probe.Process().waitForReadyRead(TvTestTime::Scaled(20000))) {
        }
        ASSERT_TRUE(probe.Output().contains("end probe: ready")) << probe.Errors().constData();
    }
    const ::testing::AssertionResult ended = probe.End();
    if (end.leaves && RunningClient::LeakChecked()) {
        EXPECT_FALSE(ended) << probe.Errors().constData();
        EXPECT_TRUE(probe.Errors().contains("LeakSanitizer")) << probe.Errors().constData();
    } else {
        EXPECT_TRUE(ended);
    }
    EXPECT_EQ(probe.Process().exitStatus(), QProcess::NormalExit);
}

INSTANTIATE_TEST_SUITE_P(Ends, ClientEnd,
                         ::testing::Values(EndCase{"clean on its quit", "clean", false},
                                           EndCase{"leaving blocks on its quit", "leak", true},
                                           EndCase{"leaving blocks before it is ended", "leak-now", true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return TestSupport::CaseName(info.param.name); });

TEST(ClientSanitizerReport, IsFoundWhereItStarts)
{
    const struct {
        QByteArray errors;
        int at;
    } cases[] = {
        {"login: ok\n", -1},
        {"a\n==4711==ERROR: LeakSanitizer: detected memory leaks\n", 2},
        {"==12==ERROR: AddressSanitizer: heap-use-after-free on address\n", 0},
        {"x\n/src/a.cpp:3:7: runtime error: signed integer overflow\n", 2},
        {"Tracer caught signal 11\nLeakSanitizer has encountered a fatal error.\n", 24},
        {"note: runtime error: a line of ours\n", -1},
        {"ERROR: LeakSanitizer named without the pid\n", -1},
    };
    for (const auto& one : cases)
        EXPECT_EQ(ClientProgram::SanitizerReportAt(one.errors), one.at) << one.errors.constData();
}

} // namespace
