// Memory of open chats as the client holds them: the benchmarks' probe
// program starts as the client does (the framework with its model steps, the
// login, the window of its edition) on a scenario where visitors open chats
// with the agent one after another and write 20 lines each
// (ChatViewsScenario). The agent looks at the first chat; the chat area makes
// a chat's web view with its page when the chat is first shown, and holds the
// others' page calls until then. The probe reads the resident memory with the
// first chat open and with all of them; the figure is what each chat after
// the first adds, for 20 and for 100 chats, in editions 1 to 3 (the chat area
// of the main window) and in edition 4 (the chat page's). Beside it, what
// each chat adds when the agent looks at every one (each has its view then),
// and the floor: bare web views on an empty page, held the same way, without
// the client. Nothing is collected that the client does not collect itself.
// Each reading is the median of three fresh processes.
#include "BenchRatios.h"
#include "ChatViewsScenario.h"
#include "ClientRun.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using ClientRun::Edition;

constexpr double kGoalMb = 0.5;
constexpr int kRuns = 3;

// Megabytes per view after the first, by what was measured, and the views.
std::map<std::string, double> g_figures;
std::map<std::string, int> g_views;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// One fresh process: MB each view after the first adds, or -1.
double MeasureOnce(Edition edition, int chats, const QByteArray& probe, bool showAll)
{
    ClientRun::Client client(edition, ChatViewsScenario::Json(chats), probe,
                             {{QStringLiteral("TV_BENCH_CHATS"), QString::number(chats)},
                              {QStringLiteral("TV_BENCH_SHOW_CHATS"), showAll ? "1" : "0"}});
    if (!client.Started())
        return -1;
    const QByteArray line = client.WaitForLine(probe + " probe: report",
                                               ChatViewsScenario::LastReadAt(chats) + 60000);
    int code = 0;
    client.Terminate(10000, &code);
    const QMap<QByteArray, double> v = ClientRun::Client::Values(line);
    const double first = v.value("first_kb", -1);
    const double all = v.value("all_kb", -1);
    // The client reports the views its chat area made (edition 4 keeps at
    // most 50 chats open); the floor made them all.
    const double views = probe == "webviews" ? chats - 1 : v.value("views", -1) - v.value("first_views", -1);
    if (views > 0)
        g_views[std::string(probe.constData()) + ClientRun::EditionName(edition) + (showAll ? " shown" : "")
                + std::to_string(chats)] = int(v.value("made", -1));
    if (first < 0 || all < 0 || views < 1) {
        std::fprintf(stderr, "%s: %s\n", probe.constData(), line.constData());
        return -1;
    }
    return (all - first) / views / 1024.0;
}

void Measure(benchmark::State& state, Edition edition, const QByteArray& probe, bool showAll = false)
{
    const int chats = int(state.range(0));
    std::vector<double> figures;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            const double mb = MeasureOnce(edition, chats, probe, showAll);
            if (mb < 0) {
                state.SkipWithError("a run did not report all its views");
                return;
            }
            figures.push_back(mb);
        }
    }
    const double median = Median(figures);
    state.counters["mb_per_view"] = median;
    g_figures[std::string(probe == "webviews" ? "floor" : ClientRun::EditionName(edition)) + (showAll ? " shown" : "")
              + "/" + std::to_string(chats)] = median;
}

void BM_ChatViewsStandard(benchmark::State& state)
{
    Measure(state, Edition::Standard, "chatviews");
}
void BM_ChatViewsMerchants(benchmark::State& state)
{
    Measure(state, Edition::Merchants, "chatviews");
}
void BM_ChatViewsStandardAllShown(benchmark::State& state)
{
    Measure(state, Edition::Standard, "chatviews", true);
}
void BM_ChatViewsMerchantsAllShown(benchmark::State& state)
{
    Measure(state, Edition::Merchants, "chatviews", true);
}
void BM_BareWebViews(benchmark::State& state)
{
    Measure(state, Edition::Standard, "webviews");
}
BENCHMARK(BM_ChatViewsStandard)->Arg(20)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatViewsMerchants)->Arg(20)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatViewsStandardAllShown)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatViewsMerchantsAllShown)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BareWebViews)->Arg(20)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (int chats : {20, 100}) {
            const std::string n = std::to_string(chats);
            const double floor = g_figures.count("floor/" + n) ? g_figures["floor/" + n] : -1;
            for (const char* edition : {"editions 1-3", "edition 4"}) {
                const std::string key = std::string(edition) + "/" + n;
                if (g_figures.count(key))
                    std::printf("%s, %d chats of %d lines (%d web views made): %.2f MB per chat after the first as "
                                "the client holds them, the agent having looked at the first: ratio %.2f (goal <= "
                                "%.1f MB)\n",
                                edition, chats, ChatViewsScenario::kMessages,
                                g_views[std::string("chatviews") + edition + n], g_figures[key],
                                g_figures[key] / kGoalMb, kGoalMb);
                const std::string shown = std::string(edition) + " shown/" + n;
                if (g_figures.count(shown))
                    std::printf("%s, %d chats, each shown once (%d web views made): %.2f MB per chat after the "
                                "first\n",
                                edition, chats, g_views[std::string("chatviews") + edition + " shown" + n],
                                g_figures[shown]);
            }
            if (floor >= 0)
                std::printf("bare web views, %d: %.2f MB each (median of %d processes each reading)\n", chats, floor,
                            kRuns);
        }
    });
}
