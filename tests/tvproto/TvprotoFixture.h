#pragma once

#include "TvprotoTesting.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <utility>

// A small scenario with one account; answers and the login come after 1 ms.
inline QByteArray TvprotoTestScenario()
{
    // Tests compare against these literal values, so a change here has to be matched there.
    // DoSaveSummary has an answer that differs from the default one, and
    // DoExecRandomSendAcceptActionCmd answers by firing "opens". Among the events only "soon" has
    // a time.
    return QByteArrayLiteral(R"({
      "loginError": "账号或密码错误",
      "answerDelayMs": 1,
      "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "token": "tok-1",
                      "agent": { "realName": "林晓", "nickName": "小林", "companyId": "1001" },
                      "permissions": ["AcceptChat"],
                      "companyConfig": { "clientApiURL": "http://service.example/api" } } ],
      "events": [
        { "name": "soon", "type": "presence", "at": 5,
          "data": { "userId": "8003", "newStatus": "1", "oldStatus": "4" } },
        { "name": "writes", "type": "message",
          "data": { "type": "message", "chatId": "c1", "fromUserId": "v1", "msg": "你好" } },
        { "name": "opens", "type": "chatOpen",
          "data": { "chatId": "c1", "vid": "v1", "staticId": "s1", "customerId": "8001" } },
        { "name": "queues", "type": "queueAdd", "data": { "vid": "v2", "groupId": "g1" } },
        { "name": "leaves", "type": "visitorLeave", "data": { "vid": "v1", "chatId": "c1" } },
        { "name": "lost", "type": "connectionLost", "data": { "state": "8" } },
        { "name": "heart", "type": "heartbeatLost", "data": {} },
        { "name": "elsewhere", "type": "forceLogout", "data": {} }
      ],
      "answers": {
        "default": { "code": "200", "reason": "ok", "body": "" },
        "DoSaveSummary": { "code": "500", "reason": "busy", "body": "later" },
        "DoExecRandomSendAcceptActionCmd": { "fire": ["opens"] }
      }
    })");
}

// The stand-in afresh on a scenario for each test, in a home of its own.
class StandInTest : public ::testing::Test
{
protected:
    explicit StandInTest(QByteArray scenario)
        : m_scenario(std::move(scenario))
    {
    }
    void SetUp() override
    {
        // Clears what an earlier test left before the new scenario goes in. A failed load is fatal
        // here: the test body is skipped, but TearDown still runs.
        TvprotoTesting::Reset();
        QString error;
        ASSERT_TRUE(TvprotoTesting::LoadScenario(m_scenario, &error)) << error.toStdString();
    }
    // m_home is a member, so it still exists during this reset and is removed only afterwards.
    void TearDown() override { TvprotoTesting::Reset(); }

    // A login writes the account and the agent's settings files.
    TestSupport::ScopedHome m_home;

private:
    QByteArray m_scenario;
};

class TvprotoTest : public StandInTest
{
protected:
    TvprotoTest()
        : StandInTest(TvprotoTestScenario())
    {
    }
};
