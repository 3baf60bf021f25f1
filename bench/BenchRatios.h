#pragma once

// Helpers of the benchmarks that compare a few runs with a base run and print
// the ratios once all have run.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace BenchRatios {

// Keeps each benchmark's time per iteration to print the ratios afterwards.
class TimeKeepingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of a benchmark by function name; 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

// A count spread over the iterations run so far (0 before any).
inline double PerIteration(const benchmark::State& state, int count)
{
    return state.iterations() ? double(count) / double(state.iterations()) : 0.0;
}

// Runs the benchmarks chosen on the command line under a Qt application and
// then lets printRatios read the kept times.
inline int RunAndPrintRatios(int argc, char** argv,
                             const std::function<void(const TimeKeepingReporter&)>& printRatios)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchRatios
