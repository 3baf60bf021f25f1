#pragma once

#include "MChatIdIndex.h"
#include "UIModelBase.h"

#include "Im_Message.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <json/value.h>

class MChatItemData;
class MMessageItemData;
class QTimer;
class RobotAutoReplyMessageData;
class UIBaseChatRecordModel;
class UIBaseChatTreeModel;
class UIChatInfo;

// The client side of the answering robot: tells the robot service about the
// agent's visitor chats and their messages, runs the actions of its answers
// on timers, and stops it once an agent takes a chat over. It sends nothing to
// observers: replies, card changes and closes go out on the bus.
class UIBaseRobotModel : public UIModelBase
{
    Q_OBJECT

public:
    // The actions' delays are whole seconds of the robot's settings.
    static constexpr int kSecondMs = 1000;

    // A second of the delays lasts that long.
    explicit UIBaseRobotModel(int secondMs = kSecondMs);
    ~UIBaseRobotModel() override;

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

    virtual void ReportRobotError(MChatItemData* item, const QString& text, const QString& code);
    virtual void StartRobotChat(UIChatInfo* chat);
    virtual void JoinInChatById(const QString& chatId);
    virtual void CloseRobotChat(const QString& chatId, const QString& vid, const QString& closeType);
    virtual void ReceiveMessage(const Im_Message& msg);
    virtual void ReceiveAIMessage(const QString& code, const QString& reason, const QString& body,
                                  const QString& type, const QString& vid, const QString& chatId);
    virtual void DispatchAutoReplyResult(const QString& chatId, const QString& type, const QString& code,
                                         const QString& reason, const QString& body);
    virtual void HandleAutoReplyResult(const QString& chatId, const QString& type, const QString& code,
                                       const QString& reason, const QString& body);
    // The transcript model whose sends by the agent the robot hears of; none in the base.
    virtual UIBaseChatRecordModel* AgentTranscript() const { return nullptr; }

    void Init();
    void JoinInChat(MChatItemData* item);

    bool HasChatItem(const QString& userId) const;
    MChatItemData* GetChatItem(const QString& userId) const;
    // Holds a copy of a visitor chat item; other items are not held.
    void AddChatItem(MChatItemData* item);
    void RemoveChatItem(const QString& userId);
    bool HasChatItemByChatId(const QString& chatId) const;
    MChatItemData* GetChatItemByChatId(const QString& chatId) const;
    bool IsJoinedChat(MChatItemData* item) const;

    // The open-chat list told about robot errors; the framework hands over
    // the edition's list model.
    void SetChatListModel(UIBaseChatTreeModel* listModel);

    // The robot's actions still waiting for their time.
    int QueuedActionCount() const { return m_queuedActions.size(); }

signals:
    void S_DoSearchFriendProtocol(MChatItemData* objData, QString mobile);
    void S_DoAddFriendProtocol(MChatItemData* objData, QString mobile);
    void S_HiddenTransChat(MChatItemData* objData, QString userid);
    void S_Inputting(MChatItemData* objData, QString message);
    void S_SaveChatCard(MChatItemData* objData);
    void S_SetChatCard(MChatItemData* objData, QString content);
    void S_SystemGetCard(MChatItemData* objData, QString mobile, QString tel, QString type);
    void S_CloseChat(MChatItemData* objData);
    void S_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void S_SetAutoJoinTag(QString vid, QString chatId);

public slots:
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_OnRemoveChatItemData(MChatItemData* obj);
    void R_OnAddChatItemData(MChatItemData* obj);
    void R_GetAutoReplyMessageFinished(QString code, QString reason, QString body, QString type, QString vid,
                                       QString chatid);
    void R_SendAutoReplay();
    void ProcessRobotAutoReplyMessage(RobotAutoReplyMessageData* autoReplyRobotData, MChatItemData* dataObj);
    void R_RemoveChatItem(QString vid);
    void R_Received_Im_AI_Robot_Message(QString chatId);
    void R_ReceiveMessage(Im_Message msg);
    void R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void R_ReceiveAIMessage(QString vid, QString chatId, QString body);
    void R_AgentSentText(QString chatId);

protected:
    // The edition models' error report: the list item is marked and the
    // transcript gets a system line, unless "isautoreplayremind" is "0".
    void ShowRobotError(UIBaseChatRecordModel* records, MChatItemData* item, const QString& text);
    static bool IsSettingOn(const QString& key);
    static QString OwnUserId();
    static bool IsColleague(const QString& userId);

    // Makes the chat's item and holds it in place of any item of that user;
    // null when the factory makes none or the item is not held.
    MChatItemData* AdoptChatItem(UIChatInfo* chat, bool* replaced);
    // The visitor's features as styled JSON text; empty when the chat has no
    // visitor with attributes.
    QString BuildVisitorFeatures(UIChatInfo* chat);
    void FlushRobotMessages(const QString& chatId);
    void RequestAutoReplyMessage(const QString& type, const QString& vid, const QString& chatId,
                                 const QString& content);
    bool ParseAutoReplyActions(const QString& code, const QString& reason, const QString& body,
                               MChatItemData* item);

private:
    void ReceiveVisitorMessage(const Im_Message& msg);
    void ReceiveRobotMessage(const Im_Message& msg);
    void CheckAutoJoin(MChatItemData* item, const QString& fromUserId);
    void SendMessageToRobot(const QString& fromUserId, const QString& chatId, const MMessageItemData& record);
    void CancelRobotActions(const QString& userId, const QString& chatId);
    void QueueRobotAction(const QMap<QString, QString>& values, MChatItemData* item);

    QMap<QString, MChatItemData*> m_chatItems;
    // Told of every change to m_chatItems.
    MChatIdIndex m_chatIdIndex;
    QMap<QString, QString> m_robotServers;
    QStringList m_joinedChats;
    QMap<QTimer*, RobotAutoReplyMessageData*> m_queuedActions;
    QMap<QString, QList<Im_Message*>> m_pendingMessages;
    QPointer<UIBaseChatTreeModel> m_chatListModel;
    const int m_delayUnitMs;
};
