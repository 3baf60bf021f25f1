/*
 * Passes visitor messages of held chats to the automatic reply service and plays its answers back
 * as timed actions. ReceiveVisitorMessage parks messages of chats not held yet and sends the
 * others on through RequestAutoReplyMessage. Answers come back later by chat id to
 * HandleAutoReplyResult, get one timer per action and end as bus signals or, for a hold, as
 * another request. Items are private copies keyed by visitor id, and the chat id index has to
 * change together with them. Once a chat is in m_joinedChats, its robot replies depend on a
 * further setting.
 */
#include "UIBaseRobotModel.h"

#include "AnswerBodies.h"

#include "CommonSignalController.h"
#include "IRobotStopper.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "RobotAutoReplyMessageData.h"
#include "UIBaseChatRecordModel.h"
#include "UIBaseChatTreeModel.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "IProtocolAgent.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorInfo.h"

#include <QTimer>

#include <memory>

#include <json/writer.h>

namespace {

// Stored as UTF-8 bytes, so it has to go through QString::fromUtf8 before it is put into a
// message.
const char kCommFailure[] = "AI机器人服务通信异常，请人工介入并联系AI客服。";
// Messages kept for a chat the model does not hold yet; the oldest go first.
const int kPendingPerChat = 200;

// Composing notices pass this filter but go no further than ReceiveVisitorMessage, which drops
// them before anything is queued or sent.
bool IsVisitorMessageType(int type)
{
    return type == E_MSG_MESSAGE || type == E_MSG_FILE || type == E_MSG_SCREENSHOTS || type == E_MSG_COMPOSING;
}

// jsoncpp takes std::string, so keys and values are handed over as UTF-8, the encoding
// QString::fromStdString reads back in BuildVisitorFeatures.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

// secondMs is the length of one unit of an action's delayTime, so a small value makes all queued
// actions run sooner.
UIBaseRobotModel::UIBaseRobotModel(int secondMs)
    : m_delayUnitMs(secondMs)
{
}

UIBaseRobotModel::~UIBaseRobotModel()
{
    // The action timers are created without a parent and the records are plain structs, so nothing
    // else frees the ones still waiting.
    for (auto it = m_queuedActions.begin(); it != m_queuedActions.end(); ++it) {
        delete it.key();
        delete it.value();
    }
    // The index was given pointers to these items, so it is emptied before they are deleted.
    m_chatIdIndex.Clear();
    qDeleteAll(m_chatItems);
    for (QList<Im_Message*>& messages : m_pendingMessages)
        qDeleteAll(messages);
}

void UIBaseRobotModel::Lazy_RemoveCache(QString, QString, QList<QObject*>) {}

void UIBaseRobotModel::Lazy_RemoveCache(QString, QString, QObject*) {}

bool UIBaseRobotModel::IsCheckByKey(QString, QString, QObject*)
{
    return true;
}

// Wires outgoing signals to the bus first and incoming bus events to the slots second. Call it
// once per model: Qt connections add up, so a second call would run each slot twice for one event
// and, for example, send a visitor's message to the service twice.
void UIBaseRobotModel::Init()
{
    using B = CommonSignalController;
    using M = UIBaseRobotModel;
    B* bus = B::GetInstance();
    connect(this, &M::S_DoSearchFriendProtocol, bus, &B::S_DoSearchFriendProtocol);
    connect(this, &M::S_DoAddFriendProtocol, bus, &B::S_DoAddFriendProtocol);
    connect(this, &M::S_HiddenTransChat, bus, &B::S_HiddenTransChat);
    connect(this, &M::S_Inputting, bus, &B::S_Inputting);
    connect(this, &M::S_SaveChatCard, bus, &B::S_SaveChatCard);
    connect(this, &M::S_SetChatCard, bus, &B::S_SetChatCard);
    connect(this, &M::S_SystemGetCard, bus, &B::S_SystemGetCard);
    connect(this, &M::S_CloseChat, bus, &B::S_CloseChat);
    connect(this, &M::S_SendAutoRobotReplyMessage, bus, &B::S_SendAutoRobotReplyMessage);
    connect(this, &M::S_SetAutoJoinTag, bus, &B::S_SetAutoJoinTag);

    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_OnRemoveChatItemData, this, &M::R_OnRemoveChatItemData);
    connect(bus, &B::S_OnAddChatItemData, this, &M::R_OnAddChatItemData);
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetAutoReplyMessageFinished, this,
            &M::R_GetAutoReplyMessageFinished);
    connect(bus, &B::S_RemoveChatItem, this, &M::R_RemoveChatItem);
    connect(bus, &B::S_Received_Im_AI_Robot_Message, this, &M::R_Received_Im_AI_Robot_Message);
    connect(bus, &B::S_ReceiveMessage, this, &M::R_ReceiveMessage);
    connect(bus, &B::S_ReceiveChatCloseMsg, this, &M::R_ReceiveChatCloseMsg);
    connect(bus, &B::S_CreateTempChat, this, &M::R_CreateTempChat);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_CreateTransferChat);
    connect(bus, &B::S_ReceiveAIMessage, this, &M::R_ReceiveAIMessage);
    // Without a transcript model the agent's own typing is not noticed, and a chat is joined
    // through the other paths alone.
    if (UIBaseChatRecordModel* transcript = AgentTranscript())
        connect(transcript, &UIBaseChatRecordModel::S_AgentSentText, this, &M::R_AgentSentText);
}

