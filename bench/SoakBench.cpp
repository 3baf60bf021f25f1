// Memory over a shift: the benchmarks' probe program starts as the client
// does (the framework with its model steps, the login, the window of its
// edition) on the shift of SoakScenario, a minute of constant load played
// in each round: visitors come and go, chats open, take their lines, are
// ended by the service and closed by the agent a round later. After a
// warm-up of both, rounds of visitors only and then rounds of chats only;
// the probe reads the heap in use (and the resident memory) after each.
// The figures are what each departed visitor and each closed chat leaves
// behind, in editions 1 to 3 (the contact tree) and in edition 4 (the
// visitor table), one after the other. Nothing is collected that the client
// does not collect itself.
#include "BenchRatios.h"
#include "ClientRun.h"
#include "ProbeReport.h"
#include "SoakScenario.h"

#include <cstdio>

namespace {

using ClientRun::Edition;
using namespace SoakScenario;

constexpr double kGoalKb = 5;

QMap<Edition, QMap<QByteArray, double>> g_readings;

void BM_Soak(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const QByteArray scenario = SoakScenario::Json();
    for (auto _ : state) {
        const int timeoutMs = ReadAt(Phase::Chats) + 120000;
        if (!ProbeReport::Run(state, edition, scenario, "soak", "soak probe: report", timeoutMs, &g_readings[edition]))
            return;
    }
}
BENCHMARK(BM_Soak)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

const char* Met(double kb)
{
    return kb <= kGoalKb ? "met" : "not met";
}

void Print(Edition edition, const QMap<QByteArray, double>& v)
{
    const double visitors = kRounds * kVisitors;
    const double chats = kRounds * kChats;
    const int expected = TotalRounds() * kChats - kRounds * kChats;
    for (const char* kind : {"heap", "rss"}) {
        const auto at = [&](const char* phase) { return v.value(QByteArray(phase) + '_' + kind + "_kb", -1); };
        const double perVisitor = (at("visitors") - at("warm")) / visitors;
        const double perChat = (at("chats") - at("visitors")) / chats - perVisitor;
        const bool heap = qstrcmp(kind, "heap") == 0;
        std::printf("%s, %s: %.2f KB left per departed visitor (%d), %.2f KB per closed chat (%d) beside its "
                    "visitor%s%s%s\n",
                    ClientRun::EditionName(edition), heap ? "heap in use" : "resident memory", perVisitor,
                    int(visitors), perChat, int(chats), heap ? " (goal <= 5 KB each): " : "",
                    heap ? Met(perVisitor) : "", heap ? (perChat <= kGoalKb ? ", met" : ", not met") : "");
    }
    std::printf("%s: rows closed %d of %d, not there or not ended when due %d, open-chat rows at a reading %d%s\n",
                ClientRun::EditionName(edition), int(v.value("closed")), expected, int(v.value("missed")),
                int(v.value("rows")),
                v.value("closed") == expected && v.value("rows") == 0 ? "" : ": not met (the shift was not played)");
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (Edition edition : {Edition::Standard, Edition::Merchants}) {
            if (g_readings.contains(edition))
                Print(edition, g_readings[edition]);
        }
    });
}
