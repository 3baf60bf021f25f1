/*
 * Commands go out through the public methods and answers come back as signals of the same object.
 * Each command is known by its name: the private Command takes that name with the arguments, and
 * the answer dispatcher later picks the handler by it and emits the matching signal here. Many
 * answers carry back arguments of the command, such as a chat or visitor id, so a receiver can
 * tell which request was answered. Failures differ between commands: some signals carry the
 * failure's code, while other commands simply stay silent. The paging index and the permission
 * flag are shared by the methods that page the current-chat list.
 */
#pragma once

#include "TvprotoGlobal.h"
#include "ProtoEnums.h"

#include "CommInfo.h"
#include "DataEnums.h"
#include "IBaseProtocolAgent.h"
#include "Im_Message.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The protocol agent: the one object through which the client sends commands
// to the service and hears its events. Commands return nothing; each answer
// comes later through a signal (code "200" meaning success) or as a change in
// the data library's stores, never inside the call.
class TVPROTO_EXPORT IProtocolAgent : public QObject, public IBaseProtocolAgent
{
    Q_OBJECT
public:
    static IProtocolAgent* GetInstance();

    // Runs once at start-up, before the client connects its slots: loads the
    // scenario and starts answering the supervisor's keep-alives.
    void Init();
    // Where the session's login goes; the host also counts as one of the
    // service's own hosts.
    void InitTcpAgent(const QString& host, const QString& port);

    // Presence and account.
    void SetUserState(EPRESENCESTATUS state);
    // The result comes through S_ModifyPasswordFinished: "403" stands for a wrong old password and
    // "500" for a new one that could not be kept.
    void ModifyPassword(const QString& oldPassword, const QString& newPassword);
    // A successful answer takes the agent offline through ServiceCommands::ForceOffline; a refused
    // one brings no signal, so a caller must not wait for one.
    void DoLogoutSystem(const QString& userId);

    // Chat commands.
    void DoExecSendMsgCmd(const QString& text, const QString& fileName, const QString& chatId,
                          EMESSAGETYPE msgType, EUSERTYPE userType, const QString& recorderId);
    void DoExecSendRichTextMsgCmd(const QString& text, const QString& chatId, EMESSAGETYPE msgType,
                                  EUSERTYPE userType, const QString& recorderId, const QString& extra);
    // The action travels as its number. On success only E_CHATACTION_CLOSE changes anything when
    // the answer arrives; an evaluation request or a typing notice gets no reply.
    void DoExecCommChatMessageCmd(const QString& chatId, ECHATACTION action, const QString& text);
    // The answer brings back visitorId and command but not staticId, so match it on those two.
    void DoExecConversationCmd(const QString& staticId, const QString& visitorId, const QString& command);
    // Success marks the chat as watched in the service's state; the answer itself has no signal of
    // its own.
    void DoExecSendMonitorChatCmd(const QString& chatId);
    void DoExecSendAcceptActionCmd(const QString& groupId, const QString& visitorId);
    void DoExecRandomSendAcceptActionCmd();
    // Answered by S_DoSaveSummaryFinished, which has the chat id before the code.
    void DoSaveSummary(const QString& summary, const QString& note, const QString& chatId);
    // A kind of "screenShots" is announced as a screenshot message and any other kind as a file.
    // S_UploadFileEnd comes only on success, so a failed upload has to be noticed in another way.
    void DoUploadFile(const QString& url, const QString& fileName, const QString& kind, const QString& chatId,
                      const QString& companyId, EUSERTYPE userType);
    void DoTransChat(const QString& form);
    // The id returns in S_DoShieldVisitorFinished for success and failure alike; the block itself
    // is applied only on success.
    void DoShieldVisitor(const QString& id, const QString& ip, const QString& type, const QString& expires,
                         const QString& note);

    // Robot.
    void DoSendRobotStopByChatID(const QString& chatId);
    void GetAIChatSize();
    void AddRobotQuestion(const QString& question, const QString& answer);
    void AddRobotError(const QString& chatId, const QString& flag);
    // The answers arrive as pointers in S_GetRebotResultEnd and belong to the library.
    void GetRebotResultByKey(const QString& text);
    // type, vid and chatId come back unchanged in S_GetAutoReplyMessageFinished; content and
    // params do not, so a receiver that needs them must keep them.
    void GetAutoReplyMessage(QString type, QString vid, QString chatId, QString content,
                             QMap<QString, QString> params);
    // Answered by S_GetGetMatchRuleActionFinished, with "Get" twice in its name; type, vid and
    // chatId come back with it.
    void GetMatchRuleAction(QString type, QString vid, QString chatId, QString features,
                            QMap<QString, QString> params);

    // Queries.
    void GetCommonWord(const QString& id);
    void GetCurrentChatRecord(const QString& chatId);
    // A refused request is dropped without a signal, so a card waiting for this answer needs its
    // own way out.
    void GetVisitorInfo(const QString& staticId);
    // In the answer firstFlag comes back in the place called isAuto and viewId in the place called
    // vid.
    void SaveVisitorInfo(const QString& form, const QString& viewId, const QString& firstFlag,
                         const QString& staticId, const QString& robotFlag, bool isNew);
    // The form is URL query text. Its "uuid" value comes back in S_AddTagFinished, next to the new
    // tag's id, or an empty id when the tag was refused.
    void AddVisitorTag(const QString& form);
    void GetBaiduBcpInfo(const QString& chatId);
    // S_SaveCommonWordToLocal follows only when the file was written; a failure leaves a line in
    // the protocol log and no signal.
    void SaveCommonWordToLocal();

    // Paging of the current-chat list.
    void GetCurrentChat();
    int CurrentChatListIndex() const;
    void CurrentChatListIndex(int index);
    // Tells whether the list may be asked for again. A successful GetCurrentChat answer sets it to
    // true, and a failed one leaves it as it was.
    bool CanGetChatList() const;
    void CanGetChatList(bool can);
    void CreateGetCurrentChatListTimer();

    // IBaseProtocolAgent: requests of the data library's stores.
    void GetInitData(const QString& key, const QString& url) override;
    void PostHttpOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                 const QString& chatId) override;
    void PostHttpCardOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                     const QString& visitorStaticId, const QString& chatId) override;
    void PostHttpExtendData(const QString& url, const QString& body, const QString& visitorId,
                            const QString& chatId) override;
    // Shares S_PostHttpExtendDataFinished with PostHttpExtendData and PostHttpCardInfoExtendData,
    // so a receiver can tell the answers apart only by visitor and chat id.
    void PostHttpsData(const QString& url, const QString& body, const QString& empty, const QString& visitorId,
                       const QString& chatId, const QString& userName, const QString& password) override;
    // The value of first comes back in the vid place of S_PostHttpChatExtendDataFinished.
    void PostHttpChatExtendData(const QString& url, const QString& body, const QString& first,
                                const QString& chatId) override;
    void PostHttpCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                    const QString& chatId) override;
    // The answer goes to the data sink, with its code even on failure, and not through a signal of
    // this class.
    void DoGetSetting() override;
    void DoSaveSetting(const QString& json) override;