// Just the exact text "1" counts as on; "true" or "2" reads as off.
bool UIBaseRobotModel::IsSettingOn(const QString& key)
{
    return IUIController::GetInstance()->GetConfigValue(key, QStringLiteral("0")) == QLatin1String("1");
}

// Gives an empty string while there is no user record. The result is compared with an item's
// CustomerID to tell whether the chat belongs to this agent.
QString UIBaseRobotModel::OwnUserId()
{
    // The data library's record of the logged-in agent, as the chat items
    // are made from.
    const UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    return user ? user->UserId() : QString();
}

bool UIBaseRobotModel::IsColleague(const QString& userId)
{
    return UICommonDataModel::GetInstance()->GetColleagueMemberByID(userId) != nullptr;
}

// --- items -----------------------------------------------------------------

bool UIBaseRobotModel::HasChatItem(const QString& userId) const
{
    return m_chatItems.contains(userId);
}

MChatItemData* UIBaseRobotModel::GetChatItem(const QString& userId) const
{
    return m_chatItems.value(userId, nullptr);
}

// Stores a copy, so the caller keeps ownership of the item passed in. There is one item per
// visitor: a new chat of the same visitor replaces the old one. Null and items of other types are
// ignored, so a caller that needs the item must look it up afterwards.
void UIBaseRobotModel::AddChatItem(MChatItemData* item)
{
    if (!item || item->GetItemType() != E_CHATITEMTYPE_VISITOR)
        return;
    // Goes through RemoveChatItem rather than overwriting the map entry, which would leak the old
    // item and leave its pointer in the chat id index.
    RemoveChatItem(item->GetUserId());
    MChatItemData* kept = new MChatItemData(*item);
    m_chatItems.insert(item->GetUserId(), kept);
    m_chatIdIndex.Added(kept);
}

void UIBaseRobotModel::RemoveChatItem(const QString& userId)
{
    if (MChatItemData* item = m_chatItems.take(userId)) {
        m_chatIdIndex.Removed(item);
        // Deletion waits for the event loop, so a caller further up the stack that still holds
        // this pointer can finish with it.
        item->deleteLater();
    }
}

bool UIBaseRobotModel::HasChatItemByChatId(const QString& chatId) const
{
    return GetChatItemByChatId(chatId) != nullptr;
}

// The index is asked together with the map it describes, so both have to be up to date when this
// runs.
MChatItemData* UIBaseRobotModel::GetChatItemByChatId(const QString& chatId) const
{
    return m_chatIdIndex.Find(chatId, m_chatItems);
}

bool UIBaseRobotModel::IsJoinedChat(MChatItemData* item) const
{
    return item && m_joinedChats.contains(item->GetChatId());
}

// Makes an item from the chat, stores a copy and returns the stored one, which the model owns. The
// result is null when no item could be made or when AddChatItem turned it down. replaced is
// written just when an item was made, so callers should initialise it.
MChatItemData* UIBaseRobotModel::AdoptChatItem(UIChatInfo* chat, bool* replaced)
{
    MChatItemData* made = CreateCacheChatItem(chat);
    if (!made)
        return nullptr;
    *replaced = HasChatItem(made->GetUserId());
    // Has to follow the HasChatItem test above, which would otherwise find the new item and report
    // a replacement each time.
    AddChatItem(made);
    MChatItemData* held = GetChatItem(made->GetUserId());
    delete made;
    return held;
}

// --- starting and closing ---------------------------------------------------

QString UIBaseRobotModel::BuildVisitorFeatures(UIChatInfo* chat)
{
    UIChatUserInfo* visitor = chat->GetVisitorInfo();
    if (!visitor || !visitor->OtherInfos())
        return QString();
    const CommInfo* infos = visitor->OtherInfos();
    Json::Value object(Json::objectValue);
    const QMap<QString, QString> map = infos->InfoMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        object[Utf8(it.key())] = Utf8(it.value());
    // Written after the copied details, so it replaces an entry named location among them. Country
    // A, province B and city C give "A_B_C"; a missing part leaves its place between the
    // underscores empty if its lookup gives empty text.
    object["location"] = Utf8(QStringLiteral("%1_%2_%3")
                                  .arg(infos->GetValueByKey(QStringLiteral("visitor_location_country")),
                                       infos->GetValueByKey(QStringLiteral("visitor_location_province")),
                                       infos->GetValueByKey(QStringLiteral("visitor_location_city"))));
    DbUiService* data = DbUiService::GetInstance();
    auto* record = static_cast<UIVisitorInfo*>(
        data->VisitorService()->GetVisitorInfoById(visitor->UserId(), QStringLiteral("UIVisitorInfo"), this));
    // These fields are added when a stored visitor record is found; without one the JSON still
    // goes out with the details from the chat. The record is released here after its values have
    // been copied.
    if (record) {
        object["visitor_keyWord"] = Utf8(record->KeyWord());
        object["visitor_location"] = Utf8(record->LocalOption());
        object["visitor_Name"] = Utf8(data->CacheService()->GetDisplayName(record));
        object["visitor_hasCard"] = Utf8(record->HasCard());
        record->deleteLater();
    }
    Json::StyledWriter writer;
    return QString::fromStdString(writer.write(object));
}

// Takes the chat in and sends the "create" request, whose answer lets parked messages through.
// Temporary chats and a switched-off robot end it before anything is stored.
void UIBaseRobotModel::StartRobotChat(UIChatInfo* chat)
{
    if (!chat || chat->TempChat() || !IsSettingOn(QStringLiteral("isautoreply")))
        return;
    bool replaced = false;
    // The item is stored before the request goes out, because HandleAutoReplyResult discards an
    // answer whose chat is not held.
    if (!AdoptChatItem(chat, &replaced))
        return;
    // Text that is not empty also proves that GetVisitorInfo is not null, which the request below
    // relies on.
    const QString features = BuildVisitorFeatures(chat);
    if (features.isEmpty())
        return;
    IProtocolAgent::GetInstance()->GetAutoReplyMessage(QStringLiteral("create"), chat->GetVisitorInfo()->UserId(),
                                                       chat->ChatId(), features, {});
}

void UIBaseRobotModel::JoinInChatById(const QString& chatId)
{
    if (!chatId.isEmpty())
        JoinInChat(GetChatItemByChatId(chatId));
}

// Marks a chat as taken over by the agent. The tag signal goes out on each call, while the stop
// request and the m_joinedChats entry are made the first time, so repeated calls do not stop the
// robot again.
void UIBaseRobotModel::JoinInChat(MChatItemData* item)
{
    if (!item)
        return;
    // Copied before the signal, so the steps after it no longer touch the item, whatever the
    // connected slots do with it.
    const QString chatId = item->GetChatId();
    emit S_SetAutoJoinTag(item->GetUserId(), chatId);
    if (m_joinedChats.contains(chatId))
        return;
    if (IRobotStopper* stopper = IRobotStopper::Instance())
        stopper->DoSendRobotStopByChatID(chatId);
    m_joinedChats.append(chatId);
}

// Tells the service that the chat ended, just for a chat this agent owns. The item stays in the
// map; the removal slots take it out.
void UIBaseRobotModel::CloseRobotChat(const QString& chatId, const QString& vid, const QString&)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (item && item->GetValueByKey(QStringLiteral("CustomerID")) == OwnUserId())
        RequestAutoReplyMessage(QStringLiteral("close"), vid, chatId, QString());
}

// --- visitor messages -------------------------------------------------------

void UIBaseRobotModel::ReceiveMessage(const Im_Message& msg)
{
    if (msg.GetValueByKey(QStringLiteral("colleagueMessage")) == QLatin1String("0")
        && IsVisitorMessageType(msg.GetMsgType()))
        ReceiveVisitorMessage(msg);
}

// Replays parked messages without the type filter of ReceiveMessage; SendMessageToRobot still
// ignores types it has no text form for.
void UIBaseRobotModel::ReceiveRobotMessage(const Im_Message& msg)
{
    if (msg.GetValueByKey(QStringLiteral("colleagueMessage")) == QLatin1String("0"))
        ReceiveVisitorMessage(msg);
}

// Parks the message when its chat is not held. Otherwise it first checks whether the sender's line
// joins the chat, then sends it to the robot if this agent owns the chat.
void UIBaseRobotModel::ReceiveVisitorMessage(const Im_Message& msg)
{
    const QString chatId = msg.GetValueByKey(QStringLiteral("chatId"));
    const QString fromUserId = msg.GetValueByKey(QStringLiteral("fromUserId"));
    const bool composing = msg.GetMsgType() == E_MSG_COMPOSING;
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item) {
        // A typing notice is of no use later, so it is not parked and takes no place from a real
        // message.
        if (composing)
            return;
        QList<Im_Message*>& pending = m_pendingMessages[chatId];
        // With 200 messages waiting, the 201st pushes out the first, and the list stays at 200.
        if (pending.size() >= kPendingPerChat) {
            LogHelper::GetInstance()->WriteErrorLog(QStringLiteral(__FILE__), __LINE__,
                                                    QStringLiteral("robot: oldest waiting message of chat %1 dropped")
                                                        .arg(chatId));
            delete pending.takeFirst();
        }
        pending.append(new Im_Message(msg));
        return;
    }
    MMessageItemData record;
    record.FillFromMessage(msg);
    record.SetChatUserId(item->GetUserId());
    if (composing)
        return;
    // Runs before the request, so the chat is already marked as joined when an answer comes. For a
    // colleague's line, RequestAutoReplyMessage then sends nothing, as it refuses colleagues as
    // senders.
    CheckAutoJoin(item, fromUserId);
    if (item->GetValueByKey(QStringLiteral("CustomerID")) == OwnUserId())
        SendMessageToRobot(fromUserId, chatId, record);
}

// Replays parked messages in the order they came. The chat should be held by now; if it is not,
// each message is parked again.
void UIBaseRobotModel::FlushRobotMessages(const QString& chatId)
{
    // The list is taken out of the map first, so messages parked again during the replay go into a
    // new list and not the one being walked.
    const QList<Im_Message*> pending = m_pendingMessages.take(chatId);
    for (Im_Message* msg : pending) {
        ReceiveRobotMessage(*msg);
        delete msg;
    }
}

// "客服手动发送文字后机器人停止发送回复": the agent's own text takes the chat over.
void UIBaseRobotModel::R_AgentSentText(QString chatId)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    // Needs both the robot and automatic joining switched on. A chat already joined returns early
    // and sends no second tag signal.
    if (!item || IsJoinedChat(item) || !IsSettingOn(QStringLiteral("isautoreply"))
        || !IsSettingOn(QStringLiteral("autojoinchat")))
        return;
    JoinInChat(item);
}

// Joins the chat when a colleague writes in it and both settings are on. Unlike JoinInChat, it
// sends no stop request to the robot.
void UIBaseRobotModel::CheckAutoJoin(MChatItemData* item, const QString& fromUserId)
{
    if (IsJoinedChat(item) || !IsSettingOn(QStringLiteral("isautoreply"))
        || !IsSettingOn(QStringLiteral("autojoinchat")) || !IsColleague(fromUserId))
        return;
    m_joinedChats.append(item->GetChatId());
    emit S_SetAutoJoinTag(item->GetUserId(), item->GetChatId());
}

// Turns a message into the text form the service gets. A file a.pdf becomes [file
// type="file"]a.pdf[/file]: the name is sent, not the content. Other types end here without a
// request.
void UIBaseRobotModel::SendMessageToRobot(const QString& fromUserId, const QString& chatId,
                                          const MMessageItemData& record)
{
    QString content;
    switch (record.GetMsgType()) {
    case E_MSG_MESSAGE:
        content = record.GetContent();
        break;
    case E_MSG_FILE:
        content = QStringLiteral("[file type=\"file\"]%1[/file]").arg(record.GetFileName());
        break;
    case E_MSG_SCREENSHOTS:
        content = QStringLiteral("[file type=\"screenshot\"]%1[/file]").arg(record.GetFileName());
        break;
    default:
        return;
    }
    RequestAutoReplyMessage(QStringLiteral("message"), fromUserId, chatId, content);
}

// Shared gate for message, hold and close requests: nothing is sent with the robot off or for a
// colleague's id. When the create answer named a server for this chat, its name goes along as a
// parameter.
void UIBaseRobotModel::RequestAutoReplyMessage(const QString& type, const QString& vid, const QString& chatId,
                                               const QString& content)
{
    if (!IsSettingOn(QStringLiteral("isautoreply")) || IsColleague(vid))
        return;
    QMap<QString, QString> params;
    if (m_robotServers.contains(chatId))
        params.insert(QStringLiteral("server"), m_robotServers.value(chatId));
    IProtocolAgent::GetInstance()->GetAutoReplyMessage(type, vid, chatId, content, params);
}

// --- answers ----------------------------------------------------------------

void UIBaseRobotModel::ReceiveAIMessage(const QString&, const QString& reason, const QString& body,
                                        const QString&, const QString&, const QString& chatId)
{
    HandleAutoReplyResult(chatId, QStringLiteral("message"), QStringLiteral("200"), reason, body);
}

void UIBaseRobotModel::DispatchAutoReplyResult(const QString& chatId, const QString& type, const QString& code,
                                               const QString& reason, const QString& body)
{
    HandleAutoReplyResult(chatId, type, code, reason, body);
}

// Applies an answer to its chat. Answers to create, message and hold may carry actions; other
// types, such as the answer to close, are ignored, and so is an answer for a chat no longer held.
void UIBaseRobotModel::HandleAutoReplyResult(const QString& chatId, const QString& type, const QString& code,
                                             const QString& reason, const QString& body)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item)
        return;
    if (type == QLatin1String("create")) {
        FlushRobotMessages(chatId);
        // Flushing may have replaced the item.
        item = GetChatItemByChatId(chatId);
        if (!item)
            return;
        const QString server = AnswerBodies::RobotServer(body);
        // An answer without a server keeps the one stored before.
        if (!server.isEmpty())
            m_robotServers.insert(chatId, server);
    } else if (type != QLatin1String("message") && type != QLatin1String("hold")) {
        return;
    }
    if (!ParseAutoReplyActions(code, reason, body, item))
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral(__FILE__), __LINE__,
                                                QStringLiteral("auto replay message parse error!!!!"));
}

// Returns false just when the answer was readable but held no actions, which the caller logs.
// Errors go to ReportRobotError and count as handled.
bool UIBaseRobotModel::ParseAutoReplyActions(const QString& code, const QString& reason, const QString& body,
                                             MChatItemData* item)
{
    // An empty body leaves the actions already queued in place; the cancelling below is for
    // answers with content.
    if (body.isEmpty()) {
        ReportRobotError(item, QStringLiteral("code:%1, reason:%2, body:%3").arg(code, reason, body), code);
        return true;
    }
    // A newer answer replaces what is still waiting from the last one, so the visitor does not get
    // replies to an outdated question. This happens even if the new body turns out to be
    // unreadable.
    CancelRobotActions(item->GetUserId(), item->GetChatId());
    const AnswerBodies::RobotReply reply = AnswerBodies::ReadRobotReply(body);
    switch (reply.kind) {
    case AnswerBodies::RobotReply::Unreadable: {
        const int number = code.toInt();
        // Codes from 500 to 999 are shown with 10 in front: 502 becomes 10502, while 404 stays
        // 404. Text that is not a number converts to 0 and is shown unchanged.
        const QString pattern = number > 499 && number < 1000 ? QStringLiteral("code:10%1, reason:%2")
                                                              : QStringLiteral("code:%1, reason:%2");
        ReportRobotError(item, pattern.arg(code, QString::fromUtf8(kCommFailure)), code);
        return true;
    }
    case AnswerBodies::RobotReply::Refused:
        ReportRobotError(item,
                         QStringLiteral("code:%1  reason:AI机器人未学习此话术，请人工介入并联系AI客服补充话术。")
                             .arg(reply.answerCode),
                         code);
        return true;
    case AnswerBodies::RobotReply::NoActions:
        return false;
    case AnswerBodies::RobotReply::Actions:
        break;
    }
    for (const AnswerBodies::Fields& action : reply.actions)
        QueueRobotAction(action, item);
    return true;
}

