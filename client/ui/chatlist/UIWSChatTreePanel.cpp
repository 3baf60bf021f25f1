#include "UIWSChatTreePanel.h"
#include "ObserverCommands.h"
#include "UIChatListHold.h"
#include "UIChatRowCloseGate.h"
#include "UIPointerHold.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "MChatItemData.h"
#include "MWSChatItemData.h"
#include "UISingleton.h"
#include "UIWSChatTreeItemData.h"

#include <QDateTime>

namespace {
QString MessageContent(MChatItemData* item)
{
    return item->GetValueByKey(QStringLiteral("messagecontent"));
}

CommInfo* ChatSetting()
{
    return DbUiService::GetInstance()->PersonalConfigService()->GetChatSetting();
}
} // namespace

UIWSChatTreePanel::UIWSChatTreePanel(QWidget* parent, const UIHoldTimes& holdTimes)
    : UIWSChatListPanelBase(parent, holdTimes)
{
    viewport()->setStyleSheet(UIWSChatTreeItemData::ListStyle());
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(this, &QListWidget::itemClicked, this, &UIWSChatTreePanel::R_ChatItemClicked);
    connect(this, &UIWSChatTreePanel::S_OnChatItemCloseClicked, bus, &CommonSignalController::S_OnChatItemCloseClicked);
    connect(this, &UIWSChatTreePanel::S_OnSelectedChatItemData, bus, &CommonSignalController::S_OnSelectedChatItemData);
    connect(this, &UIWSChatTreePanel::S_OnAddChatItemData, bus, &CommonSignalController::S_OnAddChatItemData);
    connect(this, &UIWSChatTreePanel::S_OnChatItemSelectChanged, bus,
            &CommonSignalController::S_OnChatItemSelectChanged);
    connect(this, &UIWSChatTreePanel::S_OnChatItemUnreadNumber, bus, &CommonSignalController::S_OnChatItemUnreadNumber);
}

UIWSChatRowBase* UIWSChatTreePanel::CreateRow(QWidget* parent)
{
    return new UIWSChatTreeItemData(parent);
}

void UIWSChatTreePanel::ConnectRow(UIWSChatRowBase* base)
{
    auto* row = static_cast<UIWSChatTreeItemData*>(base);
    connect(row, &UIWSChatRowBase::S_CloseClicked, this, &UIWSChatTreePanel::R_ChatItemCloseClicked);
    connect(row, &UIWSChatTreeItemData::S_UnReadMessageNumberChanged, this,
            &UIWSChatTreePanel::R_UnReadMessageNumberChanged);
    connect(row, &UIWSChatRowBase::S_ActiveTimeChanged, this, &UIWSChatTreePanel::R_ActiveTimeChanged);
    connect(row, &UIWSChatRowBase::S_MessageTimeChanged, this, &UIWSChatTreePanel::R_MessageTimeChanged);
    connect(row, &UIWSChatTreeItemData::S_MessageContentChanged, this, &UIWSChatTreePanel::R_MessageContentChanged);
    connect(row, &UIWSChatTreeItemData::S_NoReplyStateChanged, this, &UIWSChatTreePanel::R_NoReplyStateChanged);
}

bool UIWSChatTreePanel::GoesBefore(const UIWSChatRowBase* newRow, const UIWSChatRowBase* existing) const
{
    return static_cast<const UIWSChatTreeItemData*>(newRow)->IsSortBefore(
        static_cast<const UIWSChatTreeItemData*>(existing), m_sortType);
}

void UIWSChatTreePanel::SetRowUnreadNumber(UIWSChatRowBase* row, int number)
{
    static_cast<UIWSChatTreeItemData*>(row)->SetUnreadNumber(number);
}

void UIWSChatTreePanel::OnChatAdded(MChatItemData* item)
{
    emit S_OnAddChatItemData(item);
    UpdateChatCount();
}

UIWSChatTreeItemData* UIWSChatTreePanel::OpenRow(const QString& userId) const
{
    return static_cast<UIWSChatTreeItemData*>(Row(userId));
}

