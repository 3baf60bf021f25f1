/*
 * Keeps the items of a chat list in step with the chats, messages, notices and presence changes
 * that come over the signal bus. Init joins the bus to the R_ slots, which hand on to the On
 * methods, and these add, change, close or drop items. The items stand in a list, a map by user id
 * and an index by chat id, which InsertChatItem and DropChatItem keep in step. A change is stored
 * in the item first and then announced to the observers. Chats without a record can be held back
 * by id until a message or the setting lets them in.
 */
#include "UIBaseChatTreeModel.h"
#include "ObserverCommands.h"

#include "ChatCloseWatch.h"

#include "AgentRights.h"

#include "CommonSignalController.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MobileNumberMask.h"
#include "UICommonDataModel.h"

#include "DbUiCacheService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UICardInfo.h"
#include "UIChatUserInfo.h"
#include "UIContactInfo.h"

namespace {

bool IsAction(const QString& action, const char* word)
{
    return action.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString Number(int value)
{
    return QString::number(value);
}

// At "0" AddChatItem holds back own chats that have no record yet; with another value
// ApplyNoShowVisitorSetting lets the held ones in. The setting is read afresh at each call.
QString NoShowVisitor()
{
    return IUIController::GetInstance()->GetConfigValue(QStringLiteral("noShowVisitor"), QStringLiteral("0"));
}

} // namespace

UIBaseChatTreeModel::UIBaseChatTreeModel() = default;

UIBaseChatTreeModel::~UIBaseChatTreeModel()
{
    // The index holds bare pointers to the items, so it is emptied while they are still alive.
    m_chatIdIndex.Clear();
    qDeleteAll(m_itemList);
}

// To be called once: these connections are not unique, so a second call would make each slot run
// twice per signal. The first connection leads out to the bus, the others lead in.
void UIBaseChatTreeModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(this, &UIBaseChatTreeModel::S_RemoveChatItem, bus, &CommonSignalController::S_RemoveChatItem);
    connect(bus, &CommonSignalController::S_OnChatItemSelectChanged, this,
            &UIBaseChatTreeModel::R_OnChatItemSelectChanged);
    connect(bus, &CommonSignalController::S_OnRemoveChatItemData, this, &UIBaseChatTreeModel::R_OnRemoveChatItemData);
    connect(bus, &CommonSignalController::S_OnChatItemCloseClicked, this,
            &UIBaseChatTreeModel::R_OnChatItemCloseClicked);
    connect(bus, &CommonSignalController::S_CloseChat, this, &UIBaseChatTreeModel::R_CloseChat);
    connect(bus, &CommonSignalController::S_AddChat, this, &UIBaseChatTreeModel::R_AddChat);
    connect(bus, &CommonSignalController::S_UpdateChat, this, &UIBaseChatTreeModel::R_UpdateChat);
    connect(bus, &CommonSignalController::S_DelChat, this, &UIBaseChatTreeModel::R_DelChat);
    connect(bus, &CommonSignalController::S_CreateTempChat, this, &UIBaseChatTreeModel::R_CreateTempChat);
    connect(bus, &CommonSignalController::S_ShowNotice, this, &UIBaseChatTreeModel::R_ShowNotice);
    connect(bus, &CommonSignalController::S_GetVisitorInfoResult, this, &UIBaseChatTreeModel::R_GetVisitorInfoResult);
    connect(bus, &CommonSignalController::S_ReceiveMessage, this, &UIBaseChatTreeModel::R_ReceiveMessage);
    connect(bus, &CommonSignalController::S_CustomerPresenceChanged, this,
            &UIBaseChatTreeModel::R_CustomerPresenceChanged);
    connect(bus, &CommonSignalController::S_OtherSettingChanged, this, &UIBaseChatTreeModel::R_OtherSettingChanged);
    connect(bus, &CommonSignalController::S_CreateTransferChat, this, &UIBaseChatTreeModel::R_CreateTransferChat);
    connect(bus, &CommonSignalController::S_ReceiveChatCloseMsg, this, &UIBaseChatTreeModel::R_ReceiveChatCloseMsg);
}

// ---- accessors ----

void UIBaseChatTreeModel::SetUserId(const QString& userId)
{
    // While this id is empty no chat counts as the agent's own, and OnAddOrUpdateChat takes in
    // nothing.
    m_userId = userId;
}

MChatItemData* UIBaseChatTreeModel::GetCurrentChatItem() const
{
    return m_currentItem;
}

MChatItemData* UIBaseChatTreeModel::GetChatItemByUserId(const QString& userId) const
{
    // Null when no item has this user id; the key is matched with its letter case.
    return m_itemMap.value(userId, nullptr);
}

MChatItemData* UIBaseChatTreeModel::GetChatItemByChatId(const QString& chatId) const
{
    return m_chatIdIndex.Find(chatId, m_itemList);
}

bool UIBaseChatTreeModel::HasChatId(const QString& chatId) const
{
    return GetChatItemByChatId(chatId) != nullptr;
}

bool UIBaseChatTreeModel::HasChatItem(const QString& userId) const
{
    return m_itemMap.contains(userId);
}

