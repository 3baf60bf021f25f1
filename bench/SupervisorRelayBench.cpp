#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const int kLines = 20000;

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
        for (int i = 0; i < 100000; ++i) {
            if (QFile::exists(Path(name)))
                return true;
            ::usleep(100);
        }
        return false;
    }

    // One batch: the sender writes kLines lines, the receiver reports the end.
    bool RunBatch(int batch) const
    {
        QFile go(Path("go.new"));
        if (!go.open(QIODevice::WriteOnly))
            return false;
        go.write(QByteArray::number(kLines));
        go.close();
        QFile::rename(Path("go.new"), Path("go"));
        return WaitFor(QStringLiteral("done.%1").arg(batch));
    }

private:
    QTemporaryDir m_dir;
};

void RelayThroughCorvane(benchmark::State& state)
{
    RelayFolder folder;
    QFile::copy(QStringLiteral(CORVANE_PROGRAM), folder.Path("Corvane"));
    QProcess corvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("APPDATA", folder.Path("appdata"));
    corvane.setProcessEnvironment(env);
    corvane.start(folder.Path("Corvane"), QStringList());
    if (!corvane.waitForStarted() || !folder.WaitFor("TVCrm.ready") || !folder.WaitFor("TVRecord.ready")) {
        state.SkipWithError("Corvane or its children did not start");
        return;
    }
    int batch = 0;
    for (auto _ : state) {
        if (!folder.RunBatch(++batch)) {
            state.SkipWithError("the lines did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    corvane.kill();
    corvane.waitForFinished();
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
        if (!folder.RunBatch(++batch)) {
            state.SkipWithError("the lines did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    sender.closeWriteChannel();
    sender.waitForFinished();
    receiver.waitForFinished();
}

} // namespace

BENCHMARK(RelayThroughCorvane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RelayThroughPlainPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
