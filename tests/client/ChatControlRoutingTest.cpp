// The framework's fan-out of protocol and data events: for each slot, the
// calls in order (controllers, then the main window controller, then the bus).
#include "ChatControlTestSupport.h"

#include "CommonSignalController.h"
#include "GToviraFramework.h"

#include "CommInfo.h"
#include "DbUiSystemConfigService.h"
#include "Im_Message.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QSignalSpy>

#include <functional>

namespace {

using ChatControlTest::ControlFixture;

GToviraFramework* Framework()
{
    return UISingleton<GToviraFramework>::GetInstance();
}

CommonSignalController* Bus()
{
    return UISingleton<CommonSignalController>::GetInstance();
}

template <typename... Args>
void Invoke(const char* slot, Args... args)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(Framework(), slot, Qt::DirectConnection, args...)) << slot;
}

Im_Message VisitorMessage()
{
    Im_Message message;
    message.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
    message.SetValueByKey(QStringLiteral("chatId"), QStringLiteral("c1"));
    message.SetValueByKey(QStringLiteral("fromUserId"), QStringLiteral("v1"));
    message.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    message.SetValueByKey(QStringLiteral("msg"), QStringLiteral("你好"));
    return message;
}

struct Route
{
    const char* slot;
    std::function<void()> fire;
    QStringList steps;
};

void PrintTo(const Route& route, std::ostream* os)
{
    *os << route.slot;
}

class ChatControlRouting : public ControlFixture, public ::testing::WithParamInterface<Route>
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        GToviraFramework::SetRouteTracer([this](const QString& step) { m_steps << step; });
    }
    void TearDown() override
    {
        GToviraFramework::SetRouteTracer(nullptr);
        ControlFixture::TearDown();
    }

    QStringList m_steps;
};

TEST_P(ChatControlRouting, FansOutInItsFixedOrder)
{
    GetParam().fire();
    EXPECT_EQ(m_steps, GetParam().steps);
}

const CommInfo kAttr;
const UIChatInfo kChat;
const UIVisitorInfo kVisitor;
const UIWaitVisitorInfo kQueued;
const UICardInfo kCard;

