// Watching colleagues' chats of long lines in the real client (edition 4,
// the merchants window): the benchmarks' probe program starts as the client
// does (the framework with its model steps, the login, the window), colleague
// 8002 holds 20 chats of 60 lines of 5,000 characters each, half of them one
// unbroken run (SupervisionScenario); the probe opens the chat-monitor page
// from its navigation button and times it until painted, then picks a chat's
// row and times it until the watched chat's page holds its lines, laid out
// and painted, then its earlier chats and pages viewed as their tabs are
// clicked. Wall-clock times, the median of three runs.
#include "BenchRatios.h"
#include "ClientRun.h"
#include "SupervisionScenario.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kGoalMs = 1000;
constexpr int kRuns = 3;
struct Figures
{
    double pageMs = -1;
    double chatMs = -1;
    double historyMs = -1;
    double trackMs = -1;
};
Figures g_long;
Figures g_huge;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

bool Watch(benchmark::State& state, bool hugeNames, Figures* figures)
{
    // The scenario and the probe read the same switch.
    qputenv("TV_BENCH_HUGE_NAMES", hugeNames ? "1" : "0");
    std::vector<double> page;
    std::vector<double> chat;
    std::vector<double> history;
    std::vector<double> track;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            ClientRun::Client client(ClientRun::Edition::Merchants, SupervisionScenario::Json(), "supervision");
            if (!client.Started()) {
                state.SkipWithError("the probe program did not start");
                return false;
            }
            const QByteArray line =
                client.WaitForLine("supervision probe: report", SupervisionScenario::kOpenAtMs + 180000);
            const auto v = ClientRun::Client::Values(line);
            int code = 0;
            client.Terminate(10000, &code);
            if (v.value("page_ms", -1) < 0 || v.value("chat_ms", -1) < 0) {
                std::fprintf(stderr, "supervision: %s\n%s\n", line.constData(), client.Errors().right(2000).constData());
                state.SkipWithError("the page or the watched chat did not show");
                return false;
            }
            page.push_back(v.value("page_ms"));
            chat.push_back(v.value("chat_ms"));
            history.push_back(v.value("history_ms", -1));
            track.push_back(v.value("track_ms", -1));
        }
    }
    figures->pageMs = Median(page);
    figures->chatMs = Median(chat);
    figures->historyMs = Median(history);
    figures->trackMs = Median(track);
    state.counters["page_ms"] = figures->pageMs;
    state.counters["chat_ms"] = figures->chatMs;
    return true;
}

void BM_WatchingLongLines(benchmark::State& state)
{
    Watch(state, false, &g_long);
}
BENCHMARK(BM_WatchingLongLines)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// 15 chats, the visitors' names of 128 to 1 Mi characters, the colleague's of 1 Mi.
void BM_WatchingHugeNames(benchmark::State& state)
{
    Watch(state, true, &g_huge);
}
BENCHMARK(BM_WatchingHugeNames)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

void Print(const char* what, const Figures& f)
{
    if (f.pageMs < 0)
        return;
    std::printf("edition 4, %s: chat-monitor page shown in %.0f ms, watched chat's transcript painted in %.0f ms "
                "(goal <= %.0f ms each); its earlier chats shown %.0f ms after their tab's click, its pages viewed "
                "%.0f ms after theirs (-1: not within 10 s); medians of %d runs\n",
                what, f.pageMs, f.chatMs, kGoalMs, f.historyMs, f.trackMs, kRuns);
}

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        Print("lines of 5,000 characters", g_long);
        Print("names up to 1 Mi characters (the watched chat's the longest)", g_huge);
    });
}
