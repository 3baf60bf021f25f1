/*
 * Carries out what the agent does in the lists, trees and chat pages. Bus signals connected in
 * Init arrive in the R_ slots, which check the row or node they got; the action methods behind
 * them ask for the right where one is needed, send through the protocol agent and bring the local
 * conversation store into line. The close paths share m_endedChats: it is filled when a chat ends
 * or its row shows it ended, and a chat leaves it when it is closed, cleared or opened again.
 * m_pendingInviteTexts links an invitation sent from the visitor table to the service's later
 * answer.
 */
#include "ConversionController.h"

#include "UIContactTreeModel.h"

#include "AgentRights.h"
#include "ChatCloseWatch.h"
#include "UIChatRecordModel.h"

#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "HistoryMessageController.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "UICommUtilsHelper.h"
#include "UICommonDataModel.h"
#include "UIMainController.h"
#include "UIWSChatRecordModel.h"
#include "UtilsHelper.h"

#include "DbUiConversationService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "GlobalConfig.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "SessionService.h"
#include "UIChatInfo.h"
#include "UIHistoryInfo.h"
#include "UIUserInfo.h"

#include <QUrl>

#include <json/value.h>
#include <json/writer.h>

namespace {

// Both texts are kept as plain bytes and decoded with QString::fromUtf8 where they are shown, so
// the compiler has to store them as UTF-8.
const char kTipTitle[] = "提示";
const char kCloseNotTakenTip[] = "对话关闭失败，该对话仍在进行中！";

IProtocolAgent* Agent()
{
    return IProtocolAgent::GetInstance();
}

DbUiService* Data()
{
    return DbUiService::GetInstance();
}

// Goes through UTF-8 because Json::Value holds bytes, not QString's UTF-16; Chinese names and
// bodies pass through unchanged.
Json::Value ToJson(const QString& text)
{
    return Json::Value(text.toUtf8().toStdString());
}

// The models send the agent's messages through IUIChatSender.
const bool kChatSenderInstalled = UIServiceSlot<IUIChatSender>::InstallSingleton<ConversionController>();
} // namespace

ConversionController::ConversionController()
    : QObject(nullptr)
{
}

// The gate is taken down only while it is still this object, so a gate installed by someone else
// in the meantime stays in place.
ConversionController::~ConversionController()
{
    if (IUIChatCloseGate::Instance() == this)
        IUIChatCloseGate::Install(nullptr);
}

// Each connection names this object as its receiver or context, so Qt drops them all when it is
// destroyed, the lambdas included.
void ConversionController::Init()
{
    // A second wiring would send every action twice.
    if (m_wired)
        return;
    m_wired = true;
    IUIChatCloseGate::Install(this);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_OnClickMonitorChatItem, this,
            &ConversionController::R_OnClickMonitorChatItem);
    connect(bus, &CommonSignalController::S_OnContactSingleClick, this, &ConversionController::R_OnContactSingleClick);
    connect(bus, &CommonSignalController::S_OnContactDoubleClick, this, &ConversionController::R_OnContactDoubleClick);
    connect(bus, &CommonSignalController::S_OnCommonTreeMenuClick, this,
            &ConversionController::R_OnCommonTreeMenuClick);
    connect(bus, &CommonSignalController::S_OnChatItemCloseClicked, this,
            &ConversionController::R_OnChatItemCloseClicked);
    connect(bus, &CommonSignalController::S_CloseChat, this, &ConversionController::R_CloseChat);
    connect(bus, &CommonSignalController::S_ReceiveChatCloseMsg, this, &ConversionController::R_ReceiveChatCloseMsg);
    connect(bus, &CommonSignalController::S_Inputting, this, &ConversionController::R_Inputting);
    connect(bus, &CommonSignalController::S_OnSendComposingToVisitor, this,
            &ConversionController::R_OnSendComposingToVisitor);
    connect(bus, &CommonSignalController::S_HiddenTransChat, this, &ConversionController::R_HiddenTransChat);
    connect(bus, &CommonSignalController::S_OnInviteEvaluationBtnClick, this,
            &ConversionController::R_OnInviteEvaluationBtnClick);
    connect(bus, &CommonSignalController::S_OnSendFile, this, &ConversionController::R_OnSendFile);
    connect(bus, &CommonSignalController::S_DoShieldVisitor, this, &ConversionController::R_DoShieldVisitor);
    connect(bus, &CommonSignalController::S_OnTransferChat, this, &ConversionController::R_OnTransferChat);
    connect(bus, &CommonSignalController::S_OnClickButtonMonitorVisitorItem, this,
            &ConversionController::R_OnClickButtonMonitorVisitorItem);
    connect(bus, &CommonSignalController::S_OnTransferChatToMe, this, &ConversionController::TransferChatToMe);
    connect(bus, &CommonSignalController::S_OnRandomAcceptWaitVisitor, this,
            &ConversionController::RandomAcceptWaitVisitor);
    connect(Agent(), &IProtocolAgent::S_DoExecConversationCmdFinished, this,
            &ConversionController::R_ConversationCmdFinished);
    connect(ChatCloseWatch::GetInstance(), &ChatCloseWatch::S_CloseNotTaken, this,
            &ConversionController::R_CloseNotTaken);
    // A chat that opens again under the id of one that ended is running.
    connect(bus, &CommonSignalController::S_AddChat, this, [this](UIChatInfo chat) { ChatOpens(&chat); });
    // These two signals pass a pointer, which may be null since ChatOpens checks it; S_AddChat
    // passes a copy, whose address is good only during the call. ChatOpens keeps no pointer, so
    // both forms work.
    connect(bus, &CommonSignalController::S_CreateTempChat, this, [this](UIChatInfo* chat) { ChatOpens(chat); });
    connect(bus, &CommonSignalController::S_CreateTransferChat, this,
            [this](UIChatInfo* chat, QString) { ChatOpens(chat); });
}

// Shows the refusal itself, through the function handed over here, so callers just return on
// false. Asking twice for one action can show the agent two tips; where no tip is wanted, the
// right is read from the configuration service instead, as ClearEndedChat does.
bool ConversionController::Permitted(const QString& key)
{
    return AgentRights::Permitted(key, &UICommUtilsHelper::ShowMessageTip);
}

// Empty when the session has no user. Used to tell the agent's own chats from those of colleagues
// before a monitor request is sent.
QString ConversionController::SessionUserId()
{
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user ? user->UserId() : QString();
}

// The sender under which outgoing messages are filed in the history; empty when the store has no
// user.
QString ConversionController::StoreUserId()
{
    UIUserInfo* user = Data()->UserInfoService()->UserInfo();
    return user ? user->UserId() : QString();
}

QString ConversionController::ControllerUserId()
{
    return UISingleton<IUIController>::GetInstance()->GetUserId();
}

// Sends first, then files the same text in the local history under the agent's id. No right is
// asked for here, and the history entry does not wait for an answer from the service.
void ConversionController::SendTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type,
                                           EUSERTYPE userType, const QString& recorderId)
{
    Agent()->DoExecSendMsgCmd(text, QString(), chatId, type, userType, recorderId);
    UISingleton<HistoryMessageController>::GetInstance()->AddHistoryRecord(text, chatId, StoreUserId(), type);
}

void ConversionController::SendRichTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type,
                                               EUSERTYPE userType, const QString& recorderId, const QString& extra)
{
    Agent()->DoExecSendRichTextMsgCmd(text, chatId, type, userType, recorderId, extra);
    UISingleton<HistoryMessageController>::GetInstance()->AddHistoryRecord(text, chatId, StoreUserId(), type);
}

// The text and recorder id stay empty and the name travels in the second argument. Unlike the text
// methods, this one adds no history record.
void ConversionController::SendFileMessage(const QString& fileName, const QString& target, EMESSAGETYPE type,
                                           EUSERTYPE userType)
{
    // The upload that precedes it was already checked.
    Agent()->DoExecSendMsgCmd(QString(), fileName, target, type, userType, QString());
}

void ConversionController::SendFile(MChatItemData* row, const QString& fileName, EMESSAGETYPE type)
{
    if (!row)
        return;
    // The cast translates nothing: the row's item type has to carry a valid EUSERTYPE value
    // already.
    UploadFile(fileName, row->GetChatId(), type, EUSERTYPE(row->GetItemType()));
}

// Only E_MSG_FILE and E_MSG_SCREENSHOTS have a kind name. A different type leaves the kind empty
// and is logged and dropped before the right is asked for, so the agent sees no tip about it. A
// missing configuration or user does not stop the upload: the address or company id is then passed
// on empty.
void ConversionController::UploadFile(const QString& fileName, const QString& chatId, EMESSAGETYPE type,
                                      EUSERTYPE userType)
{
    QString kind;
    if (type == E_MSG_FILE)
        kind = QStringLiteral("file");
    else if (type == E_MSG_SCREENSHOTS)
        kind = QStringLiteral("screenShots");
    if (kind.isEmpty()) {
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("control\\ConversionController"), 247,
                                                QStringLiteral("未知的文件上传类型！！！"));
        return;
    }
    if (!Permitted(GlobalConst::PermSendFile))
        return;
    GlobalConfig* global = Data()->PersonalConfigService()->GetGlobalConfig();
    const QString url = global ? global->GetValueByKey(QStringLiteral("fileUploadURL")) : QString();
    UIUserInfo* user = Data()->UserInfoService()->UserInfo();
    const QString companyId = user ? user->CompanyId() : QString();
    Agent()->DoUploadFile(url, fileName, kind, chatId, companyId, userType);
}

void ConversionController::SendComposing(const QString& chatId)
{
    if (chatId.isEmpty())
        return;
    Agent()->DoExecCommChatMessageCmd(chatId, E_CHATACTION_COMPOSING, QString());
}

// True means the command went out, not that the visitor was reached. The outcome comes later in
// R_ConversationCmdFinished, matched by the visitor id, so a caller that wants a confirmation has
// to register its text under that same id.
bool ConversionController::InviteChat(const QString& staticId, const QString& visitorId)
{
    if (!Permitted(GlobalConst::PermInviteChat))
        return false;
    Agent()->DoExecConversationCmd(staticId, visitorId, QStringLiteral("invite"));
    return true;
}

// Asks for the same right as InviteChat; only the command word differs.
bool ConversionController::ForceInviteChat(const QString& staticId, const QString& visitorId)
{
    if (!Permitted(GlobalConst::PermInviteChat))
        return false;
    Agent()->DoExecConversationCmd(staticId, visitorId, QStringLiteral("forceInvite"));
    return true;
}

void ConversionController::MonitorChat(const QString& chatId)
{
    if (!Permitted(GlobalConst::PermMonitorVisitorChat))
        return;
    Agent()->DoExecSendMonitorChatCmd(chatId);
}

// Ends a chat at the service and takes it out of the local store at once, without waiting for the
// answer. If the service turns out to list the chat still, ChatCloseWatch reports it and
// R_CloseNotTaken puts it back.
void ConversionController::CloseChat(const QString& chatId, bool keepCached)
{
    if (!Permitted(GlobalConst::PermKillChat))
        return;
    // QSet::remove answers whether the id was present, so this one call both reads and clears the
    // mark. It comes after the permission check: a refused close leaves the mark as it was.
    const bool ended = m_endedChats.remove(chatId);
    Agent()->DoExecCommChatMessageCmd(chatId, E_CHATACTION_CLOSE, QString());
    // A running chat's lists are passed over until the service says what it
    // did with the close; an ended one may open again at once.
    if (!ended)
        ChatCloseWatch::GetInstance()->CloseSent(chatId);
    Data()->ConversationService()->RemoveChatInfoByChatId(chatId, keepCached);
    UISingleton<UIMainController>::GetInstance()->UpdateChatCount();
}

void ConversionController::InviteEvaluation(const QString& chatId)
{
    Agent()->DoExecCommChatMessageCmd(chatId, E_CHATACTION_EVALUATE, QString());
}

void ConversionController::SaveSummary(const QString& summary, const QString& note, const QString& chatId)
{
    Agent()->DoSaveSummary(summary, note, chatId);
}

// Needs the right to shield and no separate right to end chats, even when flag is 1 and the chat
// is closed as well. With a different flag the visitor is shielded and the chat goes on.
void ConversionController::ShieldVisitor(const QString& id, const QString& ip, const QString& type,
                                         const QString& expires, const QString& note, const QString& chatId, int flag)
{
    if (!Permitted(GlobalConst::PermShieldVisitor))
        return;
    Agent()->DoShieldVisitor(id, ip, type, expires, note);
    if (flag != 1)
        return;
    Agent()->DoExecCommChatMessageCmd(chatId, E_CHATACTION_CLOSE, QString());
    // Read before the chat is removed from the store below, because the close message needs the
    // view id that the store looks up by chat.
    const QString viewId = Data()->ConversationService()->GetViewIdByChatId(chatId);
    // Every view treats the chat as closed.
    UISingleton<CommonSignalController>::GetInstance()->EmitReceiveChatCloseMsg(chatId, viewId,
                                                                                QStringLiteral("close"));
    Data()->ConversationService()->RemoveChatInfoByChatId(chatId, true);
}

