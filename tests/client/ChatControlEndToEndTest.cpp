// A visitor's chat end to end, in process: the protocol stand-in plays the
// service, the framework routes its events through the controllers to the
// open-chat list and transcript models, and the agent's reply goes back out
// through the conversation controller.
#include "AgentSessionSupport.h"
#include "ChatModelsFixture.h"

#include "ClientMetaTypes.h"
#include "InProcessWiring.h"
#include "CommonSignalController.h"
#include "GToviraFramework.h"
#include "IUIController.h"
#include "UIChatRecordModel.h"
#include "UIChatSummaryWnd.h"
#include "UIChatTreeModel.h"
#include "UICommonDataModel.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMyChatWidget.h"
#include "UIWSRecentChatTreeModel.h"
#include "UIWSRobotModel.h"

#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "SessionService.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace {

using ChatModels::RecordingObserver;

const char kScenario[] = R"({
  "answerDelayMs": 1, "loginDelayMs": 1,
  "accounts": [ { "id": "8001", "password": "pw", "token": "t",
                  "agent": { "nickName": "小林", "realName": "林晓", "companyId": "1001" },
                  "permissions": ["AcceptChat", "TransChat", "InviteChat", "SendFile", "ShieldVisitor",
                                  "KillChat", "MonitorVisitorChat"],
                  "companyConfig": { "fileUploadURL": "http://127.0.0.1:8080/upload" } } ],
  "events": [
    { "name": "chat-opens", "type": "chatOpen",
      "data": { "chatId": "c5001", "vid": "v1001", "staticId": "st1001", "customerId": "8001",
                "customerName": "林晓", "siteId": "s1", "chat_type": "1" } },
    { "name": "visitor-writes", "type": "message",
      "data": { "type": "message", "chatId": "c5001", "fromUserId": "v1001", "toUserId": "8001",
                "msg": "你好，请问支持七天无理由退货吗？", "colleagueMessage": "0" } }
  ],
  "answers": { "default": { "code": "200", "reason": "ok", "body": "" } }
})";

// Stands in for the chat list panel: a new list item is announced on the bus,
// as the panel does when it draws the row.
class ListPanelStandIn : public RecordingObserver
{
public:
    void UpdateObject(QString type, QObject* info) override
    {
        RecordingObserver::UpdateObject(type, info);
        if (type == QLatin1String("ADD_CHATITEM") || type == QLatin1String("ADD_CHAT"))
            emit CommonSignalController::GetInstance()->S_OnAddChatItemData(qobject_cast<MChatItemData*>(info));
    }
};

// The list and transcript models of an edition, wired as the framework's
// model steps and the login wire them.
struct EditionModels
{
    explicit EditionModels(int edition)
    {
        if (edition == 4) {
            auto* ws = new UIWSChatRecordModel;
            ws->Init();
            transcript.reset(ws);
            list.reset(new UIWSChatTreeModel);
            recent.reset(new UIWSRecentChatTreeModel);
            recent->Init();
        } else {
            auto* standard = new UIChatRecordModel;
            standard->Init();
            transcript.reset(standard);
            list.reset(new UIChatTreeModel);
        }
        list->Init();
        transcript->SetChatListModel(list.get());
    }
    void SetUserId(const QString& userId)
    {
        list->SetUserId(userId);
        transcript->SetUserId(userId);
        if (recent)
            recent->SetUserId(userId);
    }

    std::unique_ptr<UIBaseChatTreeModel> list;
    std::unique_ptr<UIBaseChatRecordModel> transcript;
    std::unique_ptr<UIWSRecentChatTreeModel> recent;
};

// The client wires these once; a second wiring would double every event.
void WireOnce()
{
    ClientMetaTypes::Register();
    InProcessWiring::Framework();
}

// Fresh stores and the stand-in on the scenario above.
void StartScenario()
{
    DbUiService::Release();
    TvprotoTesting::Reset();
    WireOnce();
    AgentSession::LoadScenario(kScenario);
}

// The agent 8001 logs in through the stand-in.
void LogIn()
{
    ASSERT_NO_FATAL_FAILURE(AgentSession::LogIn(QStringLiteral("8001"), QStringLiteral("pw"), TvTestTime::Scaled(5000)));
    IUIController::GetInstance()->SetUserId(QStringLiteral("8001"));
}

class ChatControlEndToEnd : public ::testing::TestWithParam<int>
{
};

