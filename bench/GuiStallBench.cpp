// The GUI thread while a crowd of website visitors comes and goes, in the
// real client: the benchmarks' probe program starts as the client does (the
// framework with its model steps, the login, the window of its edition) on
// the crowd of CrowdScenario, once in editions 1 to 3 (the contact tree) and
// once in edition 4 (the visitor table), one after the other. The probe
// reports the longest gap of a 1 ms timer on the GUI thread, how late the
// stand-in played the arrivals, the peak resident memory and, with the
// contact tree, the GUI thread's busy time per row going in and out at
// 10,000 and at 1,000 rows. Then the client gets SIGTERM while it runs.
#include "BenchRatios.h"
#include "BenchTiming.h"
#include "ClientRun.h"
#include "CrowdScenario.h"

#include <cstdio>

namespace {

using ClientRun::Edition;

constexpr double kLateGoalMs = 50;
constexpr double kFlatGoal = 1.5;
constexpr double kMemoryGoal = 1.5;

struct Reading
{
    QMap<QByteArray, double> values;
    double terminateMs = -1;
    int exitCode = -1;
};
QMap<Edition, Reading> g_readings;

void BM_Crowd(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const QByteArray scenario = CrowdScenario::Json();
    for (auto _ : state) {
        ClientRun::Client client(edition, scenario, "crowd");
        if (!client.Started()) {
            state.SkipWithError("the probe program did not start");
            return;
        }
        const QByteArray report =
            client.WaitForLine("crowd probe: report", CrowdScenario::kLastEventAtMs + 120000);
        if (report.isEmpty()) {
            std::fprintf(stderr, "%s\n", client.Errors().right(4000).constData());
            state.SkipWithError("no report from the probe");
            return;
        }
        Reading& reading = g_readings[edition];
        reading.values = ClientRun::Client::Values(report);
        reading.terminateMs = client.Terminate(10000, &reading.exitCode);
        for (auto it = reading.values.cbegin(); it != reading.values.cend(); ++it)
            state.counters[it.key().toStdString()] = it.value();
    }
}
BENCHMARK(BM_Crowd)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void PrintEdition(Edition edition)
{
    if (!g_readings.contains(edition))
        return;
    const Reading& r = g_readings[edition];
    const auto v = [&](const char* key) { return r.values.value(key, -1); };
    BenchTiming::PrintGap(ClientRun::EditionName(edition), "in the crowd", v("gap_ms"), v("gap_at_ms"),
                          int(v("gaps_over_50")));
    std::printf("%s: %.1f ms of the longest gap handling events; the most handling between two ticks %.1f ms\n",
                ClientRun::EditionName(edition), v("gap_busy_ms"), v("busiest_ms"));
    // An arrival or departure never played makes the run's other figures
    // those of a smaller crowd.
    const bool allPlayed =
        int(v("arrivals")) == CrowdScenario::kArrivals && int(v("departures")) == CrowdScenario::kDepartures;
    std::printf("%s: %d of %d arrivals and %d of %d departures played%s, the latest %.1f ms after its time, the last "
                "%.1f ms (goal: on schedule, <= %.0f ms)\n",
                ClientRun::EditionName(edition), int(v("arrivals")), CrowdScenario::kArrivals, int(v("departures")),
                CrowdScenario::kDepartures, allPlayed ? "" : " (NOT ALL PLAYED: not met)", v("max_late_ms"),
                v("last_late_ms"), kLateGoalMs);
    std::printf("%s: peak resident memory %.1f MB\n", ClientRun::EditionName(edition), v("peak_kb") / 1024);
    std::printf("%s: SIGTERM ended the client in %.0f ms with code %d\n", ClientRun::EditionName(edition),
                r.terminateMs, r.exitCode);
}

void PrintFigures()
{
    PrintEdition(Edition::Standard);
    PrintEdition(Edition::Merchants);
    if (!g_readings.contains(Edition::Standard))
        return;
    const auto v = [](Edition edition, const char* key) { return g_readings[edition].values.value(key, -1); };
    const bool rowsRight = int(v(Edition::Standard, "end_rows")) == CrowdScenario::kRowsAtEnd;
    std::printf("contact tree: %d rows at most, %d at the end (expected %d%s); 10,000 rows shown at %.1f s\n",
                int(v(Edition::Standard, "max_rows")), int(v(Edition::Standard, "end_rows")),
                CrowdScenario::kRowsAtEnd, rowsRight ? "" : ": not met", v(Edition::Standard, "insert_full_s"));
    std::printf("contact tree: a row going in costs %.1f us at 10,000 rows, %.1f us at 1,000: ratio %s (goal <= "
                "%.1f)\n",
                v(Edition::Standard, "insert_full_us"), v(Edition::Standard, "insert_small_us"),
                BenchRatios::RatioText(v(Edition::Standard, "insert_full_us"), v(Edition::Standard, "insert_small_us"))
                    .constData(),
                kFlatGoal);
    std::printf("contact tree: a departure costs %.1f us at 10,000 rows, %.1f us at 1,000: ratio %s (goal <= "
                "%.1f)\n",
                v(Edition::Standard, "leave_full_us"), v(Edition::Standard, "leave_small_us"),
                BenchRatios::RatioText(v(Edition::Standard, "leave_full_us"), v(Edition::Standard, "leave_small_us"))
                    .constData(),
                kFlatGoal);
    if (g_readings.contains(Edition::Merchants))
        std::printf("peak memory, editions 1-3 / edition 4: %s (goal <= %.1f)\n",
                    BenchRatios::RatioText(v(Edition::Standard, "peak_kb"), v(Edition::Merchants, "peak_kb"))
                        .constData(),
                    kMemoryGoal);
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) { PrintFigures(); });
}
