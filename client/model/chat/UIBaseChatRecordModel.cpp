/*
 * Keeps one copied chat item per user id and turns bus, service and list events into commands for
 * the transcript page. Incoming messages find their item by chat id or, for a colleague, by
 * sender; what finds none waits in a bounded queue that is flushed when a chat is added. Own
 * messages go to the page and to the chat sender, both behind CanSendToChat. Two silence timers
 * per visitor drive the automatic replies, and starting one stops the other. Nothing is connected
 * until InitBaseConnections and InitListedConnections run.
 */
#include "UIBaseChatRecordModel.h"
#include "ShownName.h"
#include "ObserverCommands.h"

#include "AgentRights.h"
#include "AnswerBodies.h"

#include "MobileNumberMask.h"

#include "CommonSignalController.h"
#include "IUIChatSender.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MFontData.h"
#include "MMessageItemData.h"
#include "UIBaseChatTreeModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSRecentChatTreeModel.h"
#include "UICommonDataModel.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UtilsHelper.h"

#include <QDateTime>
#include <QTimer>

namespace {

const QString kCustomerId = QStringLiteral("CustomerID");

constexpr int kBaiduDelayMs = 5000;
// Serves both when the setting is absent and when its value is unusable.
constexpr int kDefaultReplySeconds = 60;

QString AutoReplyValue(const QString& key, const QString& defaultValue)
{
    return IUIController::GetInstance()->GetAutoReplyConfigValue(key, defaultValue);
}

// Only the exact text 1 switches the replies on; a missing setting reads as 0.
bool AutoReplyOn()
{
    return AutoReplyValue(QStringLiteral("autoReplyAtConnected"), QStringLiteral("0")) == QLatin1String("1");
}

} // namespace

// Each value is raised to at least 1. A bound of 0 would drop a message as soon as it was queued,
// and a unit of 0 would make every reply timer fire at once. secondMs is how long one second of
// the reply settings lasts: with 10, a setting of 60 runs for 600 ms.
UIBaseChatRecordModel::UIBaseChatRecordModel(int secondMs, int pendingPerChat, int pendingChats)
    : m_pendingPerKey(qMax(1, pendingPerChat))
    , m_pendingKeys(qMax(1, pendingChats))
    , m_replyTimerUnitMs(qMax(1, secondMs))
{
}

UIBaseChatRecordModel::~UIBaseChatRecordModel()
{
    // The index refers to the items, so it is emptied before they are deleted. The silence timers
    // have no parent and are deleted by hand, while the Baidu timers are children of this model
    // and go with it.
    m_chatIdIndex.Clear();
    qDeleteAll(m_chatItems);
    qDeleteAll(m_customerSilenceTimers);
    qDeleteAll(m_visitorSilenceTimers);
}

// To be called once: connect adds a second connection on a second call, and each message would
// then be handled twice.
void UIBaseChatRecordModel::InitBaseConnections()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIBaseChatRecordModel;
    using B = CommonSignalController;
    connect(bus, &B::S_SetAutoJoinTag, this, &M::R_SetAutoJoinTag);
    connect(bus, &B::S_OnFontChanged, this, &M::R_OnFontChanged);
    connect(bus, &B::S_OtherSettingChanged, this, &M::R_OtherSettingChanged);
    connect(bus, &B::S_OnInviteEvaluationBtnClick, this, &M::R_OnInviteEvaluationBtnClick);
    connect(bus, &B::S_SummaryResult, this, &M::R_SummaryResult);
    connect(bus, &B::S_GetVisitorInfoResult, this, &M::R_GetVisitorInfoResult);
    connect(bus, &B::S_SendFileMsg, this, &M::R_SendFileMsg);
    connect(bus, &B::S_ReceiveChatCloseMsg, this, &M::R_ReceiveChatCloseMsg);
    connect(bus, &B::S_GetCurrentChatRecordFinished, this, &M::R_GetCurrentChatRecordFinished);
    connect(bus, &B::S_ReceiveMessage, this, &M::R_ReceiveMessage);
    connect(this, &M::S_SystemGetCard, bus, &B::S_SystemGetCard);
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    connect(agent, &IProtocolAgent::S_PostHttpExtendDataFinished, this, &M::R_PostHttpExtendDataFinished);
    connect(agent, &IProtocolAgent::S_SaveVisitorInfoFinished, this, &M::R_SaveVisitorInfoFinished);
    connect(agent, &IProtocolAgent::S_PostHttpChatExtendDataFinished, this, &M::R_PostHttpChatExtendDataFinished);
    connect(agent, &IProtocolAgent::S_DoSaveSummaryFinished, this, &M::R_DoSaveSummaryFinished);
    connect(agent, &IProtocolAgent::S_GetBaiduBcpInfoFinished, this, &M::R_GetBaiduBcpInfoFinished);
    connect(agent, &IProtocolAgent::S_WxAddFriend, this, &M::R_WxAddFriend);
    connect(agent, &IProtocolAgent::S_WxSearchFriend, this, &M::R_WxSearchFriend);
}

// ---- own identity ----

void UIBaseChatRecordModel::SetUserId(const QString& userId)
{
    m_userId = userId;
}

void UIBaseChatRecordModel::SetUserName(const QString& name)
{
    m_userName = name;
}

UIBaseChatTreeModel* UIBaseChatRecordModel::GetChatListModel() const
{
    return m_chatListModel;
}

void UIBaseChatRecordModel::SetChatListModel(UIBaseChatTreeModel* listModel)
{
    m_chatListModel = listModel;
}

int UIBaseChatRecordModel::PendingMessageCount(const QString& key) const
{
    return m_pendingMessages.value(key).size();
}

// Counts timers held, running or stopped, so the result is 0, 1 or 2. A timer that has fired or
// been stopped normally stays in its map for the next turn.
int UIBaseChatRecordModel::ReplyTimerCount(const QString& userId) const
{
    return int(m_customerSilenceTimers.contains(userId)) + int(m_visitorSilenceTimers.contains(userId));
}

// ---- kept items ----

bool UIBaseChatRecordModel::HasChatItem(const QString& userId) const
{
    return m_chatItems.contains(userId);
}

MChatItemData* UIBaseChatRecordModel::GetChatItem(const QString& userId) const
{
    return m_chatItems.value(userId, nullptr);
}

