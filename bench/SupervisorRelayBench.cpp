// Lines per second that Corvane relays from one child to another, beside the
// same lines through a plain pipe between the same two programs, and a burst
// of 100,000 lines at once that counts the lines lost on the way.
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

int g_burstLost = -1;
const int kLines = 20000;
const int kBurstLines = 100000;
// The relay and the pipe each run at least this long, for a stable figure.
const double kMinSeconds = 3.0;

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

void RelayThroughCorvane(benchmark::State& state)
{
    RunningCorvane corvane;
    if (!corvane.Start()) {
        state.SkipWithError("Corvane or its children did not start");
        return;
    }
    int batch = 0;
    for (auto _ : state) {
        if (corvane.Folder().RunBatch(++batch) != kLines) {
            state.SkipWithError("the lines did not all arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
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

void RelayThroughPlainPipe(benchmark::State& state)
{
    RelayFolder folder;
    QProcess sender;
    QProcess receiver;
    sender.setStandardOutputProcess(&receiver);
    receiver.start(folder.Path("TVRecord"), QStringList());
    sender.start(folder.Path("TVCrm"), QStringList());
    if (!sender.waitForStarted() || !receiver.waitForStarted() || !folder.WaitFor("TVCrm.ready")) {
        state.SkipWithError("the children did not start");
        return;
    }
    int batch = 0;
    for (auto _ : state) {
        if (folder.RunBatch(++batch) != kLines) {
            state.SkipWithError("the lines did not all arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    sender.closeWriteChannel();
    sender.waitForFinished();
    receiver.waitForFinished();
}

} // namespace

BENCHMARK(RelayThroughCorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);
BENCHMARK(RelayThroughPlainPipe)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);
BENCHMARK(BurstThroughCorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios(argc, argv, [](const BenchRatios::TimeKeepingReporter& times) {
        const double relay = times.Time("RelayThroughCorvane");
        const double pipe = times.Time("RelayThroughPlainPipe");
        if (relay > 0 && pipe > 0)
            std::printf("relay lines/s / plain pipe lines/s: %.3f (goal >= 0.5)\n", pipe / relay);
        if (g_burstLost >= 0)
            std::printf("burst of %d lines: %d lost (goal 0)\n", kBurstLines, g_burstLost);
    });
}
