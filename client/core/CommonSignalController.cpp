/*
 * Turns plain method calls into Qt signals, so a sender needs only this singleton and not the
 * receivers. The Emit methods raise the signal of the same name and store nothing; over a direct
 * connection the slots have run by the time the call returns. EmitAddChat, EmitUpdateChat,
 * EmitAddVisitor and EmitUpdateVisitor first pass a filter read from the settings. Order matters
 * at start-up: SetControllersInit has to come before Init, and a signal raised before its
 * receivers have connected is lost to them.
 */
#include "CommonSignalController.h"

#include "IUIController.h"

#include "SessionService.h"
#include "UIUserInfo.h"

namespace {
// Both filters read their key with "1" as the default, so a missing setting lets events through.
// Only the exact text "1" counts as on; "true" would count as off.
const char kMonitorChatRefresh[] = "monitorchat_refresh";
const char kMonitorVisitorRefresh[] = "monitorvisitor_refresh";
// Kept at file level and not as a member, so the static SetControllersInit can run before the
// singleton exists.
CommonSignalController::ControllersInit s_controllersInit = nullptr;
} // namespace

CommonSignalController::CommonSignalController() = default;

void CommonSignalController::SetControllersInit(ControllersInit init)
{
    s_controllersInit = init;
}

void CommonSignalController::Init()
{
    // With nothing installed this does nothing. It keeps no record of having run, so a second call
    // runs the whole step again.
    if (s_controllersInit)
        s_controllersInit();
}

bool CommonSignalController::PassesChatFilter(const UIChatInfo& info) const
{
    // Read on every event so a changed setting takes effect at once.
    const QString refresh = UISingleton<IUIController>::GetInstance()->GetConfigValue(kMonitorChatRefresh, "1");
    if (refresh == "1")
        return true;
    // With the setting off, only the agent's own chats pass: for the logged-in user "a1" a chat
    // with CustomerID "a1" is sent on and one with "b2" is dropped. Without a logged-in user
    // nothing passes.
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user && info.CustomerID() == user->UserId();
}

// Unlike the chat filter this makes no exception for the agent's own records: the setting alone
// decides.
bool CommonSignalController::PassesVisitorFilter() const
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(kMonitorVisitorRefresh, "1") == "1";
}

void CommonSignalController::EmitSendFileMsg(QString fileType, EUSERTYPE type, QString fileName, QString msgTo,
                                             EMESSAGETYPE msgType)
{
    emit S_SendFileMsg(fileType, type, fileName, msgTo, msgType);
}

void CommonSignalController::EmitCreateTempChat(UIChatInfo* pInfo) { emit S_CreateTempChat(pInfo); }

void CommonSignalController::EmitReceiveChatCloseMsg(QString chatid, QString vid, QString closeType)
{
    emit S_ReceiveChatCloseMsg(chatid, vid, closeType);
}

void CommonSignalController::EmitCreateTransferChat(UIChatInfo* pinfo, QString msgData)
{
    emit S_CreateTransferChat(pinfo, msgData);
}

void CommonSignalController::EmitShowColleagueList() { emit S_ShowColleagueList(); }

void CommonSignalController::EmitSetCommonWordinfo(QString id) { emit S_SetCommonWordinfo(id); }

void CommonSignalController::EmitAddTagFinished(QString id, QString uuid) { emit S_AddTagFinished(id, uuid); }

void CommonSignalController::EmitAddSummaryTag(const UISummarizeInfo& tag) { emit S_AddSummaryTag(tag); }

void CommonSignalController::EmitGetCurrentChatRecordFinished(QString chatid, QString body)
{
    emit S_GetCurrentChatRecordFinished(chatid, body);
}

void CommonSignalController::EmitShowNotice(CommInfo* pInfo) { emit S_ShowNotice(pInfo); }

void CommonSignalController::EmitGetVisitorColsEnd() { emit S_GetVisitorColsEnd(); }

void CommonSignalController::EmitGetVisitorInfoResult(QString userid, UICardInfo* info)
{
    emit S_GetVisitorInfoResult(userid, info);
}

void CommonSignalController::EmitGetWaitQueueEnd() { emit S_GetWaitQueueEnd(); }

void CommonSignalController::EmitCustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                         EPRESENCESTATUS oldStatus)
{
    emit S_CustomerPresenceChanged(fromId, newStatus, oldStatus);
}

void CommonSignalController::EmitAddWaitQueueInfo(UIWaitVisitorInfo* pinfo) { emit S_AddWaitQueueInfo(pinfo); }

void CommonSignalController::EmitRemoveWaitQueueInfoByVid(QString fromId) { emit S_RemoveWaitQueueInfoByVid(fromId); }

// Goes out unfiltered, unlike EmitAddVisitor, and hands receivers the sender's own record by
// pointer where EmitAddVisitor passes a value.
void CommonSignalController::EmitAddVisitorInfo(UIVisitorInfo* pinfo) { emit S_AddVisitorInfo(pinfo); }

void CommonSignalController::EmitSetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus)
{
    emit S_SetVisitorStatus(vid, newStatus, oldStatus);
}

void CommonSignalController::EmitRemoveVMVisitorList(QStringList list) { emit S_RemoveVMVisitorList(list); }

void CommonSignalController::EmitRemoveTempVMVisitorList(QStringList list) { emit S_RemoveTempVMVisitorList(list); }

void CommonSignalController::EmitReceiveMessage(Im_Message msg) { emit S_ReceiveMessage(msg); }

void CommonSignalController::EmitReceiveAIMessage(QString vid, QString chatId, QString body)
{
    emit S_ReceiveAIMessage(vid, chatId, body);
}

void CommonSignalController::EmitReceived_Im_AI_Robot_Message(QString chatId)
{
    emit S_Received_Im_AI_Robot_Message(chatId);
}

void CommonSignalController::EmitOtherSettingChanged() { emit S_OtherSettingChanged(); }

void CommonSignalController::EmitMessageTipSettingChanged() { emit S_MessageTipSettingChanged(); }

void CommonSignalController::EmitChatSettingChanged() { emit S_ChatSettingChanged(); }

void CommonSignalController::EmitGetCompanyInfoEnd() { emit S_GetCompanyInfoEnd(); }

void CommonSignalController::EmitGetCurrentChatEnd() { emit S_GetCurrentChatEnd(); }

void CommonSignalController::EmitAddChat(UIChatInfo info)
{
    if (PassesChatFilter(info))
        emit S_AddChat(info);
}

void CommonSignalController::EmitUpdateChat(UIChatInfo info)
{
    if (PassesChatFilter(info))
        emit S_UpdateChat(info);
}

// Not filtered on purpose of consistency: a chat added while the setting was "1" can still be
// removed after it is turned off.
void CommonSignalController::EmitDelChat(QString chatId, QString customerID) { emit S_DelChat(chatId, customerID); }

void CommonSignalController::EmitAddVisitor(UIVisitorInfo info)
{
    if (PassesVisitorFilter())
        emit S_AddVisitor(info);
}

void CommonSignalController::EmitUpdateVisitor(UIVisitorInfo info)
{
    if (PassesVisitorFilter())
        emit S_UpdateVisitor(info);
}

// Unfiltered for the same reason as EmitDelChat, so listeners do not keep visitors that have gone.
void CommonSignalController::EmitDelVisitor(QString uid) { emit S_DelVisitor(uid); }
