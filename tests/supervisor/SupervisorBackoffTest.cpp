// Corvane's pace with a child that keeps failing soon after its start (a page
// window without a display): the least gap between two starts the first
// time, then a pause from its end that doubles up to the longest, with a log
// line for each step; a run that lasted, or an end that is no fault, starts afresh.
#include "SupervisorHarness.h"

#include "CorvaneTimings.h"
#include "RestartBackoff.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kBackoffClient = QStringLiteral("ToviraClient_EP");

// The pause the rule gives the n-th fault in a row that came soon after its
// start: none beyond the gap for the first, then the gap doubled once more
// for each, up to the longest.
int RulePause(int earlyFaults, int leastGapMs, int longestMs)
{
    if (earlyFaults < 2 || longestMs <= leastGapMs)
        return 0;
    qint64 pause = leastGapMs;
    for (int i = 1; i < earlyFaults && pause < longestMs; ++i)
        pause *= 2;
    return int(std::min<qint64>(pause, longestMs));
}

quint32 Seed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("TV_TEST_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

TEST(SupervisorRestartBackoff, PausesFollowTheRuleWhateverTheEndsAndTheSettings)
{
    const quint32 seed = Seed();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (TV_TEST_SEED=" << seed << " repeats it)");
    QRandomGenerator random(seed);
    for (int run = 0; run < 2000; ++run) {
        CorvaneTimings timings;
        timings.restartGapMs = 1 + random.bounded(2000);
        timings.longestPauseMs = 1 + random.bounded(60000);
        timings.lastingRunMs = 1 + random.bounded(20000);
        RestartBackoff backoff(timings);
        int early = 0;
        int previous = 0;
        for (int end = 0; end < 40; ++end) {
            const bool fault = random.bounded(5) != 0;
            const qint64 ranMs = random.bounded(2 * timings.lastingRunMs);
            const int pause = backoff.Ended(ranMs, fault);
            const bool soon = fault && ranMs < timings.lastingRunMs;
            early = soon ? early + 1 : 0;
            SCOPED_TRACE(testing::Message() << "run " << run << " end " << end << " ran " << ranMs << " fault " << fault
                                            << " gap " << timings.restartGapMs << " longest " << timings.longestPauseMs
                                            << " lasting " << timings.lastingRunMs);
            ASSERT_EQ(pause, RulePause(early, timings.restartGapMs, timings.longestPauseMs));
            ASSERT_EQ(backoff.EarlyFaults(), early);
            // Never beyond the longest; never shorter than the one before in a row.
            ASSERT_LE(pause, std::max(timings.longestPauseMs, 0));
            if (early > 1) {
                ASSERT_GE(pause, previous);
                ASSERT_LE(pause, std::max(2 * previous, 2 * timings.restartGapMs));
            }
            previous = pause;
        }
    }
}

namespace {

struct BackoffCase
{
    const char* program;
    // The code of its end at each start, then the fault it ends with after a run that lasted.
    const char* exitCode;
    const char* laterFault;
};

void PrintTo(const BackoffCase& backoffCase, std::ostream* out)
{
    *out << backoffCase.program;
}

class SupervisorBackoff : public ::testing::TestWithParam<BackoffCase>
{
};

} // namespace

// Web windows, the phone helper and the client alike: a child that cannot
// run is started again after 1, 2, 4 … s, not every second for as long as
// Corvane lives; once it runs for a while, its next fault restarts it at once.
TEST_P(SupervisorBackoff, ChildFailingAtEachStartWaitsLongerEachTimeAndAtOnceAfterARunThatLasted)
{
    const BackoffCase backoffCase = GetParam();
    const QString program = QString::fromLatin1(backoffCase.program);
    const int longestMs = TvTestTime::Scaled(4000);
    const int lastingMs = TvTestTime::Scaled(2000);
    CorvaneHarness harness;
    harness.SetEnv("CORVANE_LONGEST_PAUSE_MS", QString::number(longestMs));
    harness.SetEnv("CORVANE_LASTING_RUN_MS", QString::number(lastingMs));
    harness.EnableLog();
    harness.Prepare(program, ".exitnow", backoffCase.exitCode);
    ASSERT_TRUE(harness.Start());

    // Four starts: the first end waits for the gap only, the next ones longer.
    const int expected[] = {1000, 2000, std::min(4000, longestMs)};
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(program) >= 4; },
                                        1000 + 2000 + longestMs + TvTestTime::Scaled(15000)))
        << harness.StartCount(program);
    QFile::remove(harness.Dir() + "/" + program + ".exitnow");
    QList<ChildStart> starts = harness.StartsOf(program);
    // A child notes its start once it runs, some time after its fork: the
    // least gap counts from Corvane's start, the pauses from the end before,
    // which comes after that note.
    EXPECT_GE(starts.at(1).monotonicMs - harness.CorvaneStartMonotonicMs(), expected[0] - 5);
    for (int i = 2; i < 4; ++i) {
        EXPECT_GE(starts.at(i).monotonicMs - starts.at(i - 1).monotonicMs, expected[i - 1] - 5) << i;
    }
    // A line for each step: the first end's, which waits for the gap only, and each pause.
    const QByteArray errors = harness.Log("error");
    EXPECT_TRUE(errors.contains(" 1 times in a row: started again at least 1000 ms after its last start"))
        << errors.right(3000).constData();
    EXPECT_TRUE(errors.contains("started again in 2000 ms")) << errors.right(3000).constData();
    EXPECT_TRUE(errors.contains("started again in " + QByteArray::number(expected[2]) + " ms"))
        << errors.right(3000).constData();
    EXPECT_FALSE(errors.contains("started again in 1000 ms"));

    // Runnable again: the next start runs and lasts.
    qint64 runningPid = 0;
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        const ChildStart last = harness.StartsOf(program).last();
        runningPid = last.pid;
        return harness.ChildAlive(last.pid) && CorvaneHarness::NowMonotonicMs() - last.monotonicMs > lastingMs + 200;
    }, longestMs + lastingMs + TvTestTime::Scaled(15000)));
    starts = harness.StartsOf(program);
    const int failing = starts.size() - 1;
    // One line per failing end, and a pause for every one but the first.
    EXPECT_EQ(harness.Log("error").count("times in a row: started again"), failing) << harness.Log("error").constData();
    EXPECT_EQ(harness.Log("error").count("started again in"), failing - 1) << harness.Log("error").constData();

    // A fault after a run that lasted: started again at once, as Corvane's
    // log tells (no step of the back-off, so no pause).
    ASSERT_TRUE(harness.Command(program, backoffCase.laterFault));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(program) == failing + 2; }));
    EXPECT_EQ(harness.Log("error").count("times in a row: started again"), failing);
    EXPECT_EQ(harness.Log("error").count("started again in"), failing - 1);
    EXPECT_FALSE(harness.ChildAlive(runningPid));

    // The rest of the system was left alone and works.
    for (const QString& other : CorvaneHarness::AllPrograms()) {
        if (other != program) {
            EXPECT_EQ(harness.StartCount(other), 1) << other.toStdString();
        }
    }
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.ChildAlive(harness.StartsOf(kBackoffClient).last().pid); }));
    ASSERT_TRUE(harness.Command(kBackoffClient, "exit 0"));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(, SupervisorBackoff,
    ::testing::Values(BackoffCase{"TVWeb", "1", "abort"}, BackoffCase{"Pellion", "3", "exit 3"},
                      BackoffCase{"ToviraClient_EP", "1", "exit 10"}),
    [](const ::testing::TestParamInfo<BackoffCase>& info) { return std::string(info.param.program); });

