// Cost of a line in a chat's page, early in a chat and deep into a long one,
// in the real client: the benchmarks' probe program starts as the client does
// (the framework with its model steps, the login, the window of its edition)
// and two visitors open chats with the agent; one has written 9 lines, the
// other 4,999, then 1,500 more lines come one every 20 ms in turn to each
// (ChatPagesScenario). Each line is timed as the client takes it: the
// processor time of the event that brought it (the stand-in's message, the
// transcript model, the chat area, the page's script adding the line; events
// that brought more than one line are left out). The page lays itself out,
// scrolls and paints on later turns (its scroll waits for a timer), which
// the figure leaves out: the long chat is on show and the short one hidden,
// so those turns would set a shown page against a hidden one. The figure is the median for the long chat ÷ the
// median for the short one, once the long chat's page (the one on show) is
// seen to hold all its lines, in editions 1 to 3 and in edition 4, one process
// each (the medians of 750 lines per chat).
#include "BenchRatios.h"
#include "ChatPagesScenario.h"
#include "ClientRun.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using ClientRun::Edition;

constexpr double kGoal = 1.1;
constexpr int kRuns = 1;

struct Figures
{
    double ratio = -1;
    double shortUs = -1;
    double longUs = -1;
};
Figures g_figures[2];

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void BM_LinesInTheRealClient(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    std::vector<double> ratios;
    std::vector<double> shortUs;
    std::vector<double> longUs;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            ClientRun::Client client(edition, ChatPagesScenario::Json(), "chatpages");
            if (!client.Started()) {
                state.SkipWithError("the probe program did not start");
                return;
            }
            const auto v = ClientRun::Client::Values(
                client.WaitForLine("chatpages probe: report", ChatPagesScenario::LastAt() + 240000));
            int code = 0;
            client.Terminate(10000, &code);
            if (v.value("short") < ChatPagesScenario::kTimed / 3 || v.value("long") < ChatPagesScenario::kTimed / 3) {
                state.SkipWithError("the lines did not reach both pages");
                return;
            }
            // A long chat's page that lost its lines would take a line as
            // cheaply as a short one's: the ratio would read as met.
            if (v.value("shown_lines", -1) < ChatPagesScenario::kLongLines + ChatPagesScenario::kTimed / 2) {
                state.SkipWithError("the long chat's page does not hold its lines");
                return;
            }
            shortUs.push_back(v.value("short_us"));
            longUs.push_back(v.value("long_us"));
            ratios.push_back(v.value("long_us") / v.value("short_us"));
        }
    }
    Figures& figures = g_figures[state.range(0)];
    figures = Figures{Median(ratios), Median(shortUs), Median(longUs)};
    state.counters["ratio"] = figures.ratio;
}
BENCHMARK(BM_LinesInTheRealClient)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (Edition edition : {Edition::Standard, Edition::Merchants}) {
            const Figures& f = g_figures[int(edition)];
            if (f.ratio < 0)
                continue;
            std::printf("%s: a line from line 5,000 on %.1f us, from line 10 on %.1f us: ratio %.2f (goal <= %.1f; "
                        "medians of 750 lines each)\n",
                        ClientRun::EditionName(edition), f.longUs, f.shortUs, f.ratio, kGoal);
        }
    });
}