// ---- model notifications ----

void UIWSChatTreePanel::UpdateObject(QString type, QObject* info)
{
    auto* item = qobject_cast<MChatItemData*>(info);
    if (type == ObserverCmd::AddChat || type == ObserverCmd::AddChatItem)
        AddChatItem(item, true);
    else if (type == ObserverCmd::UpdateChat && item)
        ApplyChange(item, item->GetValueByKey(ObserverCmd::WsChatTreeChangeKey));
    else if (type == ObserverCmd::ModifyChatItem && item)
        ApplyChange(item, item->GetValueByKey(ObserverCmd::ChatTreeChangeKey));
    else if (type == ObserverCmd::SelectChatItem)
        SelectChatItem(item);
    else if (type == ObserverCmd::ReceiveMessageChatItem)
        ReceiveMessage(item);
    else if (type == ObserverCmd::UpdateMessageTime && HasRow(item))
        ShowMessageTime(item);
    else if (type == ObserverCmd::UpdateMessageContent)
        UpdateMessageContent(item);
    else if (type == ObserverCmd::UpdateReceiveMessageContent)
        ReceiveVisitorMessage(item);
    else if (type.startsWith(QLatin1String("CHAT_SETTING_")))
        ApplySettingChange(type);
}

void UIWSChatTreePanel::UpdateValue(QString type, QString value)
{
    if (type != ObserverCmd::RemoveChat && type != ObserverCmd::RemoveChatItem)
        return;
    RemoveChatItem(value, true);
    UpdateChatCount();
}

void UIWSChatTreePanel::ApplyChange(MChatItemData* item, const QString& change)
{
    if (change == ObserverCmd::VisitorChatStateChange) {
        RefreshChatItem(item);
        UpdateChatCount();
    } else if (change == ObserverCmd::CreateTimeChange) {
        RefreshChatItem(item);
    } else {
        ApplyRowChange(item, change);
    }
}

void UIWSChatTreePanel::ApplySettingChange(const QString& type)
{
    const CommInfo* setting = ChatSetting();
    if (!setting)
        return;
    if (type == ObserverCmd::ChatSettingSortChanged) {
        const QString sort = setting->GetValueByKey(QStringLiteral("sort"));
        const int sortType = (sort == QLatin1String("2") || sort == QLatin1String("3")) ? sort.toInt() : 1;
        if (sortType == m_sortType)
            return;
        m_sortType = sortType;
        ReloadChatItems();
    } else if (type == ObserverCmd::ChatSettingChatEndChanged) {
        const QString chatEnd = setting->GetValueByKey(QStringLiteral("chatend"));
        if (chatEnd == m_chatEnd)
            return;
        m_chatEnd = chatEnd;
        ReloadChatItems();
    }
}

void UIWSChatTreePanel::ReceiveMessage(MChatItemData* item)
{
    ShowLastLine(item, true);
}

void UIWSChatTreePanel::UpdateMessageContent(MChatItemData* item)
{
    ShowLastLine(item, false);
}

void UIWSChatTreePanel::ShowLastLine(MChatItemData* item, bool received)
{
    if (!item)
        return;
    if (HasRow(item)) {
        UIWSChatTreeItemData* row = OpenRow(item->GetUserId());
        row->SetLastMessage(MessageContent(item));
        row->SetNoReplyTimer(false);
        if (received)
            row->UpdateMessageTime();
        row->SetTimeText(QDateTime::currentDateTime());
    }
    // A line received moves the row in the orders by lines and by activity;
    // a line changed, in the order by activity only.
    if (m_sortType == 3 || (received && m_sortType == 2))
        MoveToItsPlace(item);
}

void UIWSChatTreePanel::ShowMessageTime(MChatItemData* item)
{
    OpenRow(item->GetUserId())->UpdateMessageTime();
    // The orders by lines and by activity read that time: the rows stay in
    // order, and a row's place is found by halving.
    if (m_sortType != 1)
        MoveToItsPlace(item);
}

