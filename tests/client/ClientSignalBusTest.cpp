#include "AgentSessionSupport.h"
#include "CommonSignalController.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "SessionService.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "TvTestTime.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QByteArray BusScenario()
{
    return QByteArrayLiteral(R"({
      "answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "token": "t",
                      "agent": { "realName": "林晓", "companyId": "1001" } } ]
    })");
}

// Counts what reaches the bus's listeners.
struct BusHeard
{
    int addChat = 0, updateChat = 0, delChat = 0, addVisitor = 0, updateVisitor = 0, delVisitor = 0;
};

class ClientSignalBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TvprotoTesting::Reset();
        ASSERT_NO_FATAL_FAILURE(AgentSession::LoadScenario(BusScenario()));
        IProtocolAgent::GetInstance()->InitTcpAgent("login.example", "1890");
        ASSERT_NO_FATAL_FAILURE(AgentSession::LogIn("8001", "right", 5000));

        CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
        m_connections << QObject::connect(bus, &CommonSignalController::S_AddChat, [this] { ++m_heard.addChat; })
                      << QObject::connect(bus, &CommonSignalController::S_UpdateChat, [this] { ++m_heard.updateChat; })
                      << QObject::connect(bus, &CommonSignalController::S_DelChat, [this] { ++m_heard.delChat; })
                      << QObject::connect(bus, &CommonSignalController::S_AddVisitor, [this] { ++m_heard.addVisitor; })
                      << QObject::connect(bus, &CommonSignalController::S_UpdateVisitor,
                                          [this] { ++m_heard.updateVisitor; })
                      << QObject::connect(bus, &CommonSignalController::S_DelVisitor, [this] { ++m_heard.delVisitor; });
    }
    void TearDown() override
    {
        for (const QMetaObject::Connection& c : m_connections)
            QObject::disconnect(c);
        TvprotoTesting::Reset();
    }

    static void SetRefresh(const QString& chat, const QString& visitor)
    {
        CommInfo setting;
        if (!chat.isNull())
            setting.SetValueByKey("monitorchat_refresh", chat);
        if (!visitor.isNull())
            setting.SetValueByKey("monitorvisitor_refresh", visitor);
        DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherSetting(setting);
    }

    static UIChatInfo ChatOf(const QString& agent)
    {
        UIChatInfo chat;
        chat.ChatId("c-" + agent);
        chat.CustomerID(agent);
        return chat;
    }

    void SendChatEvents(const QString& agent)
    {
        CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
        bus->EmitAddChat(ChatOf(agent));
        bus->EmitUpdateChat(ChatOf(agent));
        bus->EmitDelChat("c-" + agent, agent);
    }

    void SendVisitorEvents()
    {
        CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
        bus->EmitAddVisitor(UIVisitorInfo());
        bus->EmitUpdateVisitor(UIVisitorInfo());
        bus->EmitDelVisitor("v1");
    }

    TestSupport::ScopedHome m_home;
    BusHeard m_heard;
    QList<QMetaObject::Connection> m_connections;
};

TEST_F(ClientSignalBus, UnsetRefreshLetsEveryChatAndVisitorThrough)
{
    SendChatEvents("8002");
    SendVisitorEvents();
    EXPECT_EQ(m_heard.addChat, 1);
    EXPECT_EQ(m_heard.updateChat, 1);
    EXPECT_EQ(m_heard.delChat, 1);
    EXPECT_EQ(m_heard.addVisitor, 1);
    EXPECT_EQ(m_heard.updateVisitor, 1);
    EXPECT_EQ(m_heard.delVisitor, 1);
}

struct ChatRefreshCase
{
    const char* value;
    const char* agent;
    int passed; // additions and updates heard
};

void PrintTo(const ChatRefreshCase& c, std::ostream* os)
{
    *os << "monitorchat_refresh=\"" << c.value << "\" chat of " << c.agent;
}

class ClientSignalBusChats : public ClientSignalBus, public ::testing::WithParamInterface<ChatRefreshCase>
{
};

TEST_P(ClientSignalBusChats, ColleaguesChatsOnlyWhileRefreshIsOne)
{
    const ChatRefreshCase c = GetParam();
    SetRefresh(c.value, QString());
    SendChatEvents(c.agent);
    EXPECT_EQ(m_heard.addChat, c.passed);
    EXPECT_EQ(m_heard.updateChat, c.passed);
    EXPECT_EQ(m_heard.delChat, 1) << "deletions are never filtered";
}

INSTANTIATE_TEST_SUITE_P(Table, ClientSignalBusChats,
                         ::testing::Values(ChatRefreshCase{"1", "8002", 1}, ChatRefreshCase{"0", "8002", 0},
                                           ChatRefreshCase{"0", "8001", 1}, ChatRefreshCase{"true", "8002", 0},
                                           ChatRefreshCase{"true", "8001", 1}));

TEST_F(ClientSignalBus, VisitorRefreshOffStopsAdditionsAndUpdatesButNotDeletions)
{
    SetRefresh(QString(), "0");
    SendVisitorEvents();
    EXPECT_EQ(m_heard.addVisitor, 0);
    EXPECT_EQ(m_heard.updateVisitor, 0);
    EXPECT_EQ(m_heard.delVisitor, 1);

    // Read on every event: switching back takes effect at once.
    SetRefresh(QString(), "1");
    SendVisitorEvents();
    EXPECT_EQ(m_heard.addVisitor, 1);
    EXPECT_EQ(m_heard.updateVisitor, 1);
}

} // namespace
