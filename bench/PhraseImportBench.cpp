// The phrase import as the agent runs it, in the real client: the benchmarks'
// probe program starts as the client does (the framework with its model
// steps, the login through the protocol stand-in, the window of editions 1 to
// 3), opens the phrase management window on the agent's own group, and
// imports a workbook (through the helper program) or a phrase file into it
// (PhraseImportWatch). Each run takes a fresh group; one client serves every
// run. Per row the time should stay the same from 1,000 to 65,535 rows
// (linear), and the GUI thread, where a 1 ms timer notes the longest gap
// between its ticks, should never stall long: neither during the import nor
// when the window is closed after it.
#include "BenchRatios.h"
#include "BenchScenario.h"
#include "ClientRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kStallGoalMs = 100;
constexpr int kRuns = 3;
const std::vector<int> kWorkbookRows = {1000, 10000, 65535};
const std::vector<int> kFilePhrases = {1000, 100000};

// What the probe told of one import's runs.
struct Import
{
    std::vector<double> ms;
    double stallMs = 0;
    double closeStallMs = 0;
    bool imported = true;
    // The fewest phrases the group held after a run, against those given.
    int words = -1;
    int given = 0;
};
std::map<std::string, Import> g_imports;
QString g_failure;

// A phrase file of the client's own layout with this many phrases.
QString PhraseFile(const QTemporaryDir& dir, int phrases)
{
    const QString path = dir.filePath(QStringLiteral("phrases-%1.conf").arg(phrases));
    QJsonArray array;
    for (int i = 0; i < phrases; ++i)
        array.append(QJsonObject{{"id", QStringLiteral("p%1").arg(i)}, {"isdir", "0"},
                                 {"title", QStringLiteral("常用语%1").arg(i)}, {"pid", ""}, {"hotkey", ""},
                                 {"content", QStringLiteral("您好，这是第%1条常用语。").arg(i)}});
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return path;
}

// With TV_BENCH_TRACE_MS set, the probe names its longest events.
void PrintTracedEvents(const QByteArray& errors)
{
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("probe event:"))
            std::fprintf(stderr, "%s\n", line.constData());
    }
}

// Every import of every benchmark in one client, run once for all.
bool RunImports()
{
    static bool ran = false;
    if (ran)
        return g_failure.isEmpty();
    ran = true;
    QTemporaryDir files;
    QStringList imports;
    for (int rows : kWorkbookRows)
        imports << QStringLiteral("workbook/%1=swt:" TV_BENCH_WORKBOOKS "/flat-%1.xls").arg(rows);
    for (int phrases : kFilePhrases)
        imports << QStringLiteral("file/%1=me:%2").arg(phrases).arg(PhraseFile(files, phrases));
    ClientRun::Client client(ClientRun::Edition::Standard, BenchScenario::Json({}), "phrases",
                             {{QStringLiteral("TV_BENCH_IMPORTS"), imports.join(QLatin1Char(';'))},
                              {QStringLiteral("TV_BENCH_RUNS"), QString::number(kRuns)}});
    if (!client.Started()) {
        g_failure = QStringLiteral("the client did not start");
        return false;
    }
    g_failure = client.ReadReports("phrases probe: report ", int(imports.size() * kRuns), 600000,
                                   [](const std::string& name, const QMap<QByteArray, double>& values) {
            Import& import = g_imports[name];
            import.ms.push_back(values.value("ms"));
            import.stallMs = std::max(import.stallMs, values.value("stall_ms"));
            import.closeStallMs = std::max(import.closeStallMs, values.value("close_stall_ms"));
            import.imported = import.imported && values.value("imported") > 0;
            const int words = int(values.value("words", -1));
            import.words = import.words < 0 ? words : std::min(import.words, words);
            import.given = std::stoi(name.substr(name.find('/') + 1));
                                   });
    PrintTracedEvents(client.Errors());
    if (!g_failure.isEmpty())
        return false;
    int code = 0;
    client.Terminate(10000, &code);
    return true;
}

void Report(benchmark::State& state, const std::string& name, int rows)
{
    if (!RunImports()) {
        state.SkipWithError(qPrintable(g_failure));
        return;
    }
    const Import& import = g_imports[name];
    size_t run = 0;
    for (auto _ : state)
        state.SetIterationTime(run < import.ms.size() ? import.ms[run++] / 1000.0 : 0.0);
    if (!import.imported)
        state.SkipWithError("the import took nothing");
    else if (import.words != rows)
        state.SkipWithError("the import did not take every row");
    state.counters["phrases"] = import.words;
    state.counters["longest_stall_ms"] = import.stallMs;
    state.counters["close_stall_ms"] = import.closeStallMs;
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ImportFlatWorkbook(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Report(state, "workbook/" + std::to_string(rows), rows);
}
BENCHMARK(BM_ImportFlatWorkbook)->Arg(1000)->Arg(10000)->Arg(65535)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ImportPhraseFile(benchmark::State& state)
{
    const int phrases = int(state.range(0));
    Report(state, "file/" + std::to_string(phrases), phrases);
}
BENCHMARK(BM_ImportPhraseFile)->Arg(1000)->Arg(100000)->Iterations(kRuns)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter& r) {
        const auto perRow = [&r](const std::string& name, int rows) { return r.Time(name) / rows; };
        const double small = perRow("BM_ImportFlatWorkbook/1000", 1000);
        const double large = perRow("BM_ImportFlatWorkbook/65535", 65535);
        if (small > 0 && large > 0)
            std::printf("workbook import, time per row of 65,535 rows / of 1,000 rows: %.2f (goal: linear, about 1)\n",
                        large / small);
        const double fileSmall = perRow("BM_ImportPhraseFile/1000", 1000);
        const double fileLarge = perRow("BM_ImportPhraseFile/100000", 100000);
        if (fileSmall > 0 && fileLarge > 0)
            std::printf("phrase file import, time per phrase of 100,000 / of 1,000: %.2f (goal: linear, about 1)\n",
                        fileLarge / fileSmall);
        for (const auto& import : g_imports) {
            std::printf("%s: %d of %d phrases in the group after the import%s\n", import.first.c_str(),
                        import.second.words, import.second.given,
                        import.second.words == import.second.given ? "" : ": not met, its time is not the whole import's");
            std::printf("longest GUI-thread stall, %s: %.1f ms (goal <= %.0f ms)\n", import.first.c_str(),
                        import.second.stallMs, kStallGoalMs);
            std::printf("longest GUI-thread stall closing the window after it, %s: %.1f ms (goal <= %.0f ms)\n",
                        import.first.c_str(), import.second.closeStallMs, kStallGoalMs);
        }
    });
}
