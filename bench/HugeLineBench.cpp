// The memory of a message of a million characters: the benchmarks' probe
// program starts as the client does (the framework with its model steps, the
// login, the window of its edition); a visitor opens a chat, the agent looks
// at it, and the visitor writes a line of 1 Mi characters
// (HugeLineScenario). The probe reads the resident memory 8 s later, and its
// peak; the figures are what the run with the huge line holds above the same
// run with a short line instead, in editions 1 to 3 and in edition 4. Runs
// with and without the line are alternated; medians of three each.
#include "BenchRatios.h"
#include "ClientRun.h"
#include "HugeLineScenario.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using ClientRun::Edition;

constexpr double kGoalMb = 10;
constexpr int kRuns = 3;

struct Figures
{
    double residentMb = -1;
    double peakMb = -1;
    double heapMb = -1;
    double baseResidentMb = -1;
    double basePeakMb = -1;
};
std::map<std::string, Figures> g_figures;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// One fresh process: its report's values, empty if it did not report.
QMap<QByteArray, double> RunOnce(Edition edition, bool huge)
{
    ClientRun::Client client(edition, HugeLineScenario::Json(huge), "hugeline");
    if (!client.Started())
        return {};
    const QByteArray line = client.WaitForLine("hugeline probe: report", HugeLineScenario::kReadAtMs + 60000);
    int code = 0;
    client.Terminate(10000, &code);
    const QMap<QByteArray, double> v = ClientRun::Client::Values(line);
    if (v.value("shown", 0) != 1 || v.value("rss_kb", -1) < 0) {
        std::fprintf(stderr, "hugeline: %s\n", line.constData());
        return {};
    }
    return v;
}

void Measure(benchmark::State& state, Edition edition)
{
    std::vector<double> rss[2], peak[2], heap[2];
    for (auto _ : state) {
        for (int run = 0; run < 2 * kRuns; ++run) {
            const bool huge = run % 2 == 1;
            const QMap<QByteArray, double> v = RunOnce(edition, huge);
            if (v.isEmpty()) {
                state.SkipWithError("a run did not report, or did not show its chat");
                return;
            }
            rss[huge].push_back(v.value("rss_kb") / 1024.0);
            peak[huge].push_back(v.value("peak_kb") / 1024.0);
            heap[huge].push_back(v.value("heap_kb") / 1024.0);
        }
    }
    Figures f;
    f.baseResidentMb = Median(rss[0]);
    f.basePeakMb = Median(peak[0]);
    f.residentMb = Median(rss[1]) - f.baseResidentMb;
    f.peakMb = Median(peak[1]) - f.basePeakMb;
    f.heapMb = Median(heap[1]) - Median(heap[0]);
    state.counters["resident_mb"] = f.residentMb;
    state.counters["peak_mb"] = f.peakMb;
    g_figures[ClientRun::EditionName(edition)] = f;
}

void BM_HugeLineStandard(benchmark::State& state)
{
    Measure(state, Edition::Standard);
}
void BM_HugeLineMerchants(benchmark::State& state)
{
    Measure(state, Edition::Merchants);
}
BENCHMARK(BM_HugeLineStandard)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HugeLineMerchants)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (const auto& entry : g_figures) {
            const Figures& f = entry.second;
            std::printf("%s, a line of %d characters in the chat on show: resident %+.1f MB, peak %+.1f MB, heap "
                        "%+.1f MB above the run with a short line (%.1f MB resident, peak %.1f MB): resident %s "
                        "the goal of <= %.0f MB (medians of %d runs each)\n",
                        entry.first.c_str(), HugeLineScenario::kHugeLength, f.residentMb, f.peakMb, f.heapMb,
                        f.baseResidentMb, f.basePeakMb, f.residentMb <= kGoalMb ? "meets" : "misses", kGoalMb,
                        kRuns);
        }
    });
}
