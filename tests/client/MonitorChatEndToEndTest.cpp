// A supervisor watches a colleague's chat end to end, in process: the protocol
// stand-in opens chats of the agent and of a colleague, the framework puts the
// colleague's into the chat-monitor page's table, and the supervisor opens it,
// takes it over and writes into it.
#include "AgentSessionSupport.h"
#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "DbUiService.h"
#include "IUIController.h"
#include "InProcessWiring.h"
#include "MMonitorChatData.h"
#include "SessionService.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "UIMessageBox.h"
#include "UIMonitorChatRecordPanel.h"
#include "UIMonitorChatTableModel.h"
#include "UIMonitorChatTableView.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorChatWidget.h"
#include "WindowAnswerer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const char kMonitorScenario[] = R"({
  "answerDelayMs": 1, "loginDelayMs": 1,
  "accounts": [ { "id": "8001", "password": "pw", "token": "t",
                  "agent": { "nickName": "小林", "realName": "林晓", "companyId": "1001" },
                  "permissions": ["TransChat", "MonitorVisitorChat"],
                  "companyConfig": { "fileUploadURL": "http://127.0.0.1:8080/upload" } } ],
  "events": [
    { "name": "colleague-chat", "type": "chatOpen",
      "data": { "chatId": "c6001", "vid": "v2001", "staticId": "st2001", "customerId": "8002",
                "customerName": "陈梅", "siteId": "s1", "chat_type": "1",
                "chatUrl": "https://shop.example/item/42?from=ad" } },
    { "name": "colleague-chat-writes", "type": "message",
      "data": { "chatId": "c6001", "fromUserId": "v2001", "toUserId": "8002", "msg": "有现货吗",
                "colleagueMessage": "0" } },
    { "name": "colleague-answers", "type": "message",
      "data": { "chatId": "c6001", "fromUserId": "8002", "toUserId": "v2001", "msg": "有的",
                "colleagueMessage": "0" } },
    { "name": "own-chat", "type": "chatOpen",
      "data": { "chatId": "c6002", "vid": "v2002", "staticId": "st2002", "customerId": "8001",
                "customerName": "林晓", "siteId": "s1", "chat_type": "1" } }
  ],
  "answers": { "default": { "code": "200", "reason": "ok", "body": "" } }
})";

QList<TvprotoTesting::Command> MonitorCommandsNamed(const QString& name)
{
    QList<TvprotoTesting::Command> out;
    for (const TvprotoTesting::Command& c : TvprotoTesting::Commands()) {
        if (c.name == name)
            out << c;
    }
    return out;
}