// Drops waiting actions that match both visitor and chat, leaving those of other chats to run.
void UIBaseRobotModel::CancelRobotActions(const QString& userId, const QString& chatId)
{
    for (auto it = m_queuedActions.begin(); it != m_queuedActions.end();) {
        RobotAutoReplyMessageData* record = it.value();
        if (record->userId != userId || record->chatId != chatId) {
            ++it;
            continue;
        }
        // Stopped at once because deleteLater leaves the timer alive for a while, and it could
        // still fire.
        it.key()->stop();
        it.key()->deleteLater();
        delete record;
        // erase returns the next entry, so the loop must not advance the iterator itself here.
        it = m_queuedActions.erase(it);
    }
}

// Gives the action its own single-shot timer. Delays count from now and do not add up: actions
// with delays 2 and 5 run after 2 and 5 units, not 2 and 7.
void UIBaseRobotModel::QueueRobotAction(const QMap<QString, QString>& values, MChatItemData* item)
{
    auto* record = new RobotAutoReplyMessageData;
    record->content = values.value(QStringLiteral("content"));
    record->delayTime = values.value(QStringLiteral("delayTime")).toInt();
    record->actionType = values.value(QStringLiteral("actionType"));
    record->id = values.value(QStringLiteral("id"));
    // Ids are kept instead of the item pointer, because the item may be replaced or deleted before
    // the timer fires.
    record->userId = item->GetUserId();
    record->chatId = item->GetChatId();
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &UIBaseRobotModel::R_SendAutoReplay);
    m_queuedActions.insert(timer, record);
    // With a unit of 1000, a delayTime of 3 waits 3000 ms. Missing or unreadable delays are 0 and
    // negative ones are raised to 0, so they run on the next pass of the event loop.
    timer->start(qMax(0, record->delayTime) * m_delayUnitMs);
}

void UIBaseRobotModel::R_SendAutoReplay()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    // Out of the queue before it runs: an action may cancel its chat's others.
    std::unique_ptr<RobotAutoReplyMessageData> record(m_queuedActions.take(timer));
    // The timer is still emitting its signal at this point, so it cannot be deleted directly.
    if (timer)
        timer->deleteLater();
    if (!record)
        return;
    // The visitor may have left or started another chat since the action was queued; an action
    // meant for the old chat must not run in the new one.
    MChatItemData* item = GetChatItem(record->userId);
    if (!item || item->GetChatId() != record->chatId)
        return;
    ProcessRobotAutoReplyMessage(record.get(), item);
}

// Turns one action into its bus signal; unknown action types do nothing. The record must outlive
// the call, since type and content refer into it. R_SendAutoReplay ensures this by owning the
// record outside the queue, where a cancel cannot reach it.
void UIBaseRobotModel::ProcessRobotAutoReplyMessage(RobotAutoReplyMessageData* record, MChatItemData* item)
{
    const QString& type = record->actionType;
    const QString& content = record->content;
    if (type == QLatin1String("replyMessage")) {
        if (content.isEmpty())
            return;
        // A chat not joined gets the reply with the join flag false, whatever pushrobotmsg says. A
        // joined chat gets it with the flag true if pushrobotmsg is "0"; with any other value
        // nothing is emitted.
        if (!IsJoinedChat(item))
            emit S_SendAutoRobotReplyMessage(item, content, false, record->id);
        else if (IUIController::GetInstance()->GetConfigValue(QStringLiteral("pushrobotmsg"), QStringLiteral("0"))
                 == QLatin1String("0"))
            emit S_SendAutoRobotReplyMessage(item, content, true, record->id);
    } else if (type == QLatin1String("closeChat")) {
        emit S_CloseChat(item);
    } else if (type == QLatin1String("setCard")) {
        emit S_SetChatCard(item, content);
    } else if (type == QLatin1String("saveCard")) {
        emit S_SaveChatCard(item);
    } else if (type == QLatin1String("inputting")) {
        emit S_Inputting(item, content);
    } else if (type == QLatin1String("hold")) {
        // Asks the service again with empty content; the answer comes back as type "hold" and may
        // queue further actions.
        RequestAutoReplyMessage(QStringLiteral("hold"), record->userId, record->chatId, QString());
    } else if (type == QLatin1String("transChat")) {
        emit S_HiddenTransChat(item, content);
    } else if (type == QLatin1String("addWeixin")) {
        emit S_DoAddFriendProtocol(item, content);
    } else if (type == QLatin1String("findWeixin")) {
        emit S_DoSearchFriendProtocol(item, content);
    }
}