// ---- slots ----

void UIBaseChatTreeModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    // Only notes the selection made elsewhere. SelectChatItem is the way to change it from here,
    // as that one also notifies the observers.
    SetCurrentChatItem(currObj);
}

void UIBaseChatTreeModel::R_OnRemoveChatItemData(MChatItemData* obj)
{
    OnRemoveChatItemData(obj);
}

void UIBaseChatTreeModel::R_OnChatItemCloseClicked(QString vid, QString)
{
    OnChatItemCloseClicked(vid);
}

void UIBaseChatTreeModel::R_CloseChat(MChatItemData* dataObj)
{
    OnCloseChat(dataObj);
}

void UIBaseChatTreeModel::R_AddChat(UIChatInfo info)
{
    // A chat that ChatCloseWatch passes over is ignored here and in R_UpdateChat, so a late report
    // does not bring back the row of a chat being closed.
    if (!PassedOver(info.ChatId()))
        OnAddChat(UIChatInfo(info));
}

void UIBaseChatTreeModel::R_UpdateChat(UIChatInfo info)
{
    if (!PassedOver(info.ChatId()))
        OnUpdateChat(UIChatInfo(info));
}

void UIBaseChatTreeModel::R_DelChat(QString chatID, QString vid)
{
    // The end of the chat has now been told, so the watch lets go of its id before the item is
    // closed; R_ReceiveChatCloseMsg does the same.
    ChatCloseWatch::GetInstance()->Forget(chatID);
    OnDelChat(chatID, vid);
}

bool UIBaseChatTreeModel::PassedOver(const QString& chatId)
{
    return ChatCloseWatch::GetInstance()->PassesOver(chatId);
}

void UIBaseChatTreeModel::R_CreateTempChat(UIChatInfo* pInfo)
{
    OnCreateTempChat(pInfo);
}

void UIBaseChatTreeModel::R_ShowNotice(CommInfo* pInfo)
{
    OnShowNotice(pInfo);
}

void UIBaseChatTreeModel::R_GetVisitorInfoResult(QString userid, UICardInfo* info)
{
    OnGetVisitorInfoResult(userid, info);
}

void UIBaseChatTreeModel::R_ReceiveMessage(Im_Message msg)
{
    OnReceiveMessage(msg);
}

void UIBaseChatTreeModel::R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                    EPRESENCESTATUS oldStatus)
{
    OnCustomerPresenceChanged(fromId, newStatus, oldStatus);
}

void UIBaseChatTreeModel::R_OtherSettingChanged()
{
    OnOtherSettingChanged();
}

void UIBaseChatTreeModel::R_CreateTransferChat(UIChatInfo* pinfo, QString msgData)
{
    OnCreateTransferChat(pinfo, msgData);
}

void UIBaseChatTreeModel::R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType)
{
    ChatCloseWatch::GetInstance()->Forget(chatid);
    OnReceiveChatCloseMsg(chatid, vid, closeType);
}

// ---- virtual behaviour ----

void UIBaseChatTreeModel::OnRemoveChatItemData(MChatItemData* item)
{
    // Drops the model's item without telling the observers, unlike RemoveChatItem.
    if (item)
        DropChatItem(item->GetUserId());
}

void UIBaseChatTreeModel::OnChatItemCloseClicked(QString vid)
{
    // The panel took its row away already; only the model's side goes.
    MChatItemData* item = GetChatItemByUserId(vid);
    if (!item)
        return;
    // Asked before the drop, because DropChatItem sets m_currentItem to null and the comparison
    // would then fail.
    const bool wasCurrent = item == m_currentItem;
    DropChatItem(vid);
    if (wasCurrent && !m_itemList.isEmpty())
        SelectChatItem(m_itemList.first());
}

void UIBaseChatTreeModel::OnCloseChat(MChatItemData* item)
{
    CloseChatItem(item);
}

void UIBaseChatTreeModel::OnAddChat(UIChatInfo info)
{
    OnAddOrUpdateChat(info);
}

void UIBaseChatTreeModel::OnUpdateChat(UIChatInfo info)
{
    OnAddOrUpdateChat(info);
}

void UIBaseChatTreeModel::OnAddOrUpdateChat(const UIChatInfo& info)
{
    // AddChatItem wants a pointer to a record it may change, hence the copy. With the user id
    // "a1", a chat whose CustomerID is "a1" goes in as "chat", one that "a1" watches as "monitor",
    // and another is ignored.
    UIChatInfo chat(info);
    if (!m_userId.isEmpty() && chat.CustomerID() == m_userId)
        AddChatItem(&chat, QStringLiteral("chat"));
    else if (!m_userId.isEmpty() && chat.IsWatch(m_userId))
        AddChatItem(&chat, QStringLiteral("monitor"));
}

void UIBaseChatTreeModel::OnDelChat(QString chatId, QString)
{
    // The item is moved to a closed state and stays in the list; ClearClosedChatItems is what
    // takes closed items out.
    if (MChatItemData* item = GetChatItemByChatId(chatId))
        CloseChatItem(item);
}

