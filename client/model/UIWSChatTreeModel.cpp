/*
 * Keeps the tree of the user's own chats in step with chat events and settings. New, updated and
 * transferred chats meet in AddWSChatItem, which holds a chat back, refreshes the visitor's item
 * or adds one; the closing events meet in CloseWSChatItem, which marks or removes the item as
 * m_chatEnd says. ApplyChatSetting compares settings with the cached values and acts on those that
 * differ. m_heldBackChatIds remembers chats hidden while only speaking visitors are shown, so that
 * they can return later.
 */
#include "UIWSChatTreeModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MobileNumberMask.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UIChatUserInfo.h"

namespace {

// Accepts exactly "1", "2" or "3" and falls back to 1. "02" converts to 2 but differs from "2"
// when written back, so it gives 1, as do "5" and an empty value.
int SortOf(const QString& value)
{
    const int sort = value.toInt();
    return sort >= 1 && sort <= 3 && value == QString::number(sort) ? sort : 1;
}

bool HasRecord(const QString& chatId, const QString& userId)
{
    return IUIController::GetInstance()->HasChatRecord(chatId, userId);
}

} // namespace

UIWSChatTreeModel::UIWSChatTreeModel() = default;

void UIWSChatTreeModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_ChatSettingChanged, this, &UIWSChatTreeModel::R_ChatSettingChanged);
    connect(bus, &CommonSignalController::S_OnRecentChatItemSelectChanged, this,
            &UIWSChatTreeModel::R_OnRecentChatItemSelectChanged);
    UIBaseChatTreeModel::Init();
}

// ---- settings ----

void UIWSChatTreeModel::UpdateChatSetting()
{
    CommInfo* setting = DbUiService::GetInstance()->PersonalConfigService()->GetChatSetting();
    // Without a stored setting the defaults are set directly and observers are not told.
    if (!setting) {
        m_picture = true;
        m_sort = 1;
        m_chatEnd = QStringLiteral("1");
        m_onlySpeaking = false;
        return;
    }
    ApplyChatSetting(setting);
}

void UIWSChatTreeModel::R_ChatSettingChanged()
{
    // Here a missing setting keeps the current values, unlike in UpdateChatSetting.
    if (CommInfo* setting = DbUiService::GetInstance()->PersonalConfigService()->GetChatSetting())
        ApplyChatSetting(setting);
}

void UIWSChatTreeModel::ApplyChatSetting(CommInfo* setting)
{
    const bool picture = setting->GetValueByKey(QStringLiteral("picture")) == QLatin1String("1");
    const int sort = SortOf(setting->GetValueByKey(QStringLiteral("sort")));
    const QString chatEnd = setting->GetValueByKey(QStringLiteral("chatend"));
    if (picture != m_picture) {
        NotifyObject(ObserverCmd::ChatSettingPictureChanged, nullptr);
        m_picture = picture;
    }
    if (sort != m_sort) {
        NotifyObject(ObserverCmd::ChatSettingSortChanged, nullptr);
        m_sort = sort;
    }
    if (chatEnd != m_chatEnd)
        ApplyChatEndSetting(chatEnd);
    const bool onlySpeaking = OnlyShowSpeakVisitorSetting();
    if (onlySpeaking != m_onlySpeaking)
        SetOnlyShowSpeakVisitor(onlySpeaking);
}

void UIWSChatTreeModel::ApplyChatEndSetting(const QString& chatEnd)
{
    // The value is kept even when it is neither "1" nor "2"; CloseWSChatItem then leaves ended
    // chats untouched.
    m_chatEnd = chatEnd;
    if (chatEnd != QLatin1String("1") && chatEnd != QLatin1String("2"))
        return;
    NotifyObject(ObserverCmd::ChatSettingChatEndChanged, nullptr);
    if (chatEnd == QLatin1String("2"))
        RemoveClosedVisitorChats();
}

bool UIWSChatTreeModel::OnlyShowSpeakVisitorSetting()
{
    return IUIController::GetInstance()->GetConfigValue(QStringLiteral("OnlyShowSpeakVisitor"), QStringLiteral("0"))
        == QLatin1String("1");
}

void UIWSChatTreeModel::OnOtherSettingChanged()
{
    SetOnlyShowSpeakVisitor(OnlyShowSpeakVisitorSetting());
}

