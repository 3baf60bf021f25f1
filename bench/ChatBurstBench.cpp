// A burst of chats during a crowd, in the real client: the benchmarks' probe
// program starts as the client does (the framework with its model steps,
// the login, the window of its edition) on BurstScenario: 10,000 visitors on
// the site, then 200 of them open chats with the agent within 4 s and write
// 1,000 lines within 5 s; the agent looks at the first chat. Once in
// editions 1 to 3 and once in edition 4. The probe times each line from its
// time in the scenario until the chat area has it, and the GUI thread's gaps
// (a 1 ms timer) from the first chat to a second after the last line, and
// from the login until the crowd comes, while the window builds.
#include "BenchRatios.h"
#include "BurstScenario.h"
#include "ClientRun.h"
#include "ProbeReport.h"

#include <cstdio>

namespace {

using ClientRun::Edition;

constexpr double kLateGoalMs = 1000;
constexpr double kGapGoalMs = 50;
// "Well under a millisecond" for a row: nine rows in ten within half of one.
constexpr double kRowGoalUs = 500;

QMap<Edition, QMap<QByteArray, double>> g_readings;

void BM_ChatBurst(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const QByteArray scenario = BurstScenario::Json();
    for (auto _ : state) {
        const int timeoutMs = BurstScenario::kLastLineAtMs + 120000;
        if (!ProbeReport::Run(state, edition, scenario, "burst", "burst probe: report", timeoutMs,
                              &g_readings[edition]))
            return;
    }
}
BENCHMARK(BM_ChatBurst)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void PrintEdition(Edition edition)
{
    if (!g_readings.contains(edition))
        return;
    const auto v = [&](const char* key) { return g_readings[edition].value(key, -1); };
    const char* name = ClientRun::EditionName(edition);
    // A line that never came is later than any: the goal is not met then.
    const bool allCame = int(v("lines")) == BurstScenario::kLines;
    std::printf("%s: %d of %d lines reached the chat area%s; the latest %.0f ms after its time, the last line %.0f "
                "ms, the median %.0f ms: ratio %s (goal <= 1, every line within %.0f ms)\n",
                name, int(v("lines")), BurstScenario::kLines, allCame ? "" : " (LINES MISSING)", v("late_max_ms"),
                v("last_line_late_ms"), v("late_median_ms"),
                allCame ? QByteArray::number(v("late_max_ms") / kLateGoalMs, 'f', 2).constData() : "inf",
                kLateGoalMs);
    std::printf("%s: the stand-in handed a line over at most %.0f ms after its time; from there to the chat area "
                "at most %.1f ms\n",
                name, v("played_late_ms"), v("own_late_ms"));
    std::printf("%s: longest GUI-thread gap during the burst %.1f ms at %.1f s, %d gaps over 50 ms: ratio %.2f "
                "(goal <= 1, no gap over %.0f ms)\n",
                name, v("gap_ms"), v("gap_at_ms") / 1000, int(v("gaps_over_50")), v("gap_ms") / kGapGoalMs,
                kGapGoalMs);
    std::printf("%s: longest GUI-thread gap after the login (until the crowd comes) %.1f ms at %.1f s, %d gaps "
                "over 50 ms: ratio %.2f (goal <= 1, no gap over %.0f ms)\n",
                name, v("login_gap_ms"), v("login_gap_at_ms") / 1000, int(v("login_gaps_over_50")),
                v("login_gap_ms") / kGapGoalMs, kGapGoalMs);
    if (edition != Edition::Merchants)
        return;
    for (const char* list : {"open", "recent"}) {
        const auto r = [&](const char* key) { return v((QByteArray(list) + key).constData()); };
        std::printf("%s: the %s-chat list took %d arriving chats in GUI-thread processor time median %.0f us, 90 %% "
                    "%.0f us, the most %.0f us: ratio %.2f (goal <= 1, well under %.0f us a row)\n",
                    name, list, int(r("_adds")), r("_add_median_us"), r("_add_p90_us"), r("_add_max_us"),
                    r("_add_p90_us") / kRowGoalUs, kRowGoalUs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        PrintEdition(Edition::Standard);
        PrintEdition(Edition::Merchants);
    });
}