signals:
    // Events of the service, in the order the framework connects them.
    void S_ParseGetCurrentChatList();
    // fileName is the name in the answer's body, or the file given to DoUploadFile when the body
    // is empty; msgTo is the chat id.
    void S_UploadFileEnd(QString fileType, EUSERTYPE userType, QString fileName, QString msgTo,
                         EMESSAGETYPE msgType);
    void S_NotifyPopMessage(CommInfo attr, CommInfo ex);
    void S_CreateTempChat(UIChatInfo chat);
    void S_ReceiveChatCloseMsg(QString chatId, QString vid, QString closeType);
    void S_CreateTransferChat(UIChatInfo chat, QString msgData);
    void S_ShowColleagueList();
    void S_SetCommonWordinfo(QString id);
    void S_GetCompanyInfoEnd();
    void S_GetCurrentChatEnd();
    void S_GetCurrentChatRecordFinished(QString code, QString reason, QString body, QString chatId);
    void S_GetLeaveWordEnd(QString count);
    void S_GetMoreCountEnd(CommInfo moreCount);
    void S_GetNoticeEnd(QList<CommInfo*> notices);
    // The records are replaced by the next robot answer, so a slot copies what it wants to keep
    // and deletes nothing.
    void S_GetRebotResultEnd(QList<CommInfo*> answers);
    void S_GetVisitorColsEnd();
    void S_GetVisitorInfoResult(QString userId, UICardInfo card);
    void S_GetWaitQueueEnd();
    void S_AddWaitQueueInfo(UIWaitVisitorInfo entry);
    void S_RemoveWaitQueueInfoByVid(QString fromId);
    void S_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    void S_AddMonitorVisitorList();
    void S_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void S_VMVisitorRemove(QStringList vids);
    void S_ReceiveMessage(Im_Message message);
    void S_GetAIChatSizeFinished(QString code, QString reason, QString body);
    void S_NotifyLeaveMessage(CommInfo attr, CommInfo ex);
    void S_NotifyFreePhoneMessage(CommInfo attr, CommInfo ex);
    void S_OnGetAISizeTimer();
    void S_HeartPaceTimeOut();
    void S_VMVisitorTempRemove(QStringList vids);
    void S_ReceiveAIMessage(QString vid, QString chatId, QString body);
    // An empty id means the tag was refused; uuid still names the tag that was sent.
    void S_AddTagFinished(QString id, QString uuid);
    void S_Received_Im_AI_Robot_Message(QString chatId);
    void S_Received_KeepAlive_State(EPRESENCESTATUS state);
    // Answer to ModifyPassword: code "200" when the server took the new password.
    void S_ModifyPasswordFinished(QString code, QString reason);
    void S_GetCurrentChatRecordListResult(QString code, QString reason, QString body, QString chatIdList);
    void S_SaveCommonWordToLocal();
    void S_GetChatHistoryRecordFinished();

    // Answers to the requests of single models and dialogs (the argument
    // orders differ between them as the receivers expect).
    void S_PostHttpExtendDataFinished(QString code, QString reason, QString body, QString vid, QString chatId);
    void S_SaveVisitorInfoFinished(QString code, QString reason, QString body, QString isAuto, QString vid,
                                   QString staticId);
    void S_PostHttpChatExtendDataFinished(QString code, QString reason, QString body, QString vid,
                                          QString chatId);
    void S_DoSaveSummaryFinished(QString chatId, QString code, QString reason, QString body);
    void S_DoShieldVisitorFinished(QString id, QString code, QString reason, QString body);
    void S_DoExecConversationCmdFinished(QString visitorId, QString command, QString code, QString reason);
    void S_GetBaiduBcpInfoFinished(QString chatId, QString code, QString reason, QString body);
    void S_WxAddFriend(QString vid, QString staticId, QString mobile, bool isSuccess);
    void S_WxSearchFriend(QString vid, QString staticId, QString mobile, bool isExist);
    void S_GetAutoReplyMessageFinished(QString code, QString reason, QString body, QString type, QString vid,
                                       QString chatId);
    void S_GetGetMatchRuleActionFinished(QString code, QString reason, QString body, QString type, QString vid,
                                         QString chatId);
    void S_PostHttpCardOrderExtendDataFinished(QString code, QString reason, QString body, QString vid,
                                               QString staticId, QString chatId);
    void S_PostHttpOrderExtendDataFinished(QString code, QString reason, QString body, QString vid,
                                           QString chatId);

private:
    // Private, as is the destructor, so outside code gets the object from GetInstance and cannot
    // delete it.
    IProtocolAgent();
    ~IProtocolAgent() override;
    friend     // Records the command and has the scenario answer it later.
    void Command(const QString& name, const QStringList& args);

    int m_chatListIndex = 0;
    // Starts true, so the first request for the list is not held back by an answer that has yet to
    // come.
    bool m_canGetChatList = true;
    bool m_initialised = false;
};
