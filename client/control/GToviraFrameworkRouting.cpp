#include "GToviraFramework.h"

#include "LoginController.h"

// Where each protocol and data event goes is decided with the controllers and
// models that receive it; until they are wired here an event ends in its slot.

void GToviraFramework::R_ForceLogout()
{
    UISingleton<LoginController>::GetInstance()->ForceLogout();
}

void GToviraFramework::R_ParseGetCurrentChatList() {}

void GToviraFramework::R_UploadFileEnd(QString, EUSERTYPE, QString, QString, EMESSAGETYPE) {}

void GToviraFramework::R_NotifyPopMessage(CommInfo, CommInfo) {}

void GToviraFramework::R_CreateTempChat(UIChatInfo) {}

void GToviraFramework::R_ReceiveChatCloseMsg(QString, QString, QString) {}

void GToviraFramework::R_CreateTransferChat(UIChatInfo, QString) {}

void GToviraFramework::R_ShowColleagueList() {}

void GToviraFramework::R_SetCommonWordinfo(QString) {}

void GToviraFramework::R_GetCompanyInfoEnd() {}

void GToviraFramework::R_GetCurrentChatEnd() {}

void GToviraFramework::R_GetCurrentChatRecordFinished(QString, QString, QString, QString) {}

void GToviraFramework::R_GetLeaveWordEnd(QString) {}

void GToviraFramework::R_GetMoreCountEnd(CommInfo) {}

void GToviraFramework::R_GetNoticeEnd(QList<CommInfo*>) {}

void GToviraFramework::R_GetRebotResultEnd(QList<CommInfo*>) {}

void GToviraFramework::R_GetVisitorColsEnd() {}

void GToviraFramework::R_GetVisitorInfoResult(QString, UICardInfo) {}

void GToviraFramework::R_GetWaitQueueEnd() {}

void GToviraFramework::R_AddWaitQueueInfo(UIWaitVisitorInfo) {}

void GToviraFramework::R_RemoveWaitQueueInfoByVid(QString) {}

void GToviraFramework::R_CustomerPresenceChanged(QString, EPRESENCESTATUS, EPRESENCESTATUS) {}

void GToviraFramework::R_AddMonitorVisitorList() {}

void GToviraFramework::R_SetVisitorStatus(QString, EVISITORSTATUS, EVISITORSTATUS) {}

void GToviraFramework::R_VMVisitorRemove(QStringList) {}

void GToviraFramework::R_ReceiveMessage(Im_Message) {}

void GToviraFramework::R_GetAIChatSizeFinished(QString, QString, QString) {}

void GToviraFramework::R_NotifyLeaveMessage(CommInfo, CommInfo) {}

void GToviraFramework::R_NotifyFreePhoneMessage(CommInfo, CommInfo) {}

void GToviraFramework::R_OnGetAISizeTimer() {}

void GToviraFramework::R_HeartPaceTimeOut()
{
    UISingleton<LoginController>::GetInstance()->HeartPaceTimeOut();
}

void GToviraFramework::R_VMVisitorTempRemove(QStringList) {}

void GToviraFramework::R_ReceiveAIMessage(QString, QString, QString) {}

void GToviraFramework::R_AddTagFinished(QString, QString) {}

void GToviraFramework::R_Received_Im_AI_Robot_Message(QString) {}

void GToviraFramework::R_Received_KeepAlive_State(EPRESENCESTATUS) {}

void GToviraFramework::R_GetCurrentChatRecordListResult(QString, QString, QString, QString) {}

void GToviraFramework::R_AddChat(UIChatInfo) {}

void GToviraFramework::R_UpdateChat(UIChatInfo) {}

void GToviraFramework::R_DelChat(QString, QString) {}

void GToviraFramework::R_AddVisitor(UIVisitorInfo) {}

void GToviraFramework::R_UpdateVisitor(UIVisitorInfo) {}

void GToviraFramework::R_DelVisitor(QString) {}

void GToviraFramework::R_LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus)
{
    UISingleton<LoginController>::GetInstance()->LoginStateChanged(oldStatus, newStatus);
}

void GToviraFramework::R_ChatSettingChanged() {}

void GToviraFramework::R_OtherSettingChanged() {}

void GToviraFramework::R_MessageTipSettingChanged() {}