// Does nothing here, so a failed answer leaves no trace: ParseAutoReplyActions reports it as
// handled and no log line is written.
void UIBaseRobotModel::ReportRobotError(MChatItemData*, const QString&, const QString&) {}

void UIBaseRobotModel::SetChatListModel(UIBaseChatTreeModel* listModel)
{
    m_chatListModel = listModel;
}

// Flags the chat in the list, if one is set, and writes the error into its transcript as a system
// line. records must not be null.
void UIBaseRobotModel::ShowRobotError(UIBaseChatRecordModel* records, MChatItemData* item, const QString& text)
{
    // The setting is compared with "0", so any other value shows the error, unlike IsSettingOn,
    // which requires "1".
    if (!item
        || IUIController::GetInstance()->GetConfigValue(QStringLiteral("isautoreplayremind"), QStringLiteral("0"))
               == QLatin1String("0"))
        return;
    if (m_chatListModel)
        m_chatListModel->NotifyRobotAutoReplayError(item);
    records->AddSystemInfo(item, QStringLiteral("自动应答机器人服务：%1").arg(text));
}

// --- bus slots --------------------------------------------------------------

void UIBaseRobotModel::R_OnChatItemCloseClicked(QString vid, QString cid)
{
    MChatItemData* item = GetChatItem(vid);
    // The close request is sent while the item is still held, and just when the visitor's current
    // chat is the one that was closed.
    if (item && item->GetChatId() == cid && IsSettingOn(QStringLiteral("isautoreply")))
        IProtocolAgent::GetInstance()->GetAutoReplyMessage(QStringLiteral("close"), item->GetUserId(),
                                                           item->GetChatId(), QString(), {});
    RemoveChatItem(vid);
    // A chat the robot never took keeps its lines waiting no longer.
    qDeleteAll(m_pendingMessages.take(cid));
}

// obj serves to find the visitor id; what is removed is the model's own copy, and obj itself is
// left alone.
void UIBaseRobotModel::R_OnRemoveChatItemData(MChatItemData* obj)
{
    if (obj)
        RemoveChatItem(obj->GetUserId());
}

void UIBaseRobotModel::R_OnAddChatItemData(MChatItemData* obj)
{
    // An item already held is kept as it is and not refreshed from obj.
    if (!obj || HasChatItem(obj->GetUserId()))
        return;
    AddChatItem(obj);
    // Has to come after the item is added, or the replayed messages would find no chat and be
    // parked again.
    FlushRobotMessages(obj->GetChatId());
}

// The answer is matched by chat id alone; the visitor id that comes with it is not used.
void UIBaseRobotModel::R_GetAutoReplyMessageFinished(QString code, QString reason, QString body, QString type,
                                                     QString, QString chatid)
{
    DispatchAutoReplyResult(chatid, type, code, reason, body);
}

// Actions still queued for the visitor are not cancelled here; R_SendAutoReplay finds no item for
// them and drops them.
void UIBaseRobotModel::R_RemoveChatItem(QString vid)
{
    RemoveChatItem(vid);
}

void UIBaseRobotModel::R_Received_Im_AI_Robot_Message(QString chatId)
{
    JoinInChatById(chatId);
}

void UIBaseRobotModel::R_ReceiveMessage(Im_Message msg)
{
    ReceiveMessage(msg);
}

void UIBaseRobotModel::R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType)
{
    CloseRobotChat(chatid, vid, closeType);
}

void UIBaseRobotModel::R_CreateTempChat(UIChatInfo* pInfo)
{
    StartRobotChat(pInfo);
}

void UIBaseRobotModel::R_CreateTransferChat(UIChatInfo* pinfo, QString)
{
    if (pinfo)
        StartRobotChat(pinfo);
}

// Supplies the fixed code, reason and type that a pushed answer lacks, so it can follow the same
// path as a requested one.
void UIBaseRobotModel::R_ReceiveAIMessage(QString vid, QString chatId, QString body)
{
    ReceiveAIMessage(QStringLiteral("200"), QStringLiteral("Ok"), body, QStringLiteral("message"), vid, chatId);
}
