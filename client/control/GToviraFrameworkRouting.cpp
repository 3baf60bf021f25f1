/*
 * Delivers the events routed to the hub by calling the controllers and re-emitting on the bus.
 * Slots take their values as copies of their own, and several hand out the address of such a copy,
 * which is valid only until the slot returns; a receiver that keeps the data has to copy it. A few
 * slots filter first: a leave-word count of zero, a failed chat size answer and the agent's own
 * lines do not go the usual way. The stored edition picks the transcript and whether the log
 * switch is refreshed.
 */
#include "GToviraFramework.h"

#include "AIControl.h"
#include "CommonSignalController.h"
#include "ConversionController.h"
#include "GlobalConstants.h"
#include "HistoryMessageController.h"
#include "IUIController.h"
#include "LoginController.h"
#include "MobileNumberMask.h"
#include "UIChatRecordModel.h"
#include "UICommonDataModel.h"
#include "UIMainController.h"
#include "UIWSChatRecordModel.h"
#include "VisitorController.h"

#include "LogHelper.h"
#include "SessionService.h"
#include "UIChatInfo.h"
#include "UIUserInfo.h"

// Each slot fans its event out in a fixed order: the controllers first, then
// the main window controller (edition window and frame), then the bus.

namespace {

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
    // Without a session user the id is an empty text, so callers have to treat empty as nobody.
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user ? user->UserId() : QString();
}

// A line of a visitor's chat that the agent himself wrote at another of his
// places, in a chat that is his (not one he watches).
bool IsOwnLine(const Im_Message& message)
{
    // Only the exact text "0" passes, so a message with an empty value here is handled like any
    // other received message.
    if (message.GetValueByKey(QStringLiteral("colleagueMessage")) != QLatin1String("0"))
        return false;
    // An empty own id has to be ruled out before comparing, or it would match a message whose
    // sender id is empty too.
    const QString own = OwnSessionUserId();
    if (own.isEmpty() || message.GetValueByKey(QStringLiteral("fromUserId")) != own)
        return false;
    const UIChatInfo* chat =
        UICommonDataModel::GetInstance()->GetChatByChatId(message.GetValueByKey(QStringLiteral("chatId")), false);
    // An unknown chat counts as the agent's own. For own id a7 and sender a7, a chat with
    // CustomerID a7 gives true and one with b2 gives false, so the watched chat's line takes the
    // normal path.
    return !chat || chat->CustomerID() == own;
}

} // namespace

void GToviraFramework::R_ForceLogout()
{
    UISingleton<LoginController>::GetInstance()->ForceLogout();
}

void GToviraFramework::R_ParseGetCurrentChatList()
{
    // Tells the main window the same as R_GetCurrentChatEnd does, but the bus hears nothing in
    // this case.
    MainWnd()->GetCurrentChatEnd();
}

void GToviraFramework::R_UploadFileEnd(QString fileType, EUSERTYPE userType, QString fileName, QString msgTo,
                                       EMESSAGETYPE msgType)
{
    // The file message is sent before the history gets its record and the bus its signal. The
    // three calls take the same values in different orders, so check each one when changing the
    // parameters.
    Conversion()->SendFileMessage(fileName, msgTo, msgType, userType);
    History()->AddHistoryRecord(fileName, msgTo, OwnSessionUserId(), msgType);
    Bus()->EmitSendFileMsg(fileType, userType, fileName, msgTo, msgType);
}

void GToviraFramework::R_NotifyPopMessage(CommInfo attr, CommInfo ex)
{
    ViewServices()->ShowPopMessage(attr, ex);
}

void GToviraFramework::R_CreateTempChat(UIChatInfo chat)
{
    // All three receivers get the address of the same parameter, so a change that one makes
    // through it would be visible to those after it.
    Conversion()->PostChatCardOrder(&chat);
    MainWnd()->CreateTempChat(&chat);
    Bus()->EmitCreateTempChat(&chat);
}

void GToviraFramework::R_ReceiveChatCloseMsg(QString chatId, QString vid, QString closeType)
{
    MainWnd()->ReceiveChatCloseMsg(chatId, vid, closeType);
    Bus()->EmitReceiveChatCloseMsg(chatId, vid, closeType);
}

void GToviraFramework::R_CreateTransferChat(UIChatInfo chat, QString msgData)
{
    MainWnd()->CreateTransferChat(&chat, msgData);
    Bus()->EmitCreateTransferChat(&chat, msgData);
}

void GToviraFramework::R_ShowColleagueList()
{
    MainWnd()->ShowColleagueList();
    Bus()->EmitShowColleagueList();
}

void GToviraFramework::R_SetCommonWordinfo(QString id)
{
    Bus()->EmitSetCommonWordinfo(id);
}