TEST(MonitorChatEndToEnd, ASupervisorWatchesTakesOverAndWritesIntoAColleaguesChat)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    DbUiService::Release();
    TvprotoTesting::Reset();
    ClientMetaTypes::Register();
    InProcessWiring::Framework();
    InProcessWiring::ChatStore();
    InProcessWiring::Controllers();
    InProcessWiring::MonitorChats();
    const auto unplug = qScopeGuard([] { InProcessWiring::UnplugMonitorChats(); });
    ASSERT_NO_FATAL_FAILURE(AgentSession::LoadScenario(kMonitorScenario));
    // Clearing the commands also clears what the service holds: done before the login.
    TvprotoTesting::ClearCommands();
    ASSERT_NO_FATAL_FAILURE(AgentSession::LogIn(QStringLiteral("8001"), QStringLiteral("pw"), TvTestTime::Scaled(5000)));
    IUIController::GetInstance()->SetUserId(QStringLiteral("8001"));
    UIWSMonitorChatTableModel::GetInstance()->SetUserId(QStringLiteral("8001"));
    UIWSMonitorChatTableModel::GetInstance()->InitFilterSetting();

    auto page = std::make_unique<UIWSMonitorChatWidget>();
    page->resize(1400, 800);
    page->show();
    emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_NONE, E_TAB_MONITORCHAT);
    UIMonitorChatTableView* table = page->TableView();

    // Only the colleague's chat is listed.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-chat")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("own-chat")));
    TV_TRY_ASSERT_EQ(table->model()->rowCount(), 1, TvTestTime::Scaled(5000));
    QTest::qWait(0);
    EXPECT_EQ(table->model()->rowCount(), 1);
    const QModelIndex visitorCell = table->model()->index(0, 2);
    EXPECT_EQ(visitorCell.data(Qt::UserRole).toString(), QStringLiteral("v2001"));
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QStringLiteral("陈梅"));

    // Opening it shows its transcript and asks to watch it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 5)).center());
    auto* panel = page->findChild<UIMonitorChatRecordPanel*>(QStringLiteral("m_mc_chatRecordWidgetPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("m_mc_panel"))->isVisible());
    TV_TRY_ASSERT_TRUE(panel->CurrentView() != nullptr && panel->CurrentView() != panel->DefaultView(), TvTestTime::Scaled(5000));
    // Other tests of this program start the whole framework, which wires the
    // controllers again: count requests by chat, not by connection.
    const QList<TvprotoTesting::Command> watched = MonitorCommandsNamed(QStringLiteral("DoExecSendMonitorChatCmd"));
    ASSERT_FALSE(watched.isEmpty());
    for (const TvprotoTesting::Command& c : watched)
        EXPECT_TRUE(TvprotoTesting::LogLine(c).contains(QStringLiteral("c6001")));
    TV_TRY_ASSERT_EQ(MonitorCommandsNamed(QStringLiteral("GetCurrentChatRecord")).size(), 1, TvTestTime::Scaled(5000));

    // Its messages are counted in its row as they come; the row stays selected.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-chat-writes")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-answers")));
    TV_TRY_ASSERT_EQ(table->model()->index(0, 9).data().toString(), QStringLiteral("1"), TvTestTime::Scaled(5000));
    TV_TRY_ASSERT_EQ(table->model()->index(0, 10).data().toString(), QStringLiteral("1"), TvTestTime::Scaled(5000));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);

    // A line written into it goes out in that chat.
    auto* box = page->findChild<QPlainTextEdit*>(QStringLiteral("m_mc_conversationEdit"));
    box->setPlainText(QStringLiteral("您好，我是主管，来帮您看看。"));
    QMetaObject::invokeMethod(page.get(), "R_OnSendBtnClick");
    const QList<TvprotoTesting::Command> sent = MonitorCommandsNamed(QStringLiteral("DoExecSendMsgCmd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Arg(QStringLiteral("chatId")), QStringLiteral("c6001"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("text")), QStringLiteral("您好，我是主管，来帮您看看。"));
    EXPECT_TRUE(box->toPlainText().isEmpty());

    // Taking it over, confirmed.
    AnswerWindows<UIMessageBox>([](UIMessageBox* box) {
        QMetaObject::invokeMethod(box, "R_OKClicked");
    });
    page->findChild<QToolButton*>(QStringLiteral("m_mc_transferMeBtn"))->click();
    AnswerWindows<UIMessageBox>(nullptr);
    const QList<TvprotoTesting::Command> taken = MonitorCommandsNamed(QStringLiteral("DoTransChat"));
    ASSERT_FALSE(taken.isEmpty());
    for (const TvprotoTesting::Command& c : taken)
        EXPECT_TRUE(TvprotoTesting::LogLine(c).contains(QStringLiteral("c6001")));
    // The service hands it over: the agent's own chats are not listed, and
    // the count the page shows agrees.
    TV_TRY_ASSERT_EQ(table->model()->rowCount(), 0, TvTestTime::Scaled(5000));
    EXPECT_EQ(UIWSMonitorChatTableModel::GetInstance()->GetItemCount(), 0);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("m_mc_chatnumberLabel"))->text(), QStringLiteral("0/0"));
    // It is no longer watched: the conversation shows no transcript of it.
    TV_TRY_ASSERT_TRUE(panel->CurrentView() == panel->DefaultView(), TvTestTime::Scaled(5000));

    page.reset();
    TvprotoTesting::Reset();
    DbUiService::Release();
}

} // namespace
