// The supervisor's visitor table in the real client (edition 4, the
// merchants window): the benchmarks' probe program starts as the client does
// (the framework with its model steps, the login, the window), 10,000
// visitors arrive through the protocol stand-in, the probe opens the visitor
// monitor page as the agent does, and 1,000 of the visitors come again with
// another page: 1,000 updates through the stores, the bus and the
// supervision model into the table (MonitorScenario). The probe notes the
// longest gap of a 1 ms timer on the GUI thread and the processor time spent
// handling the updates; the same run without the page opened gives the time
// the updates take with no table, and the ratio of the two is printed. The
// GUI thread's processor time in the quiet second and a half before the
// updates tells whether the open page rests when nothing changes.
#include "BenchRatios.h"
#include "ClientRun.h"
#include "MonitorScenario.h"

#include <cstdio>

namespace {

constexpr double kGoalMs = 50;
// A hundredth of the GUI thread while nothing happens.
constexpr double kIdleGoalMsPerS = 10;
QMap<QByteArray, double> g_withTable;
QMap<QByteArray, double> g_withoutTable;

QMap<QByteArray, double> Run(bool table)
{
    QMap<QString, QString> environment;
    if (!table)
        environment.insert(QStringLiteral("TV_BENCH_NO_TABLE"), QStringLiteral("1"));
    ClientRun::Client client(ClientRun::Edition::Merchants, MonitorScenario::Json(), "monitor", environment);
    if (!client.Started())
        return {};
    const QByteArray line = client.WaitForLine("monitor probe: report", 120000);
    int code = 0;
    client.Terminate(10000, &code);
    return ClientRun::Client::Values(line);
}

void BM_UpdatesWithTheTable(benchmark::State& state)
{
    for (auto _ : state)
        g_withTable = Run(true);
    if (g_withTable.value("rows") < MonitorScenario::kRows)
        state.SkipWithError("the table did not show the visitors");
    for (auto it = g_withTable.cbegin(); it != g_withTable.cend(); ++it)
        state.counters[it.key().toStdString()] = it.value();
}
BENCHMARK(BM_UpdatesWithTheTable)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_UpdatesWithoutTheTable(benchmark::State& state)
{
    for (auto _ : state)
        g_withoutTable = Run(false);
    for (auto it = g_withoutTable.cbegin(); it != g_withoutTable.cend(); ++it)
        state.counters[it.key().toStdString()] = it.value();
}
BENCHMARK(BM_UpdatesWithoutTheTable)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_withTable.isEmpty())
            return;
        std::printf("longest GUI-thread gap while the table of %d visitors takes %d updates: %.1f ms (goal <= %.0f "
                    "ms)\n",
                    int(g_withTable.value("rows")), MonitorScenario::kUpdates, g_withTable.value("gap_ms"), kGoalMs);
        std::printf("GUI-thread processor time while the page is open and nothing changes: %.1f ms a second, "
                    "%.1f without the page: ratio %.2f (goal <= 1, at most %.0f ms a second)\n",
                    g_withTable.value("idle_ms_per_s"), g_withoutTable.value("idle_ms_per_s", -1),
                    g_withTable.value("idle_ms_per_s") / kIdleGoalMsPerS, kIdleGoalMsPerS);
        const double without = g_withoutTable.value("handling_ms", -1);
        std::printf("handling the updates: %.1f ms with the table, %.1f ms without: ratio %.2f\n",
                    g_withTable.value("handling_ms"), without,
                    without > 0 ? g_withTable.value("handling_ms") / without : -1.0);
    });
}
