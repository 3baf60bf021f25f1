#pragma once

#include "MChatIdIndex.h"
#include "DataEnums.h"
#include "UIModelBase.h"

#include "Im_Message.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class MChatItemData;
class MFontData;
class MMessageItemData;
class QTimer;
class UIBaseChatTreeModel;
class UICardInfo;
class UIChatInfo;

// The model behind the chat transcript views. It keeps its own copy of every
// open chat's item, turns bus and protocol events into commands for the chat
// pages, shows and sends the agent's messages and runs the automatic replies.
// The edition models derive from it and decide how items come and go.
class UIBaseChatRecordModel : public UIModelBase
{
    Q_OBJECT

public:
    // The reply timers' settings are whole seconds.
    static constexpr int kSecondMs = 1000;
    // Messages waiting for a chat that has not arrived are bounded: at most
    // so many of a chat, of so many chats; the oldest go first.
    static constexpr int kPendingPerChat = 200;
    static constexpr int kPendingChats = 100;

    // A second of the reply timers lasts secondMs.
    explicit UIBaseChatRecordModel(int secondMs = kSecondMs, int pendingPerChat = kPendingPerChat,
                                   int pendingChats = kPendingChats);
    ~UIBaseChatRecordModel() override;

    void SetUserId(const QString& userId);
    void SetUserName(const QString& name);
    // The open-chat list whose selection is the current chat; the framework
    // hands over the edition's list model.
    void SetChatListModel(UIBaseChatTreeModel* listModel);
    UIBaseChatTreeModel* GetChatListModel() const;

    void SendMessage(const QString& text);
    void AddSystemInfo(MChatItemData* item, const QString& text);
    void AddSystemLog(MChatItemData* item, const QString& text);
    void DoCopyAll(MChatItemData* item);

    bool HasChatItem(const QString& userId) const;
    MChatItemData* GetChatItem(const QString& userId) const;
    void AddChatItem(MChatItemData* item);
    void RemoveChatItem(const QString& userId);
    bool HasChatItemByChatId(const QString& chatId) const;
    MChatItemData* GetChatItemByChatId(const QString& chatId) const;

    virtual MChatItemData* GetCurrentChatItem();
    virtual void SendRobotReply(MChatItemData* item, bool isJoin, const QString& message, const QString& actionId);
    virtual void AddItemSystemLog(MChatItemData* item, const QString& text);
    virtual void AutoJoinChat(const QString& vid, const QString& chatId);
    virtual void ReceiveMessage(const Im_Message& msg);
    virtual void AddChat(UIChatInfo* info);
    virtual void UpdateVisitorName(const QString& staticId, const QString& name);
    virtual void CopyAll(const QString& userId);
    virtual void SendRichTextMessage(const QString& text);
    virtual void AddSendFileMessage(MChatItemData* item, const QString& fileName, EMESSAGETYPE type);
    virtual void AddSendFileMessageByChatId(const QString& chatId, const QString& fileName, EMESSAGETYPE type);
    virtual void AddSendFileMessageToCurrent(const QString& fileName, EMESSAGETYPE type);
    virtual void SetChatRecordResult(const QString& chatId, const QString& body);

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

    int PendingMessageCount(const QString& key) const;
    // The silence timers the model holds for a visitor (0 to 2).
    int ReplyTimerCount(const QString& userId) const;
    // Forgets what waits under the key, unshown: its chat brings it along.
    void DropPendingMessages(const QString& key);

signals:
    void S_SystemGetCard(MChatItemData* objData, QString mobile, QString tel, QString type);
    // The agent sent text he wrote himself into the chat (not a robot's or an
    // automatic reply).
    void S_AgentSentText(QString chatId);

public slots:
    void R_SetAutoJoinTag(QString vid, QString chatId);
    void R_RecvReplyMsgOfVisitor();
    void R_SendReplyMsgOfCustomer();
    void R_PostHttpExtendDataFinished(QString code, QString reason, QString body, QString vid, QString chatId);
    void R_SaveVisitorInfoFinished(QString code, QString reason, QString body, QString isAuto, QString vid,
                                   QString staticId);
    void R_PostHttpChatExtendDataFinished(QString code, QString reason, QString body, QString vid, QString chatid);
    void R_DoSaveSummaryFinished(QString chatid, QString code, QString reason, QString body);
    void R_GetBaiduBcpInfoFinished(QString chatid, QString code, QString reason, QString body);
    void R_WxAddFriend(QString vid, QString static_id, QString mobile, bool isSuccess);
    void R_WxSearchFriend(QString vid, QString static_id, QString mobile, bool isExist);
    void R_GetBaiduBcpInfo();
    void R_GetVisitorInfoResult(QString userid, UICardInfo* info);
    void R_SendFileMsg(QString fileType, EUSERTYPE type, QString fileName, QString msgTo, EMESSAGETYPE msgType);
    void R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    void R_GetCurrentChatRecordFinished(QString chatid, QString body);
    void R_ReceiveMessage(Im_Message msg);
    void R_OnFontChanged(MFontData* obj);
    void R_OtherSettingChanged();
    void R_OnInviteEvaluationBtnClick(QString chatId, QString vid);
    void R_SummaryResult(QString vid, QString chatId, bool isOk);

    // Bus events of the open-chat list; the list-driven edition models connect
    // them through InitListedConnections.
    void R_RemoveChatItem(QString vid);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_OnRemoveChatItemData(MChatItemData* obj);
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnAddChatItemData(MChatItemData* obj);
    void R_OnSelectedChatItemData(MChatItemData* obj);
    void R_OnCopyAllByVid(QString vid);
    void R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void R_Inputting(MChatItemData* objData, QString message);
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);

protected:
    // The connections every edition model shares; called at the end of its Init.
    void InitBaseConnections();
    // The open-chat list connections of the list-driven edition models.
    void InitListedConnections();

    bool CanSendToChat(MChatItemData* item) const;
    void AddSendMessage(MChatItemData* item, const QString& text);
    void AddSendRichTextMessage(MChatItemData* item, const QString& text);
    void PostMessage(MChatItemData* item, const QString& text, const QString& kind, EMESSAGETYPE type,
                     const QString& actionId);
    void DoCloseChat(const QString& chatId, const QString& vid, const QString& closeType);
    void CreateTransferChat(UIChatInfo* info, const QString& msgData);
    void FlushPendingMessages(const QString& key);
    void StartBaiduBcpTimer(MChatItemData* item);
    // The edition-4 lists show the time and text of what the agent sent.
    void TellEdition4Lists(MChatItemData* item, const QString& content);
    QString HideMobileNumber(const QString& text) const;

    // How the list-driven edition models take items in and out.
    void RemoveListedChatItem(const QString& vid);
    void AddListedChatItem(MChatItemData* obj);
    void SelectListedChatItem(MChatItemData* obj);
    void ChangeListedSelection(MChatItemData* currObj);
    void ShowDefaultView();

    // Automatic replies.
    void StartVisitorReplyTimer(MChatItemData* item);
    void StartCustomerReplyTimer(MChatItemData* item);
    void StopReplyTimers(const QString& userId);
    void SendAutoReplyAtConnected(MChatItemData* item);

    QString m_userId;
    QString m_userName;
    QString m_currentChatUserId;

private:
    // The chat's item with the line filled into record; without an item the
    // line waits for its chat and null is answered.
    MChatItemData* LineOfChat(const QString& chatId, const Im_Message& msg, MMessageItemData* record);
    void ReceiveVisitorMessage(const Im_Message& msg);
    // The agent's own line, written at another of his places: shown as his.
    void ReceiveOwnLine(const Im_Message& msg);
    void ReceiveColleagueMessage(const Im_Message& msg);
    // What reached the client for a chat before the chat itself: a message,
    // or the line of a service answer about it.
    struct Pending
    {
        Im_Message message;
        QString line;
    };
    void QueuePendingMessage(const QString& key, const Im_Message& msg);
    void QueuePending(const QString& key, Pending pending);
    void AddChatResultLine(const QString& chatId, const QString& text);
    void CaptureCardNumbers(const MMessageItemData& record, MChatItemData* item);
    void NotifyOwnMessage(MChatItemData* item, const QString& command, const QString& text);
    void AddResultLine(MChatItemData* item, const QString& text);
    void SendTimerReply(QTimer* timer, QMap<QString, QTimer*>& timers, bool customerSilence);
    void StartReplyTimer(MChatItemData* item, bool customerSilence);
    int ReplyTimerInterval(const QString& key) const;
    void SendConnectedText(MChatItemData* item, const QString& text);
    static bool IsRunningVisitorChat(const MChatItemData* item);

    QMap<QString, MChatItemData*> m_chatItems;
    // Told of every change to m_chatItems.
    MChatIdIndex m_chatIdIndex;
    QMap<QString, QTimer*> m_customerSilenceTimers; // the agent has not answered
    QMap<QString, QTimer*> m_visitorSilenceTimers;  // the visitor has not answered
    QMap<QString, QString> m_recorderIds;
    QMap<QTimer*, QString> m_baiduTimers;
    QMap<QString, QList<Pending>> m_pendingMessages;
    QList<QString> m_pendingOrder; // keys, oldest first
    QPointer<UIBaseChatTreeModel> m_chatListModel;
    const int m_pendingPerKey;
    const int m_pendingKeys;
    const int m_replyTimerUnitMs;
};
