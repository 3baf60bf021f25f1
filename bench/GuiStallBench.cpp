// The GUI thread while 10,000 visitors arrive: the protocol stand-in plays a
// scenario of 10,000 arrivals over 20 s, then 1,000 status changes and 1,000
// departures, through the stores into the main window. A 1 ms timer on the
// GUI thread notes the longest gap between its ticks: the longest stall.
#include "BenchRatios.h"

#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "GToviraFramework.h"
#include "IProtocolAgent.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UICommonDataModel.h"
#include "UIMainController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kVisitors = 10000;
constexpr int kArrivalSpreadMs = 20000;
constexpr int kChanges = 1000;
constexpr int kFirstAtMs = 500;
constexpr double kGoalMs = 50;

double g_longestStallMs = -1;
double g_lastArrivalLateMs = -1;

QJsonObject Event(const QString& name, const char* type, int at, const QJsonObject& data)
{
    return QJsonObject{ { "name", name }, { "type", type }, { "at", at }, { "data", data } };
}

QByteArray Scenario()
{
    QJsonArray events;
    for (int i = 0; i < kVisitors; ++i) {
        const QString vid = QStringLiteral("v%1").arg(i);
        events.append(Event(QStringLiteral("arrive-%1").arg(i), "visitorArrive",
                            kFirstAtMs + i * kArrivalSpreadMs / kVisitors,
                            { { "vid", vid }, { "staticId", QStringLiteral("s%1").arg(i) }, { "siteId", "site1" },
                              { "chatUrl", QStringLiteral("https://www.example.com/p/%1.html").arg(i % 300) },
                              { "visitor_location_city", QStringLiteral("杭州") }, { "status", "1" } }));
    }
    const int afterArrivals = kFirstAtMs + kArrivalSpreadMs + 500;
    for (int i = 0; i < kChanges; ++i) {
        const QString vid = QStringLiteral("v%1").arg(i * (kVisitors / kChanges));
        events.append(Event(QStringLiteral("status-%1").arg(i), "visitorStatus", afterArrivals + i,
                            { { "vid", vid }, { "newStatus", "2" }, { "oldStatus", "1" } }));
        events.append(Event(QStringLiteral("leave-%1").arg(i), "visitorLeave", afterArrivals + kChanges + i,
                            { { "vid", QStringLiteral("v%1").arg(i * (kVisitors / kChanges) + 1) } }));
    }
    const QJsonObject account{ { "id", "8001" }, { "password", "pw" }, { "token", "t" },
                               { "agent", QJsonObject{ { "nickName", "小林" }, { "realName", "林晓" },
                                                       { "companyId", "1001" } } },
                               { "companyInfo", QJsonObject{ { "viewCount", "0" } } } };
    const QJsonObject scenario{ { "answerDelayMs", 1 }, { "loginDelayMs", 1 },
                                { "accounts", QJsonArray{ account } },
                                { "sites", QJsonArray{ QJsonObject{ { "siteId", "site1" }, { "siteName", "官网" } } } },
                                { "events", events },
                                { "answers", QJsonObject{ { "default", QJsonObject{ { "code", "200" },
                                                                                     { "reason", "ok" } } } } } };
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

void BM_GuiStallWhileVisitorsArrive(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("APPDATA", QFile::encodeName(home.path() + "/appdata"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    TvprotoTesting::Reset();
    ClientMetaTypes::Register();
    GToviraFramework::GetInstance()->InitProtocolAgent();
    QString error;
    if (!TvprotoTesting::LoadScenario(Scenario(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    CommonSignalController::GetInstance()->Init();
    UICommonDataModel::GetInstance()->Init();
    UIMainController::GetInstance()->Init();

    int arrivals = 0;
    int departures = 0;
    QElapsedTimer sinceLogin;
    qint64 lastArrivalAt = 0;
    QObject guard;
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QObject::connect(agent, &IProtocolAgent::S_AddMonitorVisitorList, &guard, [&] {
        ++arrivals;
        lastArrivalAt = sinceLogin.elapsed();
    });
    QObject::connect(agent, &IProtocolAgent::S_VMVisitorRemove, &guard, [&] { ++departures; });

    for (auto _ : state) {
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("pw"));
        sinceLogin.start();
        SessionService::GetInstance()->Login();
        const QDeadlineTimer online(10000);
        while (SessionService::GetInstance()->Status() != E_LOGIN_ONLINE && !online.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        UIMainController::GetInstance()->ShowMainWnd();

        QElapsedTimer tick;
        qint64 longest = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        qint64 longestAt = 0;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (tick.nsecsElapsed() > longest) {
                longest = tick.nsecsElapsed();
                longestAt = sinceLogin.elapsed();
            }
            tick.restart();
        });
        tick.start();
        probe.start();
        const QDeadlineTimer done(kArrivalSpreadMs * 20);
        while (departures < kChanges && !done.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        probe.stop();
        g_longestStallMs = longest / 1e6;
        state.counters["longest_stall_at_ms"] = longestAt;
        state.counters["arrivals"] = arrivals;
        if (lastArrivalAt > 0)
            g_lastArrivalLateMs = lastArrivalAt - (kFirstAtMs + kArrivalSpreadMs);
        if (departures < kChanges)
            state.SkipWithError("the scenario did not finish in time");
    }
    state.counters["longest_stall_ms"] = g_longestStallMs;
    state.counters["last_arrival_late_ms"] = g_lastArrivalLateMs;
    TvprotoTesting::Reset();
}
BENCHMARK(BM_GuiStallWhileVisitorsArrive)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter&) {
        if (g_longestStallMs >= 0)
            std::printf("longest GUI-thread stall while %d visitors arrive: %.1f ms (goal <= %.0f ms)\n", kVisitors,
                        g_longestStallMs, kGoalMs);
        if (g_lastArrivalLateMs > -1)
            std::printf("last arrival %.0f ms after its time (goal: on schedule)\n", g_lastArrivalLateMs);
    });
}