// Hands over openly, with hidden=false. The last two arguments are ignored: the stored history
// goes along whatever the flag says, and the summary is not sent.
void ConversionController::TransferChat(const QString& viewId, const QString& userId, bool, const QString&)
{
    DoTransferChat(viewId, userId, false);
}

// The view id serves twice: to find the chat, and as the visitorId of the request. An unknown view
// ends here before the right is asked for, so it brings no tip.
void ConversionController::DoTransferChat(const QString& viewId, const QString& userId, bool hidden)
{
    const QString chatId = Data()->ConversationService()->GetChatIdByViewId(viewId);
    if (chatId.isEmpty())
        return;
    if (!Permitted(GlobalConst::PermTransChat))
        return;
    const QString ownId = ControllerUserId();
    // The history is read from the cache while the form is built, so this has to stay ahead of the
    // removal at the end.
    Agent()->DoTransChat(BuildTransferForm(viewId, ownId, userId, chatId, BuildHistoryText(chatId), hidden));
    UISingleton<UIMainController>::GetInstance()->TransChatSent(viewId, ownId, 2);
    Data()->ConversationService()->RemoveChatInfoByChatId(chatId, true);
}

// The reverse of DoTransferChat: the colleague is the sender, this agent the receiver, and the
// transfer is always hidden. The local conversation store is left alone, as the chat is arriving
// and not leaving. Of the two rights, the second is asked for only when the first is held, so a
// refusal shows one tip at most.
void ConversionController::TransferChatToMe(const QString& visitorId, const QString& chatId, const QString& agentId)
{
    if (chatId.isEmpty())
        return;
    // A colleague's chat is taken by one who may watch it: handing chats
    // over is not enough.
    if (!Permitted(GlobalConst::PermMonitorVisitorChat) || !Permitted(GlobalConst::PermTransChat))
        return;
    Agent()->DoTransChat(
        BuildTransferForm(visitorId, agentId, ControllerUserId(), chatId, BuildHistoryText(chatId), true));
    // Every message of the chat received so far is in that history: still
    // queued for the chat's arrival as the agent's own, it would show twice.
    UISingleton<UIWSChatRecordModel>::GetInstance()->DropPendingMessages(chatId);
}

// The node's key identifies the visitor in the request, next to the GroupId value the node
// carries.
void ConversionController::AcceptQueuedVisitor(MContactItemData* node)
{
    if (!node)
        return;
    if (!Permitted(GlobalConst::PermAcceptChat))
        return;
    Agent()->DoExecSendAcceptActionCmd(node->GetValueByKey(QStringLiteral("GroupId")), node->GetKey());
}

void ConversionController::RandomAcceptWaitVisitor()
{
    if (!Permitted(GlobalConst::PermAcceptChat))
        return;
    Agent()->DoExecRandomSendAcceptActionCmd();
}

// Temporary chats are passed over in silence, as is a null chat.
void ConversionController::PostChatCardOrder(UIChatInfo* chat)
{
    if (!chat || chat->TempChat())
        return;
    Data()->ExtendConfigService()->ExtendPostCardOrderInfo(chat->ChatId());
}

// Builds an array with one object per record, then writes it as text and turns each byte into two
// hex digits. The opening bracket of a filled list, for example, becomes 5b. With no entries the
// root stays null, so the text is the word null and a line break, 6e756c6c0a, not an empty string.
QString ConversionController::BuildHistoryText(const QString& chatId)
{
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    QList<UIHistoryInfo*> list = cache->GetHistoryListByChatId(chatId);
    Json::Value root; // null until the first entry
    Json::ArrayIndex index = 0;
    for (UIHistoryInfo* record : list) {
        if (!record)
            continue;
        // Only plain messages are dropped for an empty body; records of other types are kept even
        // without one.
        if (record->Type() == E_MSG_MESSAGE && record->Body().isEmpty())
            continue;
        Json::Value entry(Json::objectValue);
        entry["from"] = ToJson(record->From());
        entry["chatid"] = ToJson(record->ChatId());
        // A type without a record name leaves the "type" member out altogether; the entry itself
        // is still sent.
        const QString typeName = UtilsHelper::RecordKindOfMessageType(record->Type());
        if (!typeName.isEmpty())
            entry["type"] = ToJson(typeName);
        entry["body"] = ToJson(record->Body());
        // Time of day only: the receiver gets no date, so the order of the entries is what tells
        // messages of different days apart.
        entry["time"] = ToJson(record->Time().toString(QStringLiteral("hh:mm:ss")));
        // The index moves on only for entries that are kept, so the array has no gaps: of three
        // records with the second one skipped, the others land at 0 and 1.
        root[index++] = entry;
    }
    // The list is given back once its values are copied into the JSON; the records must not be
    // touched after this.
    cache->FreeHistoryList(&list);
    Json::StyledWriter writer;
    const std::string text = writer.write(root);
    return QString::fromLatin1(QByteArray::fromStdString(text).toHex());
}