void UIBaseChatTreeModel::OnCreateTempChat(UIChatInfo* info)
{
    AddChatItem(info, QStringLiteral("chat"));
}

void UIBaseChatTreeModel::OnShowNotice(CommInfo* notice)
{
    AddNoticeItem(notice);
}

void UIBaseChatTreeModel::OnGetVisitorInfoResult(QString userid, UICardInfo* info)
{
    // The id is compared with the items' static ids, so several items of one visitor can be
    // renamed by a single answer.
    if (info)
        UpdateVisitorName(userid, info->Name());
}

void UIBaseChatTreeModel::OnReceiveMessage(Im_Message msg)
{
    // "0" marks a visitor's message and "1" a colleague's; a message with another value, or none,
    // changes nothing.
    const QString colleague = msg.GetValueByKey(QStringLiteral("colleagueMessage"));
    const int type = msg.GetMsgType();
    if (colleague == QLatin1String("0")) {
        // For a visitor, composing counts as well, so typing alone can reopen a closed item or
        // bring in a held-back chat. For a colleague it does not count below.
        if (type == E_MSG_MESSAGE || type == E_MSG_FILE || type == E_MSG_COMPOSING || type == E_MSG_SCREENSHOTS) {
            const QString chatId = msg.GetValueByKey(QStringLiteral("chatId"));
            // The update goes first: it may put a held-back chat into the list, and only then can
            // the twinkle find an item by this chat id.
            UpdateChatItemOnMessage(chatId);
            TwinkleChatItemByChatId(chatId);
        }
    } else if (colleague == QLatin1String("1")) {
        QString sender = msg.GetValueByKey(QStringLiteral("fromUserId"));
        if (sender.isEmpty())
            sender = msg.GetValueByKey(QStringLiteral("from"));
        // Done for a message of whatever type, so a colleague's composing notice already opens his
        // item, or twinkles the one he has.
        if (UIContactInfo* contact = UICommonDataModel::GetInstance()->GetColleagueMemberByID(sender)) {
            UIContactInfo copy(*contact);
            OpenColleagueChatItem(&copy);
        }
        if (type == E_MSG_MESSAGE || type == E_MSG_FILE || type == E_MSG_SCREENSHOTS) {
            // The sender's id is used as a chat id here, so an item is found only if it holds that
            // id as its chat id.
            UpdateChatItemOnMessage(sender);
            TwinkleChatItemByChatId(sender);
        }
    }
}

void UIBaseChatTreeModel::OnCustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                    EPRESENCESTATUS oldStatus)
{
    // The signal brings the new status first, while UpdateColleagueState takes the old one first.
    UpdateColleagueState(fromId, oldStatus, newStatus);
}

void UIBaseChatTreeModel::OnOtherSettingChanged()
{
    ApplyNoShowVisitorSetting();
}

void UIBaseChatTreeModel::OnCreateTransferChat(UIChatInfo* pinfo, QString)
{
    AddChatItem(pinfo, QStringLiteral("chat"));
}

void UIBaseChatTreeModel::OnReceiveChatCloseMsg(QString chatid, QString vid, QString)
{
    CloseReceivedChat(vid, chatid);
}

void UIBaseChatTreeModel::AppendChatItem(MChatItemData* item)
{
    // Touches the list alone; InsertChatItem, which calls this, fills the index and the map.
    m_itemList.append(item);
}

// ---- the observer hooks ----

void UIBaseChatTreeModel::Lazy_RemoveCache(QString, QString, QList<QObject*>)
{
}

void UIBaseChatTreeModel::Lazy_RemoveCache(QString type, QString, QObject* info)
{
    if (!info)
        return;
    // Besides the exact command, a type with "remove" or "delete" anywhere in it and in any letter
    // case drops the item.
    if (type == ObserverCmd::RemoveChatItem || type.contains(QLatin1String("remove"), Qt::CaseInsensitive)
        || type.contains(QLatin1String("delete"), Qt::CaseInsensitive))
        DropChatItemByData(info);
}

// True when the type is one of the four listed and the map still holds this very object under the
// key. It tells an item that is still in the model from one dropped or replaced since.
bool UIBaseChatTreeModel::IsCheckByKey(QString type, QString strKey, QObject* info)
{
    static const QStringList checked = {ObserverCmd::AddChatItem, ObserverCmd::SelectChatItem,
                                        ObserverCmd::TwinkleChatItem, ObserverCmd::ReceiveMessageChatItem};
    bool listed = false;
    for (const QString& word : checked)
        listed = listed || type.compare(word, Qt::CaseInsensitive) == 0;
    // The contains test matters for a null info: value() gives null for a missing key, and the two
    // nulls would compare equal.
    return listed && m_itemMap.contains(strKey) && m_itemMap.value(strKey) == info;
}

void UIBaseChatTreeModel::NotifyObjectChange(QString type, QString strKey, QObject* info)
{
    // Only the twinkle travels deferred; everything else is sent at once.
    if (type == ObserverCmd::TwinkleChatItem && !IsCheckByKey(type, strKey, info))
        return;
    // A twinkle whose item was dropped between the request and its delivery has been turned away
    // above, so observers are not handed an item that is about to be deleted.
    UIModelBase::NotifyObjectChange(type, strKey, info);
}

