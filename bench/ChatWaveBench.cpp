// A wave of chats in the real client: the benchmarks' probe program starts
// as the client does (the framework with its model steps, the login, the
// window of its edition) on ChatWaveScenario: 1,000 chats open 10 ms apart,
// each with three lines, each ended by the service 2 s after it opened, the
// rows kept in the chat list. Once in editions 1 to 3 and once in edition 4.
// The stand-in plays the events on the GUI thread, so a client busy with its
// list plays them late: the probe times each of the 6,001 events from its
// time in the scenario until it is played, and the GUI thread's gaps (a 1 ms
// timer) from the first chat until a second after the last event.
#include "BenchRatios.h"
#include "ChatWaveScenario.h"
#include "ClientRun.h"
#include "ProbeReport.h"

#include <cstdio>

namespace {

using ClientRun::Edition;

constexpr double kLateGoalMs = 1000;
constexpr double kGapGoalMs = 50;

QMap<Edition, QMap<QByteArray, double>> g_readings;

void BM_ChatWave(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const QByteArray scenario = ChatWaveScenario::Json();
    for (auto _ : state) {
        const int timeoutMs = ChatWaveScenario::kLastAtMs + 180000;
        if (!ProbeReport::Run(state, edition, scenario, "wave", "wave probe: report", timeoutMs, &g_readings[edition]))
            return;
    }
}
BENCHMARK(BM_ChatWave)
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
    // An event never played is later than any: the goal is not met then.
    const bool allPlayed = int(v("events")) == ChatWaveScenario::kEvents;
    std::printf("%s: %d of %d events played%s; the latest %.0f ms after its time, the last one %.0f ms: ratio %s "
                "(goal <= 1, every event within %.0f ms)\n",
                name, int(v("events")), ChatWaveScenario::kEvents, allPlayed ? "" : " (EVENTS MISSING)",
                v("late_max_ms"), v("last_late_ms"),
                allPlayed ? QByteArray::number(v("late_max_ms") / kLateGoalMs, 'f', 2).constData() : "inf",
                kLateGoalMs);
    std::printf("%s: longest GUI-thread gap during the wave %.1f ms at %.1f s, %d gaps over 50 ms: ratio %.2f "
                "(goal <= 1, no gap over %.0f ms)\n",
                name, v("gap_ms"), v("gap_at_ms") / 1000, int(v("gaps_over_50")), v("gap_ms") / kGapGoalMs,
                kGapGoalMs);
    std::printf("%s: the chat list shows %d rows at the end; the GUI thread's processor time from the login "
                "%.1f s\n",
                name, int(v("rows")), v("gui_cpu_s"));
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        PrintEdition(Edition::Standard);
        PrintEdition(Edition::Merchants);
    });
}
