// Waves of chats in the real client on an X display: the benchmarks' probe
// program starts as the client does (the framework with its model steps, the
// login, the window of its edition) on a shape of ChatWaveScenario, once in
// editions 1 to 3 and once in edition 4:
//  wave   3,000 chats (TV_BENCH_CHATS) open 10 ms apart, each with three
//         lines, each ended 2 s after it opened, the rows kept in the chat
//         list: the GUI thread's work per event in the wave's last third
//         against its first (flat: the work per event does not grow with
//         the rows)
//  burst  1,000 chats 10 ms apart, each with its visitor arriving, a visitor
//         status, one line, the end 2 s later and the visitor leaving: the
//         client's processor time for it
//  lines  a line's GUI work with 200 chats open against one with 5
// The stand-in plays the events on the GUI thread, so a client busy with its
// list plays them late: the probe times each event from its time in the
// scenario until it is played, and the GUI thread's gaps (a 1 ms timer)
// from the first chat until a second after the last event.
#include "BenchRatios.h"
#include "BenchTiming.h"
#include "ChatWaveScenario.h"
#include "ClientRun.h"
#include "ProbeReport.h"

#include <cstdio>

namespace {

using ClientRun::Edition;
using namespace ChatWaveScenario;

constexpr double kFlatGoal = 1.2;
constexpr double kLineGoal = 1.1;

enum class Kind { Wave, Burst, Lines };
const char* const kKindNames[] = {"wave", "burst", "lines"};

QMap<QPair<int, int>, QMap<QByteArray, double>> g_readings;

void BM_ChatWave(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    const Kind kind = Kind(state.range(1));
    const Shape shape = kind == Kind::Burst ? BurstShape() : WaveShape(qEnvironmentVariableIntValue("TV_BENCH_CHATS"));
    const QByteArray scenario = kind == Kind::Lines ? Lines::Json() : Json(shape);
    const int lastAt = kind == Kind::Lines ? Lines::kLastAtMs : LastAt(shape);
    for (auto _ : state) {
        if (!ProbeReport::Run(state, edition, scenario, "wave", "wave probe: report", lastAt + 180000,
                              &g_readings[{int(edition), int(kind)}],
                              {{"TV_BENCH_SHAPE", kKindNames[int(kind)]},
                               {"TV_BENCH_CHATS", QString::number(shape.chats)}}))
            return;
    }
}
BENCHMARK(BM_ChatWave)
    ->ArgsProduct({{int(Edition::Standard), int(Edition::Merchants)},
                   {int(Kind::Wave), int(Kind::Burst), int(Kind::Lines)}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void PrintRun(Edition edition, Kind kind)
{
    if (!g_readings.contains({int(edition), int(kind)}))
        return;
    const QMap<QByteArray, double>& r = g_readings[{int(edition), int(kind)}];
    const auto v = [&](const char* key) { return r.value(key, -1); };
    const QByteArray who = QByteArray(ClientRun::EditionName(edition)) + ", " + kKindNames[int(kind)];
    BenchTiming::PrintLateness(who.constData(), "events", "played", int(v("events")), int(v("expected")), v("late_max_ms"),
                               v("last_late_ms"));
    BenchTiming::PrintGap(who.constData(), "from the first chat", v("gap_ms"), v("gap_at_ms"), int(v("gaps_over_50")));
    std::printf("%s: the client's processor time from the first chat %.2f s (its GUI thread %.2f s), since it "
                "started %.2f s; the chat list shows %d rows at the end\n",
                who.constData(), v("cpu_s"), v("gui_cpu_s"), v("cpu_total_s"), int(v("rows")));
    if (kind == Kind::Wave)
        std::printf("%s: GUI work per event in the wave's last third %.1f us, in its first %.1f us, last / first "
                    "%.2f%s\n",
                    who.constData(), v("last_us"), v("first_us"), v("last_us") / v("first_us"),
                    BenchTiming::Ratio(v("last_us") / v("first_us"), kFlatGoal,
                                       "at most " + QByteArray::number(kFlatGoal) + " x",
                                       v("first_us") > 0 && v("last_us") > 0)
                        .constData());
    if (kind == Kind::Lines)
        std::printf("%s: GUI work per line with %d chats open %.1f us, with %d %.1f us, many / few %.2f%s\n",
                    who.constData(), Lines::kMany, v("last_us"), Lines::kFew, v("first_us"),
                    v("last_us") / v("first_us"),
                    BenchTiming::Ratio(v("last_us") / v("first_us"), kLineGoal,
                                       "at most " + QByteArray::number(kLineGoal) + " x",
                                       v("first_us") > 0 && v("last_us") > 0)
                        .constData());
}

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (Kind kind : {Kind::Wave, Kind::Burst, Kind::Lines}) {
            PrintRun(Edition::Standard, kind);
            PrintRun(Edition::Merchants, kind);
        }
    });
}