void UIWSChatTreeModel::SetOnlyShowSpeakVisitor(bool on)
{
    // Must be set before the chats below are added again: OnAddChat reads it, and while true it
    // would hold the same chats back once more.
    m_onlySpeaking = on;
    if (on) {
        // A copy, so that RemoveChatItem can change m_itemList without disturbing the loop.
        const QList<MChatItemData*> items = m_itemList;
        for (MChatItemData* item : items) {
            if (item->GetChatState() != E_CHATITEM_CHAT || item->GetItemType() != E_CHATITEMTYPE_VISITOR
                || HasRecord(item->GetChatId(), item->GetUserId()))
                continue;
            // Noted before the item goes, so that switching the option off can bring the chat
            // back.
            if (!m_heldBackChatIds.contains(item->GetChatId()))
                m_heldBackChatIds.append(item->GetChatId());
            RemoveChatItem(item->GetUserId());
        }
        return;
    }
    // Also a copy: AddWSChatItem takes each id it lets through out of m_heldBackChatIds. Ids whose
    // chat is no longer found are dropped by the clear() at the end.
    const QStringList heldBack = m_heldBackChatIds;
    for (const QString& chatId : heldBack) {
        if (UIChatInfo* chat = FindChatRecord(chatId))
            OnAddChat(UIChatInfo(*chat));
    }
    m_heldBackChatIds.clear();
}

// ---- own chats ----

void UIWSChatTreeModel::OnAddChat(UIChatInfo info)
{
    AddWSChatItem(&info, m_onlySpeaking);
}

void UIWSChatTreeModel::OnUpdateChat(UIChatInfo info)
{
    AddWSChatItem(&info, m_onlySpeaking);
}

void UIWSChatTreeModel::OnCreateTempChat(UIChatInfo* info)
{
    AddWSChatItem(info, m_onlySpeaking);
}

void UIWSChatTreeModel::OnCreateTransferChat(UIChatInfo* pinfo, QString)
{
    AddWSChatItem(pinfo, m_onlySpeaking);
}

void UIWSChatTreeModel::AddWSChatItem(UIChatInfo* chat, bool holdBack)
{
    if (!chat)
        return;
    UIChatUserInfo* visitor = chat->GetVisitorInfo();
    // A chat without a record waits in the held-back list until a later call for it finds one or
    // the option is switched off. Temporary chats skip the wait but are turned away further down.
    if (holdBack && !chat->TempChat() && !HasRecord(chat->ChatId(), visitor ? visitor->UserId() : QString())) {
        if (!m_heldBackChatIds.contains(chat->ChatId()))
            m_heldBackChatIds.append(chat->ChatId());
        return;
    }
    m_heldBackChatIds.removeAll(chat->ChatId());
    // Only chats of the current user that have a visitor are listed; an empty m_userId matches
    // none, not even a chat whose customer id is empty too.
    if (chat->TempChat() || m_userId.isEmpty() || chat->CustomerID() != m_userId || !visitor)
        return;
    // The visitor's user id identifies the item, so a visitor who returns with a new chat reuses
    // the old item and no second one appears.
    if (MChatItemData* item = GetChatItemByUserId(visitor->UserId())) {
        RefreshWSChatItem(item, chat);
        return;
    }
    MChatItemData* item = CreateCacheChatItem(chat);
    if (!item)
        return;
    InsertChatItem(item);
    NotifyObject(ObserverCmd::AddChat, item);
    TwinkleChatItem(item);
}

void UIWSChatTreeModel::NotifyUpdateChat(MChatItemData* item, const QString& cmd)
{
    // The command is stored on the item so that observers can tell what changed; the next call
    // overwrites it.
    item->SetValueByKey(ObserverCmd::WsChatTreeChangeKey, cmd);
    NotifyObject(ObserverCmd::UpdateChat, item);
}

void UIWSChatTreeModel::RefreshWSChatItem(MChatItemData* item, UIChatInfo* chat)
{
    // A scratch item that only supplies converted values; it is deleted on return, and the listed
    // item stays the same object.
    QScopedPointer<MChatItemData> fresh(CreateCacheChatItem(chat));
    if (!fresh)
        return;
    item->SetChatId(fresh->GetChatId());
    item->SetValueByKey(QStringLiteral("CustomerID"), chat->CustomerID());
    item->SetValueByKey(QStringLiteral("CustomerName"), chat->CustomerName());
    item->SetValueByKey(QStringLiteral("VisitorMsgCount"), chat->VisitorMsgCount());
    item->SetValueByKey(QStringLiteral("UserMsgCount"), chat->UserMsgCount());
    NotifyUpdateChat(item, ObserverCmd::InfoChange);
    if (item->GetChatState() != E_CHATITEM_CHAT) {
        // Active again: no old and new state, unlike an ended chat.
        item->SetValueByKey(QStringLiteral("oldState"), QString());
        item->SetValueByKey(QStringLiteral("newState"), QString());
        item->SetChatState(E_CHATITEM_CHAT);
        NotifyUpdateChat(item, ObserverCmd::VisitorChatStateChange);
    }
    const QString createTime = fresh->GetValueByKey(QStringLiteral("CreateTime"));
    if (createTime != item->GetValueByKey(QStringLiteral("CreateTime"))) {
        item->SetValueByKey(QStringLiteral("CreateTime"), createTime);
        item->SetChatState(E_CHATITEM_CHAT);
        NotifyUpdateChat(item, ObserverCmd::CreateTimeChange);
    }
}

