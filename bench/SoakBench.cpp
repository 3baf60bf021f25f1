// Memory over a shift: the benchmarks' probe program starts as the client
// does (the framework with its model steps, the login, the window of its
// edition) on an X display, on the shift of SoakScenario: every minute 300
// visitors come and go and 20 chats open, take 5 lines, are ended by the
// service half a minute later and closed by the agent a minute after. The
// probe reads the heap in use (mallinfo2), the resident memory and the
// widgets alive at the end of every minute; the figures are the growth of
// the first two per hour of the shift (a least-squares line through the
// minutes after the first five), and the widgets at both ends,
// in editions 1 to 3 (the contact tree) and in edition 4 (the visitor
// table), one after the other. Nothing is collected that the client does
// not collect itself.
//
// bench_soak [--short] [benchmark flags]: --short plays 20 minutes of 6 s
// each (TV_BENCH_SOAK_MINUTES and TV_BENCH_SOAK_MINUTE_MS set any shift).
#include "BenchRatios.h"
#include "ClientRun.h"
#include "SoakScenario.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using ClientRun::Edition;
using namespace SoakScenario;

constexpr double kGoalMbPerHour = 1;

struct Shift
{
    std::vector<double> heapKb;
    std::vector<double> rssKb;
    std::vector<int> widgets;
    int rows = 0;
    QMap<QByteArray, double> report;
};

QMap<Edition, Shift> g_shifts;
QString g_display;

// The least-squares growth per minute of readings from the settled minute on.
double SlopePerMinute(const std::vector<double>& kb)
{
    const int first = SettledMinute();
    const int n = int(kb.size()) - first;
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = first; i < int(kb.size()); ++i) {
        sx += i;
        sy += kb[i];
        sxx += double(i) * i;
        sxy += i * kb[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

double MbPerHour(const std::vector<double>& kb)
{
    return SlopePerMinute(kb) * 60 / 1024;
}

void BM_Soak(benchmark::State& state)
{
    const Edition edition = Edition(state.range(0));
    g_display = qEnvironmentVariableIntValue("TV_BENCH_OFFSCREEN") == 1 ? QStringLiteral("off screen") : QStringLiteral("an X display");
    const QByteArray scenario = SoakScenario::Json();
    for (auto _ : state) {
        ClientRun::Client client(edition, scenario, "soak");
        if (!client.Started()) {
            state.SkipWithError("the probe program did not start");
            return;
        }
        Shift shift;
        for (int minute = 0; minute < Minutes(); ++minute) {
            const QByteArray line = client.WaitForLine("soak probe: minute=", MinuteMs() + 60000);
            if (line.isEmpty()) {
                std::fprintf(stderr, "%s\n", client.Errors().right(4000).constData());
                state.SkipWithError("no reading from the probe");
                return;
            }
            const QMap<QByteArray, double> v = ClientRun::Client::Values("minute=" + line);
            shift.heapKb.push_back(v.value("heap_kb"));
            shift.rssKb.push_back(v.value("rss_kb"));
            shift.widgets.push_back(int(v.value("widgets")));
            shift.rows = qMax(shift.rows, int(v.value("rows")));
        }
        shift.report = ClientRun::Client::Values(client.WaitForLine("soak probe: report", 60000));
        int code = 0;
        client.Terminate(10000, &code);
        state.counters["heap_mb_per_hour"] = MbPerHour(shift.heapKb);
        state.counters["rss_mb_per_hour"] = MbPerHour(shift.rssKb);
        g_shifts[edition] = shift;
    }
}
BENCHMARK(BM_Soak)
    ->Arg(int(Edition::Standard))
    ->Arg(int(Edition::Merchants))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

const char* Met(double mbPerHour)
{
    return mbPerHour <= kGoalMbPerHour ? "met" : "not met";
}

void Print(Edition edition, const Shift& shift)
{
    const double heap = MbPerHour(shift.heapKb);
    const double rss = MbPerHour(shift.rssKb);
    const int last = int(shift.heapKb.size()) - 1;
    const int first = SettledMinute();
    if (last - first < 1) {
        std::printf("%s: a shift of %d minutes is too short to judge (the minutes from %d on count)\n",
                    ClientRun::EditionName(edition), Minutes(), first + 1);
        return;
    }
    std::printf("%s: heap in use %+.2f MB/hour (%s), resident memory %+.2f MB/hour (%s): goal <= %.0f MB/hour each, "
                "over minutes %d-%d of a %d-minute shift played %.0f s a minute on %s\n",
                ClientRun::EditionName(edition), heap, Met(heap), rss, Met(rss), kGoalMbPerHour, first + 1, last + 1,
                Minutes(), MinuteMs() / 1000.0, qPrintable(g_display));
    std::printf("%s: heap %.1f -> %.1f MB, resident %.1f -> %.1f MB from minute %d to minute %d\n",
                ClientRun::EditionName(edition), shift.heapKb[first] / 1024, shift.heapKb[last] / 1024,
                shift.rssKb[first] / 1024, shift.rssKb[last] / 1024, first + 1, last + 1);
    std::printf("%s: widgets alive %d -> %d from minute %d to minute %d\n", ClientRun::EditionName(edition),
                shift.widgets[first], shift.widgets[last], first + 1, last + 1);
    const int due = int(shift.report.value("due", -1));
    const bool played = shift.report.value("closed", -1) == due && shift.rows <= 2 * kChats;
    std::printf("%s: rows closed %d of %d due, not there or not ended when due %d, open-chat rows at a reading at "
                "most %d%s\n",
                ClientRun::EditionName(edition), int(shift.report.value("closed", -1)), due,
                int(shift.report.value("missed", -1)), shift.rows, played ? "" : ": not met (the shift was not played)");
}

// --short: a shift for trying.
void TakeShortFlag(int* argc, char** argv)
{
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            qputenv("TV_BENCH_SOAK_MINUTES", QByteArray::number(kShortMinutes));
            qputenv("TV_BENCH_SOAK_MINUTE_MS", QByteArray::number(kShortMinuteMs));
            continue;
        }
        argv[kept++] = argv[i];
    }
    *argc = kept;
}

} // namespace

int main(int argc, char** argv)
{
    TakeShortFlag(&argc, argv);
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        for (Edition edition : {Edition::Standard, Edition::Merchants}) {
            if (g_shifts.contains(edition))
                Print(edition, g_shifts[edition]);
        }
    });
}
