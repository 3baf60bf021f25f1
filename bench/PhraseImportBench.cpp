// The phrase import as the agent runs it: the framework started and logged in
// through the protocol stand-in, the phrase management window opened on the
// agent's own group, and a workbook (through the helper program) or a phrase
// file imported into it. Each run takes a fresh group. Per row the time should
// stay the same from 1,000 to 65,535 rows (linear), and the GUI thread, where
// a 1 ms timer notes the longest gap between its ticks, should never stall long.
#include "BenchRatios.h"
#include "GuiStallProbe.h"

#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "ExcelHelper.h"
#include "GToviraFramework.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UICommonDataModel.h"
#include "UICommonWordInfo.h"
#include "UIMainController.h"
#include "UISettingCommonWordWnd.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr double kStallGoalMs = 100;
std::map<std::string, double> g_perRowUs;
std::map<std::string, double> g_stallMs;
QTemporaryDir* g_home = nullptr;

QByteArray Scenario()
{
    const QJsonObject account{ { "id", "8001" }, { "password", "pw" }, { "token", "t" },
                               { "agent", QJsonObject{ { "nickName", "小林" }, { "realName", "林晓" },
                                                       { "companyId", "1001" } } } };
    const QJsonObject scenario{ { "answerDelayMs", 1 }, { "loginDelayMs", 1 },
                                { "accounts", QJsonArray{ account } },
                                { "answers", QJsonObject{ { "default", QJsonObject{ { "code", "200" },
                                                                                     { "reason", "ok" } } } } } };
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

bool StartAndLogIn(QString* error)
{
    g_home = new QTemporaryDir;
    qputenv("APPDATA", QFile::encodeName(g_home->path() + "/appdata"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_home->path() + "/config"));
    TvprotoTesting::Reset();
    ClientMetaTypes::Register();
    GToviraFramework::GetInstance()->InitProtocolAgent();
    if (!TvprotoTesting::LoadScenario(Scenario(), error))
        return false;
    CommonSignalController::GetInstance()->Init();
    UICommonDataModel::GetInstance()->Init();
    UIMainController::GetInstance()->Init();
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("pw"));
    SessionService::GetInstance()->Login();
    const QDeadlineTimer online(10000);
    while (SessionService::GetInstance()->Status() != E_LOGIN_ONLINE && !online.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (SessionService::GetInstance()->Status() != E_LOGIN_ONLINE) {
        *error = QStringLiteral("no login");
        return false;
    }
    UIMainController::GetInstance()->ShowMainWnd();
    // The helper the build made (this program is not in the programs' folder).
    ExcelHelper::SetReaderProgram(qEnvironmentVariable("TV_BIN_DIR", QStringLiteral(TV_BIN_DIR))
                                  + QStringLiteral("/ToviraExcelReader"));
    return true;
}

// A phrase file of the client's own layout with this many phrases.
QString PhraseFile(int phrases)
{
    const QString path = g_home->filePath(QStringLiteral("phrases-%1.conf").arg(phrases));
    if (QFile::exists(path))
        return path;
    QJsonArray array;
    for (int i = 0; i < phrases; ++i)
        array.append(QJsonObject{ { "id", QStringLiteral("p%1").arg(i) }, { "isdir", "0" },
                                  { "title", QStringLiteral("常用语%1").arg(i) }, { "pid", "" }, { "hotkey", "" },
                                  { "content", QStringLiteral("您好，这是第%1条常用语。").arg(i) } });
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return path;
}

// The framework, once for all runs.
bool Started(benchmark::State& state)
{
    static QString error;
    static const bool started = StartAndLogIn(&error);
    if (!started)
        state.SkipWithError(qPrintable(error));
    return started;
}

// One import into a fresh group: its time, and the longest GUI stall meanwhile.
void Import(benchmark::State& state, const QString& file, const QString& kind, int rows, const std::string& name)
{
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DbUiService::GetInstance()->CommonWordService()->SetCommonWordInfo(UICommonWordInfo(), QStringLiteral("-1"));
        QPointer<UISettingCommonWordWnd> window = new UISettingCommonWordWnd();
        window->InitCommonWordTree(QStringLiteral("-1"));
        window->show();
        QCoreApplication::processEvents();
        bool done = false;
        bool imported = false;
        QObject::connect(window.data(), &UISettingCommonWordWnd::S_ImportFinished, [&](bool ok) {
            done = true;
            imported = ok;
        });
        GuiStallProbe probe;
        state.ResumeTiming();
        probe.Start();
        window->ImportCommonWord(file, kind);
        const QDeadlineTimer deadline(600000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // The import ends inside a GUI-thread step: its gap counts too.
        const double longest = probe.Stop();
        state.PauseTiming();
        longestMs = std::max(longestMs, longest);
        if (!imported)
            state.SkipWithError("the import took nothing");
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * rows);
    g_stallMs[name] = longestMs;
}

void BM_ImportFlatWorkbook(benchmark::State& state)
{
    const int rows = int(state.range(0));
    if (Started(state))
        Import(state, QStringLiteral(TV_BENCH_WORKBOOKS "/flat-%1.xls").arg(rows), QStringLiteral("swt"), rows,
           "workbook/" + std::to_string(rows));
}
BENCHMARK(BM_ImportFlatWorkbook)->Arg(1000)->Arg(10000)->Arg(65535)->Iterations(3)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ImportPhraseFile(benchmark::State& state)
{
    const int phrases = int(state.range(0));
    if (Started(state))
        Import(state, PhraseFile(phrases), QStringLiteral("me"), phrases, "file/" + std::to_string(phrases));
}
BENCHMARK(BM_ImportPhraseFile)->Arg(1000)->Arg(100000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrintRatios<QApplication>(argc, argv, [](const BenchRatios::TimeKeepingReporter& r) {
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
        for (const auto& stall : g_stallMs)
            std::printf("longest GUI-thread stall, %s: %.1f ms (goal <= %.0f ms)\n", stall.first.c_str(), stall.second,
                        kStallGoalMs);
    });
}
