/*
 * Builds the setting a controller test runs in: SetUp starts a session from a JSON scenario, logs
 * agent 8001 in, fills the shared data service and wires the controllers. A test then puts chats
 * and history into the stores through the static helpers, calls a controller, and reads the
 * outcome back as plain strings from the recorded commands, the history or the tips. Commands and
 * stores are shared by the whole process, so TearDown resets them once the tip reader has settled.
 */
#pragma once

// A logged-in agent with the protocol stand-in recording the commands the
// controllers send, for the conversation, history, robot and routing tests.

#include "AgentSessionSupport.h"
#include "InProcessWiring.h"
#include "ConversionController.h"
#include "HistoryMessageController.h"
#include "IUIController.h"
#include "QStringListPrint.h"
#include "TestSupport.h"
#include "ViewModelsTestSupport.h"

#include "DbUiConversationService.h"
#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "GlobalConfig.h"
#include "PermissionsSetting.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UIHistoryInfo.h"
#include "UIMessageTip.h"
#include "UIUserInfo.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>

#include <memory>

namespace ChatControlTest {

// Built on first use and kept until the process ends, so the returned reference stays valid
// between tests.
inline const QStringList& AllPermissions()
{
    static const QStringList keys = {"AcceptChat", "TransChat",     "InviteChat",        "SendFile",
                                     "ShieldVisitor", "KillChat", "MonitorVisitorChat"};
    return keys;
}

// The id, password and companyId here must agree with the literals in SetUp; a fixture overriding
// ScenarioText() has to keep an account that can log in with them.
inline QByteArray Scenario()
{
    return R"({
      "answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "pw", "token": "t",
                      "agent": { "nickName": "n", "realName": "r", "companyId": "1001" } } ],
      "answers": { "default": { "code": "200", "reason": "ok", "body": "" } }
    })";
}

class ControlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but gtest still calls TearDown.
        ASSERT_TRUE(m_home.IsValid());
        // A fatal assertion inside a called function only leaves that function; the wrapper is
        // what makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(AgentSession::FreshStart(ScenarioText()));
        ASSERT_NO_FATAL_FAILURE(
            AgentSession::LogIn(QStringLiteral("8001"), QStringLiteral("pw"), TvTestTime::Scaled(5000)));

        auto* user = new UIUserInfo;
        user->UserId(QStringLiteral("8001"));
        user->CompanyId(QStringLiteral("1001"));
        Data()->UserInfoService()->UserInfo(user);
        UISingleton<IUIController>::GetInstance()->SetUserId(QStringLiteral("8001"));
        GlobalConfig config;
        config.SetValueByKey(QStringLiteral("fileUploadURL"), QStringLiteral("http://127.0.0.1:8080/upload"));
        Data()->PersonalConfigService()->CreateGlobalConfig(config);
        Grant(AllPermissions());

        InProcessWiring::Controllers();
        // The tips the agent is shown, as he reads them: title and text.
        m_tipReader = std::make_unique<WindowAnswerer<UIMessageTip>>([this](UIMessageTip* tip) {
            m_tips << tip->window()->windowTitle() + QLatin1Char('|') + tip->Content();
        });
        // Cleared last, so that commands recorded during login and wiring do not show up in a
        // test's expected list.
        TvprotoTesting::ClearCommands();
    }

    void TearDown() override
    {
        // Tips still up are read and closed, not left over the next test.
        if (m_tipReader)
            m_tipReader->Settle();
        // The callback writes to m_tips, which is declared after the reader and so destroyed
        // before it; the reader therefore has to go here.
        m_tipReader.reset();
        TvprotoTesting::Reset();
        DbUiService::Release();
    }

    // The service the stand-in plays.
    virtual QByteArray ScenarioText() const { return Scenario(); }

    static DbUiService* Data() { return DbUiService::GetInstance(); }
    static ConversionController* Conversion() { return UISingleton<ConversionController>::GetInstance(); }

    static void Grant(const QStringList& keys) { AgentSession::Grant(keys); }

    // An open chat of the agent with the visitor viewId.
    static void AddChat(const QString& chatId, const QString& viewId, const QString& customerId = "8001")
    {
        // MakeChat takes the customer before the visitor, the reverse of AddChat; all three are
        // strings, so the compiler would not notice a swap.
        Data()->ConversationService()->AddChat(ViewModelsTest::MakeChat(chatId, customerId, viewId));
    }

    static void AddHistory(const QString& chatId, const QString& from, EMESSAGETYPE type, const QString& body,
                           const QTime& time)
    {
        UIHistoryInfo record;
        record.ChatId(chatId);
        record.From(from);
        record.Type(type);
        record.Body(body);
        // The day is fixed, so records differ in time of day only.
        record.Time(QDateTime(QDate(2026, 1, 2), time));
        Data()->HistoryService()->AddHistoryMessage(record);
    }

    static QList<UIHistoryInfo*> History(const QString& chatId)
    {
        QList<UIHistoryInfo*> list;
        Data()->HistoryService()->GetHistoryListByChatId(chatId, QString(), nullptr, &list);
        return list;
    }

    // Each recorded command as "Name(key=value, ...)".
    static QStringList Commands()
    {
        // Two arguments give "Name(a=1, b=2)", none gives "Name()"; values are not escaped.
        QStringList out;
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands()) {
            QStringList args;
            for (const auto& arg : command.args)
                args << arg.first + QLatin1Char('=') + arg.second;
            out << command.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return out;
    }

    // The same, a request for the list of current chats without its running number.
    static QStringList CommandsUnnumbered()
    {
        QStringList out = Commands();
        for (QString& command : out) {
            // The opening bracket is part of the prefix, so a command whose longer name merely
            // begins the same way keeps its arguments.
            if (command.startsWith(QLatin1String("GetCurrentChat(")))
                command = QStringLiteral("GetCurrentChat");
        }
        return out;
    }

    // The tips shown so far, each read and closed.
    QStringList& Tips()
    {
        // Waits for tips still on their way; the list keeps growing through the test unless the
        // caller clears it through the reference.
        m_tipReader->Settle();
        return m_tips;
    }

    TestSupport::ScopedHome m_home;

private:
    std::unique_ptr<WindowAnswerer<UIMessageTip>> m_tipReader;
    QStringList m_tips;
};

} // namespace ChatControlTest

// gtest finds this by argument-dependent lookup, so it has to stand in the global namespace beside
// QString, not in ChatControlTest.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}
