#pragma once

#include "ClientEnums.h"
#include "UISingleton.h"

#include "CommInfo.h"
#include "DataEnums.h"
#include "Im_Message.h"
#include "UIChatInfo.h"
#include "UIVisitorInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class MChatItemData;
class MCommonWordData;
class MContactItemData;
class MFontData;
class MMonitorChatData;
class MMonitorVisitorData;
class MUICardInfoData;
class UICardInfo;
class UICommonWordInfo;
class UISummarizeInfo;
class UIWaitVisitorInfo;

// The client's application-wide signal bus. Senders relay their own signals
// into it, receivers connect to it; nobody holds a pointer to anybody else.
// The declaration order of the signals is fixed: it is the class's signal index.
class CommonSignalController : public QObject, public UISingleton<CommonSignalController>
{
    Q_OBJECT

public:
    CommonSignalController();

    // Has every controller connect the bus signals it serves; once, at start-up.
    void Init();
    // The controllers live above the bus: the layer that holds them installs
    // the step that initialises them, in order, for Init to run.
    using ControllersInit = void (*)();
    static void SetControllersInit(ControllersInit init);

    // Put the framework's events on the bus.
    void EmitSendFileMsg(QString fileType, EUSERTYPE type, QString fileName, QString msgTo, EMESSAGETYPE msgType);
    void EmitCreateTempChat(UIChatInfo* pInfo);
    void EmitReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    void EmitCreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void EmitShowColleagueList();
    void EmitSetCommonWordinfo(QString id);
    void EmitAddTagFinished(QString id, QString uuid);
    void EmitGetCurrentChatRecordFinished(QString chatid, QString body);
    void EmitShowNotice(CommInfo* pInfo);
    void EmitGetVisitorColsEnd();
    void EmitGetVisitorInfoResult(QString userid, UICardInfo* info);
    void EmitGetWaitQueueEnd();
    void EmitCustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    void EmitAddWaitQueueInfo(UIWaitVisitorInfo* pinfo);
    void EmitRemoveWaitQueueInfoByVid(QString fromId);
    void EmitAddVisitorInfo(UIVisitorInfo* pinfo);
    void EmitSetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void EmitRemoveVMVisitorList(QStringList list);
    void EmitRemoveTempVMVisitorList(QStringList list);
    // A dialog asks for a new summary tag to be sent; the answer comes as S_AddTagFinished.
    void EmitAddSummaryTag(const UISummarizeInfo& tag);
    void EmitReceiveMessage(Im_Message msg);
    void EmitReceiveAIMessage(QString vid, QString chatId, QString body);
    void EmitReceived_Im_AI_Robot_Message(QString chatId);
    void EmitOtherSettingChanged();
    void EmitMessageTipSettingChanged();
    void EmitChatSettingChanged();
    void EmitGetCompanyInfoEnd();
    void EmitGetCurrentChatEnd();
    // Colleagues' chats reach the listeners only while "monitorchat_refresh" is "1".
    void EmitAddChat(UIChatInfo info);
    void EmitUpdateChat(UIChatInfo info);
    void EmitDelChat(QString chatId, QString customerID);
    // Visitor additions and updates reach the listeners only while "monitorvisitor_refresh" is "1".
    void EmitAddVisitor(UIVisitorInfo info);
    void EmitUpdateVisitor(UIVisitorInfo info);
    void EmitDelVisitor(QString uid);

signals:
    void S_GetChatHistoryRecordFinished();                                   // 0
    void S_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void S_OnRecentChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void S_OnChatItemUnreadNumber(MChatItemData* currObj, int unReadNumber);
    void S_RemoveChatItem(QString vid);
    void S_OnLockBtnClick();                                                 // 5
    void S_OnHelpBtnClick();
    void S_OnCustomerHelpBtnClick();
    void S_OnContactSingleClick(MContactItemData* item);
    void S_OnContactDoubleClick(MContactItemData* item);
    void S_OnCommonTreeMenuClick(QString type, MContactItemData* item);      // 10
    void S_OnAddChatItemData(MChatItemData* obj);
    void S_OnChatItemCloseClicked(QString vid, QString cid);
    void S_OnRemoveChatItemData(MChatItemData* obj);
    void S_OnSelectedChatItemData(MChatItemData* obj);
    void S_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj); // 15
    void S_ChatNumberChanged(QString val);
    void S_OnCommonWordListItemClick(MCommonWordData* dataObj);
    void S_OnCommonWordListItemDoubleClick(MCommonWordData* dataObj);
    void S_OnCommonWordTreeItemClick(MCommonWordData* dataObj);
    void S_OnCommonWordTreeItemDoubleClick(MCommonWordData* dataObj);        // 20
    void S_OnAddCommonWord(QString gid, UICommonWordInfo* info);
    void S_OnDeleteCommonWord(QString pid, QString id);
    void S_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data);
    void S_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data);
    void S_OnSaveChatCard(MChatItemData* dataObj);                           // 25
    void S_OnSendComposingToVisitor(MChatItemData* dataObj);
    void S_OnSetVisitorAutoReplyError(MChatItemData* dataObj);
    void S_OnPreSendMsg(MChatItemData* dataObj, QString content);
    void S_OnCheckSendMessageReply(MChatItemData* dataObj);
    void S_DoSearchFriendProtocol(MChatItemData* objData, QString mobile);   // 30
    void S_DoAddFriendProtocol(MChatItemData* objData, QString mobile);
    void S_HiddenTransChat(MChatItemData* objData, QString userid);
    void S_Inputting(MChatItemData* objData, QString message);
    void S_SaveChatCard(MChatItemData* objData);
    void S_SetChatCard(MChatItemData* objData, QString content);             // 35
    void S_CloseChat(MChatItemData* objData);
    void S_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void S_SetAutoJoinTag(QString vid, QString chatId);
    void S_SystemGetCard(MChatItemData* objData, QString mobile, QString tel, QString type);
    void S_SaveCommonWordToLocal();                                          // 40
    void S_OnFontChanged(MFontData* obj);
    void S_SummaryResult(QString vid, QString chatId, bool isOk);
    void S_OnInviteEvaluationBtnClick(QString chatId, QString vid);
    void S_OnSetMainWndVisible(bool isShow);
    void S_OnCopyAllByVid(QString vid);                                      // 45
    void S_OnFontBtnClicked(bool isDown);
    void S_OnTransferChat(QString vid, QString userid, bool hasHistory, QString summary);
    void S_OnSendFile(MChatItemData* dataObj, QString fileName, EMESSAGETYPE msgType);
    void S_DoShieldVisitor(QString id, QString ip, QString type, QString expires, QString note, QString chatId,
                           int flag);
    void S_OnSelectFace(QString tagName);                                    // 50
    void S_OnHistoryBtnClicked(MChatItemData* dataObj, bool isDwon);
    void S_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);
    void S_OnClickButtonMonitorVisitorItem(QString type, MMonitorVisitorData* dataObj);
    // A supervisor takes the next visitor of the wait queue.
    void S_OnRandomAcceptWaitVisitor();
    void S_OnClickMonitorChatItem(MMonitorChatData* dataObj);
    // A supervisor takes a colleague's chat over: visitor, chat, colleague.
    void S_OnTransferChatToMe(QString visitorId, QString chatId, QString agentId);
    void S_OnShowPersonalSetting();                                          // 55
    void S_DoQuit();
    void S_DoSetState(EPRESENCESTATUS status);
    void S_SendFileMsg(QString fileType, EUSERTYPE type, QString fileName, QString msgTo, EMESSAGETYPE msgType);
    // The records of 59, 61, 68, 71 and 66 live only while the emission runs.
    void S_CreateTempChat(UIChatInfo* pInfo);
    void S_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType); // 60
    void S_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void S_ShowColleagueList();
    void S_SetCommonWordinfo(QString id);
    void S_AddTagFinished(QString id, QString uuid);
    void S_GetCurrentChatRecordFinished(QString chatid, QString body);       // 65
    void S_ShowNotice(CommInfo* pInfo);
    void S_GetVisitorColsEnd();
    void S_GetVisitorInfoResult(QString userid, UICardInfo* info);
    void S_GetWaitQueueEnd();
    void S_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus); // 70
    void S_AddWaitQueueInfo(UIWaitVisitorInfo* pinfo);
    void S_RemoveWaitQueueInfoByVid(QString fromId);
    void S_AddVisitorInfo(UIVisitorInfo* pinfo);
    void S_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void S_RemoveVMVisitorList(QStringList list);                            // 75
    void S_RemoveTempVMVisitorList(QStringList list);
    void S_ReceiveMessage(Im_Message msg);
    void S_ReceiveAIMessage(QString vid, QString chatId, QString body);
    void S_Received_Im_AI_Robot_Message(QString chatId);
    void S_OtherSettingChanged();                                            // 80
    void S_MessageTipSettingChanged();
    void S_ChatSettingChanged();
    void S_GetCompanyInfoEnd();
    void S_GetCurrentChatEnd();
    void S_AddChat(UIChatInfo info);                                         // 85
    void S_UpdateChat(UIChatInfo info);
    void S_DelChat(QString chatId, QString customerID);
    void S_AddVisitor(UIVisitorInfo info);
    void S_UpdateVisitor(UIVisitorInfo info);
    void S_DelVisitor(QString uid);                                          // 90
    void S_AddSummaryTag(const UISummarizeInfo& tag);
    // A personal-settings menu asks for the settings window of its action
    // key ("localsetting", "modifypassword", "autoresponse", "wendelSetting").
    void S_OpenSettingWindow(QString key);
    // A row of the phrase tree changed one of the agent's own phrases; the
    // record lives only while the emission runs.
    void S_OnModifyCommonWord(UICommonWordInfo* info);

private:
    bool PassesChatFilter(const UIChatInfo& info) const;
    bool PassesVisitorFilter() const;
};