QString ConversionController::BuildTransferForm(const QString& visitorId, const QString& fromId, const QString& toId,
                                                const QString& chatId, const QString& history, bool hidden)
{
    const auto enc = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // All six values go into one arg call, which fills the places in a single pass. Chained calls
    // would search text already filled in: a value "a b" is encoded as "a%20b", and its %20 would
    // be taken for a place marker by the next call.
    return QStringLiteral("visitorId=%1&u=%2&toId=%3&chatId=%4&msg=%5&hidden=%6")
        .arg(enc(visitorId), enc(fromId), enc(toId), enc(chatId), enc(history),
             hidden ? QStringLiteral("true") : QStringLiteral("false"));
}

// The row's own state decides whether the chat has ended. Three ways follow: ended and no right to
// end chats, the row is just cleared; ended with the right, CloseChat sends the close but sets no
// watch; still running, CloseChat asks for the right and may refuse with a tip.
void ConversionController::R_CloseChat(MChatItemData* dataObj)
{
    if (!dataObj)
        return;
    const bool ended = dataObj->GetChatState() == E_CHATITEM_CLOSED
        || dataObj->GetChatState() == E_CHATITEM_MONITOR_CLOSED;
    // Marked before the calls below because CloseChat takes no state argument: it learns from this
    // set that the chat has ended and needs no watching.
    if (ended)
        m_endedChats.insert(dataObj->GetChatId());
    if (!ClearEndedChat(dataObj->GetChatId(), ended, true))
        CloseChat(dataObj->GetChatId(), true);
}

// Can be empty when the row has no chat id and the cache has no chat for the visitor; callers
// treat that as nothing to close.
QString ConversionController::RowChatId(const QString& vid, const QString& cid)
{
    if (!cid.isEmpty())
        return cid;
    UIChatInfo* chat = UISingleton<UICommonDataModel>::GetInstance()->GetChatByVid(vid);
    return chat ? chat->ChatId() : QString();
}

// Answers only whether the row may go; the close itself happens in R_OnChatItemCloseClicked. The
// mark set here is what that slot later reads, as its signal brings ids and no state. The set is
// checked before the right, so an ended chat never brings up a refusal.
bool ConversionController::MayCloseChatRow(const QString& vid, const QString& cid, bool ended)
{
    const QString chatId = RowChatId(vid, cid);
    if (chatId.isEmpty())
        return true;
    // The row that shows its chat ended is cleared as one the service ended.
    if (ended)
        m_endedChats.insert(chatId);
    return m_endedChats.contains(chatId) || Permitted(GlobalConst::PermKillChat);
}

// Differs from R_CloseChat in its source for the state, which is the set and not the row, and in
// passing false for keepCached.
void ConversionController::R_OnChatItemCloseClicked(QString vid, QString cid)
{
    cid = RowChatId(vid, cid);
    if (cid.isEmpty())
        return;
    // The bus tells no state: an ended chat is known from its end, or from its
    // row when the list asked the gate.
    if (!ClearEndedChat(cid, m_endedChats.contains(cid), false))
        CloseChat(cid, false);
}

// The id stays marked until the chat is closed, its row is cleared or it opens again. Without this
// mark, the ✕ of a chat the service ended would be handled as the end of a running one.
void ConversionController::R_ReceiveChatCloseMsg(QString chatId, QString, QString)
{
    if (!chatId.isEmpty())
        m_endedChats.insert(chatId);
}