void UIWSChatTreePanel::ReceiveVisitorMessage(MChatItemData* item)
{
    if (!HasRow(item))
        return;
    UIWSChatTreeItemData* row = OpenRow(item->GetUserId());
    row->SetNoReplyTimer(true);
    if (row->GetId() == m_currentUserId)
        row->SetLastMessage(MessageContent(item));
    else
        row->AddUnreadMessage(MessageContent(item));
}

// ---- rows ----

void UIWSChatTreePanel::SelectChatItem(MChatItemData* item)
{
    if (!item)
        return;
    UIWSChatTreeItemData* row = OpenRow(item->GetUserId());
    const int unread = row ? row->GetUnreadNumber() : 0;
    m_currentUserId = item->GetUserId();
    emit S_OnSelectedChatItemData(item);
    setCurrentItem(ListItem(m_currentUserId));
    if (!row)
        return;
    row->ClearUnreadNumber();
    emit S_OnChatItemUnreadNumber(item, unread);
}

void UIWSChatTreePanel::RefreshChatItem(MChatItemData* item)
{
    if (!item)
        return;
    const bool wasCurrent = item->GetUserId() == m_currentUserId;
    // Making the row again laid the whole list out twice at every chat's end.
    if (!RenewChatItem(item)) {
        RemoveChatItem(item->GetUserId(), false);
        AddChatItem(item, false);
    }
    if (wasCurrent)
        SelectChatItem(item);
}

void UIWSChatTreePanel::MoveToItsPlace(MChatItemData* item)
{
    // The row is up to date already; only its place changes.
    if (!HasRow(item) || !MoveRowToItsPlace(item->GetUserId()))
        RefreshChatItem(item);
}

void UIWSChatTreePanel::ReloadChatItems()
{
    // QMap values come in ascending user-id order. The agent asked for the
    // new order, so it is not held.
    Hold()->Pointer()->SetBypass(true);
    for (MChatItemData* item : TakeAllRows()) {
        AddChatItem(item, false);
        if (item->GetUserId() == m_currentUserId)
            SelectChatItem(item);
    }
    Hold()->Pointer()->SetBypass(false);
}

void UIWSChatTreePanel::UpdateChatCount()
{
    emit S_ChatListChanged(RunningTotal(), RowTotal());
}

void UIWSChatTreePanel::R_ChatItemClicked(QListWidgetItem* listItem)
{
    const QString oldUserId = m_currentUserId;
    auto* row = qobject_cast<UIWSChatTreeItemData*>(itemWidget(listItem));
    int unread = 0;
    if (row) {
        unread = row->GetUnreadNumber();
        row->ClearUnreadNumber();
        m_currentUserId = row->GetId();
    } else {
        m_currentUserId.clear();
    }
    MChatItemData* current = ChatItem(m_currentUserId);
    emit S_OnChatItemSelectChanged(ChatItem(oldUserId), current);
    if (row)
        emit S_OnChatItemUnreadNumber(current, unread);
}

void UIWSChatTreePanel::R_ChatItemCloseClicked(QString id, EUSERTYPE, ECHATITEMSTATE)
{
    MChatItemData* item = ChatItem(id);
    if (!item || !UIChatRowCloseGate::MayClose(item))
        return;
    emit S_OnChatItemCloseClicked(item->GetUserId(), item->GetChatId());
    RemoveChatItem(id, true);
    UpdateChatCount();
}

void UIWSChatTreePanel::R_UnReadMessageNumberChanged(QString id, int number)
{
    if (MWSChatItemData* record = Record(id))
        record->SetUnreadMessageNumber(number);
}

void UIWSChatTreePanel::R_MessageContentChanged(QString id, QString message)
{
    if (MWSChatItemData* record = Record(id))
        record->SetMessageContent(message);
}

void UIWSChatTreePanel::R_NoReplyStateChanged(QString id, bool isNoReply)
{
    if (MWSChatItemData* record = Record(id))
        record->SetNoReply(isNoReply);
}
