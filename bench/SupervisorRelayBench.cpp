// Lines per second that Corvane relays from one child to another, beside the
// same lines through a plain pipe between the same two programs (batches
// through each in turn, the figure the median of the pairs), and a burst of
// 100,000 lines at once that counts the lines lost on the way. A batch is
// 100,000 lines, so the files that start and end it (well under a
// millisecond) weigh little against the some 50 ms the pipe takes: the figure
// is the relay's steady state.
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

int g_burstLost = -1;
BenchRatios::AlternatingRatio g_relayToPipe;
const int kLines = 100000;
const int kBurstLines = 100000;
// The pairs of batches run at least this long, for a stable figure.
const double kMinSeconds = 8.0;

// A folder with the benchmark child under the names the relay uses.
class RelayFolder
{
public:
    RelayFolder()
    {
        for (const char* name : {"TVCrm", "TVReport", "TVRecord", "TVConsole", "TVWeb", "ToviraClient_EP"})
            QFile::link(QStringLiteral(CORVANE_BENCH_CHILD), Path(name));
        QDir(m_dir.path()).mkpath("appdata");
    }

    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    bool WaitFor(const QString& name) const
    {
        for (int i = 0; i < 600000; ++i) {
            if (QFile::exists(Path(name)))
                return true;
            ::usleep(100);
        }
        return false;
    }

    // One batch: the sender writes the lines, the receiver reports the end
    // and how many it got; -1 when the end never came.
    int RunBatch(int batch, int lines = kLines) const
    {
        QFile go(Path("go.new"));
        if (!go.open(QIODevice::WriteOnly))
            return -1;
        go.write(QByteArray::number(lines));
        go.close();
        QFile::rename(Path("go.new"), Path("go"));
        const QString done = QStringLiteral("done.%1").arg(batch);
        if (!WaitFor(done))
            return -1;
        QFile count(Path(done));
        return count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toInt() : -1;
    }

private:
    QTemporaryDir m_dir;
};

// Corvane with the benchmark children, for as long as it lives.
class RunningCorvane
{
public:
    bool Start()
    {
        QFile::copy(QStringLiteral(CORVANE_PROGRAM), m_folder.Path("Corvane"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPDATA", m_folder.Path("appdata"));
        m_corvane.setProcessEnvironment(env);
        m_corvane.start(m_folder.Path("Corvane"), QStringList());
        return m_corvane.waitForStarted() && m_folder.WaitFor("TVCrm.ready") && m_folder.WaitFor("TVRecord.ready");
    }
    ~RunningCorvane()
    {
        m_corvane.kill();
        m_corvane.waitForFinished();
    }
    const RelayFolder& Folder() const { return m_folder; }

private:
    RelayFolder m_folder;
    QProcess m_corvane;
};

// The plain pipe between the same two programs, for as long as it lives.
class RunningPlainPipe
{
public:
    bool Start()
    {
        m_sender.setStandardOutputProcess(&m_receiver);
        m_receiver.start(m_folder.Path("TVRecord"), QStringList());
        m_sender.start(m_folder.Path("TVCrm"), QStringList());
        return m_sender.waitForStarted() && m_receiver.waitForStarted() && m_folder.WaitFor("TVCrm.ready");
    }
    ~RunningPlainPipe()
    {
        m_sender.closeWriteChannel();
        m_sender.waitForFinished();
        m_receiver.waitForFinished();
    }
    const RelayFolder& Folder() const { return m_folder; }

private:
    RelayFolder m_folder;
    QProcess m_sender;
    QProcess m_receiver;
};

// Batches through Corvane and through the plain pipe in turn, so a change in
// the machine's load falls on both alike; the figure is the median of the pairs.
void RelayAgainstPlainPipe(benchmark::State& state)
{
    RunningCorvane corvane;
    RunningPlainPipe pipe;
    if (!corvane.Start() || !pipe.Start()) {
        state.SkipWithError("Corvane, the pipe or their children did not start");
        return;
    }
    int batch = 0;
    bool allArrived = true;
    QElapsedTimer timer;
    qint64 pipeNs = 0;
    qint64 relayNs = 0;
    // Each side's own time too, for the lines per second of each.
    auto timed = [&timer](qint64& total, const RelayFolder& folder, int batch) {
        timer.start();
        const bool arrived = folder.RunBatch(batch) == kLines;
        total += timer.nsecsElapsed();
        return arrived;
    };
    for (auto _ : state) {
        ++batch;
        g_relayToPipe.TimePair([&] { allArrived &= timed(pipeNs, pipe.Folder(), batch); },
                               [&] { allArrived &= timed(relayNs, corvane.Folder(), batch); });
        if (!allArrived) {
            state.SkipWithError("the lines did not all arrive");
            break;
        }
    }
    const double lines = double(state.iterations()) * kLines;
    state.counters["pipe_lines/s"] = pipeNs > 0 ? lines * 1e9 / double(pipeNs) : 0;
    state.counters["relay_lines/s"] = relayNs > 0 ? lines * 1e9 / double(relayNs) : 0;
}

// All lines written at once, far more than the receiver reads meanwhile.
void BurstThroughCorvane(benchmark::State& state)
{
    RunningCorvane corvane;
    if (!corvane.Start()) {
        state.SkipWithError("Corvane or its children did not start");
        return;
    }
    int batch = 0;
    int lost = 0;
    for (auto _ : state) {
        const int received = corvane.Folder().RunBatch(++batch, kBurstLines);
        if (received < 0) {
            state.SkipWithError("the end of the burst was lost");
            break;
        }
        lost += kBurstLines - received;
    }
    state.SetItemsProcessed(state.iterations() * kBurstLines);
    state.counters["lost_lines"] = lost;
    g_burstLost = lost;
}

} // namespace

BENCHMARK(RelayAgainstPlainPipe)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);
BENCHMARK(BurstThroughCorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        // Times of a batch, so lines per second are the other way round.
        if (g_relayToPipe.Ratio() > 0) {
            std::printf("relay lines/s / plain pipe lines/s: %.3f (goal >= 0.5; median of %d pairs of %d lines)\n",
                        1.0 / g_relayToPipe.Ratio(), g_relayToPipe.Pairs(), kLines);
        }
        if (g_burstLost >= 0)
            std::printf("burst of %d lines: %d lost (goal 0)\n", kBurstLines, g_burstLost);
    });
}
