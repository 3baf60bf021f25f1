#pragma once

#include "IUIChatCloseGate.h"
#include "IUIChatSender.h"
#include "UISingleton.h"

#include "DataEnums.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class MChatItemData;
class MContactItemData;
class MMonitorChatData;
class MMonitorVisitorData;
class UIChatInfo;

// Turns the agent's chat actions into protocol commands. Actions guarded by a
// permission key are refused, with a tip, when the agent lacks the key; the
// tips and the invitation's confirmation are the pop-up helpers' windows.
class ConversionController : public QObject,
                             public UISingleton<ConversionController>,
                             public IUIChatSender,
                             public IUIChatCloseGate
{
    Q_OBJECT

public:
    ConversionController();
    ~ConversionController() override;

    // Connects the bus signals this controller serves and stands as the chat
    // lists' close gate; once, at start-up.
    void Init();

    // A row's ✕ ends its chat, which needs the right to end chats, unless
    // there is nothing to end: no chat, or one that has already ended.
    bool MayCloseChatRow(const QString& vid, const QString& cid, bool ended) override;

    void SendTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type, EUSERTYPE userType,
                         const QString& recorderId) override;
    void SendRichTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type, EUSERTYPE userType,
                             const QString& recorderId, const QString& extra) override;
    void SendFileMessage(const QString& fileName, const QString& target, EMESSAGETYPE type, EUSERTYPE userType);
    void SendFile(MChatItemData* row, const QString& fileName, EMESSAGETYPE type);
    void UploadFile(const QString& fileName, const QString& chatId, EMESSAGETYPE type, EUSERTYPE userType);
    void SendComposing(const QString& chatId);
    // False when refused before anything was sent.
    bool InviteChat(const QString& staticId, const QString& visitorId);
    bool ForceInviteChat(const QString& staticId, const QString& visitorId);
    void MonitorChat(const QString& chatId);
    void CloseChat(const QString& chatId, bool keepCached);
    void InviteEvaluation(const QString& chatId);
    void SaveSummary(const QString& summary, const QString& note, const QString& chatId);
    void ShieldVisitor(const QString& id, const QString& ip, const QString& type, const QString& expires,
                       const QString& note, const QString& chatId, int flag);
    void TransferChat(const QString& viewId, const QString& userId, bool hasHistory, const QString& summary);
    void TransferChatToMe(const QString& visitorId, const QString& chatId, const QString& agentId);
    void AcceptQueuedVisitor(MContactItemData* node);
    void RandomAcceptWaitVisitor();
    void PostChatCardOrder(UIChatInfo* chat);

    // The chat's stored messages as the transfer form carries them: styled
    // JSON text, UTF-8, in lower-case hexadecimal.
    static QString BuildHistoryText(const QString& chatId);
    // A transfer request body; every value is percent-encoded.
    static QString BuildTransferForm(const QString& visitorId, const QString& fromId, const QString& toId,
                                     const QString& chatId, const QString& history, bool hidden);

private slots:
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
    void R_OnContactSingleClick(MContactItemData* item);
    void R_OnContactDoubleClick(MContactItemData* item);
    void R_OnCommonTreeMenuClick(QString type, MContactItemData* item);
    void R_CloseChat(MChatItemData* dataObj);
    void R_Inputting(MChatItemData* objData, QString message);
    void R_OnSendComposingToVisitor(MChatItemData* objData);
    void R_HiddenTransChat(MChatItemData* objData, QString userid);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_OnInviteEvaluationBtnClick(QString chatId, QString vid);
    void R_OnSendFile(MChatItemData* dataObj, QString fileName, EMESSAGETYPE msgType);
    void R_DoShieldVisitor(QString id, QString ip, QString type, QString expires, QString note, QString chatId,
                           int flag);
    void R_OnTransferChat(QString vid, QString userid, bool hasHistory, QString summary);
    void R_OnClickButtonMonitorVisitorItem(QString type, MMonitorVisitorData* dataObj);
    void R_ConversationCmdFinished(QString visitorId, QString command, QString code, QString reason);
    void R_ReceiveChatCloseMsg(QString chatId, QString vid, QString closeType);
    // The service still lists a chat the agent closed: it is open again in
    // every view, with its whole record, and the agent is told.
    void R_CloseNotTaken(QString chatId);

private:
    // True when the agent holds the key; otherwise tells the agent and logs.
    bool Permitted(const QString& key);
    void ChatOpens(const UIChatInfo* chat);
    // The ✕ of a chat that has already ended: without the right to end chats
    // its row is cleared (nothing to end, no refusal); true when done so.
    bool ClearEndedChat(const QString& chatId, bool ended, bool keepCached);
    // The chat of a list row: its own id, else the visitor's chat in the cache.
    static QString RowChatId(const QString& vid, const QString& cid);
    void DoTransferChat(const QString& viewId, const QString& userId, bool hidden);
    static QString SessionUserId();
    static QString StoreUserId();
    static QString ControllerUserId();

    bool m_wired = false;
    // Visitor id -> the success text awaiting the service's answer.
    QHash<QString, QString> m_pendingInviteTexts;
    // Chats the service ended, or whose rows showed them ended, while their
    // rows stay on show.
    QSet<QString> m_endedChats;
};