INSTANTIATE_TEST_SUITE_P(
    Slots, ChatControlRouting,
    ::testing::Values(
        Route{"R_UploadFileEnd",
              [] {
                  Invoke("R_UploadFileEnd", Q_ARG(QString, "file"), Q_ARG(EUSERTYPE, E_USER_VISITOR),
                         Q_ARG(QString, "a.pdf"), Q_ARG(QString, "c1"), Q_ARG(EMESSAGETYPE, E_MSG_FILE));
              },
              {"conversion:SendFileMessage", "history:AddHistoryRecord", "bus:S_SendFileMsg"}},
        Route{"R_NotifyPopMessage",
              [] { Invoke("R_NotifyPopMessage", Q_ARG(CommInfo, kAttr), Q_ARG(CommInfo, kAttr)); },
              {"viewservices:ShowPopMessage"}},
        Route{"R_CreateTempChat", [] { Invoke("R_CreateTempChat", Q_ARG(UIChatInfo, kChat)); },
              {"conversion:PostChatCardOrder", "main:CreateTempChat", "bus:S_CreateTempChat"}},
        Route{"R_ReceiveChatCloseMsg",
              [] {
                  Invoke("R_ReceiveChatCloseMsg", Q_ARG(QString, "c1"), Q_ARG(QString, "v1"), Q_ARG(QString, "close"));
              },
              {"main:ReceiveChatCloseMsg", "bus:S_ReceiveChatCloseMsg"}},
        Route{"R_CreateTransferChat",
              [] { Invoke("R_CreateTransferChat", Q_ARG(UIChatInfo, kChat), Q_ARG(QString, "data")); },
              {"main:CreateTransferChat", "bus:S_CreateTransferChat"}},
        Route{"R_ShowColleagueList", [] { Invoke("R_ShowColleagueList"); },
              {"main:ShowColleagueList", "bus:S_ShowColleagueList"}},
        Route{"R_SetCommonWordinfo", [] { Invoke("R_SetCommonWordinfo", Q_ARG(QString, "w1")); },
              {"bus:S_SetCommonWordinfo"}},
        Route{"R_GetCompanyInfoEnd", [] { Invoke("R_GetCompanyInfoEnd"); },
              {"main:GetCompanyInfoEnd", "bus:S_GetCompanyInfoEnd"}},
        Route{"R_GetCurrentChatEnd", [] { Invoke("R_GetCurrentChatEnd"); },
              {"main:GetCurrentChatEnd", "bus:S_GetCurrentChatEnd"}},
        Route{"R_ParseGetCurrentChatList", [] { Invoke("R_ParseGetCurrentChatList"); }, {"main:GetCurrentChatEnd"}},
        Route{"R_GetCurrentChatRecordFinished",
              [] {
                  Invoke("R_GetCurrentChatRecordFinished", Q_ARG(QString, "200"), Q_ARG(QString, "ok"),
                         Q_ARG(QString, "[]"), Q_ARG(QString, "c1"));
              },
              {"bus:S_GetCurrentChatRecordFinished"}},
        Route{"R_GetCurrentChatRecordListResult",
              [] {
                  Invoke("R_GetCurrentChatRecordListResult", Q_ARG(QString, "200"), Q_ARG(QString, "ok"),
                         Q_ARG(QString, "{}"), Q_ARG(QString, "c1,c2"));
              },
              {"main:GetCurrentChatRecordListResult"}},
        Route{"R_GetLeaveWordEnd_zero", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "0")); }, {}},
        Route{"R_GetLeaveWordEnd_double_zero", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "00")); },
              {"viewservices:ShowLeaveMessageNotice"}},
        Route{"R_GetLeaveWordEnd_empty", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "")); },
              {"viewservices:ShowLeaveMessageNotice"}},
        Route{"R_GetMoreCountEnd", [] { Invoke("R_GetMoreCountEnd", Q_ARG(CommInfo, kAttr)); },
              {"main:GetMoreCountEnd"}},
        Route{"R_GetRebotResultEnd",
              [] { Invoke("R_GetRebotResultEnd", Q_ARG(QList<CommInfo*>, QList<CommInfo*>())); },
              {"main:GetRebotResultEnd"}},
        Route{"R_GetVisitorColsEnd", [] { Invoke("R_GetVisitorColsEnd"); },
              {"main:GetVisitorColsEnd", "bus:S_GetVisitorColsEnd"}},
        Route{"R_GetVisitorInfoResult",
              [] { Invoke("R_GetVisitorInfoResult", Q_ARG(QString, "v1"), Q_ARG(UICardInfo, kCard)); },
              {"main:GetVisitorInfoResult", "bus:S_GetVisitorInfoResult"}},
        Route{"R_GetWaitQueueEnd", [] { Invoke("R_GetWaitQueueEnd"); },
              {"main:GetWaitQueueEnd", "bus:S_GetWaitQueueEnd"}},
        Route{"R_AddWaitQueueInfo", [] { Invoke("R_AddWaitQueueInfo", Q_ARG(UIWaitVisitorInfo, kQueued)); },
              {"main:AddWaitQueueInfo", "bus:S_AddWaitQueueInfo"}},
        Route{"R_RemoveWaitQueueInfoByVid", [] { Invoke("R_RemoveWaitQueueInfoByVid", Q_ARG(QString, "v2")); },
              {"main:RemoveWaitQueueInfoByVid", "bus:S_RemoveWaitQueueInfoByVid"}},
        Route{"R_CustomerPresenceChanged",
              [] {
                  Invoke("R_CustomerPresenceChanged", Q_ARG(QString, "8002"), Q_ARG(EPRESENCESTATUS, E_PRESENCE_ONLINE),
                         Q_ARG(EPRESENCESTATUS, E_PRESENCE_OFFLINE));
              },
              {"main:CustomerPresenceChanged", "bus:S_CustomerPresenceChanged"}},
        Route{"R_AddMonitorVisitorList", [] { Invoke("R_AddMonitorVisitorList"); }, {"main:AddMonitorVisitorList"}},
        Route{"R_SetVisitorStatus",
              [] {
                  Invoke("R_SetVisitorStatus", Q_ARG(QString, "v1"), Q_ARG(EVISITORSTATUS, E_VISITOR_STATUS_CHAT),
                         Q_ARG(EVISITORSTATUS, E_VISITOR_STATUS_BROWSE));
              },
              {"main:SetVisitorStatus"}},
        Route{"R_VMVisitorRemove", [] { Invoke("R_VMVisitorRemove", Q_ARG(QStringList, {"v1"})); },
              {"main:VMVisitorRemove", "bus:S_RemoveVMVisitorList"}},
        Route{"R_VMVisitorTempRemove", [] { Invoke("R_VMVisitorTempRemove", Q_ARG(QStringList, {"v1"})); },
              {"main:VMVisitorTempRemove", "bus:S_RemoveTempVMVisitorList"}},
        Route{"R_ReceiveMessage", [] { Invoke("R_ReceiveMessage", Q_ARG(Im_Message, VisitorMessage())); },
              {"history:StoreReceivedMessage", "main:ReceiveMessage", "bus:S_ReceiveMessage"}},
        Route{"R_GetAIChatSizeFinished_200",
              [] {
                  Invoke("R_GetAIChatSizeFinished", Q_ARG(QString, "200"), Q_ARG(QString, "ok"), Q_ARG(QString, "3"));
              },
              {"main:GetAIChatSizeFinished"}},
        Route{"R_GetAIChatSizeFinished_201",
              [] {
                  Invoke("R_GetAIChatSizeFinished", Q_ARG(QString, "201"), Q_ARG(QString, "no"), Q_ARG(QString, ""));
              },
              {}},
        Route{"R_NotifyLeaveMessage",
              [] { Invoke("R_NotifyLeaveMessage", Q_ARG(CommInfo, kAttr), Q_ARG(CommInfo, kAttr)); },
              {"viewservices:ShowLeaveMessageNotice"}},
        Route{"R_NotifyFreePhoneMessage",
              [] { Invoke("R_NotifyFreePhoneMessage", Q_ARG(CommInfo, kAttr), Q_ARG(CommInfo, kAttr)); },
              {"viewservices:ShowFreePhoneNotice"}},
        Route{"R_OnGetAISizeTimer", [] { Invoke("R_OnGetAISizeTimer"); }, {"robot:GetAIChatSize"}},
        Route{"R_ReceiveAIMessage",
              [] {
                  Invoke("R_ReceiveAIMessage", Q_ARG(QString, "v1"), Q_ARG(QString, "c1"), Q_ARG(QString, "body"));
              },
              {"main:ReceiveAIMessage", "bus:S_ReceiveAIMessage"}},
        Route{"R_AddTagFinished", [] { Invoke("R_AddTagFinished", Q_ARG(QString, "t"), Q_ARG(QString, "u")); },
              {"visitor:AddTagFinished", "bus:S_AddTagFinished"}},
        Route{"R_Received_Im_AI_Robot_Message",
              [] { Invoke("R_Received_Im_AI_Robot_Message", Q_ARG(QString, "c1")); },
              {"main:Received_Im_AI_Robot_Message", "bus:S_Received_Im_AI_Robot_Message"}},
        Route{"R_Received_KeepAlive_State",
              [] { Invoke("R_Received_KeepAlive_State", Q_ARG(EPRESENCESTATUS, E_PRESENCE_BUSY)); },
              {"main:SetPresenceIcon"}},
        Route{"R_AddChat", [] { Invoke("R_AddChat", Q_ARG(UIChatInfo, kChat)); }, {"bus:S_AddChat"}},
        Route{"R_UpdateChat", [] { Invoke("R_UpdateChat", Q_ARG(UIChatInfo, kChat)); }, {"bus:S_UpdateChat"}},
        Route{"R_DelChat", [] { Invoke("R_DelChat", Q_ARG(QString, "c1"), Q_ARG(QString, "v1")); },
              {"bus:S_DelChat"}},
        Route{"R_AddVisitor", [] { Invoke("R_AddVisitor", Q_ARG(UIVisitorInfo, kVisitor)); },
              {"main:AddVisitor", "bus:S_AddVisitor"}},
        Route{"R_UpdateVisitor", [] { Invoke("R_UpdateVisitor", Q_ARG(UIVisitorInfo, kVisitor)); },
              {"bus:S_UpdateVisitor"}},
        Route{"R_DelVisitor", [] { Invoke("R_DelVisitor", Q_ARG(QString, "v1")); }, {"bus:S_DelVisitor"}},
        Route{"R_OtherSettingChanged_not_edition_4", [] { Invoke("R_OtherSettingChanged"); },
              {"main:NotifyOtherSettingChanged", "bus:S_OtherSettingChanged"}},
        Route{"R_MessageTipSettingChanged", [] { Invoke("R_MessageTipSettingChanged"); },
              {"bus:S_MessageTipSettingChanged"}},
        Route{"R_ChatSettingChanged", [] { Invoke("R_ChatSettingChanged"); }, {"bus:S_ChatSettingChanged"}}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.slot); });

class ChatControlRoutingEffects : public ControlFixture
{
};

TEST_F(ChatControlRoutingEffects, AReceivedMessageIsStoredBeforeTheBusHearsOfIt)
{
    // Before login there is no edition window: the main window step does nothing.
    int storedWhenAnnounced = -1;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_ReceiveMessage, &guard,
                     [&](Im_Message) { storedWhenAnnounced = History(QStringLiteral("c1")).size(); });
    Invoke("R_ReceiveMessage", Q_ARG(Im_Message, VisitorMessage()));
    EXPECT_EQ(storedWhenAnnounced, 1);
}

TEST_F(ChatControlRoutingEffects, AnEndedUploadIsSentAndStoredBeforeTheBusHearsOfIt)
{
    QStringList commandsWhenAnnounced;
    int storedWhenAnnounced = -1;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_SendFileMsg, &guard, [&] {
        commandsWhenAnnounced = Commands();
        storedWhenAnnounced = History(QStringLiteral("c1")).size();
    });
    Invoke("R_UploadFileEnd", Q_ARG(QString, "screenShots"), Q_ARG(EUSERTYPE, E_USER_VISITOR),
           Q_ARG(QString, "shot.png"), Q_ARG(QString, "c1"), Q_ARG(EMESSAGETYPE, E_MSG_SCREENSHOTS));
    EXPECT_EQ(commandsWhenAnnounced,
              QStringList{"DoExecSendMsgCmd(text=, fileName=shot.png, chatId=c1, msgType=10, userType=2, recorderId=)"});
    ASSERT_EQ(storedWhenAnnounced, 1);
    UIHistoryInfo* record = History(QStringLiteral("c1")).value(0);
    EXPECT_EQ(record->From(), QStringLiteral("8001"));
    EXPECT_EQ(record->Body(), QStringLiteral("shot.png"));
}

TEST_F(ChatControlRoutingEffects, NoticesSkipNullEntriesAndKeepTheirOrder)
{
    QList<CommInfo*> shown;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_ShowNotice, &guard, [&](CommInfo* notice) { shown << notice; });
    CommInfo first;
    CommInfo second;
    Invoke("R_GetNoticeEnd", Q_ARG(QList<CommInfo*>, (QList<CommInfo*>{&first, nullptr, &second})));
    EXPECT_EQ(shown, (QList<CommInfo*>{&first, &second}));
}

TEST_F(ChatControlRoutingEffects, AVisitorReachesTheMainWindowEvenWhenTheBusIsFiltered)
{
    CommInfo system;
    if (const CommInfo* current = Data()->SystemConfigService()->SystemConfig())
        system = *current;
    system.SetValueByKey(QStringLiteral("monitorvisitor_refresh"), QStringLiteral("0"));
    Data()->SystemConfigService()->SystemConfig(system);
    QStringList steps;
    GToviraFramework::SetRouteTracer([&](const QString& step) { steps << step; });
    QSignalSpy added(Bus(), &CommonSignalController::S_AddVisitor);

    Invoke("R_AddVisitor", Q_ARG(UIVisitorInfo, kVisitor));
    GToviraFramework::SetRouteTracer(nullptr);
    EXPECT_TRUE(steps.contains(QStringLiteral("main:AddVisitor")));
    EXPECT_EQ(added.count(), 0);
}

TEST_F(ChatControlRoutingEffects, TheRobotTimerAsksForTheRobotsChatCount)
{
    Invoke("R_OnGetAISizeTimer");
    EXPECT_EQ(Commands(), QStringList{"GetAIChatSize()"});
}

} // namespace