void GToviraFramework::R_GetCompanyInfoEnd()
{
    MainWnd()->GetCompanyInfoEnd();
    Bus()->EmitGetCompanyInfoEnd();
}

void GToviraFramework::R_GetCurrentChatEnd()
{
    MainWnd()->GetCurrentChatEnd();
    Bus()->EmitGetCurrentChatEnd();
}

void GToviraFramework::R_GetCurrentChatRecordFinished(QString, QString, QString body, QString chatId)
{
    // The bus takes the chat id first and the body second, the reverse of the slot's order. Both
    // are QString, so the compiler would not notice a swap.
    Bus()->EmitGetCurrentChatRecordFinished(chatId, body);
}

void GToviraFramework::R_GetLeaveWordEnd(QString count)
{
    // Only the exact text "0" is silent; anything else, even an empty text, brings up the notice.
    // The number itself is not passed on.
    if (count == QLatin1String("0"))
        return;
    ViewServices()->ShowLeaveMessageNotice();
}

void GToviraFramework::R_GetMoreCountEnd(CommInfo moreCount)
{
    MainWnd()->GetMoreCountEnd(&moreCount);
}

void GToviraFramework::R_GetNoticeEnd(QList<CommInfo*> notices)
{
    // Each record becomes a bus signal of its own, in list order. Null entries can occur, since
    // held lists keep them in place.
    for (CommInfo* notice : notices) {
        if (!notice)
            continue;
        Bus()->EmitShowNotice(notice);
    }
}

void GToviraFramework::R_GetRebotResultEnd(QList<CommInfo*> answers)
{
    MainWnd()->GetRebotResultEnd(answers);
}

void GToviraFramework::R_GetVisitorColsEnd()
{
    MainWnd()->GetVisitorColsEnd();
    Bus()->EmitGetVisitorColsEnd();
}

void GToviraFramework::R_GetVisitorInfoResult(QString userId, UICardInfo card)
{
    MainWnd()->GetVisitorInfoResult(userId, &card);
    Bus()->EmitGetVisitorInfoResult(userId, &card);
}

void GToviraFramework::R_GetWaitQueueEnd()
{
    MainWnd()->GetWaitQueueEnd();
    Bus()->EmitGetWaitQueueEnd();
}

void GToviraFramework::R_AddWaitQueueInfo(UIWaitVisitorInfo entry)
{
    MainWnd()->AddWaitQueueInfo(&entry);
    Bus()->EmitAddWaitQueueInfo(&entry);
}

void GToviraFramework::R_RemoveWaitQueueInfoByVid(QString fromId)
{
    MainWnd()->RemoveWaitQueueInfoByVid(fromId);
    Bus()->EmitRemoveWaitQueueInfoByVid(fromId);
}

void GToviraFramework::R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                 EPRESENCESTATUS oldStatus)
{
    MainWnd()->CustomerPresenceChanged(fromId, newStatus, oldStatus);
    Bus()->EmitCustomerPresenceChanged(fromId, newStatus, oldStatus);
}

void GToviraFramework::R_AddMonitorVisitorList()
{
    MainWnd()->AddMonitorVisitorList();
}

void GToviraFramework::R_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus)
{
    MainWnd()->SetVisitorStatus(vid, newStatus, oldStatus);
    // The contact tree's visitor rows show what each visitor is doing now.
    Bus()->EmitSetVisitorStatus(vid, newStatus, oldStatus);
}

void GToviraFramework::R_VMVisitorRemove(QStringList vids)
{
    MainWnd()->VMVisitorRemove(vids);
    Bus()->EmitRemoveVMVisitorList(vids);
}

void GToviraFramework::R_VMVisitorTempRemove(QStringList vids)
{
    MainWnd()->VMVisitorTempRemove(vids);
    Bus()->EmitRemoveTempVMVisitorList(vids);
}

void GToviraFramework::R_ReceiveMessage(Im_Message message)
{
    // Storing comes before the check below, so the agent's own lines reach the history as well.
    History()->StoreReceivedMessage(message);
    // The agent's own line goes into his transcript as his, like those he
    // sends here: no unread count, blink, tip, sound or robot answer.
    if (IsOwnLine(message)) {
        // The two transcript models are different classes, so one side is cast to the shared base
        // to give the conditional a common type; the other then converts by itself.
        UIBaseChatRecordModel* transcript = m_edition == 4
            ? static_cast<UIBaseChatRecordModel*>(UIWSChatRecordModel::GetInstance())
            : UIChatRecordModel::GetInstance();
        transcript->R_ReceiveMessage(message);
        // Ends here so that neither the main window nor the bus hears of the agent's own line.
        return;
    }
    MainWnd()->ReceiveMessage(message);
    Bus()->EmitReceiveMessage(message);
}

