// A visitor's chat end to end, in process: the protocol stand-in plays the
// service, the framework routes its events through the controllers to the
// open-chat list and transcript models, and the agent's reply goes back out
// through the conversation controller.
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
#include "UIWSRecentChatTreeModel.h"

#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "SessionService.h"

#include <gtest/gtest.h>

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

class ChatControlEndToEnd : public ::testing::TestWithParam<int>
{
};

TEST_P(ChatControlEndToEnd, AVisitorsChatReachesTheModelsAndTheAgentsReplyReachesTheService)
{
    const int edition = GetParam();
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    DbUiService::Release();
    TvprotoTesting::Reset();
    ClientMetaTypes::Register();
    InProcessWiring::Framework();
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(kScenario, &error)) << error.toStdString();

    EditionModels models(edition);
    UIBaseChatTreeModel& list = *models.list;
    UIBaseChatRecordModel& transcript = *models.transcript;
    ListPanelStandIn listPanel;
    RecordingObserver transcriptPanel;
    list.Attach(&listPanel);
    transcript.Attach(&transcriptPanel);

    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("pw"));
    SessionService::GetInstance()->Login();
    QTRY_COMPARE(SessionService::GetInstance()->Status(), E_LOGIN_ONLINE);
    IUIController::GetInstance()->SetUserId(QStringLiteral("8001"));
    models.SetUserId(QStringLiteral("8001"));

    // The chat opens: until the visitor writes it stays out of the standard
    // list; edition 4 shows it at once unless only visitors who spoke are shown.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("chat-opens")));
    QTRY_VERIFY(list.GetHeldBackChatIds().contains(QStringLiteral("c5001")) || list.HasChatId("c5001"));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("visitor-writes")));
    QTRY_VERIFY(list.GetChatItemByChatId(QStringLiteral("c5001")) != nullptr);
    MChatItemData* item = list.GetChatItemByChatId(QStringLiteral("c5001"));
    EXPECT_EQ(item->GetUserId(), QStringLiteral("v1001"));
    if (edition == 4) {
        EXPECT_EQ(listPanel.OfType(QStringLiteral("ADD_CHAT")).size(), 1);
        EXPECT_EQ(listPanel.OfType(QStringLiteral("UPDATE_RECEIVEMESSAGECONTENT")).size(), 1);
        EXPECT_EQ(item->GetValueByKey(QStringLiteral("messagecontent")),
                  QStringLiteral("你好，请问支持七天无理由退货吗？"));
        ASSERT_NE(models.recent->GetChatItemByChatId(QStringLiteral("c5001")), nullptr);
        // Flashes for the new chat and for its unread message.
        QTRY_COMPARE(listPanel.OfType(QStringLiteral("TWINKLE_CHATITEM")).size(), 2);
    } else {
        EXPECT_EQ(listPanel.OfType(QStringLiteral("ADD_CHATITEM")).size(), 1);
        // One unread message: the row flashes once for it.
        QTRY_COMPARE(listPanel.OfType(QStringLiteral("TWINKLE_CHATITEM")).size(), 1);
    }

    QTRY_COMPARE(transcriptPanel.OfType(QStringLiteral("DoReceiveVisitorMessage")).size(), 1);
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
    QTRY_VERIFY(list.GetChatItemByChatId(QStringLiteral("c5001")) == nullptr);
    EXPECT_EQ(ChatModels::CommandsNamed(QStringLiteral("DoSaveSummary")).size(), 1);
    EXPECT_EQ(list.GetCurrentChatItem(), nullptr);
    QTRY_VERIFY(summary.isNull());

    transcript.Detach(&transcriptPanel);
    list.Detach(&listPanel);
    TvprotoTesting::Reset();
}

INSTANTIATE_TEST_SUITE_P(Editions, ChatControlEndToEnd, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Edition" + std::to_string(info.param);
                         });

} // namespace