// ---- items ----

void UIBaseChatTreeModel::InsertChatItem(MChatItemData* item)
{
    // From here on the model owns the item, and the destructor or DropChatItem frees it. Callers
    // first look for an item with the same user id: a second insert would replace the map entry
    // and leave the earlier item in the list alone, out of DropChatItem's reach.
    if (!item)
        return;
    // Masked before the item is stored and announced, so the observers get to see the masked name
    // only. SetName is skipped when the mask changes nothing.
    const QString shown = MaskMobileNumbers(item->GetName());
    if (shown != item->GetName())
        item->SetName(shown);
    AppendChatItem(item);
    m_chatIdIndex.Added(item);
    // The key is the user id of this moment. Changing it on the item later would leave the entry
    // under the old id, where a drop by the new one would miss it.
    m_itemMap.insert(item->GetUserId(), item);
}

void UIBaseChatTreeModel::SetCurrentChatItem(MChatItemData* item)
{
    m_currentItem = item;
}

void UIBaseChatTreeModel::SelectChatItem(MChatItemData* item)
{
    m_currentItem = item;
    NotifyObject(ObserverCmd::SelectChatItem, item);
}

void UIBaseChatTreeModel::TwinkleChatItem(MChatItemData* item)
{
    // The user id travels along as the key by which NotifyObjectChange checks the item again on
    // delivery.
    if (item)
        AsyncNotifyObjectChange(ObserverCmd::TwinkleChatItem, item->GetUserId(), item);
}

void UIBaseChatTreeModel::TwinkleChatItemByChatId(const QString& chatId)
{
    // The chat already selected does not twinkle when a message comes in.
    if (m_currentItem && m_currentItem->GetChatId() == chatId)
        return;
    if (MChatItemData* item = GetChatItemByChatId(chatId))
        TwinkleChatItem(item);
}

void UIBaseChatTreeModel::RemoveChatItem(const QString& userId)
{
    // The bus and the observers hear of the removal first, while the item can still be found by
    // its user id; RemoveListRow drops it last.
    emit S_RemoveChatItem(userId);
    RemoveListRow(userId);
}

void UIBaseChatTreeModel::RemoveListRow(const QString& userId)
{
    NotifyValue(ObserverCmd::RemoveChatItem, userId);
    DropChatItem(userId);
}

void UIBaseChatTreeModel::DropChatItem(const QString& userId)
{
    // Cleared before anything else, even if the map has no such item, so that m_currentItem does
    // not outlive its object.
    if (m_currentItem && m_currentItem->GetUserId() == userId)
        m_currentItem = nullptr;
    MChatItemData* item = m_itemMap.value(userId, nullptr);
    if (!item)
        return;
    m_itemList.removeOne(item);
    // The index lets go only when no further place in the list holds the item, since a rebuild
    // walks the list and would note it again.
    if (!m_itemList.contains(item))
        m_chatIdIndex.Removed(item);
    m_itemMap.remove(userId);
    // Deleted once control is back in the event loop, because a caller further up, such as a slot
    // that was handed this item, may still be using the pointer.
    item->deleteLater();
}

// Finds the entry by comparing addresses, so the object's user id is not read.
void UIBaseChatTreeModel::DropChatItemByData(QObject* info)
{
    for (auto it = m_itemMap.constBegin(); it != m_itemMap.constEnd(); ++it) {
        if (it.value() == info) {
            DropChatItem(it.key());
            // The drop removes the entry the iterator stands on, so the walk must end here.
            return;
        }
    }
}

// ---- chats ----

ECHATITEMSTATE UIBaseChatTreeModel::GetChatItemState(UIChatInfo* info, const QString&) const
{
    // Decides the state of a new item; info must not be null. Another agent's chat is a monitored
    // one even if it is temporary, while an own chat is an invitation when temporary and a running
    // chat otherwise.
    const bool own = !m_userId.isEmpty() && info->CustomerID().compare(m_userId, Qt::CaseInsensitive) == 0;
    if (!own)
        return E_CHATITEM_MONITOR;
    return info->TempChat() ? E_CHATITEM_INVITE : E_CHATITEM_CHAT;
}

ECHATITEMSTATE UIBaseChatTreeModel::NewStateOfExistingItem(const MChatItemData& item, const UIChatInfo& info,
                                                           bool own) const
{
    Q_UNUSED(item);
    // Here the temporary flag is asked before ownership, so a temporary chat of another agent
    // gives an invitation, where GetChatItemState gives a monitored chat.
    if (info.TempChat())
        return E_CHATITEM_INVITE;
    return own ? E_CHATITEM_CHAT : E_CHATITEM_MONITOR;
}

