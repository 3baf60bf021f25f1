// The GUI thread right after the login, in the real client: the benchmarks'
// probe program starts as the client does (the framework with its model
// steps, the login, the window of its edition) on AfterLoginScenario: 20
// visitors arrive and 3 of them open chats while the window builds. A 1 ms
// timer on the GUI thread notes its gaps from the login's report until 4 s
// after it, and the processor time of the busiest event meanwhile; then
// edition 4's monitor pages are opened from their buttons and the gaps while
// they show are noted apart. Each edition runs
// TV_BENCH_RUNS times (3), each in a fresh process; the longest gap of all
// runs gives the ratio.
#include "AfterLoginScenario.h"
#include "BenchRatios.h"
#include "BenchTiming.h"
#include "ClientRun.h"

#include <cstdio>
#include <vector>

namespace {

using ClientRun::Edition;

constexpr double kGapGoalMs = BenchTiming::kGapGoalMs;

QMap<Edition, std::vector<QMap<QByteArray, double>>> g_runs;

int Runs()
{
    const int runs = qEnvironmentVariableIntValue("TV_BENCH_RUNS");
    return runs > 0 ? runs : 3;
}

// With TV_BENCH_TRACE_MS set, the probe names its longest events.
void PrintTracedEvents(const QByteArray& errors)
{
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("probe event:"))
            std::fprintf(stderr, "%s\n", line.constData());
    }
}

void BM_AfterLogin(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const QByteArray scenario = AfterLoginScenario::Json();
    for (auto _ : state) {
        for (int run = 0; run < Runs(); ++run) {
            ClientRun::Client client(edition, scenario, "afterlogin");
            if (!client.Started()) {
                state.SkipWithError("the probe program did not start");
                return;
            }
            const QByteArray report = client.WaitForLine("afterlogin probe: report", 60000);
            int code = 0;
            client.Terminate(10000, &code);
            if (report.isEmpty()) {
                std::fprintf(stderr, "%s\n", client.Errors().right(4000).constData());
                state.SkipWithError("no report from the probe");
                return;
            }
            g_runs[edition].push_back(ClientRun::Client::Values(report));
            PrintTracedEvents(client.Errors());
        }
    }
}
BENCHMARK(BM_AfterLogin)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void PrintEdition(Edition edition)
{
    if (!g_runs.contains(edition))
        return;
    const char* name = ClientRun::EditionName(edition);
    const bool pages = edition == Edition::Merchants;
    double worst = 0;
    double worstClick = 0;
    // A page that did not open, or a visitor table short of the visitors,
    // leaves nothing measured behind the gap of the pages' line.
    bool allOpened = true;
    for (const QMap<QByteArray, double>& run : g_runs[edition]) {
        const auto v = [&](const char* key) { return run.value(key, -1); };
        std::printf("%s: %s, the busiest event %.1f ms of processor time", name,
                    BenchTiming::GapText("after the login", v("gap_ms"), v("gap_at_ms"), int(v("gaps_over_50")))
                        .constData(),
                    v("busiest_ms"));
        if (pages)
            std::printf("; opening %d of %d pages from their buttons: %s; the visitor monitor showed %d of %d rows",
                        int(v("clicks")), AfterLoginScenario::kPages,
                        BenchTiming::GapText("while they open", v("click_gap_ms"), v("click_gap_at_ms"), -1)
                            .constData(),
                        int(v("visitor_rows")), AfterLoginScenario::kVisitors);
        std::printf("\n");
        worst = qMax(worst, v("gap_ms"));
        worstClick = qMax(worstClick, v("click_gap_ms"));
        allOpened = allOpened && int(v("clicks")) == AfterLoginScenario::kPages
            && int(v("visitor_rows")) == AfterLoginScenario::kVisitors;
    }
    const QByteArray runs = QByteArray::number(int(g_runs[edition].size()));
    const QByteArray goal = "no gap over " + QByteArray::number(kGapGoalMs) + " ms";
    std::printf("%s: longest GUI-thread gap after the login in %s runs %.1f ms%s\n", name, runs.constData(), worst,
                BenchTiming::Ratio(worst, kGapGoalMs, goal).constData());
    if (pages)
        std::printf("%s: longest GUI-thread gap while the monitor pages open %.1f ms%s\n", name, worstClick,
                    BenchTiming::Ratio(worstClick, kGapGoalMs, goal + (allOpened ? "" : "; PAGES OR ROWS MISSING"),
                                       allOpened)
                        .constData());
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        PrintEdition(Edition::Standard);
        PrintEdition(Edition::Merchants);
    });
}
