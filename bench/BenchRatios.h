#pragma once

// Helpers of the benchmarks that compare a few runs with a base run and print
// the ratios once all have run.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            // By argument and aggregate too ("BM_X/10", "BM_X/10_median").
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate)
                name += "_" + run.aggregate_name;
            m_times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of a benchmark by function name, or by full name
    // with its argument ("BM_Batch/1000"); 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

// Prints the time per record of a benchmark run at several record counts
// (registered with those counts as its argument, timed in nanoseconds) and the ratio of the last
// to the first, which stays near 1 while the cost grows linearly.
inline void PrintPerRecord(const TimeKeepingReporter& times, const std::string& name, const std::vector<int>& counts)
{
    double first = 0;
    double last = 0;
    std::printf("%s per record:", name.c_str());
    for (int count : counts) {
        const double perRecord = times.Time(name + "/" + std::to_string(count)) / count;
        std::printf(" %d: %.2f us,", count, perRecord / 1000.0);
        if (first == 0)
            first = perRecord;
        last = perRecord;
    }
    if (first > 0)
        std::printf(" largest / smallest %.2f (goal: linear, about 1)\n", last / first);
    else
        std::printf("\n");
}

// A ratio of two measured parts as printed beside its goal: a part that was
// not measured (a placeholder of 0 or -1) gives "inf", so the line cannot read
// as a goal met.
inline QByteArray RatioText(double numerator, double denominator)
{
    if (!(numerator > 0 && denominator > 0))
        return "inf (a part was not measured)";
    return QByteArray::number(numerator / denominator, 'f', 2);
}

// Times a base and the work measured against it in turn, within one
// benchmark, so a change in the machine's load falls on both alike. The
// ratio is the median of the ratios of the pairs.
class AlternatingRatio
{
public:
    template <class Base, class Work>
    void TimePair(Base&& base, Work&& work)
    {
        const qint64 baseNs = Time(base);
        const qint64 workNs = Time(work);
        if (baseNs > 0)
            m_ratios.push_back(double(workNs) / double(baseNs));
    }

    int Pairs() const { return int(m_ratios.size()); }

    double Ratio() const
    {
        if (m_ratios.empty())
            return 0;
        std::vector<double> ratios = m_ratios;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        return ratios[ratios.size() / 2];
    }

private:
    template <class Fn>
    static qint64 Time(Fn&& fn)
    {
        QElapsedTimer timer;
        timer.start();
        fn();
        return timer.nsecsElapsed();
    }

    std::vector<double> m_ratios;
};

// A count spread over the iterations run so far (0 before any).
inline double PerIteration(const benchmark::State& state, int count)
{
    return state.iterations() ? double(count) / double(state.iterations()) : 0.0;
}

// Runs the benchmarks chosen on the command line under a Qt application
// (QApplication for those that need widgets; off screen unless a platform is
// named) and then lets printRatios read the kept times.
template <class Application = QCoreApplication>
int RunAndPrintRatios(int argc, char** argv, const std::function<void(const TimeKeepingReporter&)>& printRatios)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchRatios
