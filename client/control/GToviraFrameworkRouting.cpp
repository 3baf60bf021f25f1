#include "GToviraFramework.h"

#include "AIControl.h"
#include "CommonSignalController.h"
#include "ConversionController.h"
#include "GlobalConstants.h"
#include "HistoryMessageController.h"
#include "IUIController.h"
#include "LoginController.h"
#include "UIMainController.h"
#include "VisitorController.h"

#include "LogHelper.h"
#include "SessionService.h"
#include "UIUserInfo.h"

// Each slot fans its event out in a fixed order: the controllers first, then
// the main window controller (edition window and frame), then the bus.

namespace {

GToviraFramework::RouteTracer& Tracer()
{
    static GToviraFramework::RouteTracer tracer;
    return tracer;
}

void Trace(const char* step)
{
    if (Tracer())
        Tracer()(QString::fromLatin1(step));
}

ConversionController* Conversion()
{
    return UISingleton<ConversionController>::GetInstance();
}

HistoryMessageController* History()
{
    return UISingleton<HistoryMessageController>::GetInstance();
}

UIMainController* MainWnd()
{
    return UISingleton<UIMainController>::GetInstance();
}

IUIController* ViewServices()
{
    return UISingleton<IUIController>::GetInstance();
}

CommonSignalController* Bus()
{
    return UISingleton<CommonSignalController>::GetInstance();
}

QString OwnSessionUserId()
{
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user ? user->UserId() : QString();
}

} // namespace

void GToviraFramework::SetRouteTracer(RouteTracer tracer)
{
    Tracer() = std::move(tracer);
}

void GToviraFramework::R_ForceLogout()
{
    UISingleton<LoginController>::GetInstance()->ForceLogout();
}

void GToviraFramework::R_ParseGetCurrentChatList()
{
    Trace("main:GetCurrentChatEnd");
    MainWnd()->GetCurrentChatEnd();
}

void GToviraFramework::R_UploadFileEnd(QString fileType, EUSERTYPE userType, QString fileName, QString msgTo,
                                       EMESSAGETYPE msgType)
{
    Trace("conversion:SendFileMessage");
    Conversion()->SendFileMessage(fileName, msgTo, msgType, userType);
    Trace("history:AddHistoryRecord");
    History()->AddHistoryRecord(fileName, msgTo, OwnSessionUserId(), msgType);
    Trace("bus:S_SendFileMsg");
    Bus()->EmitSendFileMsg(fileType, userType, fileName, msgTo, msgType);
}

void GToviraFramework::R_NotifyPopMessage(CommInfo attr, CommInfo ex)
{
    Trace("viewservices:ShowPopMessage");
    ViewServices()->ShowPopMessage(attr, ex);
}

void GToviraFramework::R_CreateTempChat(UIChatInfo chat)
{
    Trace("conversion:PostChatCardOrder");
    Conversion()->PostChatCardOrder(&chat);
    Trace("main:CreateTempChat");
    MainWnd()->CreateTempChat(&chat);
    Trace("bus:S_CreateTempChat");
    Bus()->EmitCreateTempChat(&chat);
}

void GToviraFramework::R_ReceiveChatCloseMsg(QString chatId, QString vid, QString closeType)
{
    Trace("main:ReceiveChatCloseMsg");
    MainWnd()->ReceiveChatCloseMsg(chatId, vid, closeType);
    Trace("bus:S_ReceiveChatCloseMsg");
    Bus()->EmitReceiveChatCloseMsg(chatId, vid, closeType);
}

void GToviraFramework::R_CreateTransferChat(UIChatInfo chat, QString msgData)
{
    Trace("main:CreateTransferChat");
    MainWnd()->CreateTransferChat(&chat, msgData);
    Trace("bus:S_CreateTransferChat");
    Bus()->EmitCreateTransferChat(&chat, msgData);
}

void GToviraFramework::R_ShowColleagueList()
{
    Trace("main:ShowColleagueList");
    MainWnd()->ShowColleagueList();
    Trace("bus:S_ShowColleagueList");
    Bus()->EmitShowColleagueList();
}

void GToviraFramework::R_SetCommonWordinfo(QString id)
{
    Trace("bus:S_SetCommonWordinfo");
    Bus()->EmitSetCommonWordinfo(id);
}

void GToviraFramework::R_GetCompanyInfoEnd()
{
    Trace("main:GetCompanyInfoEnd");
    MainWnd()->GetCompanyInfoEnd();
    Trace("bus:S_GetCompanyInfoEnd");
    Bus()->EmitGetCompanyInfoEnd();
}

void GToviraFramework::R_GetCurrentChatEnd()
{
    Trace("main:GetCurrentChatEnd");
    MainWnd()->GetCurrentChatEnd();
    Trace("bus:S_GetCurrentChatEnd");
    Bus()->EmitGetCurrentChatEnd();
}

void GToviraFramework::R_GetCurrentChatRecordFinished(QString, QString, QString body, QString chatId)
{
    Trace("bus:S_GetCurrentChatRecordFinished");
    Bus()->EmitGetCurrentChatRecordFinished(chatId, body);
}

void GToviraFramework::R_GetLeaveWordEnd(QString count)
{
    if (count == QLatin1String("0"))
        return;
    Trace("viewservices:ShowLeaveMessageNotice");
    ViewServices()->ShowLeaveMessageNotice();
}

void GToviraFramework::R_GetMoreCountEnd(CommInfo moreCount)
{
    Trace("main:GetMoreCountEnd");
    MainWnd()->GetMoreCountEnd(&moreCount);
}

void GToviraFramework::R_GetNoticeEnd(QList<CommInfo*> notices)
{
    for (CommInfo* notice : notices) {
        if (!notice)
            continue;
        Trace("bus:S_ShowNotice");
        Bus()->EmitShowNotice(notice);
    }
}

void GToviraFramework::R_GetRebotResultEnd(QList<CommInfo*> answers)
{
    Trace("main:GetRebotResultEnd");
    MainWnd()->GetRebotResultEnd(answers);
}

void GToviraFramework::R_GetVisitorColsEnd()
{
    Trace("main:GetVisitorColsEnd");
    MainWnd()->GetVisitorColsEnd();
    Trace("bus:S_GetVisitorColsEnd");
    Bus()->EmitGetVisitorColsEnd();
}

void GToviraFramework::R_GetVisitorInfoResult(QString userId, UICardInfo card)
{
    Trace("main:GetVisitorInfoResult");
    MainWnd()->GetVisitorInfoResult(userId, &card);
    Trace("bus:S_GetVisitorInfoResult");
    Bus()->EmitGetVisitorInfoResult(userId, &card);
}

void GToviraFramework::R_GetWaitQueueEnd()
{
    Trace("main:GetWaitQueueEnd");
    MainWnd()->GetWaitQueueEnd();
    Trace("bus:S_GetWaitQueueEnd");
    Bus()->EmitGetWaitQueueEnd();
}

void GToviraFramework::R_AddWaitQueueInfo(UIWaitVisitorInfo entry)
{
    Trace("main:AddWaitQueueInfo");
    MainWnd()->AddWaitQueueInfo(&entry);
    Trace("bus:S_AddWaitQueueInfo");
    Bus()->EmitAddWaitQueueInfo(&entry);
}

void GToviraFramework::R_RemoveWaitQueueInfoByVid(QString fromId)
{
    Trace("main:RemoveWaitQueueInfoByVid");
    MainWnd()->RemoveWaitQueueInfoByVid(fromId);
    Trace("bus:S_RemoveWaitQueueInfoByVid");
    Bus()->EmitRemoveWaitQueueInfoByVid(fromId);
}

void GToviraFramework::R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                 EPRESENCESTATUS oldStatus)
{
    Trace("main:CustomerPresenceChanged");
    MainWnd()->CustomerPresenceChanged(fromId, newStatus, oldStatus);
    Trace("bus:S_CustomerPresenceChanged");
    Bus()->EmitCustomerPresenceChanged(fromId, newStatus, oldStatus);
}

void GToviraFramework::R_AddMonitorVisitorList()
{
    Trace("main:AddMonitorVisitorList");
    MainWnd()->AddMonitorVisitorList();
}

void GToviraFramework::R_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus)
{
    Trace("main:SetVisitorStatus");
    MainWnd()->SetVisitorStatus(vid, newStatus, oldStatus);
}

void GToviraFramework::R_VMVisitorRemove(QStringList vids)
{
    Trace("main:VMVisitorRemove");
    MainWnd()->VMVisitorRemove(vids);
    Trace("bus:S_RemoveVMVisitorList");
    Bus()->EmitRemoveVMVisitorList(vids);
}

void GToviraFramework::R_VMVisitorTempRemove(QStringList vids)
{
    Trace("main:VMVisitorTempRemove");
    MainWnd()->VMVisitorTempRemove(vids);
    Trace("bus:S_RemoveTempVMVisitorList");
    Bus()->EmitRemoveTempVMVisitorList(vids);
}

void GToviraFramework::R_ReceiveMessage(Im_Message message)
{
    Trace("history:StoreReceivedMessage");
    History()->StoreReceivedMessage(message);
    Trace("main:ReceiveMessage");
    MainWnd()->ReceiveMessage(message);
    Trace("bus:S_ReceiveMessage");
    Bus()->EmitReceiveMessage(message);
}

void GToviraFramework::R_GetAIChatSizeFinished(QString code, QString, QString body)
{
    if (code != QLatin1String("200"))
        return;
    Trace("main:GetAIChatSizeFinished");
    MainWnd()->GetAIChatSizeFinished(body);
}

void GToviraFramework::R_NotifyLeaveMessage(CommInfo, CommInfo)
{
    Trace("viewservices:ShowLeaveMessageNotice");
    ViewServices()->ShowLeaveMessageNotice();
}

void GToviraFramework::R_NotifyFreePhoneMessage(CommInfo attr, CommInfo ex)
{
    Trace("viewservices:ShowFreePhoneNotice");
    ViewServices()->ShowFreePhoneNotice(attr, ex);
}

void GToviraFramework::R_OnGetAISizeTimer()
{
    Trace("robot:GetAIChatSize");
    AIControl::GetInstance()->GetAIChatSize();
}

void GToviraFramework::R_HeartPaceTimeOut()
{
    UISingleton<LoginController>::GetInstance()->HeartPaceTimeOut();
}

void GToviraFramework::R_ReceiveAIMessage(QString vid, QString chatId, QString body)
{
    Trace("main:ReceiveAIMessage");
    MainWnd()->ReceiveAIMessage(vid, chatId, body);
    Trace("bus:S_ReceiveAIMessage");
    Bus()->EmitReceiveAIMessage(vid, chatId, body);
}

void GToviraFramework::R_AddTagFinished(QString id, QString uuid)
{
    // The store holds the tag before anyone hears of it.
    Trace("visitor:AddTagFinished");
    UISingleton<VisitorController>::GetInstance()->AddTagFinished(id, uuid);
    Trace("bus:S_AddTagFinished");
    Bus()->EmitAddTagFinished(id, uuid);
}

void GToviraFramework::R_Received_Im_AI_Robot_Message(QString chatId)
{
    Trace("main:Received_Im_AI_Robot_Message");
    MainWnd()->Received_Im_AI_Robot_Message(chatId);
    Trace("bus:S_Received_Im_AI_Robot_Message");
    Bus()->EmitReceived_Im_AI_Robot_Message(chatId);
}

void GToviraFramework::R_Received_KeepAlive_State(EPRESENCESTATUS state)
{
    Trace("main:SetPresenceIcon");
    MainWnd()->SetPresenceIcon(state);
}

void GToviraFramework::R_GetCurrentChatRecordListResult(QString code, QString, QString body, QString chatIdList)
{
    // The list travels as one comma-separated text.
    Trace("main:GetCurrentChatRecordListResult");
    MainWnd()->GetCurrentChatRecordListResult(code, chatIdList.split(QLatin1Char(','), Qt::SkipEmptyParts), body);
}

void GToviraFramework::R_AddChat(UIChatInfo info)
{
    Trace("bus:S_AddChat");
    Bus()->EmitAddChat(info);
}

void GToviraFramework::R_UpdateChat(UIChatInfo info)
{
    Trace("bus:S_UpdateChat");
    Bus()->EmitUpdateChat(info);
}

void GToviraFramework::R_DelChat(QString chatId, QString customerID)
{
    Trace("bus:S_DelChat");
    Bus()->EmitDelChat(chatId, customerID);
}

void GToviraFramework::R_AddVisitor(UIVisitorInfo info)
{
    Trace("main:AddVisitor");
    MainWnd()->AddVisitor(&info);
    Trace("bus:S_AddVisitor");
    Bus()->EmitAddVisitor(info);
}

void GToviraFramework::R_UpdateVisitor(UIVisitorInfo info)
{
    Trace("bus:S_UpdateVisitor");
    Bus()->EmitUpdateVisitor(info);
}

void GToviraFramework::R_DelVisitor(QString uid)
{
    Trace("bus:S_DelVisitor");
    Bus()->EmitDelVisitor(uid);
}

void GToviraFramework::R_LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus)
{
    UISingleton<LoginController>::GetInstance()->LoginStateChanged(oldStatus, newStatus);
}

void GToviraFramework::R_ChatSettingChanged()
{
    Trace("bus:S_ChatSettingChanged");
    Bus()->EmitChatSettingChanged();
}

void GToviraFramework::R_OtherSettingChanged()
{
    if (m_edition == 4) {
        const QString systemLog = ViewServices()->GetConfigValue(GlobalConst::KeySystemLog, QStringLiteral("0"));
        Trace("log:SetIsLog");
        LogHelper::GetInstance()->SetIsLog(systemLog != QLatin1String("0"));
    }
    Trace("main:NotifyOtherSettingChanged");
    MainWnd()->NotifyOtherSettingChanged();
    Trace("bus:S_OtherSettingChanged");
    Bus()->EmitOtherSettingChanged();
}

void GToviraFramework::R_MessageTipSettingChanged()
{
    Trace("bus:S_MessageTipSettingChanged");
    Bus()->EmitMessageTipSettingChanged();
}