// Keeps a copy, so the item handed in still belongs to the caller; AddChat and CreateTransferChat
// release their temporary one themselves. A pointer to the kept item has to be fetched with
// GetChatItem afterwards.
void UIBaseChatRecordModel::AddChatItem(MChatItemData* item)
{
    if (!item)
        return;
    MChatItemData* kept = new MChatItemData(*item);
    // The item replaced may be the one handed in, or still on a page's way
    // through a notification: it goes once control is back in the loop.
    if (MChatItemData* replaced = m_chatItems.value(item->GetUserId(), nullptr)) {
        m_chatIdIndex.Removed(replaced);
        replaced->deleteLater();
    }
    m_chatItems.insert(item->GetUserId(), kept);
    m_chatIdIndex.Added(kept);
}

// Forgets what is held under the user id: the item, its index entry, its chat's recorder id and
// both silence timers. An unknown id is accepted. The entries leave the maps at once, so no lookup
// finds an object that is only waiting for its deletion. A Baidu timer still running is left
// alone, since it looks its item up again when it fires.
void UIBaseChatRecordModel::RemoveChatItem(const QString& userId)
{
    MChatItemData* item = m_chatItems.take(userId);
    if (item) {
        m_chatIdIndex.Removed(item);
        m_recorderIds.remove(item->GetChatId());
        item->deleteLater();
    }
    // A timer may be the one whose reply is being sent right now.
    for (QTimer* timer : {m_customerSilenceTimers.take(userId), m_visitorSilenceTimers.take(userId)}) {
        if (timer) {
            // Stopped first, because deleteLater leaves the timer alive until control returns to
            // the event loop.
            timer->stop();
            timer->deleteLater();
        }
    }
}

bool UIBaseChatRecordModel::HasChatItemByChatId(const QString& chatId) const
{
    return GetChatItemByChatId(chatId) != nullptr;
}

// Null means that no kept item has this chat id; the receiving methods take that as the sign to
// queue.
MChatItemData* UIBaseChatRecordModel::GetChatItemByChatId(const QString& chatId) const
{
    return m_chatIdIndex.Find(chatId, m_chatItems);
}

// ---- commands for the chat page ----

void UIBaseChatRecordModel::AddSystemInfo(MChatItemData* item, const QString& text)
{
    if (!item)
        return;
    // The command travels inside the item: one value names what the page has to do, the other
    // carries the text. Both stay on the item until a later command overwrites them.
    item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::AddSystemInfo);
    item->SetValueByKey(QStringLiteral("arg"), text);
    NotifyObject(ObserverCmd::NotifyJsChat, item);
}

void UIBaseChatRecordModel::AddSystemLog(MChatItemData* item, const QString& text)
{
    if (!item)
        return;
    item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::AddSystemLog);
    item->SetValueByKey(QStringLiteral("arg"), text);
    NotifyObject(ObserverCmd::NotifyJsChat, item);
}

void UIBaseChatRecordModel::DoCopyAll(MChatItemData* item)
{
    if (!item)
        return;
    item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::DoCopyAll);
    NotifyObject(ObserverCmd::NotifyJsChat, item);
}

// ---- virtual operations ----

MChatItemData* UIBaseChatRecordModel::GetCurrentChatItem()
{
    // An empty id means the default page is on show, and then nothing is current even if the list
    // still has a selected row. With a list model the result is the list's own item, not the copy
    // kept here.
    if (m_currentChatUserId.isEmpty())
        return nullptr;
    // Without a list model (none handed over yet) the kept copy stands in.
    return m_chatListModel ? m_chatListModel->GetCurrentChatItem() : GetChatItem(m_currentChatUserId);
}

// Goes out only for a visitor or colleague kept here, and not when isJoin is set. The page and the
// sender get the same text; the action id goes to the sender alone.
void UIBaseChatRecordModel::SendRobotReply(MChatItemData* item, bool isJoin, const QString& message,
                                           const QString& actionId)
{
    if (!item || !HasChatItem(item->GetUserId()) || isJoin)
        return;
    AddSendRichTextMessage(item, message);
    PostMessage(item, message, QStringLiteral("richtextmessage"), E_MSG_MESSAGE, actionId);
}

void UIBaseChatRecordModel::AddItemSystemLog(MChatItemData* item, const QString& text)
{
    if (item)
        AddSystemLog(item, text);
}

// Acts only while the kept chat is still the one named: a visitor who has come back under a new
// chat id is not marked as taken over. An item without a chat id is refused as well, since it
// would otherwise match an empty argument.
void UIBaseChatRecordModel::AutoJoinChat(const QString& vid, const QString& chatId)
{
    MChatItemData* item = GetChatItem(vid);
    if (!item || item->GetChatId().isEmpty() || item->GetChatId() != chatId)
        return;
    item->SetTakeOver(true);
    if (m_chatListModel)
        m_chatListModel->NotifyRobotTakeOver(item);
    NotifyObject(ObserverCmd::AutoJoinChatItem, item);
}

// Adds, replaces or leaves alone, by what is kept under the visitor's user id. With chat A kept, A
// again changes nothing, B replaces the item and updates its page, and a visitor not kept yet gets
// a new page.
void UIBaseChatRecordModel::AddChat(UIChatInfo* info)
{
    if (!info)
        return;
    // A colleague's chat is watched, never the agent's own: its page gets no
    // state lines of an own chat, and none at all without the right to watch.
    const bool own = !m_userId.isEmpty() && info->CustomerID() == m_userId;
    if (!own && !AgentRights::MayMonitor())
        return;
    // The state decides what follows: automatic replies need E_CHATITEM_CHAT, so neither an
    // invitation nor a watched chat is greeted or timed.
    ECHATITEMSTATE state = info->TempChat() ? E_CHATITEM_INVITE : E_CHATITEM_CHAT;
    if (!own)
        state = E_CHATITEM_MONITOR;
    MChatItemData* temp = CreateChatItem(info, state);
    if (!temp)
        return;
    MChatItemData* kept = GetChatItem(temp->GetUserId());
    if (kept && kept->GetChatId() == info->ChatId()) {
        temp->deleteLater();
        return;
    }
    if (kept) {
        // Removed explicitly, because AddChatItem would replace the item alone and leave the old
        // chat's recorder id and silence timers behind.
        RemoveChatItem(temp->GetUserId());
        AddChatItem(temp);
        kept = GetChatItem(temp->GetUserId());
        kept->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::ChatItemDataChanged);
        NotifyObject(ObserverCmd::UpdateChatItem, kept);
        // The greeting comes before the flush. It starts the timer for the visitor's silence, and
        // a waiting visitor message then stops that one and starts the timer for the agent's. In
        // the other order the wrong timer would be left running although the visitor wrote last.
        SendAutoReplyAtConnected(kept);
        FlushPendingMessages(kept->GetChatId());
    } else {
        AddChatItem(temp);
        kept = GetChatItem(temp->GetUserId());
        NotifyObject(ObserverCmd::AddChatRecordView, kept);
        StartBaiduBcpTimer(kept);
        SendAutoReplyAtConnected(kept);
        FlushPendingMessages(kept->GetChatId());
    }
    temp->deleteLater();
}

// Updates the page already there for the visitor, or opens one. Either way the transfer message is
// put on the kept item before the notification, because the item is all the page is handed.
void UIBaseChatRecordModel::CreateTransferChat(UIChatInfo* info, const QString& msgData)
{
    MChatItemData* temp = CreateCacheChatItem(info);
    if (!temp)
        return;
    // A colleague's chat kept here as watched is the agent's own now (taken
    // over): its watched page goes, and the chat comes as a new one.
    if (MChatItemData* kept = GetChatItem(temp->GetUserId());
        kept && kept->GetValueByKey(kCustomerId) != temp->GetValueByKey(kCustomerId))
        RemoveListedChatItem(temp->GetUserId());
    if (MChatItemData* kept = GetChatItem(temp->GetUserId())) {
        kept->SetChatId(temp->GetChatId());
        kept->SetValueByKey(QStringLiteral("TransferMessage"), msgData);
        kept->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::DoCreateTransferChat);
        NotifyObject(ObserverCmd::UpdateChatItem, kept);
        SendAutoReplyAtConnected(kept);
        FlushPendingMessages(kept->GetChatId());
    } else {
        AddChatItem(temp);
        kept = GetChatItem(temp->GetUserId());
        kept->SetValueByKey(QStringLiteral("TransferMessage"), msgData);
        NotifyObject(ObserverCmd::CreateTransferChat, kept);
        StartBaiduBcpTimer(kept);
        SendAutoReplyAtConnected(kept);
        FlushPendingMessages(kept->GetChatId());
    }
    temp->deleteLater();
}

// Renames each kept item with this static id, as one visitor may be kept under several user ids.
// An empty name is ignored, and so is a name that differs from the present one only in case.
void UIBaseChatRecordModel::UpdateVisitorName(const QString& staticId, const QString& name)
{
    if (name.isEmpty())
        return;
    // The loop walks a list of its own, so a slot reached through the notification may add or
    // remove kept items. Those removed stay valid meanwhile because they are deleted later.
    const QList<MChatItemData*> items = m_chatItems.values();
    for (MChatItemData* item : items) {
        if (item->GetStaticId().compare(staticId, Qt::CaseInsensitive) != 0
            || item->GetName().compare(name, Qt::CaseInsensitive) == 0)
            continue;
        item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::VisitorNameChange);
        item->SetName(name);
        NotifyObject(ObserverCmd::UpdateChatItem, item);
    }
}

void UIBaseChatRecordModel::CopyAll(const QString& userId)
{
    MChatItemData* item = GetChatItem(userId);
    if (!item)
        return;
    DoCopyAll(item);
    AddSystemInfo(item, QStringLiteral("复制对话消息成功！"));
}

// Shows the line, sends it, then announces it. With no current chat each of the three steps ends
// by itself, since CanSendToChat refuses null.
void UIBaseChatRecordModel::SendMessage(const QString& text)
{
    MChatItemData* item = GetCurrentChatItem();
    AddSendMessage(item, text);
    PostMessage(item, text, QStringLiteral("message"), E_MSG_MESSAGE, QString());
    // Asked again because the two calls above do not report a refusal, and a text that was refused
    // must not be announced as sent.
    if (CanSendToChat(item))
        emit S_AgentSentText(item->GetChatId());
}

void UIBaseChatRecordModel::SendRichTextMessage(const QString& text)
{
    MChatItemData* item = GetCurrentChatItem();
    AddSendRichTextMessage(item, text);
    PostMessage(item, text, QStringLiteral("richtextmessage"), E_MSG_MESSAGE, QString());
}

// Adds the line to the page and the lists only: no file is sent from here and no reply timer is
// started.
void UIBaseChatRecordModel::AddSendFileMessage(MChatItemData* item, const QString& fileName, EMESSAGETYPE type)
{
    if (!CanSendToChat(item))
        return;
    TellEdition4Lists(item, type == E_MSG_SCREENSHOTS ? QStringLiteral("您发送了一个图片。")
                                                      : QStringLiteral("您发送了一个文件。"));
    // The record lives on the stack, so the pointer handed to the observers ends with this call
    // and must not be kept.
    MMessageItemData record;
    record.SetFromUserId(m_userId);
    record.SetMsgType(type);
    record.SetMsgTime(QDateTime::currentDateTime());
    record.SetChatUserId(item->GetUserId());
    record.SetFileName(fileName);
    NotifyObject(ObserverCmd::SendFileMsg, &record);
}

void UIBaseChatRecordModel::AddSendFileMessageByChatId(const QString& chatId, const QString& fileName,
                                                       EMESSAGETYPE type)
{
    if (MChatItemData* item = GetChatItemByChatId(chatId))
        AddSendFileMessage(item, fileName, type);
}

void UIBaseChatRecordModel::AddSendFileMessageToCurrent(const QString& fileName, EMESSAGETYPE type)
{
    AddSendFileMessage(GetCurrentChatItem(), fileName, type);
}

// The body is passed on unread for the page to interpret. An answer for a chat no longer kept is
// dropped.
void UIBaseChatRecordModel::SetChatRecordResult(const QString& chatId, const QString& body)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item)
        return;
    item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::GetCurrentChatRecordResult);
    item->SetValueByKey(QStringLiteral("ChatRecordResult"), body);
    NotifyObject(ObserverCmd::UpdateChatItem, item);
}

// ---- observer hooks ----

void UIBaseChatRecordModel::Lazy_RemoveCache(QString, QString, QList<QObject*>)
{
}

// Goes by the command's name: DeleteChatRecordView, or a type containing remove or delete in any
// case, takes the kept item away. Other commands, and objects that are no chat item, leave the
// cache as it is.
void UIBaseChatRecordModel::Lazy_RemoveCache(QString type, QString, QObject* info)
{
    auto* item = qobject_cast<MChatItemData*>(info);
    if (!item)
        return;
    if (ObserverCmd::Is(type, ObserverCmd::DeleteChatRecordView)
        || type.contains(QLatin1String("remove"), Qt::CaseInsensitive)
        || type.contains(QLatin1String("delete"), Qt::CaseInsensitive))
        RemoveChatItem(item->GetUserId());
}

bool UIBaseChatRecordModel::IsCheckByKey(QString, QString, QObject*)
{
    return true;
}

// ---- received messages ----

void UIBaseChatRecordModel::ReceiveMessage(const Im_Message& msg)
{
    // The value 0 means a line of a visitor's chat, written by the agent himself when the sender
    // is his id and by the visitor otherwise; 1 means a colleague's message. Any other value is
    // dropped. While the own user id is empty nothing counts as the agent's own.
    const QString colleague = msg.GetValueByKey(QStringLiteral("colleagueMessage"));
    const bool own = !m_userId.isEmpty() && msg.GetValueByKey(QStringLiteral("fromUserId")) == m_userId;
    if (colleague == QLatin1String("0") && own)
        ReceiveOwnLine(msg);
    else if (colleague == QLatin1String("0"))
        ReceiveVisitorMessage(msg);
    else if (colleague == QLatin1String("1"))
        ReceiveColleagueMessage(msg);
}

// Finds the chat a line belongs to and fills the record, or queues the raw message and returns
// null. A queued message comes back through ReceiveMessage, so callers must do nothing more with
// it after a null.
MChatItemData* UIBaseChatRecordModel::LineOfChat(const QString& chatId, const Im_Message& msg,
                                                 MMessageItemData* record)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item) {
        QueuePendingMessage(chatId, msg);
        return nullptr;
    }
    record->FillFromMessage(msg);
    // Needed for the agent's own line, where FillFromMessage has put the agent's id in this place.
    record->SetChatUserId(item->GetUserId());
    return item;
}

void UIBaseChatRecordModel::ReceiveOwnLine(const Im_Message& msg)
{
    MMessageItemData record;
    MChatItemData* item = LineOfChat(msg.GetValueByKey(QStringLiteral("chatId")), msg, &record);
    if (!item)
        return;
    const int type = record.GetMsgType();
    const bool text = type == E_MSG_MESSAGE;
    // The agent's own typing and the like are no answer: they neither turn the timers round nor
    // reach the page.
    if (!text && type != E_MSG_FILE && type != E_MSG_SCREENSHOTS)
        return;
    // His answer, wherever he wrote it: the visitor's turn now, as after one sent here.
    StartVisitorReplyTimer(item);
    TellEdition4Lists(item, text ? record.GetContent() : record.GetFileName());
    NotifyObject(text ? ObserverCmd::SendMsg : ObserverCmd::SendFileMsg, &record);
}

void UIBaseChatRecordModel::ReceiveVisitorMessage(const Im_Message& msg)
{
    const QString chatId = msg.GetValueByKey(QStringLiteral("chatId"));
    const QString recorderId = msg.GetValueByKey(QStringLiteral("recorderId"));
    // Noted before the chat is looked up, so the id is known even for a message that has to wait.
    // A message without one leaves the earlier id in place, and PostMessage sends with the last
    // one noted.
    if (!recorderId.isEmpty())
        m_recorderIds.insert(chatId, recorderId);

    MMessageItemData record;
    MChatItemData* item = LineOfChat(chatId, msg, &record);
    if (!item)
        return;
    const int type = record.GetMsgType();
    // Typing is no question yet, so only text, pictures and files start the wait for the agent's
    // answer.
    if (type == E_MSG_MESSAGE || type == E_MSG_SCREENSHOTS || type == E_MSG_FILE)
        StartCustomerReplyTimer(item);
    if (IsRunningVisitorChat(item))
        CaptureCardNumbers(record, item);
    // Only the content is masked. The display content keeps the text as received, which is also
    // what CaptureCardNumbers searches.
    if (type == E_MSG_MESSAGE)
        record.SetContent(HideMobileNumber(record.GetDisplayContent()));
    // An evaluation becomes a system line and ends here, so no message line is added for it.
    if (type == E_MSG_OPINION) {
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd hh:mm:ss"));
        AddSystemInfo(item, QStringLiteral("%1 访客已经对你的对话做出了评价！").arg(now));
        return;
    }
    NotifyObject(ObserverCmd::DoReceiveVisitorMessage, &record);
}

void UIBaseChatRecordModel::ReceiveColleagueMessage(const Im_Message& msg)
{
    // A colleague's chat is found by the sender's user id and not by a chat id; the from value
    // stands in when fromUserId is empty.
    QString sender = msg.GetValueByKey(QStringLiteral("fromUserId"));
    if (sender.isEmpty())
        sender = msg.GetValueByKey(QStringLiteral("from"));
    if (!HasChatItem(sender)) {
        QueuePendingMessage(sender, msg);
        return;
    }
    MMessageItemData record;
    record.FillFromMessage(msg);
    NotifyObject(ObserverCmd::DoReceiveColleagueMessage, &record);
}

void UIBaseChatRecordModel::QueuePendingMessage(const QString& key, const Im_Message& msg)
{
    QueuePending(key, Pending{msg, QString()});
}

// Holds back two things: the entries of one chat, where the oldest goes first, and the number of
// chats, where the one waiting longest goes whole. With a bound of 2 per chat, a third message
// leaves the second and third.
void UIBaseChatRecordModel::QueuePending(const QString& key, Pending pending)
{
    // A chat that never arrives must not keep its messages for ever.
    QList<Pending>& list = m_pendingMessages[key];
    // Each key stands here once, at the place of its first message; later messages do not renew
    // it.
    if (!m_pendingOrder.contains(key))
        m_pendingOrder.append(key);
    list.append(std::move(pending));
    if (list.size() > m_pendingPerKey) {
        list.removeFirst();
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "pending messages over their bound, oldest dropped: " + key);
    }
    // The chat just queued for is never the one dropped: a new key stands last and the bound is at
    // least 1, while a key already waiting does not lengthen the order.
    while (m_pendingOrder.size() > m_pendingKeys) {
        const QString oldest = m_pendingOrder.takeFirst();
        m_pendingMessages.remove(oldest);
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "pending messages of a chat that never arrived dropped: " + oldest);
    }
}

void UIBaseChatRecordModel::DropPendingMessages(const QString& key)
{
    // The map and the order list name the same keys and have to change together, or the bound on
    // chats would count keys that hold nothing.
    m_pendingMessages.remove(key);
    m_pendingOrder.removeAll(key);
}

void UIBaseChatRecordModel::FlushPendingMessages(const QString& key)
{
    if (!m_pendingMessages.contains(key))
        return;
    // Taken out before delivery, because ReceiveMessage queues again whatever still finds no chat,
    // and that must go into a new list and not into the one being walked.
    const QList<Pending> list = m_pendingMessages.take(key);
    m_pendingOrder.removeAll(key);
    // A watched chat's earlier messages come with its records, in their
    // order: shown from here as well, they would stand twice.
    const MChatItemData* item = GetChatItemByChatId(key);
    const bool watched = item && item->GetChatState() == E_CHATITEM_MONITOR;
    for (const Pending& pending : list) {
        // An entry is either a result line, told by its text, or a message. Result lines are shown
        // on a watched chat too. The item is looked up for each line, since an earlier delivery
        // may have changed what is kept.
        if (!pending.line.isEmpty())
            AddResultLine(GetChatItemByChatId(key), pending.line);
        else if (!watched)
            ReceiveMessage(pending.message);
    }
}

// Looks at the visitor's own text, sent or still being typed. A telephone number is searched for
// only when no mobile number was found, so at most one of the two is passed on: with both settings
// on and both kinds in the text, mobile is filled and tel stays empty.
void UIBaseChatRecordModel::CaptureCardNumbers(const MMessageItemData& record, MChatItemData* item)
{
    const int type = record.GetMsgType();
    if ((type != E_MSG_MESSAGE && type != E_MSG_COMPOSING) || record.GetFromUserId() != item->GetUserId())
        return;
    IUIController* settings = IUIController::GetInstance();
    QString mobile;
    QString tel;
    if (settings->GetConfigValue(QStringLiteral("automobile"), QString()) == QLatin1String("1"))
        mobile = UtilsHelper::FindMobileNumber(record.GetDisplayContent());
    if (mobile.isEmpty() && settings->GetConfigValue(QStringLiteral("autotelephone"), QString()) == QLatin1String("1"))
        tel = UtilsHelper::FindTelephoneNumber(record.GetDisplayContent());
    if (mobile.isEmpty() && tel.isEmpty())
        return;
    emit S_SystemGetCard(item, mobile, tel,
                         type == E_MSG_COMPOSING ? QStringLiteral("composing") : QStringLiteral("message"));
}

QString UIBaseChatRecordModel::HideMobileNumber(const QString& text) const
{
    return MaskMobileNumbers(text);
}

// ---- own messages ----

bool UIBaseChatRecordModel::CanSendToChat(MChatItemData* item) const
{
    if (!item)
        return false;
    // A colleague's running chat needs no chat id, a visitor's does. A watched chat passes
    // whatever its type, and any other state refuses.
    if (item->GetChatState() == E_CHATITEM_CHAT)
        return item->GetItemType() == E_CHATITEMTYPE_COLLEAGUE
               || (item->GetItemType() == E_CHATITEMTYPE_VISITOR && !item->GetChatId().isEmpty());
    return item->GetChatState() == E_CHATITEM_MONITOR;
}

// Expects an item that has passed CanSendToChat, as it is dereferenced without a check.
void UIBaseChatRecordModel::NotifyOwnMessage(MChatItemData* item, const QString& command, const QString& text)
{
    MMessageItemData record;
    record.SetContent(text);
    record.SetDisplayContent(text);
    record.SetFromUserId(m_userId);
    record.SetMsgType(E_MSG_MESSAGE);
    record.SetMsgTime(QDateTime::currentDateTime());
    record.SetChatUserId(item->GetUserId());
    NotifyObject(command, &record);
}

void UIBaseChatRecordModel::TellEdition4Lists(MChatItemData* item, const QString& content)
{
    // The singletons exist in every edition; outside edition 4 nothing
    // observes them.
    UIWSChatTreeModel* current = UIWSChatTreeModel::GetInstance();
    current->UpdateMessageTime(item->GetUserId());
    current->UpdateMessageContent(item->GetUserId(), content);
    // The recent list takes the time alone, not the text.
    UIWSRecentChatTreeModel::GetInstance()->UpdateMessageTime(item->GetUserId());
}

void UIBaseChatRecordModel::AddSendMessage(MChatItemData* item, const QString& text)
{
    if (!CanSendToChat(item))
        return;
    TellEdition4Lists(item, text);
    NotifyOwnMessage(item, ObserverCmd::SendMsg, text);
}

void UIBaseChatRecordModel::AddSendRichTextMessage(MChatItemData* item, const QString& text)
{
    if (!CanSendToChat(item))
        return;
    TellEdition4Lists(item, text);
    NotifyOwnMessage(item, ObserverCmd::SendRichTextMsg, text);
}

// Starts the wait for the visitor's answer and hands the text to the chat sender. The recorder id
// is empty when no message has brought one for the chat. The action id goes along with rich text
// only, and a kind other than the two is not sent.
void UIBaseChatRecordModel::PostMessage(MChatItemData* item, const QString& text, const QString& kind,
                                        EMESSAGETYPE type, const QString& actionId)
{
    if (!CanSendToChat(item))
        return;
    StartVisitorReplyTimer(item);
    const QString chatId = item->GetChatId();
    const QString recorderId = m_recorderIds.value(chatId);
    const auto userType = EUSERTYPE(item->GetItemType());
    IUIChatSender* sender = UIServiceSlot<IUIChatSender>::Get();
    if (!sender)
        return;
    if (kind == QLatin1String("message"))
        sender->SendTextMessage(text, chatId, type, userType, recorderId);
    else if (kind == QLatin1String("richtextmessage"))
        sender->SendRichTextMessage(text, chatId, type, userType, recorderId, actionId);
}

void UIBaseChatRecordModel::DoCloseChat(const QString& chatId, const QString&, const QString& closeType)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item)
        return;
    // Stopped here, since SendTimerReply would otherwise still answer for a kept item whose state
    // says it is running. The item itself stays, so result lines that arrive later still find it.
    StopReplyTimers(item->GetUserId());
    item->SetValueByKey(ObserverCmd::ChatRecordChangeKey, ObserverCmd::DoCloseChat);
    item->SetValueByKey(QStringLiteral("closeType"), closeType);
    NotifyObject(ObserverCmd::NotifyJsChat, item);
}

// ---- list-driven items ----

void UIBaseChatRecordModel::RemoveListedChatItem(const QString& vid)
{
    // The page drops its view before the item goes. The command is sent even when nothing is kept
    // for the id.
    NotifyValue(ObserverCmd::DeleteChatRecordView, vid);
    RemoveChatItem(vid);
}

// A chat already kept is left alone, so one that has come through AddChat is not greeted a second
// time when its row appears in the list.
void UIBaseChatRecordModel::AddListedChatItem(MChatItemData* obj)
{
    if (!obj || HasChatItem(obj->GetUserId()))
        return;
    AddChatItem(obj);
    MChatItemData* kept = GetChatItem(obj->GetUserId());
    NotifyObject(ObserverCmd::AddChatRecordView, kept);
    StartBaiduBcpTimer(kept);
    SendAutoReplyAtConnected(kept);
    FlushPendingMessages(kept->GetChatId());
}

void UIBaseChatRecordModel::ShowDefaultView()
{
    NotifyObject(ObserverCmd::DefaultChatRecordView, nullptr);
    m_currentChatUserId.clear();
}

// Adds nothing, unlike ChangeListedSelection: an item not kept here shows the default page.
void UIBaseChatRecordModel::SelectListedChatItem(MChatItemData* obj)
{
    MChatItemData* kept = obj ? GetChatItem(obj->GetUserId()) : nullptr;
    if (!kept) {
        ShowDefaultView();
        return;
    }
    NotifyObject(ObserverCmd::SelectChatRecordView, kept);
    m_currentChatUserId = kept->GetUserId();
}

void UIBaseChatRecordModel::ChangeListedSelection(MChatItemData* currObj)
{
    if (!currObj) {
        ShowDefaultView();
        return;
    }
    const QString userId = currObj->GetUserId();
    if (!HasChatItem(userId)) {
        // Added by a selection: no Baidu timer or greeting here. What reached
        // the client for the chat before its page existed is shown on it.
        AddChatItem(currObj);
        MChatItemData* added = GetChatItem(userId);
        NotifyObject(ObserverCmd::AddChatRecordView, added);
        // Set before the flush, so the new chat is already the current one while its waiting
        // messages are shown.
        m_currentChatUserId = userId;
        FlushPendingMessages(added->GetChatId());
    }
    // Looked up once more and not taken from above, because the flush may have changed the kept
    // items.
    if (MChatItemData* kept = GetChatItem(userId)) {
        NotifyObject(ObserverCmd::SelectChatRecordView, kept);
        m_currentChatUserId = userId;
    }
}

// ---- result lines ----

void UIBaseChatRecordModel::AddResultLine(MChatItemData* item, const QString& text)
{
    if (item)
        AddSystemLog(item, text);
}

void UIBaseChatRecordModel::AddChatResultLine(const QString& chatId, const QString& text)
{
    // Without an id no chat could ever claim the line, and it would only take up a place in the
    // queue.
    if (chatId.isEmpty())
        return;
    // The service can answer for a chat before the chat itself reaches the
    // window (held while the window is built): the line waits for it.
    if (MChatItemData* item = GetChatItemByChatId(chatId))
        AddResultLine(item, text);
    else
        QueuePending(chatId, Pending{Im_Message(), text});
}

void UIBaseChatRecordModel::R_PostHttpExtendDataFinished(QString code, QString reason, QString body, QString,
                                                         QString chatId)
{
    AddChatResultLine(chatId, QStringLiteral("上传访客名片数据---返回码：%1，原因：%2， 返回内容：%3").arg(code, reason, body));
}

void UIBaseChatRecordModel::R_SaveVisitorInfoFinished(QString code, QString reason, QString body, QString isAuto,
                                                      QString vid, QString)
{
    // The fourth argument fills the %4 that opens the line, so a manual save reads 手动保存名片结果. The
    // single arg call fills all places in one pass, and a %1 inside the returned body stays as it
    // is.
    const QString how = isAuto == QLatin1String("0") ? QStringLiteral("手动") : QStringLiteral("系统自动");
    // Found by visitor id; without a kept item the line is dropped, not queued as the lines found
    // by chat id are.
    AddResultLine(GetChatItem(vid),
                  QStringLiteral("%4保存名片结果---返回码：%1，原因：%2， 返回内容：%3").arg(code, reason, body, how));
}

void UIBaseChatRecordModel::R_PostHttpChatExtendDataFinished(QString code, QString reason, QString body, QString,
                                                             QString chatid)
{
    AddChatResultLine(chatid, QStringLiteral("对话接口数据---返回码：%1，原因：%2， 返回内容：%3").arg(code, reason, body));
}

void UIBaseChatRecordModel::R_DoSaveSummaryFinished(QString chatid, QString code, QString reason, QString)
{
    // Only a failure gets a line here; R_SummaryResult writes one for either outcome.
    if (code != QLatin1String("200"))
        AddResultLine(GetChatItemByChatId(chatid),
                      QStringLiteral("保存对话总结失败：错误码为：%1  错误原因:%2").arg(code, reason));
}

void UIBaseChatRecordModel::R_WxAddFriend(QString vid, QString, QString mobile, bool isSuccess)
{
    AddResultLine(GetChatItem(vid), QStringLiteral("手机号：%1 添加%2")
                                        .arg(HideMobileNumber(mobile),
                                             isSuccess ? QStringLiteral("成功") : QStringLiteral("失败")));
}

void UIBaseChatRecordModel::R_WxSearchFriend(QString vid, QString, QString mobile, bool isExist)
{
    AddResultLine(GetChatItem(vid), QStringLiteral("手机号：%1 搜索结果：%2")
                                        .arg(HideMobileNumber(mobile),
                                             isExist ? QStringLiteral("存在") : QStringLiteral("不存在")));
}

// ---- Baidu BCP information ----

void UIBaseChatRecordModel::StartBaiduBcpTimer(MChatItemData* item)
{
    // Only an item with an xst value asks for the information. The timer is tied to a user id and
    // not to the item, so a chat removed during the five seconds is simply not found.
    if (!item || item->GetValueByKey(QStringLiteral("xst")).isEmpty())
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &UIBaseChatRecordModel::R_GetBaiduBcpInfo);
    m_baiduTimers.insert(timer, item->GetUserId());
    timer->start(kBaiduDelayMs);
}

void UIBaseChatRecordModel::R_GetBaiduBcpInfo()
{
    // sender() names the timer that fired, so this works only as a slot called by a signal; a
    // direct call returns at once. The chat id is read now, which means that a chat replaced
    // during the delay is asked for under its new id.
    auto* timer = qobject_cast<QTimer*>(sender());
    if (!timer || !m_baiduTimers.contains(timer))
        return;
    if (MChatItemData* item = GetChatItem(m_baiduTimers.value(timer)))
        IProtocolAgent::GetInstance()->GetBaiduBcpInfo(item->GetChatId());
}

void UIBaseChatRecordModel::R_GetBaiduBcpInfoFinished(QString chatid, QString code, QString, QString body)
{
    MChatItemData* item = GetChatItemByChatId(chatid);
    QMap<QString, QString> values;
    if (!item || !AnswerBodies::ReadBaiduBcp(code, body, &values))
        return;
    // Pairs of label and value key, in the order shown. A key missing from the answer still gets
    // its line, with nothing after the colon.
    static const char* const kParts[][2] = {
        {"百度用户标识：%1", "uid"}, {"搜索词：%1", "query"}, {"关键字：%1", "keyword"},
        {"百度推广账号：%1", "aduserid"}, {"地域：%1", "region"}, {"对话来源：%1", "from"},
        {"渠道：%1", "channel"}};
    // What the visitor searched for is his own text.
    for (const char* searched : {"query", "keyword"})
        values[QString::fromUtf8(searched)] = HideMobileNumber(values.value(QString::fromUtf8(searched)));
    QString text = QStringLiteral("百度信息：");
    for (const auto& part : kParts)
        text += QStringLiteral("</br>\t\t") + QString::fromUtf8(part[0]).arg(values.value(QString::fromUtf8(part[1])));
    AddSystemInfo(item, text);
}

// ---- bus slots ----

void UIBaseChatRecordModel::R_SetAutoJoinTag(QString vid, QString chatId)
{
    AutoJoinChat(vid, chatId);
}

void UIBaseChatRecordModel::R_GetVisitorInfoResult(QString userid, UICardInfo* info)
{
    if (info)
        UpdateVisitorName(userid, info->Name());
}

void UIBaseChatRecordModel::R_SendFileMsg(QString, EUSERTYPE, QString fileName, QString, EMESSAGETYPE msgType)
{
    AddSendFileMessageToCurrent(fileName, msgType);
}

void UIBaseChatRecordModel::R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType)
{
    DoCloseChat(chatid, vid, closeType);
}

void UIBaseChatRecordModel::R_GetCurrentChatRecordFinished(QString chatid, QString body)
{
    SetChatRecordResult(chatid, body);
}

void UIBaseChatRecordModel::R_ReceiveMessage(Im_Message msg)
{
    ReceiveMessage(msg);
}

void UIBaseChatRecordModel::R_OnFontChanged(MFontData* obj)
{
    if (obj)
        NotifyObject(ObserverCmd::NotifyFontChanged, obj);
}

void UIBaseChatRecordModel::R_OtherSettingChanged()
{
    NotifyObject(ObserverCmd::OtherSettingChanged, nullptr);
}

void UIBaseChatRecordModel::R_OnInviteEvaluationBtnClick(QString, QString vid)
{
    if (MChatItemData* item = GetChatItem(vid))
        AddSystemLog(item, QStringLiteral("您向%1发送了评价请求。").arg(ShownName::Isolated(item->GetName())));
}

void UIBaseChatRecordModel::R_SummaryResult(QString vid, QString, bool isOk)
{
    if (MChatItemData* item = GetChatItem(vid))
        AddSystemLog(item, isOk ? QStringLiteral("对话总结成功！") : QStringLiteral("对话总结失败！请稍后重试！"));
}

// ---- automatic replies ----

bool UIBaseChatRecordModel::IsRunningVisitorChat(const MChatItemData* item)
{
    // The gate for automatic replies and number capture: null, colleagues, invitations and watched
    // chats all fail it.
    return item && item->GetItemType() == E_CHATITEMTYPE_VISITOR && item->GetChatState() == E_CHATITEM_CHAT;
}

int UIBaseChatRecordModel::ReplyTimerInterval(const QString& key) const
{
    // A value that is no positive number takes the default, never a 0 ms timer.
    bool ok = false;
    // With a unit of 1000, a setting of 30 gives 30000 ms, spaces around it included, while abc, 0
    // and 90000 all fall back to 60 and give 60000 ms. The limit of one day keeps the product
    // within an int at that unit: 86400 times 1000 is 86400000.
    int seconds = AutoReplyValue(key, QString::number(kDefaultReplySeconds)).trimmed().toInt(&ok);
    if (!ok || seconds <= 0 || seconds > 24 * 3600) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__, "reply timer setting is no usable number: " + key);
        seconds = kDefaultReplySeconds;
    }
    return seconds * m_replyTimerUnitMs;
}

// customerSilence picks the timer that waits for the agent, started when the visitor writes; the
// other waits for the visitor and starts when the agent writes. Nothing happens outside a running
// visitor chat or with the automatic replies off.
void UIBaseChatRecordModel::StartReplyTimer(MChatItemData* item, bool customerSilence)
{
    if (!IsRunningVisitorChat(item) || !AutoReplyOn())
        return;
    QMap<QString, QTimer*>& mine = customerSilence ? m_customerSilenceTimers : m_visitorSilenceTimers;
    QMap<QString, QTimer*>& other = customerSilence ? m_visitorSilenceTimers : m_customerSilenceTimers;
    const QString userId = item->GetUserId();
    // The turn has passed to the other side, so the wait that was running is over.
    if (QTimer* counterpart = other.value(userId, nullptr))
        counterpart->stop();
    if (QTimer* timer = mine.value(userId, nullptr)) {
        // A running timer is not started afresh: with a setting of 60, a visitor writing at 0, 20
        // and 40 seconds gets the reply at 60, counted from his first message.
        if (!timer->isActive())
            timer->start();
        return;
    }
    // Has no parent, so the destructor, RemoveChatItem or SendTimerReply must release it. The
    // interval is read here only, and a changed setting therefore reaches just the timers made
    // later.
    auto* timer = new QTimer;
    timer->setInterval(ReplyTimerInterval(customerSilence ? QStringLiteral("replyTimerOfCustomer")
                                                          : QStringLiteral("replyTimerOfVisitor")));
    if (customerSilence)
        connect(timer, &QTimer::timeout, this, &UIBaseChatRecordModel::R_SendReplyMsgOfCustomer);
    else
        connect(timer, &QTimer::timeout, this, &UIBaseChatRecordModel::R_RecvReplyMsgOfVisitor);
    mine.insert(userId, timer);
    timer->start();
}

void UIBaseChatRecordModel::StartVisitorReplyTimer(MChatItemData* item)
{
    StartReplyTimer(item, false);
}

void UIBaseChatRecordModel::StartCustomerReplyTimer(MChatItemData* item)
{
    StartReplyTimer(item, true);
}

void UIBaseChatRecordModel::StopReplyTimers(const QString& userId)
{
    // Stopped but kept in the maps, so a later message can start them again with the same
    // interval.
    if (QTimer* timer = m_customerSilenceTimers.value(userId, nullptr))
        timer->stop();
    if (QTimer* timer = m_visitorSilenceTimers.value(userId, nullptr))
        timer->stop();
}

void UIBaseChatRecordModel::R_RecvReplyMsgOfVisitor()
{
    SendTimerReply(qobject_cast<QTimer*>(sender()), m_visitorSilenceTimers, false);
}

void UIBaseChatRecordModel::R_SendReplyMsgOfCustomer()
{
    SendTimerReply(qobject_cast<QTimer*>(sender()), m_customerSilenceTimers, true);
}

