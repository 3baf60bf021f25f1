// The real client on the test X display with a hand in it, in both window
// styles: the agent deletes one of his phrases, imports a large phrase file
// from the phrase window's import menu and, at a random moment of its fill, a
// group; closes the window at a random moment after, without "保存"; sees the
// imports in the chat side's phrase tree; quits as an agent does (the
// presence menu's "退出", then "确定") and starts the client again. The phrase
// file holds every import and the phrase he deleted without saving, and the
// side tree shows them again. The moments are rows shown in
// the window, drawn from a seed the failures print (TV_TEST_SEED runs it again).
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace ClientProgram;

struct RestartStyle
{
    const char* name;
    bool merchants;
};

class PhrasesRestartProgram : public ::testing::TestWithParam<RestartStyle>
{
};

const QString kRestartHands = QStringLiteral("tv_client_hands_probe");
constexpr int kBatch = 10000;

// Flat phrases "批量<n>".
QByteArray BatchFile()
{
    QJsonArray phrases;
    for (int i = 0; i < kBatch; ++i)
        phrases.append(QJsonObject{{"isdir", "0"}, {"id", QStringLiteral("b%1").arg(i)},
                                   {"title", QStringLiteral("批量%1").arg(i)}, {"pid", ""}, {"hotkey", ""},
                                   {"content", QStringLiteral("第%1条").arg(i)}});
    return QJsonDocument(phrases).toJson(QJsonDocument::Compact);
}

// The top-level titles of a phrase file, in its order.
QStringList TopTitles(const QByteArray& file)
{
    QStringList titles;
    for (const QJsonValue& phrase : QJsonDocument::fromJson(file).array())
        titles.append(phrase.toObject().value(QStringLiteral("title")).toString());
    return titles;
}

TEST_P(PhrasesRestartProgram, ImportsClosedUnsavedAreThereAfterAQuitAndAStart)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    std::unique_ptr<Edition4ProgramDir> edition4;
    const QString program = ProgramOfStyle(kRestartHands, GetParam().merchants, &edition4);
    ASSERT_FALSE(program.isEmpty());
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    constexpr int kRuns = 2;
    for (int run = 0; run < kRuns; ++run) {
        // Top-level rows of the window: the agent's folder, then the batch, then the group.
        const int groupAt = std::uniform_int_distribution<int>(1, kBatch + 1)(random);
        const int closeAt = std::uniform_int_distribution<int>(groupAt, kBatch + 2)(random);
        SCOPED_TRACE(::testing::Message() << "TV_TEST_SEED=" << seed << ", run " << run << ": the group imported at "
                                          << groupAt << " rows shown, the window closed at " << closeAt);
        ClientOnDisplay running;
        const QString agentFolder = running.DataPath() + "/TOVIRAIM/8001";
        const QString phraseFile = agentFolder + "/commonword.conf";
        ASSERT_TRUE(QDir().mkpath(agentFolder));
        ASSERT_TRUE(TestSupport::WriteAll(phraseFile, R"([{"id": "f1", "isdir": "1", "title": "我的", "content": "",
            "hotkey": "", "pid": "", "children": [{"id": "p1", "isdir": "0", "title": "问好", "content": "您好！",
            "hotkey": "", "pid": "f1"}]}])"));
        const QString batch = running.DataPath() + "/batch.conf";
        const QString group = running.DataPath() + "/group.conf";
        ASSERT_TRUE(TestSupport::WriteAll(batch, BatchFile()));
        ASSERT_TRUE(TestSupport::WriteAll(group, R"([{"isdir": "1", "id": "g", "title": "导入组", "content": "",
            "pid": "", "hotkey": "", "children": [{"isdir": "0", "id": "g1", "title": "导入的问候",
            "content": "欢迎光临", "pid": "g", "hotkey": ""}]}])"));
        const QString titles = QStringLiteral("导入组,导入的问候,批量0,批量%1").arg(kBatch - 1);

        QProcessEnvironment hand;
        hand.insert("TV_PROBE_HAND", "phrases");
        hand.insert("TV_PROBE_DELETE", QStringLiteral("问好"));
        hand.insert("TV_PROBE_IMPORT", QStringLiteral("me:%1;me:%2").arg(batch, group));
        hand.insert("TV_PROBE_IMPORT_AT", QString::number(groupAt));
        hand.insert("TV_PROBE_CLOSE_AT", QString::number(closeAt));
        hand.insert("TV_PROBE_SIDE_TITLES", titles);
        hand.insert("TV_PROBE_QUIT", "1");
        ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat"}), program, hand));
        QProcess& first = running.Client().Process();
        const bool ended = first.waitForFinished(TvTestTime::Scaled(120000));
        const QString told = QString::fromUtf8(running.Client().Errors());
        ASSERT_TRUE(ended) << told.toStdString();
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << told.toStdString();
        EXPECT_EQ(first.exitCode(), 0) << told.toStdString();
        // The window closed unsaved, the side tree showed the imports, then the agent quit.
        const QStringList steps = {
            QStringLiteral("hands probe: deleted 问好"),
            QStringLiteral("hands probe: imported yes"),
            QStringLiteral("hands probe: closing at rows"),
            QStringLiteral("hands probe: side tree shows 导入组"),
            QStringLiteral("hands probe: quitting"),
            QStringLiteral("hands probe: message 确定退出当前系统。"),
        };
        int at = 0;
        for (const QString& step : steps) {
            at = told.indexOf(step, at);
            ASSERT_GE(at, 0) << step.toStdString() << "\n" << told.toStdString();
        }
        EXPECT_FALSE(told.contains(QStringLiteral("保存常用语"))) << told.toStdString();

        // On disk as the store held it: the group in front of the batch, the agent's folder last.
        const QStringList stored = TopTitles(TestSupport::ReadAll(phraseFile));
        ASSERT_EQ(stored.size(), kBatch + 2) << told.toStdString();
        EXPECT_EQ(stored.first(), QStringLiteral("导入组"));
        EXPECT_EQ(stored.at(1), QStringLiteral("批量0"));
        EXPECT_EQ(stored.last(), QStringLiteral("我的"));
        // The deletion was never saved: the import did not write it.
        const QJsonArray saved = QJsonDocument::fromJson(TestSupport::ReadAll(phraseFile)).array();
        const QJsonArray mine = saved.last().toObject().value(QStringLiteral("children")).toArray();
        EXPECT_EQ(mine.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("问好"))
            << told.toStdString();

        // The next start shows them again.
        hand = QProcessEnvironment();
        hand.insert("TV_PROBE_HAND", "sidetree");
        hand.insert("TV_PROBE_SIDE_TITLES", titles + QStringLiteral(",问好"));
        ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat"}), program, hand));
        RunningClient& again = running.Client();
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return again.Errors().contains("hands probe: done"); }, 90000))
            << again.Errors().constData();
        for (const QString& title : (titles + QStringLiteral(",问好")).split(QLatin1Char(',')))
            EXPECT_TRUE(again.Errors().contains(QStringLiteral("hands probe: side tree shows %1").arg(title).toUtf8()))
                << title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, PhrasesRestartProgram,
                         ::testing::Values(RestartStyle{"standard", false}, RestartStyle{"merchants", true}),
                         [](const ::testing::TestParamInfo<RestartStyle>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