// Drops a mark left from the chat's earlier end. If it stayed, CloseChat would take the running
// chat for an ended one and set no watch on its close.
void ConversionController::ChatOpens(const UIChatInfo* chat)
{
    if (chat)
        m_endedChats.remove(chat->ChatId());
}

// Runs when ChatCloseWatch reports a close that was not taken. The order matters: fetch the chat
// afresh, drop the queued lines, put it back in the store, then announce it to the views and tell
// the agent.
void ConversionController::R_CloseNotTaken(QString chatId)
{
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    // The chat as the service lists it now, not a copy kept from before.
    cache->RemoveChatCache(chatId);
    const UIChatInfo* listed = cache->GetChatInfoByChatId(chatId);
    // A chat that is no longer listed, or that now belongs to another agent, is not brought back,
    // and no tip appears.
    if (!listed || listed->CustomerID() != ControllerUserId())
        return;
    // A copy, so that the change below does not touch the cache's own entry.
    UIChatInfo chat(*listed);
    // It began before it shows again: its page asks for its whole record,
    // which holds the lines that came meanwhile as well.
    chat.NewChat(false);
    // Both message models are emptied of queued lines for this chat before it is announced; the
    // page loads the whole record, and lines still queued would show a second time.
    UISingleton<UIChatRecordModel>::GetInstance()->DropPendingMessages(chatId);
    UISingleton<UIWSChatRecordModel>::GetInstance()->DropPendingMessages(chatId);
    DbUiConversationService* conversations = Data()->ConversationService();
    conversations->AddChat(conversations->CreateInfo(&chat));
    UISingleton<UIMainController>::GetInstance()->UpdateChatCount();
    UISingleton<CommonSignalController>::GetInstance()->EmitAddChat(chat);
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("close of chat %1 not taken: the service still lists it").arg(chatId));
    UICommUtilsHelper::ShowMessageTip(QString::fromUtf8(kTipTitle), QString::fromUtf8(kCloseNotTakenTip));
}

// False means nothing was done and the caller goes on to CloseChat. That is also the answer for an
// ended chat when the agent does hold the right: the close is then sent as usual. The right is
// read directly and not through Permitted, which would show the refusal this method is there to
// spare the agent.
bool ConversionController::ClearEndedChat(const QString& chatId, bool ended, bool keepCached)
{
    // Clearing the row of a chat that has already ended ends nothing: it needs
    // no right, and the row goes without a refusal beside it.
    if (!ended || Data()->PersonalConfigService()->HasPermissionByKey(GlobalConst::PermKillChat))
        return false;
    m_endedChats.remove(chatId);
    Data()->ConversationService()->RemoveChatInfoByChatId(chatId, keepCached);
    UISingleton<UIMainController>::GetInstance()->UpdateChatCount();
    return true;
}

void ConversionController::R_Inputting(MChatItemData* objData, QString)
{
    if (objData)
        SendComposing(objData->GetChatId());
}

void ConversionController::R_OnSendComposingToVisitor(MChatItemData* objData)
{
    if (objData)
        SendComposing(objData->GetChatId());
}

// The row's user id is passed as the view id, from which DoTransferChat finds the chat.
void ConversionController::R_HiddenTransChat(MChatItemData* objData, QString userid)
{
    if (objData)
        DoTransferChat(objData->GetUserId(), userid, true);
}

void ConversionController::R_OnInviteEvaluationBtnClick(QString chatId, QString)
{
    InviteEvaluation(chatId);
}

void ConversionController::R_OnSendFile(MChatItemData* dataObj, QString fileName, EMESSAGETYPE msgType)
{
    SendFile(dataObj, fileName, msgType);
}

void ConversionController::R_DoShieldVisitor(QString id, QString ip, QString type, QString expires, QString note,
                                             QString chatId, int flag)
{
    ShieldVisitor(id, ip, type, expires, note, chatId, flag);
}

void ConversionController::R_OnTransferChat(QString vid, QString userid, bool hasHistory, QString summary)
{
    TransferChat(vid, userid, hasHistory, summary);
}

// The agent's own chats are left out, since watching is meant for chats served by someone else;
// the right is checked in MonitorChat.
void ConversionController::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    if (!dataObj)
        return;
    if (dataObj->GetInfoByKey(QStringLiteral("customerId")) != SessionUserId())
        MonitorChat(dataObj->GetChatId());
}

