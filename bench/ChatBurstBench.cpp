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
#include "BenchTiming.h"
#include "BurstScenario.h"
#include "ClientRun.h"
#include "ProbeReport.h"

#include <cstdio>

namespace {

using ClientRun::Edition;

constexpr double kLateGoalMs = BenchTiming::kLateGoalMs;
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
    BenchTiming::PrintLateness(name, "lines", "reached the chat area", int(v("lines")), BurstScenario::kLines,
                               v("late_max_ms"), v("last_line_late_ms"), kLateGoalMs,
                               "the median " + QByteArray::number(v("late_median_ms"), 'f', 0) + " ms");
    std::printf("%s: the stand-in handed a line over at most %.0f ms after its time; from there to the chat area "
                "at most %.1f ms\n",
                name, v("played_late_ms"), v("own_late_ms"));
    BenchTiming::PrintGap(name, "during the burst", v("gap_ms"), v("gap_at_ms"), int(v("gaps_over_50")));
    BenchTiming::PrintGap(name, "after the login (until the crowd comes)", v("login_gap_ms"), v("login_gap_at_ms"),
                          int(v("login_gaps_over_50")));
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
