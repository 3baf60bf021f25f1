// The supervisor's visitor table holding 10,000 visitors takes 1,000 updates,
// one per turn of the event loop, through the bus and the supervision model
// as the visitor store's change events reach them. A 1 ms timer on the GUI
// thread notes the longest gap between its ticks; the same updates run once
// more with no table attached, and the ratio of the two times is printed.
#include "BenchRatios.h"
#include "GuiStallProbe.h"

#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "UIMonitorVisitorTableModel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIVisitorInfo.h"
#include "UIWSMonitorVisitorTableModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kUpdates = 1000;
constexpr double kGoalMs = 50;

double g_stallWithViewMs = -1;
double g_totalWithViewMs = -1;
double g_totalWithoutViewMs = -1;

UIVisitorInfo Visitor(int i, int round)
{
    UIVisitorInfo info;
    info.Vid(QStringLiteral("v%1").arg(i));
    info.StaticId(QStringLiteral("s%1").arg(i));
    info.VisitorStatus(round % 2 ? E_VISITOR_STATUS_CHAT : E_VISITOR_STATUS_BROWSE);
    info.FirstActiveUrl(QStringLiteral("https://www.example.com/in/%1.html").arg(i % 300));
    info.LastActiveUrl(QStringLiteral("https://www.example.com/p/%1/%2.html").arg(i % 300).arg(round));
    info.CreateTime(QString::number(1700000000000LL + i));
    return info;
}

struct Run {
    double longestStallMs = 0;
    double totalMs = 0;
};

// Plays the updates one per event-loop turn and watches the GUI thread.
Run PlayUpdates(int round)
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    QElapsedTimer total;
    GuiStallProbe probe;
    int sent = 0;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        bus->EmitUpdateVisitor(Visitor(sent * (kRows / kUpdates), round));
        if (++sent == kUpdates)
            feeder.stop();
    });
    total.start();
    probe.Start();
    feeder.start();
    while (sent < kUpdates)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents); // the last repaint
    const double longest = probe.Stop();
    return Run{longest, total.nsecsElapsed() / 1e6};
}

void BM_MonitorVisitorTableUpdates(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("APPDATA", QFile::encodeName(home.path() + "/appdata"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    ClientMetaTypes::Register();
    CommonSignalController::GetInstance()->Init();
    UIWSMonitorVisitorTableModel* rows = UIWSMonitorVisitorTableModel::GetInstance();
    rows->Init();
    for (int i = 0; i < kRows; ++i)
        CommonSignalController::GetInstance()->EmitAddVisitor(Visitor(i, 0));

    for (auto _ : state) {
        g_totalWithoutViewMs = PlayUpdates(1).totalMs;

        UIMonitorVisitorTableView view;
        view.resize(1400, 800);
        rows->Attach(&view);
        rows->ApplyFilter(QString(), CommInfo()); // fills the table
        view.show();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const Run withView = PlayUpdates(2);
        rows->Detach(&view);
        g_stallWithViewMs = withView.longestStallMs;
        g_totalWithViewMs = withView.totalMs;
        if (view.TableModel()->rowCount() != kRows)
            state.SkipWithError("the table lost rows");
    }
    state.counters["longest_stall_ms"] = g_stallWithViewMs;
    state.counters["with_view_ms"] = g_totalWithViewMs;
    state.counters["without_view_ms"] = g_totalWithoutViewMs;
}
BENCHMARK(BM_MonitorVisitorTableUpdates)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_stallWithViewMs < 0)
            return;
        std::printf("longest GUI-thread stall while a %d-row visitor table takes %d updates: %.1f ms (goal <= %.0f ms)\n",
                    kRows, kUpdates, g_stallWithViewMs, kGoalMs);
        std::printf("the same updates with the table / without it: %.1f ms / %.1f ms = %.1fx\n", g_totalWithViewMs,
                    g_totalWithoutViewMs, g_totalWithoutViewMs > 0 ? g_totalWithViewMs / g_totalWithoutViewMs : 0.0);
    });
}