// Gives the visitor of a chat his one item, new or reused. An unknown visitor's chat that is not
// temporary, comes as "chat" and has no record is only remembered by id while the setting is "0".
// A visitor who already has an item skips that test, so his new chat is taken over at once.
void UIBaseChatTreeModel::AddChatItem(UIChatInfo* info, const QString& action)
{
    if (!info)
        return;
    UIChatUserInfo* visitor = info->GetVisitorInfo();
    if (visitor && !HasChatItem(visitor->UserId()) && IsAction(action, "chat") && !info->TempChat()
        && NoShowVisitor() == QLatin1String("0")
        && !IUIController::GetInstance()->HasChatRecord(info->ChatId(), visitor->UserId())) {
        // Each id is kept once, however often the chat is reported. UpdateChatItemOnMessage and
        // ApplyNoShowVisitorSetting read the list.
        if (!m_heldBackChatIds.contains(info->ChatId()))
            m_heldBackChatIds.append(info->ChatId());
        return;
    }
    // Without visitor data there is no user id to key an item by.
    if (!visitor)
        return;
    // The test for an empty user id matters: a chat with an empty CustomerID would otherwise equal
    // an unset m_userId and count as own, getting past the right to monitor.
    const bool own = info->CustomerID() == m_userId && !m_userId.isEmpty();
    // A colleague's chat is a watched one: never without the right to watch.
    if (!own && !AgentRights::MayMonitor())
        return;

    MChatItemData* item = GetChatItemByUserId(visitor->UserId());
    if (item) {
        // A visitor who comes back keeps his row, and the item moves on to the new chat id.
        item->SetChatId(info->ChatId());
        item->SetValueByKey(QStringLiteral("CustomerID"), info->CustomerID());
        item->SetValueByKey(QStringLiteral("CustomerName"), info->CustomerName());
        const ECHATITEMSTATE state = NewStateOfExistingItem(*item, *info, own);
        // Reads the state the item had so far, so it must come before the change of state. An item
        // in the visitor state keeps its name when it turns into a chat; other items take the
        // display name, which is then in place when the change is announced.
        if (item->GetChatState() != E_CHATITEM_VISITOR && state == E_CHATITEM_CHAT)
            item->SetName(MaskMobileNumbers(DbUiService::GetInstance()->CacheService()->GetDisplayName(info)));
        ChangeChatItemState(item->GetUserId(), info->ChatId(), state);
    } else {
        InsertNewChatItem(info, action);
        // Looked up again because the insert may have created nothing; the item is then null,
        // which TwinkleChatItem accepts.
        item = GetChatItemByUserId(visitor->UserId());
    }
    if (info->Flash())
        TwinkleChatItem(item);
}

void UIBaseChatTreeModel::InsertNewChatItem(UIChatInfo* info, const QString& action)
{
    MChatItemData* item = CreateChatItem(info, GetChatItemState(info, action));
    if (!item)
        return;
    // Stored before the notice, so an observer that asks the model for the item finds it.
    InsertChatItem(item);
    NotifyObject(ObserverCmd::AddChatItem, item);
}

void UIBaseChatTreeModel::ChangeChatItemState(const QString& userId, const QString& chatId, ECHATITEMSTATE state)
{
    MChatItemData* item = GetChatItemByUserId(userId);
    if (!item)
        return;
    item->SetChatId(chatId);
    SetChatItemState(item, state);
}

// The state decides the item type: chat, invitation and closed belong to a visitor item, monitored
// and monitor-closed to a monitor item. With another target, such as the plain visitor state,
// nothing is changed or announced.
void UIBaseChatTreeModel::SetChatItemState(MChatItemData* item, ECHATITEMSTATE state)
{
    if (!item)
        return;
    int itemType = 0;
    if (state == E_CHATITEM_CHAT || state == E_CHATITEM_INVITE || state == E_CHATITEM_CLOSED)
        itemType = E_CHATITEMTYPE_VISITOR;
    else if (state == E_CHATITEM_MONITOR || state == E_CHATITEM_MONITOR_CLOSED)
        itemType = E_CHATITEMTYPE_MONITOR;
    else
        return;
    // The same state again sends no notice, so closing a closed item is harmless, and a new chat
    // id alone is not announced by this method.
    if (item->GetChatState() == state)
        return;
    item->SetValueByKey(ObserverCmd::ChatTreeChangeKey, ObserverCmd::VisitorChatStateChange);
    // The old state must be read before SetChatState replaces it. Both states are stored as the
    // decimal text of their enum values.
    item->SetValueByKey(QStringLiteral("oldState"), Number(item->GetChatState()));
    item->SetValueByKey(QStringLiteral("newState"), Number(state));
    item->SetChatState(state);
    item->SetItemType(itemType);
    NotifyObject(ObserverCmd::ModifyChatItem, item);
}

void UIBaseChatTreeModel::CloseChatItem(MChatItemData* item)
{
    // Null is accepted, as look-ups hand on their result untested. The item type picks the closed
    // state, and items of other types, such as notices, are left as they are.
    if (!item)
        return;
    if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
        SetChatItemState(item, E_CHATITEM_CLOSED);
    else if (item->GetItemType() == E_CHATITEMTYPE_MONITOR)
        SetChatItemState(item, E_CHATITEM_MONITOR_CLOSED);
}