// ---- ended chats ----

void UIWSChatTreeModel::OnCloseChat(MChatItemData* item)
{
    if (item)
        CloseWSChatItem(item->GetChatId());
}

void UIWSChatTreeModel::OnDelChat(QString chatId, QString)
{
    CloseWSChatItem(chatId);
}

void UIWSChatTreeModel::OnReceiveChatCloseMsg(QString chatid, QString, QString)
{
    CloseWSChatItem(chatid);
}

void UIWSChatTreeModel::MarkEnded(MChatItemData* item, ECHATITEMSTATE endState, int itemType)
{
    // A repeated close of the same chat stops here, so observers get one notice for one ending.
    if (item->GetChatState() == endState)
        return;
    // The old state must be read before SetChatState replaces it.
    item->SetValueByKey(QStringLiteral("oldState"), QString::number(item->GetChatState()));
    item->SetValueByKey(QStringLiteral("newState"), QString::number(endState));
    item->SetChatState(endState);
    item->SetItemType(itemType);
    NotifyUpdateChat(item, ObserverCmd::VisitorChatStateChange);
}

void UIWSChatTreeModel::CloseWSChatItem(const QString& chatId)
{
    MChatItemData* item = GetChatItemByChatId(chatId);
    if (!item)
        return;
    if (m_chatEnd == QLatin1String("1")) {
        if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
            MarkEnded(item, E_CHATITEM_CLOSED, E_CHATITEMTYPE_VISITOR);
        else if (item->GetItemType() == E_CHATITEMTYPE_MONITOR)
            MarkEnded(item, E_CHATITEM_MONITOR_CLOSED, E_CHATITEMTYPE_MONITOR);
    } else if (m_chatEnd == QLatin1String("2")) {
        // Asked before the removal, after which the item may be gone and the current item may
        // differ.
        const bool wasCurrent = item == m_currentItem;
        RemoveChatItem(item->GetUserId());
        if (wasCurrent && !m_itemList.isEmpty())
            SelectChatItem(m_itemList.first());
    }
}

// Takes out ended visitor chats only: monitored ones carry E_CHATITEM_MONITOR_CLOSED and stay. The
// ids are collected first so that removal does not disturb the loop over m_itemList.
void UIWSChatTreeModel::RemoveClosedVisitorChats()
{
    QStringList ended;
    for (MChatItemData* item : qAsConst(m_itemList)) {
        if (item->GetChatState() == E_CHATITEM_CLOSED && item->GetItemType() == E_CHATITEMTYPE_VISITOR)
            ended.append(item->GetUserId());
    }
    for (const QString& userId : qAsConst(ended))
        RemoveChatItem(userId);
}

// ---- messages and selection ----

void UIWSChatTreeModel::OnReceiveMessage(Im_Message msg)
{
    ReceiveEdition4Message(msg, true);
}

void UIWSChatTreeModel::UpdateMessageTime(const QString& userId)
{
    NotifyMessageTime(userId);
}

void UIWSChatTreeModel::UpdateMessageContent(const QString& userId, const QString& content)
{
    MChatItemData* item = GetChatItemByUserId(userId);
    if (!item)
        return;
    // Masked before it is stored, so observers reading the item get the masked text.
    item->SetValueByKey(QStringLiteral("messagecontent"), MaskMobileNumbers(content));
    NotifyObject(ObserverCmd::UpdateMessageContent, item);
}

void UIWSChatTreeModel::R_OnRecentChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    if (!currObj)
        return;
    if (MChatItemData* item = GetChatItemByUserId(currObj->GetUserId())) {
        SelectChatItem(item);
        return;
    }
    // The tree lists its own copy for a visitor it does not know yet, not the object that came
    // with the signal.
    auto* item = new MChatItemData(*currObj);
    InsertChatItem(item);
    NotifyObject(ObserverCmd::AddChat, item);
    SelectChatItem(item);
}
