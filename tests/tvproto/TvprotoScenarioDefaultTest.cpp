// The default scenario, read after the first window rather than before it.
#include "engine/ScenarioEngine.h"
#include "engine/ServiceSite.h"
#include "TvprotoTesting.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

constexpr int kEvents = 3000;

std::atomic<int> g_loadProblems{0};
QtMessageHandler g_previousHandler = nullptr;

// Each reading of the scenario names its one left-out value once.
void CountLoadProblems(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("scenario value left out")))
        ++g_loadProblems;
    g_previousHandler(type, context, message);
}

// Many events, so a reader that did not wait would find only some of them,
// one value left out, and pages served on a loopback port.
QByteArray DefaultScenario()
{
    QJsonArray events;
    for (int i = 0; i < kEvents; ++i) {
        events.append(QJsonObject{{"name", QStringLiteral("e%1").arg(i)},
                                  {"type", "visitorLeave"},
                                  {"data", QJsonObject{{"vid", QStringLiteral("v%1").arg(i)}}}});
    }
    const QJsonObject scenario{{"loginDelayMs", 0},
                               {"answerDelayMs", 0},
                               {"notices", 5},
                               {"webService", QJsonObject{{"listen", "127.0.0.1:0"}}},
                               {"events", events}};
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

class ScenarioDefault : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TvprotoTesting::Reset();
        ServiceSite::GetInstance()->Stop();
        ASSERT_TRUE(m_dir.isValid());
        QFile file(m_dir.filePath("scenario.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DefaultScenario());
        file.close();
        m_hadPath = qEnvironmentVariableIsSet("TVPROTO_SCENARIO");
        m_path = qgetenv("TVPROTO_SCENARIO");
        qputenv("TVPROTO_SCENARIO", file.fileName().toUtf8());
        g_loadProblems = 0;
        g_previousHandler = qInstallMessageHandler(CountLoadProblems);
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        if (m_hadPath)
            qputenv("TVPROTO_SCENARIO", m_path);
        else
            qunsetenv("TVPROTO_SCENARIO");
        TvprotoTesting::LoadScenario("{}");
        ServiceSite::GetInstance()->Stop();
        TvprotoTesting::Reset();
    }

    QTemporaryDir m_dir;
    bool m_hadPath = false;
    QByteArray m_path;
};

// Two threads need it before the engine's turn comes: it is read once, both
// find every event, and its pages are served from the engine's thread.
TEST_F(ScenarioDefault, FirstNeedOnAnyThreadReadsItOnceAndWhole)
{
    ScenarioEngine* engine = ScenarioEngine::GetInstance();
    engine->LoadDefaultSoon();
    std::atomic<int> found[2] = {{-1}, {-1}};
    std::unique_ptr<QThread> readers[2];
    for (int i = 0; i < 2; ++i) {
        std::atomic<int>* into = &found[i];
        readers[i].reset(QThread::create([engine, into]() { *into = engine->Current().events.size(); }));
    }
    for (auto& reader : readers)
        reader->start();
    for (auto& reader : readers)
        ASSERT_TRUE(reader->wait(10000));
    EXPECT_EQ(found[0], kEvents);
    EXPECT_EQ(found[1], kEvents);
    ASSERT_TRUE(TvTestTime::WaitFor([] { return ServiceSite::GetInstance()->IsServing(); }, 5000));
    // The engine's own turn finds it read.
    QCoreApplication::processEvents();
    EXPECT_EQ(engine->Current().events.size(), kEvents);
    EXPECT_EQ(g_loadProblems, 1);
}

// Not needed before, it is read on the engine's next turn.
TEST_F(ScenarioDefault, ReadOnTheEnginesNextTurn)
{
    ScenarioEngine::GetInstance()->LoadDefaultSoon();
    EXPECT_EQ(g_loadProblems, 0);
    ASSERT_TRUE(TvTestTime::WaitFor([] { return g_loadProblems == 1; }, 5000));
    EXPECT_TRUE(ServiceSite::GetInstance()->IsServing());
    EXPECT_EQ(ScenarioEngine::GetInstance()->Current().events.size(), kEvents);
}

// A scenario given before the default one is read replaces it for good.
TEST_F(ScenarioDefault, AScenarioGivenReplacesTheOneStillDue)
{
    ScenarioEngine::GetInstance()->LoadDefaultSoon();
    ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"events": [{"name": "only", "type": "visitorLeave", "data": {}}]})"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ScenarioEngine::GetInstance()->Current().events.size(), 1);
    EXPECT_EQ(g_loadProblems, 0);
}

} // namespace