void UIBaseChatTreeModel::CloseReceivedChat(const QString& vid, const QString& chatId)
{
    MChatItemData* item = GetChatItemByUserId(vid);
    // The visitor's item may have moved on to another chat. If it holds chat 2 when the end of
    // chat 1 arrives, the item is sought by chat 1 instead, and chat 2 stays open.
    if (!item || item->GetChatId() != chatId)
        item = GetChatItemByChatId(chatId);
    CloseChatItem(item);
}

void UIBaseChatTreeModel::ClearClosedChatItems()
{
    const bool noSummary =
        DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus() == ESUMMARIZEONCLOSE(0);
    bool currentGoes = false;
    // The ids are gathered first, because RemoveChatItem takes items out of the list this loop
    // walks.
    QStringList going;
    for (MChatItemData* item : qAsConst(m_itemList)) {
        const ECHATITEMSTATE state = item->GetChatState();
        // Invitations and closed monitored chats go in any case; the agent's own closed chats go
        // only when the summarize status equals 0.
        const bool goes = state == E_CHATITEM_INVITE || state == E_CHATITEM_MONITOR_CLOSED
                          || (state == E_CHATITEM_CLOSED && noSummary);
        if (!goes)
            continue;
        // Noted now, since the removals below reset m_currentItem and the need for a new selection
        // could no longer be seen.
        currentGoes = currentGoes || item == m_currentItem;
        going.append(item->GetUserId());
    }
    for (const QString& userId : qAsConst(going))
        RemoveChatItem(userId);
    if (currentGoes && !m_itemList.isEmpty())
        SelectChatItem(m_itemList.first());
}

// ---- messages ----

void UIBaseChatTreeModel::OpenColleagueChatItem(UIContactInfo* contact)
{
    if (!contact)
        return;
    // A colleague has one item; a further message only makes it twinkle.
    if (MChatItemData* item = GetChatItemByUserId(contact->UserId())) {
        TwinkleChatItem(item);
        return;
    }
    MChatItemData* item = CreateColleagueChatItem(contact);
    if (!item)
        return;
    InsertChatItem(item);
    NotifyObject(ObserverCmd::AddChatItem, item);
    TwinkleChatItem(item);
}

// Brings a closed item back to life. The item type is left alone, because both uses stay within
// one: closed to chat for a visitor, monitor-closed to monitored for a monitor item. The item must
// not be null.
void UIBaseChatTreeModel::ModifyReopenedItem(MChatItemData* item, ECHATITEMSTATE oldState, ECHATITEMSTATE newState)
{
    // The panels keep the item they are told of when they make its row
    // again (a held list does), so they are told of the model's own item,
    // as at any other change of state.
    item->SetValueByKey(ObserverCmd::ChatTreeChangeKey, ObserverCmd::VisitorChatStateChange);
    item->SetValueByKey(QStringLiteral("oldState"), Number(oldState));
    item->SetValueByKey(QStringLiteral("newState"), Number(newState));
    item->SetChatState(newState);
    NotifyObject(ObserverCmd::ModifyChatItem, item);
}

void UIBaseChatTreeModel::UpdateChatItemOnMessage(const QString& chatId)
{
    if (MChatItemData* item = GetChatItemByChatId(chatId)) {
        if (item->GetChatState() == E_CHATITEM_MONITOR_CLOSED)
            ModifyReopenedItem(item, E_CHATITEM_MONITOR_CLOSED, E_CHATITEM_MONITOR);
        else if (item->GetChatState() == E_CHATITEM_CLOSED)
            ModifyReopenedItem(item, E_CHATITEM_CLOSED, E_CHATITEM_CHAT);
        // Sent for open and reopened items alike, after the change of state, so observers find the
        // item open.
        NotifyObject(ObserverCmd::ReceiveMessageChatItem, item);
        return;
    }
    // No item has this chat id, so the message may belong to a chat AddChatItem held back; for an
    // unknown id nothing happens.
    if (m_heldBackChatIds.contains(chatId))
        ReleaseHeldBackChat(chatId);
}

UIChatInfo* UIBaseChatTreeModel::FindChatRecord(const QString& chatId)
{
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    UIChatInfo* chat = cache->GetChatByChatId(chatId, false);
    // The second look-up is tried only when the first finds no record; null means neither has one.
    return chat ? chat : cache->GetChatInfoByChatId(chatId);
}

// The item returned is new and in no list yet: the caller either inserts it or gives it to
// MergeBuiltItem, which deletes it. Null when there is no record to build from.
MChatItemData* UIBaseChatTreeModel::BuildHeldBackItem(const QString& chatId)
{
    UIChatInfo* chat = FindChatRecord(chatId);
    return chat ? CreateCacheChatItem(chat) : nullptr;
}

void UIBaseChatTreeModel::MergeBuiltItem(MChatItemData* existing, MChatItemData* built)
{
    existing->SetChatId(built->GetChatId());
    existing->SetValueByKey(QStringLiteral("CustomerID"), built->GetValueByKey(QStringLiteral("CustomerID")));
    existing->SetValueByKey(QStringLiteral("CustomerName"), built->GetValueByKey(QStringLiteral("CustomerName")));
    // Observers are told only if the state really differs. Apart from the chat id, the two
    // customer values and the state, the existing item stays as it was, its name included.
    ChangeChatItemState(existing->GetUserId(), existing->GetChatId(), built->GetChatState());
    // The caller must not touch the built item after this call.
    delete built;
}