void ConversionController::R_OnContactSingleClick(MContactItemData* item)
{
    if (!item || item->GetNodeType() != E_UI_MODEL_MONITOR_CHAT_VISITOR)
        return;
    if (item->GetValueByKey(QStringLiteral("CustomerID")) != SessionUserId())
        MonitorChat(item->GetChatId());
}

// What a double click does depends on the node: a queued visitor is accepted, a monitored chat is
// treated like a single click, own chats still left out, and an online visitor is invited only
// while the status is browsing. Other nodes do nothing.
void ConversionController::R_OnContactDoubleClick(MContactItemData* item)
{
    if (!item)
        return;
    switch (item->GetNodeType()) {
    case E_UI_MODEL_QUEUE_VISITOR:
        AcceptQueuedVisitor(item);
        break;
    case E_UI_MODEL_MONITOR_CHAT_VISITOR:
        R_OnContactSingleClick(item);
        break;
    case E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR:
        if (Data()->VisitorService()->GetVMStatus(item->GetUserId()) == E_VISITOR_STATUS_BROWSE)
            InviteChat(item->GetStaticId(), item->GetUserId());
        break;
    default:
        break;
    }
}

// The menu keys are compared without regard to case. Invitations sent from here register no
// confirmation text, so the service's answer to them brings up no message.
void ConversionController::R_OnCommonTreeMenuClick(QString type, MContactItemData* item)
{
    if (!item)
        return;
    if (type.compare(GlobalConst::MonitorVisitorChat, Qt::CaseInsensitive) == 0) {
        if (item->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_VISITOR) {
            MonitorChat(item->GetChatId());
        } else if (item->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_COLLEAGUE) {
            // A colleague's node stands for every chat filed under it: one refusal, or all watched.
            if (!Permitted(GlobalConst::PermMonitorVisitorChat))
                return;
            // The command is sent directly because MonitorChat would ask for the right again for
            // each child.
            for (MContactItemData* child : UIContactTreeModel::GetInstance()->GetChildItems(item->GetKey()))
                Agent()->DoExecSendMonitorChatCmd(child->GetChatId());
        }
    } else if (type.compare(GlobalConst::InviteChat, Qt::CaseInsensitive) == 0) {
        InviteChat(item->GetStaticId(), item->GetUserId());
    } else if (type.compare(GlobalConst::DirectChat, Qt::CaseInsensitive) == 0) {
        ForceInviteChat(item->GetStaticId(), item->GetUserId());
    }
}

// The two Chinese labels and the two English words send the same commands, but only the labels
// register a text to show later. Texts are kept per visitor: a second click before the answer
// replaces the first text, and a refused invitation registers none.
void ConversionController::R_OnClickButtonMonitorVisitorItem(QString type, MMonitorVisitorData* dataObj)
{
    if (!dataObj)
        return;
    // The table's own buttons confirm to the agent, once the service answered.
    const QString vid = dataObj->GetVid();
    if (type == QStringLiteral("直接对话")) {
        if (ForceInviteChat(dataObj->GetStaticId(), vid))
            m_pendingInviteTexts.insert(vid, QStringLiteral("直接邀请对话发送成功！"));
    } else if (type == QStringLiteral("邀请对话")) {
        if (InviteChat(dataObj->GetStaticId(), vid))
            m_pendingInviteTexts.insert(vid, QStringLiteral("邀请对话发送成功！"));
    } else if (type == QStringLiteral("direct")) {
        ForceInviteChat(dataObj->GetStaticId(), vid);
    } else if (type == QStringLiteral("invite")) {
        InviteChat(dataObj->GetStaticId(), vid);
    }
}

// Answers for visitors without a registered text are ignored. Code "200" shows the stored text; a
// different code shows the failure text with the service's reason at its end, so a reason "busy"
// gives 邀请对话发送失败：busy. Each registered text is used once.
void ConversionController::R_ConversationCmdFinished(QString visitorId, QString, QString code, QString reason)
{
    const auto pending = m_pendingInviteTexts.constFind(visitorId);
    if (pending == m_pendingInviteTexts.constEnd())
        return;
    const QString text = code == QLatin1String("200") ? *pending : QStringLiteral("邀请对话发送失败：%1").arg(reason);
    // Erased only after the text has been copied out, as the iterator no longer points to an entry
    // afterwards, and before the message box, so the entry is gone by the time the box is up.
    m_pendingInviteTexts.erase(pending);
    UICommUtilsHelper::ShowMessageBox(QString::fromUtf8(kTipTitle), text);
}
