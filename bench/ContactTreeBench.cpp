// 100,000 visitors in the contact tree of editions 1 to 3, in the real
// client: the benchmarks' probe program starts as the client does (the
// framework with its model steps, the login, the window of its edition) on
// ContactTreeScenario, the visitors arriving a little slower than the models'
// deferred road takes them (one every 6 ms), so the tree is fed as fast as
// it can take them. For the 10,000 rows before 20,000 and the 10,000 before
// the last, the probe reads the wall time per row going in, the GUI thread's
// busy time per row, how long after its arrival the band's last row went in
// and the memory the band added: in use on the heap, which counts each
// row whether or not it took memory freed before, and resident. TV_BENCH_VISITORS asks for fewer
// visitors (the run takes 7 ms a visitor).
#include "BenchRatios.h"
#include "ClientRun.h"
#include "ContactTreeScenario.h"

#include <cstdio>

namespace {

using ClientRun::Edition;

constexpr double kFlatGoal = 1.2;
constexpr double kLagGoalMs = 1000;

QMap<QByteArray, double> g_reading;

int Visitors()
{
    const int asked = qEnvironmentVariableIntValue("TV_BENCH_VISITORS");
    return asked > 0 ? asked : ContactTreeScenario::kVisitors;
}

void BM_ContactTree(benchmark::State& state)
{
    const int visitors = Visitors();
    const QByteArray scenario = ContactTreeScenario::Json(visitors);
    for (auto _ : state) {
        ClientRun::Client client(Edition::Standard, scenario, "tree",
                                 {{QStringLiteral("TV_BENCH_VISITORS"), QString::number(visitors)}});
        if (!client.Started()) {
            state.SkipWithError("the probe program did not start");
            return;
        }
        const QByteArray report =
            client.WaitForLine("tree probe: report", ContactTreeScenario::ArrivalAt(visitors) + 400000);
        int code = 0;
        client.Terminate(20000, &code);
        if (report.isEmpty()) {
            std::fprintf(stderr, "%s\n", client.Errors().right(4000).constData());
            state.SkipWithError("no report from the probe");
            return;
        }
        g_reading = ClientRun::Client::Values(report);
        for (auto it = g_reading.cbegin(); it != g_reading.cend(); ++it)
            state.counters[it.key().toStdString()] = it.value();
    }
}
BENCHMARK(BM_ContactTree)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void PrintFigures()
{
    if (g_reading.isEmpty())
        return;
    const auto v = [](const char* key) { return g_reading.value(key, -1); };
    const int small = int(v("small_rows"));
    const int all = int(v("visitors"));
    const bool whole = int(v("arrivals")) == all && int(v("rows")) == all;
    std::printf("contact tree: %d of %d visitors arrived, %d rows in the tree%s\n", int(v("arrivals")), all,
                int(v("rows")), whole ? "" : " (ROWS MISSING: the figures below are not met)");
    // With 20,000 visitors or fewer the first band is the last: one band
    // against itself would always give 1.
    const bool twoBands = all > small;
    if (!twoBands)
        std::printf("contact tree: %d visitors make one band of rows, timed once: no ratio (the bands need more "
                    "than %d visitors)\n",
                    all, small);
    const auto ratio = [&](const char* full, const char* first) {
        return twoBands ? BenchRatios::RatioText(v(full), v(first)) : QByteArray("none, one band");
    };
    std::printf("contact tree: wall time per row going in %.2f ms up to %d rows, %.2f ms up to %d: ratio %s (goal "
                "<= %.1f)\n",
                v("small_wall_ms"), small, v("full_wall_ms"), all, ratio("full_wall_ms", "small_wall_ms").constData(),
                kFlatGoal);
    std::printf("contact tree: GUI-thread time per row %.0f us up to %d rows, %.0f us up to %d: ratio %s (goal <= "
                "%.1f)\n",
                v("small_busy_us"), small, v("full_busy_us"), all, ratio("full_busy_us", "small_busy_us").constData(),
                kFlatGoal);
    // A row that never went in is later than any.
    const bool lagsMeasured = v("small_lag_ms") >= 0 && v("full_lag_ms") >= 0;
    std::printf("contact tree: the last row went in %.0f ms after its arrival at %d rows, %.0f ms at %d (goal <= "
                "%.0f ms)%s\n",
                v("small_lag_ms"), small, v("full_lag_ms"), all, kLagGoalMs,
                lagsMeasured ? "" : ": not met, a band's last row never went in");
    std::printf("contact tree: heap in use per 10,000 rows %.1f MB up to %d rows, %.1f MB up to %d: ratio %s "
                "(goal <= %.1f); %.0f MB in all\n",
                v("small_heap_kb") / 1024, small, v("full_heap_kb") / 1024, all,
                ratio("full_heap_kb", "small_heap_kb").constData(), kFlatGoal, v("heap_kb") / 1024);
    std::printf("contact tree: resident memory per 10,000 rows %.1f MB up to %d rows, %.1f MB up to %d; %.0f MB in "
                "all\n",
                v("small_kb") / 1024, small, v("full_kb") / 1024, all, v("resident_kb") / 1024);
    std::printf("contact tree: longest gap of the probe's 10 ms timer during the arrivals %.1f ms\n", v("tick_gap_ms"));
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) { PrintFigures(); });
}