void UIBaseChatTreeModel::ReleaseHeldBackChat(const QString& chatId)
{
    MChatItemData* built = BuildHeldBackItem(chatId);
    if (!built)
        return;
    // The visitor may have got an item meanwhile (another chat, a contact
    // node): that item takes the chat instead of a second one.
    if (MChatItemData* existing = GetChatItemByUserId(built->GetUserId())) {
        MergeBuiltItem(existing, built);
        NotifyObject(ObserverCmd::ReceiveMessageChatItem, existing);
        return;
    }
    // The row is announced before the message, so observers know the item when
    // ReceiveMessageChatItem reaches them.
    InsertChatItem(built);
    NotifyObject(ObserverCmd::AddChatItem, built);
    TwinkleChatItem(built);
    NotifyObject(ObserverCmd::ReceiveMessageChatItem, built);
}

// ---- colleagues, names, notices, robot ----

void UIBaseChatTreeModel::UpdateColleagueState(const QString& userId, EPRESENCESTATUS oldStatus,
                                               EPRESENCESTATUS newStatus)
{
    MChatItemData* item = GetChatItemByUserId(userId);
    if (!item || oldStatus == newStatus)
        return;
    // These two keys also carry chat states in SetChatItemState; here they hold presence values,
    // and the change key set by NotifyModify tells a reader which kind he has.
    item->SetValueByKey(QStringLiteral("oldState"), Number(oldStatus));
    item->SetValueByKey(QStringLiteral("newState"), Number(newStatus));
    NotifyModify(item, ObserverCmd::ColleagueStateChange);
}

void UIBaseChatTreeModel::UpdateVisitorName(const QString& staticId, const QString& name)
{
    if (name.isEmpty())
        return;
    // Compared in its masked form, as the items hold masked names. With the raw name, a masked
    // item would look renamed at every answer and be announced each time.
    const QString shown = MaskMobileNumbers(name);
    // Walks a copy, because an observer notified inside the loop may make the model add or drop
    // items.
    const QList<MChatItemData*> items = m_itemList;
    for (MChatItemData* item : items) {
        if (item->GetStaticId().compare(staticId, Qt::CaseInsensitive) != 0
            || item->GetName().compare(shown, Qt::CaseInsensitive) == 0)
            continue;
        item->SetValueByKey(ObserverCmd::ChatTreeChangeKey, ObserverCmd::VisitorNameChange);
        item->SetName(shown);
        NotifyObject(ObserverCmd::ModifyChatItem, item);
    }
}

void UIBaseChatTreeModel::AddNoticeItem(CommInfo* notice)
{
    if (!notice)
        return;
    // The notice id serves as user id and static id, so the same notice arriving twice keeps one
    // item, which just twinkles again.
    const QString key = notice->GetValueByKey(QStringLiteral("noticeId"));
    MChatItemData* item = GetChatItemByUserId(key);
    if (!item) {
        item = new MChatItemData;
        item->SetBaseInfo(key, key, QString(), notice->GetValueByKey(QStringLiteral("subject")), E_CHATITEMTYPE_NOTICE,
                          E_CHATITEM_NONE);
        // Set before the insert and the notice, so an observer can read the address as soon as it
        // hears of the item.
        item->SetValueByKey(QStringLiteral("url"), notice->GetValueByKey(QStringLiteral("url")));
        InsertChatItem(item);
        NotifyObject(ObserverCmd::AddChatItem, item);
    }
    TwinkleChatItem(item);
}

void UIBaseChatTreeModel::NotifyRobotTakeOver(MChatItemData* item)
{
    if (!item)
        return;
    // The item handed in may be another object for the same user; the flag and the notice go to
    // the model's own item.
    if (MChatItemData* own = GetChatItemByUserId(item->GetUserId())) {
        own->SetTakeOver(true);
        NotifyModify(own, ObserverCmd::NotifyRobotTakeOver);
    }
}

void UIBaseChatTreeModel::NotifyRobotAutoReplayError(MChatItemData* item)
{
    if (!item)
        return;
    if (MChatItemData* own = GetChatItemByUserId(item->GetUserId()))
        NotifyModify(own, ObserverCmd::NotifyRobotAutoReplayError);
}

void UIBaseChatTreeModel::NotifyModify(MChatItemData* item, const QString& cmd)
{
    // Must come before the notice: ModifyChatItem covers several kinds of change, and this value
    // names the one that happened.
    item->SetValueByKey(ObserverCmd::ChatTreeChangeKey, cmd);
    NotifyObject(ObserverCmd::ModifyChatItem, item);
}

// ---- the "noShowVisitor" setting ----