TEST_P(ChatControlEndToEnd, AVisitorsChatReachesTheModelsAndTheAgentsReplyReachesTheService)
{
    const int edition = GetParam();
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    ASSERT_NO_FATAL_FAILURE(StartScenario());

    EditionModels models(edition);
    UIBaseChatTreeModel& list = *models.list;
    UIBaseChatRecordModel& transcript = *models.transcript;
    ListPanelStandIn listPanel;
    RecordingObserver transcriptPanel;
    list.Attach(&listPanel);
    transcript.Attach(&transcriptPanel);

    ASSERT_NO_FATAL_FAILURE(LogIn());
    models.SetUserId(QStringLiteral("8001"));

    // The chat opens: until the visitor writes it stays out of the standard
    // list; edition 4 shows it at once unless only visitors who spoke are shown.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("chat-opens")));
    TV_TRY_ASSERT_TRUE(list.GetHeldBackChatIds().contains(QStringLiteral("c5001")) || list.HasChatId("c5001"), TvTestTime::Scaled(5000));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("visitor-writes")));
    TV_TRY_ASSERT_TRUE(list.GetChatItemByChatId(QStringLiteral("c5001")) != nullptr, TvTestTime::Scaled(5000));
    MChatItemData* item = list.GetChatItemByChatId(QStringLiteral("c5001"));
    EXPECT_EQ(item->GetUserId(), QStringLiteral("v1001"));
    if (edition == 4) {
        EXPECT_EQ(listPanel.OfType(QStringLiteral("ADD_CHAT")).size(), 1);
        EXPECT_EQ(listPanel.OfType(QStringLiteral("UPDATE_RECEIVEMESSAGECONTENT")).size(), 1);
        EXPECT_EQ(item->GetValueByKey(QStringLiteral("messagecontent")),
                  QStringLiteral("你好，请问支持七天无理由退货吗？"));
        ASSERT_NE(models.recent->GetChatItemByChatId(QStringLiteral("c5001")), nullptr);
        // Flashes for the new chat and for its unread message.
        TV_TRY_ASSERT_EQ(listPanel.OfType(QStringLiteral("TWINKLE_CHATITEM")).size(), 2, TvTestTime::Scaled(5000));
    } else {
        EXPECT_EQ(listPanel.OfType(QStringLiteral("ADD_CHATITEM")).size(), 1);
        // The row flashes: the new chat, its temporary item and its unread
        // message each ask for it.
        TV_TRY_ASSERT_TRUE(!listPanel.OfType(QStringLiteral("TWINKLE_CHATITEM")).isEmpty(), TvTestTime::Scaled(5000));
    }

    TV_TRY_ASSERT_EQ(transcriptPanel.OfType(QStringLiteral("DoReceiveVisitorMessage")).size(), 1, TvTestTime::Scaled(5000));
    const ChatModels::Heard shown = transcriptPanel.OfType(QStringLiteral("DoReceiveVisitorMessage")).first();
    EXPECT_EQ(shown.content, QStringLiteral("你好，请问支持七天无理由退货吗？"));
    EXPECT_EQ(shown.userId, QStringLiteral("v1001"));
    EXPECT_TRUE(transcript.HasChatItemByChatId(QStringLiteral("c5001")));
    EXPECT_TRUE(DbUiService::GetInstance()->HistoryService()->HasRecordHistoryByChatId(QStringLiteral("c5001"),
                                                                                       QStringLiteral("v1001")));

    // The agent opens the chat and answers.
    TvprotoTesting::ClearCommands();
    emit CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item);
    transcript.SendMessage(QStringLiteral("您好，支持的。"));
    const QList<TvprotoTesting::Command> sent = ChatModels::CommandsNamed(QStringLiteral("DoExecSendMsgCmd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Arg(QStringLiteral("chatId")), QStringLiteral("c5001"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("msgType")), QStringLiteral("7"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("text")), QStringLiteral("您好，支持的。"));
    EXPECT_EQ(transcriptPanel.OfType(QStringLiteral("SendMsg")).size(), 1);

    // The agent closes the chat and writes its summary; once the service has
    // taken the summary, the row's close reaches the list.
    DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(E_SUMMARIZE_SHOW);
    QPointer<UIChatSummaryWnd> summary = new UIChatSummaryWnd(nullptr);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->SetChatId(QStringLiteral("c5001"));
    QObject::connect(summary.data(), &UIChatSummaryWnd::S_Result, [](bool ok) {
        if (ok)
            emit CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(QStringLiteral("v1001"),
                                                                                 QStringLiteral("c5001"));
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(summary.data(), "R_OnOkClick"));
    TV_TRY_ASSERT_TRUE(list.GetChatItemByChatId(QStringLiteral("c5001")) == nullptr, TvTestTime::Scaled(5000));
    EXPECT_EQ(ChatModels::CommandsNamed(QStringLiteral("DoSaveSummary")).size(), 1);
    EXPECT_EQ(list.GetCurrentChatItem(), nullptr);
    TV_TRY_ASSERT_TRUE(summary.isNull(), TvTestTime::Scaled(5000));

    transcript.Detach(&transcriptPanel);
    list.Detach(&listPanel);
    TvprotoTesting::Reset();
}

INSTANTIATE_TEST_SUITE_P(Editions, ChatControlEndToEnd, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Edition" + std::to_string(info.param);
                         });

// Edition 4: the chat arrives in the open-chat list and the agent answers it
// from the chat page's send box with the Return key.
TEST(ChatControlEndToEndPage, TheAgentAnswersFromTheEdition4ChatPage)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    ASSERT_NO_FATAL_FAILURE(StartScenario());

    // The edition-4 models as the framework's model steps make them; they are
    // unplugged again afterwards, as they stay for the rest of the test program.
    UIWSChatTreeModel* list = UIWSChatTreeModel::GetInstance();
    UIWSChatRecordModel* transcript = UIWSChatRecordModel::GetInstance();
    const auto unplug = qScopeGuard([list, transcript] {
        InProcessWiring::Unplug(list);
        InProcessWiring::Unplug(transcript);
    });
    transcript->Init();
    list->Init();
    transcript->SetChatListModel(list);
    ListPanelStandIn listPanel;
    list->Attach(&listPanel);
    UIWSMyChatWidget page(nullptr);
    page.resize(900, 600);
    // The edition-4 window announces the chat list while it is built.
    emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_CHATLIST, E_TAB_CHATLIST);
    emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_CHATLIST, E_TAB_CHATLIST);

    ASSERT_NO_FATAL_FAILURE(LogIn());
    list->SetUserId(QStringLiteral("8001"));
    transcript->SetUserId(QStringLiteral("8001"));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("chat-opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("visitor-writes")));
    TV_TRY_ASSERT_TRUE(list->GetChatItemByChatId(QStringLiteral("c5001")) != nullptr, TvTestTime::Scaled(5000));
    MChatItemData* item = list->GetChatItemByChatId(QStringLiteral("c5001"));
    EXPECT_EQ(listPanel.OfType(QStringLiteral("ADD_CHAT")).size(), 1);

    TvprotoTesting::ClearCommands();
    emit CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item);
    auto* box = page.findChild<QPlainTextEdit*>(QStringLiteral("m_my_chat_conversationEdit"));
    ASSERT_NE(box, nullptr);
    box->insertPlainText(QStringLiteral("您好，支持的。"));
    // A held Return repeats as press and release pairs: only the last release sends.
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), false);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(box, &repeatPress);
    QCoreApplication::sendEvent(box, &repeatRelease);
    EXPECT_TRUE(ChatModels::CommandsNamed(QStringLiteral("DoExecSendMsgCmd")).isEmpty());
    QTest::keyClick(box, Qt::Key_Return);

    const QList<TvprotoTesting::Command> sent = ChatModels::CommandsNamed(QStringLiteral("DoExecSendMsgCmd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Arg(QStringLiteral("chatId")), QStringLiteral("c5001"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("msgType")), QStringLiteral("7"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("text")), QStringLiteral("您好，支持的。"));
    EXPECT_TRUE(box->toPlainText().isEmpty());

    // A robot suggestion for the chat shown lands in the empty box; the
    // take-over button hands the chat to the agent.
    emit CommonSignalController::GetInstance()->S_SendAutoRobotReplyMessage(item, QStringLiteral("七天内可退"), true,
                                                                          QString());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("七天内可退"));
    QSignalSpy joined(UIWSRobotModel::GetInstance(), &UIBaseRobotModel::S_SetAutoJoinTag);
    page.findChild<QToolButton*>(QStringLiteral("m_robot_joinInBtn"))->click();
    ASSERT_EQ(joined.count(), 1);
    EXPECT_EQ(joined.at(0), (QList<QVariant>{"v1001", "c5001"}));

    emit CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(item, nullptr);
    list->Detach(&listPanel);
    TvprotoTesting::Reset();
}

} // namespace
