#include "ProcessLine.h"

#include <benchmark/benchmark.h>

// Every relayed message is parsed once by the supervisor: the cost per line
// bounds how many lines it can pass on.
static void BM_FormatLine(benchmark::State& state)
{
    const QString body(int(state.range(0)), QChar('x'));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessLine::Format("Tovira", "crm_webprocess", body));
}
BENCHMARK(BM_FormatLine)->Arg(64)->Arg(4096);

static void BM_ParseLine(benchmark::State& state)
{
    const QByteArray line = ProcessLine::Format("Tovira", "crm_webprocess", QString(int(state.range(0)), QChar('x')));
    ProcessMessage msg;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessLine::Parse(line, &msg));
}
BENCHMARK(BM_ParseLine)->Arg(64)->Arg(4096);

BENCHMARK_MAIN();