void GToviraFramework::R_GetAIChatSizeFinished(QString code, QString, QString body)
{
    // Answers with any other code are dropped here, so the main window keeps what it had.
    // R_GetCurrentChatRecordListResult differs: it passes the code on for the main window to
    // judge.
    if (code != QLatin1String("200"))
        return;
    MainWnd()->GetAIChatSizeFinished(body);
}

void GToviraFramework::R_NotifyLeaveMessage(CommInfo, CommInfo)
{
    ViewServices()->ShowLeaveMessageNotice();
}

void GToviraFramework::R_NotifyFreePhoneMessage(CommInfo attr, CommInfo ex)
{
    // The corner notice names the visitor's number as the chat lists would.
    const QString phone = ex.GetValueByKey(QStringLiteral("phone"));
    // ex is this slot's own copy, so masking the number does not alter the sender's record. An
    // empty phone is left as it is.
    if (!phone.isEmpty())
        ex.SetValueByKey(QStringLiteral("phone"), MaskMobileNumbers(phone));
    ViewServices()->ShowFreePhoneNotice(attr, ex);
}

void GToviraFramework::R_OnGetAISizeTimer()
{
    AIControl::GetInstance()->GetAIChatSize();
}

void GToviraFramework::R_HeartPaceTimeOut()
{
    UISingleton<LoginController>::GetInstance()->HeartPaceTimeOut();
}

void GToviraFramework::R_ReceiveAIMessage(QString vid, QString chatId, QString body)
{
    MainWnd()->ReceiveAIMessage(vid, chatId, body);
    Bus()->EmitReceiveAIMessage(vid, chatId, body);
}

void GToviraFramework::R_AddTagFinished(QString id, QString uuid)
{
    // The store holds the tag before anyone hears of it.
    UISingleton<VisitorController>::GetInstance()->AddTagFinished(id, uuid);
    Bus()->EmitAddTagFinished(id, uuid);
}

void GToviraFramework::R_Received_Im_AI_Robot_Message(QString chatId)
{
    MainWnd()->Received_Im_AI_Robot_Message(chatId);
    Bus()->EmitReceived_Im_AI_Robot_Message(chatId);
}

void GToviraFramework::R_Received_KeepAlive_State(EPRESENCESTATUS state)
{
    MainWnd()->SetPresenceIcon(state);
}

// Empty parts are skipped, so "12,,15," becomes the two ids 12 and 15, and an empty text becomes
// an empty list. The position of an id in the list is therefore no sure match for its position in
// the text.
void GToviraFramework::R_GetCurrentChatRecordListResult(QString code, QString, QString body, QString chatIdList)
{
    // The list travels as one comma-separated text.
    MainWnd()->GetCurrentChatRecordListResult(code, chatIdList.split(QLatin1Char(','), Qt::SkipEmptyParts), body);
}

void GToviraFramework::R_AddChat(UIChatInfo info)
{
    Bus()->EmitAddChat(info);
}

void GToviraFramework::R_UpdateChat(UIChatInfo info)
{
    Bus()->EmitUpdateChat(info);
}

void GToviraFramework::R_DelChat(QString chatId, QString customerID)
{
    Bus()->EmitDelChat(chatId, customerID);
}

void GToviraFramework::R_AddVisitor(UIVisitorInfo info)
{
    // The main window controller handles the new visitor before the bus announces it. Updates and
    // removals go to the bus alone.
    MainWnd()->AddVisitor(&info);
    Bus()->EmitAddVisitor(info);
}

void GToviraFramework::R_UpdateVisitor(UIVisitorInfo info)
{
    Bus()->EmitUpdateVisitor(info);
}

void GToviraFramework::R_DelVisitor(QString uid)
{
    Bus()->EmitDelVisitor(uid);
}

// The old status comes first here, whereas R_CustomerPresenceChanged and R_SetVisitorStatus take
// the new one first. Both parameters have the same type, so swapping them would still compile.
void GToviraFramework::R_LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus)
{
    UISingleton<LoginController>::GetInstance()->LoginStateChanged(oldStatus, newStatus);
}

void GToviraFramework::R_ChatSettingChanged()
{
    Bus()->EmitChatSettingChanged();
}

void GToviraFramework::R_OtherSettingChanged()
{
    // Only edition 4 takes its log switch from this setting. Any value other than "0" turns
    // logging on, and "0" is the fallback. The switch is set before the main window and the bus
    // are told, so log lines their receivers write already follow the new setting.
    if (m_edition == 4) {
        const QString systemLog = ViewServices()->GetConfigValue(GlobalConst::KeySystemLog, QStringLiteral("0"));
        LogHelper::GetInstance()->SetIsLog(systemLog != QLatin1String("0"));
    }
    MainWnd()->NotifyOtherSettingChanged();
    Bus()->EmitOtherSettingChanged();
}

void GToviraFramework::R_MessageTipSettingChanged()
{
    Bus()->EmitMessageTipSettingChanged();
}
