// The memory and the GUI time of a message of a million characters: the
// benchmarks' probe program starts as the client does (the framework with
// its model steps, the login, the window of its edition) on an X display;
// two visitors each open a chat, the agent looks at one, both visitors
// write a line of 1 Mi characters, and the agent saves the card of the chat
// on show, whose post carries the chat's record (HugeLineScenario). The
// probe reads the resident memory 8 s later and its peak since just before
// the lines, and the GUI thread's longest stall. The client's part is the
// run with the lines above the run whose scenario holds them but delivers
// them only after the reading (the demo service's own copies are counted
// apart); the run with a short line shows the whole. Editions 1 to 3 and
// edition 4; runs of the three kinds alternated, medians of three each.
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
using HugeLineScenario::Line;

constexpr double kGoalMb = 10;
constexpr double kGoalStallMs = 100;
constexpr int kRuns = 3;
constexpr int kKinds = 3;

struct Figures
{
    double residentMb = -1;
    double peakMb = -1;
    double heapMb = -1;
    double wholeResidentMb = -1;
    double wholePeakMb = -1;
    double stallMs = -1;
    double baseStallMs = -1;
    double baseResidentMb = -1;
    int posts = 0;
};
std::map<std::string, Figures> g_figures;
QString g_display;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// One fresh process: its report's values, empty if it did not report, show
// the chat or save its card.
QMap<QByteArray, double> RunOnce(Edition edition, Line line)
{
    ClientRun::Client client(edition, HugeLineScenario::Json(line), "hugeline", {},
                             HugeLineScenario::ExtensionFiles());
    if (!client.Started())
        return {};
    const QByteArray report = client.WaitForLine("hugeline probe: report", HugeLineScenario::kReadAtMs + 60000);
    int code = 0;
    client.Terminate(10000, &code);
    const QMap<QByteArray, double> v = ClientRun::Client::Values(report);
    if (v.value("shown", 0) != 1 || v.value("saved", 0) != 1 || v.value("rss_kb", -1) < 0) {
        std::fprintf(stderr, "hugeline: %s\n%s\n", report.constData(), client.Errors().right(2000).constData());
        return {};
    }
    return v;
}

void Measure(benchmark::State& state, Edition edition)
{
    g_display = qEnvironmentVariableIntValue("TV_BENCH_OFFSCREEN") == 1 ? QStringLiteral("off screen") : QStringLiteral("an X display");
    std::vector<double> rss[kKinds], peak[kKinds], heap[kKinds], stall[kKinds];
    int posts = 0;
    for (auto _ : state) {
        for (int run = 0; run < kKinds * kRuns; ++run) {
            const int kind = run % kKinds;
            const QMap<QByteArray, double> v = RunOnce(edition, Line(kind));
            if (v.isEmpty()) {
                state.SkipWithError("a run did not report, show its chat or save its card");
                return;
            }
            rss[kind].push_back(v.value("rss_kb") / 1024.0);
            peak[kind].push_back(v.value("peak_kb") / 1024.0);
            heap[kind].push_back(v.value("heap_kb") / 1024.0);
            stall[kind].push_back(v.value("stall_ms"));
            if (Line(kind) == Line::Huge)
                posts = qMax(posts, int(v.value("posts")));
        }
    }
    const int base = int(Line::HugeNotDelivered);
    const int huge = int(Line::Huge);
    const int shortLine = int(Line::Short);
    Figures f;
    f.residentMb = Median(rss[huge]) - Median(rss[base]);
    f.peakMb = Median(peak[huge]) - Median(peak[base]);
    f.heapMb = Median(heap[huge]) - Median(heap[base]);
    f.wholeResidentMb = Median(rss[huge]) - Median(rss[shortLine]);
    f.wholePeakMb = Median(peak[huge]) - Median(peak[shortLine]);
    f.stallMs = Median(stall[huge]);
    f.baseStallMs = Median(stall[shortLine]);
    f.baseResidentMb = Median(rss[shortLine]);
    f.posts = posts;
    state.counters["resident_mb"] = f.residentMb;
    state.counters["peak_mb"] = f.peakMb;
    state.counters["stall_ms"] = f.stallMs;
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

const char* Meets(bool met)
{
    return met ? "met" : "not met";
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (const auto& entry : g_figures) {
            const Figures& f = entry.second;
            std::printf("%s, a line of %d characters in two chats, one on show, its card posted (%d post%s "
                        "answered) on %s: the client's part peak %+.1f MB, after %+.1f MB, heap %+.1f MB (goal <= "
                        "%.0f MB: %s); longest GUI stall %.0f ms (%.0f ms with a short line; goal <= %.0f ms: %s)\n",
                        entry.first.c_str(), HugeLineScenario::kHugeLength, f.posts, f.posts == 1 ? "" : "s",
                        qPrintable(g_display), f.peakMb, f.residentMb, f.heapMb, kGoalMb,
                        Meets(f.peakMb <= kGoalMb && f.residentMb <= kGoalMb), f.stallMs, f.baseStallMs, kGoalStallMs,
                        Meets(f.stallMs <= kGoalStallMs));
            std::printf("%s: with the demo service's copies of the scenario, peak %+.1f MB, after %+.1f MB above "
                        "the run with a short line (%.1f MB resident); medians of %d runs each\n",
                        entry.first.c_str(), f.wholePeakMb, f.wholeResidentMb, f.baseResidentMb, kRuns);
        }
    });
}