void UIBaseChatTreeModel::ApplyNoShowVisitorSetting()
{
    if (NoShowVisitor() != QLatin1String("0")) {
        const QStringList heldBack = m_heldBackChatIds;
        for (const QString& chatId : heldBack) {
            MChatItemData* built = BuildHeldBackItem(chatId);
            if (!built)
                continue;
            // Two held-back chats can belong to one visitor: the first inserts an item, and the
            // second then finds it here and is merged into it.
            if (MChatItemData* existing = GetChatItemByUserId(built->GetUserId())) {
                MergeBuiltItem(existing, built);
            } else {
                InsertChatItem(built);
                NotifyObject(ObserverCmd::AddChatItem, built);
                TwinkleChatItem(built);
            }
        }
        // Ids that gave no item for want of a record are forgotten here too.
        m_heldBackChatIds.clear();
        return;
    }
    // A copy again, as RemoveChatItem shortens m_itemList during the walk.
    const QList<MChatItemData*> items = m_itemList;
    for (MChatItemData* item : items) {
        // Invitations, monitored and closed chats, colleagues and notices stay listed whatever the
        // setting says.
        if (item->GetChatState() != E_CHATITEM_CHAT || item->GetItemType() != E_CHATITEMTYPE_VISITOR)
            continue;
        if (IUIController::GetInstance()->HasChatRecord(item->GetChatId(), item->GetUserId()))
            continue;
        // Remembering the id lets UpdateChatItemOnMessage bring the chat back when a message for
        // it arrives.
        if (!m_heldBackChatIds.contains(item->GetChatId()))
            m_heldBackChatIds.append(item->GetChatId());
        RemoveChatItem(item->GetUserId());
    }
}

// ---- edition 4 ----

void UIBaseChatTreeModel::NotifyMessageTime(const QString& userId)
{
    if (MChatItemData* item = GetChatItemByUserId(userId))
        NotifyObject(ObserverCmd::UpdateMessageTime, item);
}

void UIBaseChatTreeModel::ReceiveEdition4Message(const Im_Message& msg, bool announceContent)
{
    const int type = msg.GetMsgType();
    // Composing notices and other types end here, so they neither open an item nor touch its time.
    if (type != E_MSG_MESSAGE && type != E_MSG_FILE && type != E_MSG_SCREENSHOTS)
        return;
    const QString colleague = msg.GetValueByKey(QStringLiteral("colleagueMessage"));
    if (colleague == QLatin1String("0")) {
        ReceiveEdition4VisitorMessage(msg.GetValueByKey(QStringLiteral("chatId")),
                                      msg.GetValueByKey(QStringLiteral("msg")), announceContent);
    } else if (colleague == QLatin1String("1")) {
        QString sender = msg.GetValueByKey(QStringLiteral("fromUserId"));
        if (sender.isEmpty())
            sender = msg.GetValueByKey(QStringLiteral("from"));
        ReceiveEdition4ColleagueMessage(sender);
    }
}

void UIBaseChatTreeModel::AnnounceReceivedContent(MChatItemData* item, bool announceContent)
{
    NotifyObject(ObserverCmd::UpdateMessageTime, item);
    // Observers are told of the time in either case; the content is announced only on the caller's
    // wish.
    if (announceContent)
        NotifyObject(ObserverCmd::UpdateReceiveMessageContent, item);
}

void UIBaseChatTreeModel::ReceiveEdition4VisitorMessage(const QString& chatId, const QString& text,
                                                        bool announceContent)
{
    if (MChatItemData* item = GetChatItemByChatId(chatId)) {
        // Closed items stay closed; the current chat blinks too.
        item->SetValueByKey(QStringLiteral("messagecontent"), MaskMobileNumbers(text));
        NotifyObject(ObserverCmd::ReceiveMessageChatItem, item);
        TwinkleChatItem(item);
        AnnounceReceivedContent(item, announceContent);
        return;
    }
    // A line the visitor wrote as the agent closed the chat comes before the
    // service tells its end: the chat is on its way out, not to a new row.
    if (PassedOver(chatId))
        return;
    UIChatInfo* chat = FindChatRecord(chatId);
    if (!chat)
        return;
    // OnAddChat may still turn the chat down or hold it back, so the item is looked up again
    // below, and without one nothing is announced.
    OnAddChat(UIChatInfo(*chat));
    if (MChatItemData* item = GetChatItemByChatId(chatId)) {
        // The text is masked and stored first, since the notice passes only the item and observers
        // have to read the content from it.
        item->SetValueByKey(QStringLiteral("messagecontent"), MaskMobileNumbers(text));
        AnnounceReceivedContent(item, announceContent);
    }
}

void UIBaseChatTreeModel::ReceiveEdition4ColleagueMessage(const QString& sender)
{
    // A sender who is not a known colleague gets no item.
    UIContactInfo* colleague = UICommonDataModel::GetInstance()->GetColleagueMemberByID(sender);
    if (!colleague)
        return;
    if (MChatItemData* item = GetChatItemByUserId(colleague->UserId())) {
        NotifyObject(ObserverCmd::ReceiveMessageChatItem, item);
        return;
    }
    MChatItemData* item = CreateColleagueChatItem(colleague);
    if (!item)
        return;
    InsertChatItem(item);
    NotifyObject(ObserverCmd::AddChat, item);
}