// Runs of random length, some failing soon after their start, some after a
// while: each start comes no sooner than the rule's pause from the end
// before, and without one after a run that lasted or the first early fault.
TEST(SupervisorBackoffRule, StartsFollowTheRuleWhateverTheRunsLast)
{
    const quint32 seed = Seed();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (TV_TEST_SEED=" << seed << " repeats it)");
    QRandomGenerator random(seed);
    const int longestMs = TvTestTime::Scaled(3000);
    const int lastingMs = TvTestTime::Scaled(3000);
    // Early runs end well before the lasting mark, however long the start took;
    // the others well after it.
    QList<qint64> lives;
    QByteArray plan;
    for (int i = 0; i < 7; ++i) {
        const bool early = random.bounded(10) < 7;
        const qint64 life = early ? random.bounded(TvTestTime::Scaled(500))
                                  : lastingMs + TvTestTime::Scaled(600) + random.bounded(TvTestTime::Scaled(600));
        lives << life;
        plan += QByteArray::number(life) + ' ';
    }
    SCOPED_TRACE(plan.constData());
    CorvaneHarness harness;
    harness.SetEnv("CORVANE_LONGEST_PAUSE_MS", QString::number(longestMs));
    harness.SetEnv("CORVANE_LASTING_RUN_MS", QString::number(lastingMs));
    harness.EnableLog();
    harness.Prepare("TVCrm", ".lives", plan);
    ASSERT_TRUE(harness.Start());
    qint64 budget = TvTestTime::Scaled(20000);
    for (qint64 life : lives)
        budget += life + longestMs + 1000;
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("TVCrm") >= lives.size() + 1; }, int(budget)))
        << harness.StartCount("TVCrm");

    const QList<ChildStart> starts = harness.StartsOf("TVCrm");
    int early = 0;
    for (int i = 1; i <= lives.size(); ++i) {
        const ChildStart& before = starts.at(i - 1);
        ASSERT_GE(before.plannedEndMs, 0) << i;
        early = lives.at(i - 1) < lastingMs ? early + 1 : 0;
        // The pause counts from the end; the least gap from the fork before,
        // which comes a little before the start the child notes.
        const qint64 paused = before.plannedEndMs + RulePause(early, 1000, longestMs);
        SCOPED_TRACE(testing::Message() << "start " << i << " after a run of " << lives.at(i - 1) << " ms, "
                                        << early << " early faults in a row");
        EXPECT_GE(starts.at(i).monotonicMs, paused - 5);
    }
    // And no later than the rule: Corvane chose, for each end, the rule's
    // pause and nothing longer (its log tells each step; a run that lasted
    // takes none).
    QList<int> rule;
    early = 0;
    for (qint64 life : lives) {
        early = life < lastingMs ? early + 1 : 0;
        if (early > 0)
            rule << early << RulePause(early, 1000, longestMs);
    }
    const QRegularExpression stepLine(QStringLiteral("CVAgent::DoExit crm_webprocess failed \\d+ ms after its start, (\\d+) times "
                                                     "in a row: started again (?:in (\\d+) ms|at least 1000 ms after)"));
    QList<int> told;
    // The log is written by Corvane's worker, a little after the step.
    CorvaneHarness::WaitFor([&] {
        told.clear();
        auto steps = stepLine.globalMatch(QString::fromUtf8(harness.Log("error")));
        while (steps.hasNext()) {
            const QRegularExpressionMatch step = steps.next();
            told << step.captured(1).toInt() << (step.captured(2).isEmpty() ? 0 : step.captured(2).toInt());
        }
        return told.size() >= rule.size();
    });
    EXPECT_EQ(told.mid(0, rule.size()), rule) << harness.Log("error").constData();
    ASSERT_TRUE(harness.Command(kBackoffClient, "exit 0"));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_TRUE(harness.NoChildLeft());
}