void UIBaseChatRecordModel::SendTimerReply(QTimer* timer, QMap<QString, QTimer*>& timers, bool customerSilence)
{
    if (!timer)
        return;
    // These timers repeat, and without the stop the same reply would go out at each interval.
    timer->stop();
    QString userId;
    bool known = false;
    // The maps lead from user id to timer, so finding whose timer fired takes a walk through the
    // values.
    for (auto it = timers.constBegin(); it != timers.constEnd() && !known; ++it) {
        known = it.value() == timer;
        if (known)
            userId = it.key();
    }
    if (!known) {
        timer->deleteLater();
        return;
    }
    MChatItemData* item = GetChatItem(userId);
    // The chat may have ended or lost its item since the timer started. The timer then leaves the
    // map together with its release, so no deleted pointer stays behind.
    if (!item || item->GetChatId().isEmpty() || !IsRunningVisitorChat(item)) {
        timers.remove(userId);
        timer->deleteLater();
        return;
    }
    const QString text = AutoReplyValue(
        customerSilence ? QStringLiteral("replyMsgOfCustomer") : QStringLiteral("replyMsgOfVisitor"), QString());
    // No text means no reply; the timer stays in its map, stopped, until the next message.
    if (text.isEmpty())
        return;
    if (customerSilence)
        item->SetValueByKey(QStringLiteral("ReplyMsgOfCustomer"), text);
    AddSendRichTextMessage(item, text);
    // Sent directly: an automatic reply does not start the other timer.
    if (IUIChatSender* sender = UIServiceSlot<IUIChatSender>::Get())
        sender->SendRichTextMessage(text, item->GetChatId(), E_MSG_MESSAGE, EUSERTYPE(item->GetItemType()),
                                    m_recorderIds.value(item->GetChatId()), QString());
}

void UIBaseChatRecordModel::SendConnectedText(MChatItemData* item, const QString& text)
{
    AddSendMessage(item, text);
    PostMessage(item, text, QStringLiteral("message"), E_MSG_MESSAGE, QString());
}

// With the replies on, a new chat gets one text at most: tagMessage if there is one, otherwise the
// greeting, unless guide is 1. A chat that is not new gets no text, only the timer. With the
// replies off, tagMessage alone is still sent and the timers stay off.
void UIBaseChatRecordModel::SendAutoReplyAtConnected(MChatItemData* item)
{
    if (!IsRunningVisitorChat(item))
        return;
    UIChatInfo* chat = UICommonDataModel::GetInstance()->GetChatByChatId(item->GetChatId(), false);
    UIChatUserInfo* visitor = chat ? chat->GetVisitorInfo() : nullptr;
    // Without the chat or its visitor's information nothing is sent, and the timer is not started
    // either.
    if (!visitor)
        return;
    const CommInfo* infos = visitor->OtherInfos();
    const QString tag = infos ? infos->GetValueByKey(QStringLiteral("tagMessage")) : QString();
    if (!AutoReplyOn()) {
        if (!tag.isEmpty())
            SendConnectedText(item, tag);
        return;
    }
    if (item->IsNewChat()) {
        bool suppressed = false;
        if (infos) {
            if (!tag.isEmpty()) {
                SendConnectedText(item, tag);
                suppressed = true;
            }
            suppressed = suppressed || infos->GetValueByKey(QStringLiteral("guide")) == QLatin1String("1");
        }
        const QString greeting = AutoReplyValue(QStringLiteral("replyMsgAtConnected"), QString());
        if (!suppressed && !greeting.isEmpty())
            SendConnectedText(item, greeting);
    }
    // When a text went out, PostMessage has started this timer already, and the call finds it
    // running and leaves it. It matters when no text was sent.
    StartVisitorReplyTimer(item);
}

// Ties the kept items to the chat list: from here on its rows add, select and remove them. Like
// InitBaseConnections it must run once, or the robot's replies would be sent twice.
void UIBaseChatRecordModel::InitListedConnections()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIBaseChatRecordModel;
    using B = CommonSignalController;
    connect(bus, &B::S_RemoveChatItem, this, &M::R_RemoveChatItem);
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData);
    connect(bus, &B::S_OnAddChatItemData, this, &M::R_OnAddChatItemData);
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged);
    connect(bus, &B::S_OnRemoveChatItemData, this, &M::R_OnRemoveChatItemData);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_OnCopyAllByVid, this, &M::R_OnCopyAllByVid);
    connect(bus, &B::S_SendAutoRobotReplyMessage, this, &M::R_SendAutoRobotReplyMessage);
    connect(bus, &B::S_Inputting, this, &M::R_Inputting);
    connect(bus, &B::S_CreateTempChat, this, &M::R_CreateTempChat);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_CreateTransferChat);
}

void UIBaseChatRecordModel::R_RemoveChatItem(QString vid)
{
    RemoveListedChatItem(vid);
}

void UIBaseChatRecordModel::R_OnChatItemCloseClicked(QString vid, QString)
{
    // The timers stop before the page is told; RemoveChatItem releases them afterwards.
    StopReplyTimers(vid);
    RemoveListedChatItem(vid);
}

void UIBaseChatRecordModel::R_OnRemoveChatItemData(MChatItemData* obj)
{
    // The object is the list's item and not the copy kept here, so only its user id is used.
    if (obj)
        RemoveListedChatItem(obj->GetUserId());
}

void UIBaseChatRecordModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    ChangeListedSelection(currObj);
}

void UIBaseChatRecordModel::R_OnAddChatItemData(MChatItemData* obj)
{
    AddListedChatItem(obj);
}

void UIBaseChatRecordModel::R_OnSelectedChatItemData(MChatItemData* obj)
{
    SelectListedChatItem(obj);
}

void UIBaseChatRecordModel::R_OnCopyAllByVid(QString vid)
{
    CopyAll(vid);
}

void UIBaseChatRecordModel::R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin,
                                                        QString actionId)
{
    SendRobotReply(objData, isJoin, message, actionId);
}

void UIBaseChatRecordModel::R_Inputting(MChatItemData* objData, QString message)
{
    // The line goes to the item handed in, with no check that a copy of it is kept here.
    AddItemSystemLog(objData, message);
}

void UIBaseChatRecordModel::R_CreateTempChat(UIChatInfo* pInfo)
{
    // AddChat tells temporary, own and watched chats apart by the information itself, not by the
    // signal that brought it.
    AddChat(pInfo);
}

void UIBaseChatRecordModel::R_CreateTransferChat(UIChatInfo* pinfo, QString msgData)
{
    CreateTransferChat(pinfo, msgData);
}
