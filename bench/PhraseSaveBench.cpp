// The phrase save as the agent makes it, in the real client (editions 1 to 3:
// edition 4's phrase tree, a widget per row, takes minutes and gigabytes to
// show 65,535 phrases at all): the benchmarks' probe program starts as the
// client does, logs in through the protocol stand-in, gives the agent 65,535
// and then 100,100 phrases, and saves them (PhraseSaveWatch): the management
// window opened from 个人设置 › 常用语 until its rows are shown, "保存" in it, and one phrase added, edited and deleted as the rows of
// the phrase tree hand such changes to the bus, each saving the phrase file
// and announcing it. The file is written off the GUI thread, so
// the GUI thread's longest stall (a 1 ms timer on it notes the longest gap
// between its ticks) should stay short however many phrases there are, and a
// change of one phrase should not build the phrase tree again.
#include "BenchRatios.h"
#include "BenchScenario.h"
#include "ClientRun.h"


#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kStallGoalMs = 100;
constexpr int kRuns = 3;
const std::vector<int> kPhraseCounts = {65535, 100100};
const std::vector<std::string> kKinds = {"open", "save", "add", "modify", "delete"};

// What the probe told of one kind of save at one count.
struct Save
{
    std::vector<double> ms;
    std::vector<double> stalls; // each run's longest stall
    double stallMs = 0;
    bool rebuilt = false;
};
std::map<std::string, Save> g_saves;
QString g_failure;

// With TV_BENCH_TRACE_MS set, the probe names its longest events.
void PrintTracedEvents(const QByteArray& errors)
{
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("probe event:"))
            std::fprintf(stderr, "%s\n", line.constData());
    }
}

// Every save of every benchmark in one client, run once for all.
bool RunSaves()
{
    static bool ran = false;
    if (ran)
        return g_failure.isEmpty();
    ran = true;
    QStringList counts;
    for (int count : kPhraseCounts)
        counts << QString::number(count);
    ClientRun::Client client(ClientRun::Edition::Standard, BenchScenario::Json({}), "phrasesave",
                             {{QStringLiteral("TV_BENCH_PHRASE_COUNTS"), counts.join(QLatin1Char(','))},
                              {QStringLiteral("TV_BENCH_RUNS"), QString::number(kRuns)}});
    if (!client.Started()) {
        g_failure = QStringLiteral("the client did not start");
        return false;
    }
    g_failure = client.ReadReports("phrasesave probe: report ", int(kPhraseCounts.size() * kKinds.size() * kRuns), 900000,
                                   [](const std::string& name, const QMap<QByteArray, double>& values) {
            Save& save = g_saves[name];
            save.ms.push_back(values.value("ms"));
            save.stallMs = std::max(save.stallMs, values.value("stall_ms"));
            save.stalls.push_back(values.value("stall_ms"));
            save.rebuilt = save.rebuilt || values.value("rebuilt") > 0;
                                   });
    PrintTracedEvents(client.Errors());
    if (!g_failure.isEmpty())
        return false;
    int code = 0;
    client.Terminate(10000, &code);
    return true;
}

void BM_PhraseSave(benchmark::State& state, const std::string& kind)
{
    const int count = int(state.range(0));
    if (!RunSaves()) {
        state.SkipWithError(qPrintable(g_failure));
        return;
    }
    const Save& save = g_saves[kind + "/" + std::to_string(count)];
    size_t run = 0;
    for (auto _ : state)
        state.SetIterationTime(run < save.ms.size() ? save.ms[run++] / 1000.0 : 0.0);
    if (save.ms.empty())
        state.SkipWithError("the save was never announced");
    state.counters["longest_stall_ms"] = save.stallMs;
    state.counters["tree_rebuilt"] = save.rebuilt ? 1 : 0;
}

void BM_OpenTheWindow(benchmark::State& state)
{
    BM_PhraseSave(state, "open");
}
void BM_SaveAllPhrases(benchmark::State& state)
{
    BM_PhraseSave(state, "save");
}
void BM_AddOnePhrase(benchmark::State& state)
{
    BM_PhraseSave(state, "add");
}
void BM_EditOnePhrase(benchmark::State& state)
{
    BM_PhraseSave(state, "modify");
}
void BM_DeleteOnePhrase(benchmark::State& state)
{
    BM_PhraseSave(state, "delete");
}

BENCHMARK(BM_OpenTheWindow)->Arg(65535)->Arg(100100)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAllPhrases)->Arg(65535)->Arg(100100)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOnePhrase)->Arg(65535)->Arg(100100)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditOnePhrase)->Arg(65535)->Arg(100100)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOnePhrase)->Arg(65535)->Arg(100100)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (const auto& save : g_saves) {
            std::vector<double> stalls = save.second.stalls;
            std::sort(stalls.begin(), stalls.end());
            std::string each;
            for (double stall : save.second.stalls)
                each += " " + std::to_string(int(stall + 0.5));
            std::printf("longest GUI-thread stall, %s: %.1f ms (goal <= %.0f ms), median %.1f, each run%s ms%s\n",
                        save.first.c_str(), save.second.stallMs, kStallGoalMs,
                        stalls.empty() ? 0.0 : stalls[stalls.size() / 2], each.c_str(),
                        save.first.rfind("save/", 0) == 0 || !save.second.rebuilt ? ""
                                                                                  : " (the phrase tree was built again)");
        }
    });
}
