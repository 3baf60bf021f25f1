#include "UIWSRecentChatTreePanel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "UISingleton.h"
#include "UIWSRecentChatTreeItemData.h"

#include <QDateTime>

UIWSRecentChatTreePanel::UIWSRecentChatTreePanel(QWidget* parent, const UIHoldTimes& holdTimes)
    : UIWSChatListPanelBase(parent, holdTimes)
{
    connect(this, &QListWidget::itemClicked, this, &UIWSRecentChatTreePanel::R_ChatItemClicked);
    connect(this, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged,
            UISingleton<CommonSignalController>::GetInstance(),
            &CommonSignalController::S_OnRecentChatItemSelectChanged);
}

UIWSChatRowBase* UIWSRecentChatTreePanel::CreateRow(QWidget* parent)
{
    return new UIWSRecentChatTreeItemData(parent);
}

void UIWSRecentChatTreePanel::ConnectRow(UIWSChatRowBase* base)
{
    auto* row = static_cast<UIWSRecentChatTreeItemData*>(base);
    connect(row, &UIWSChatRowBase::S_CloseClicked, this, &UIWSRecentChatTreePanel::R_ChatItemCloseClicked);
    connect(row, &UIWSChatRowBase::S_ActiveTimeChanged, this, &UIWSRecentChatTreePanel::R_ActiveTimeChanged);
    connect(row, &UIWSChatRowBase::S_MessageTimeChanged, this, &UIWSRecentChatTreePanel::R_MessageTimeChanged);
}

bool UIWSRecentChatTreePanel::GoesBefore(const UIWSChatRowBase* newRow, const UIWSChatRowBase* existing) const
{
    return static_cast<const UIWSRecentChatTreeItemData*>(newRow)->IsSortBefore(
        static_cast<const UIWSRecentChatTreeItemData*>(existing));
}

void UIWSRecentChatTreePanel::SetRowUnreadNumber(UIWSChatRowBase* row, int number)
{
    static_cast<UIWSRecentChatTreeItemData*>(row)->SetUnreadNumber(number);
}

void UIWSRecentChatTreePanel::UpdateObject(QString type, QObject* info)
{
    auto* item = qobject_cast<MChatItemData*>(info);
    if (!item)
        return;
    if (type == ObserverCmd::AddChatItem || type == ObserverCmd::AddChat) {
        AddChatItem(item, true);
    } else if (type == ObserverCmd::ReceiveMessageChatItem) {
        TouchChatItem(item);
        if (ChatItem(item->GetUserId()))
            MoveToItsPlace(item);
        else
            AddChatItem(item, true);
    } else if (type == ObserverCmd::UpdateMessageTime || type == ObserverCmd::UpdateMessageContent) {
        TouchChatItem(item);
        MoveToItsPlace(item);
    } else if (type == ObserverCmd::UpdateChatItemRow) {
        ApplyChange(item, item->GetValueByKey(ObserverCmd::WsRecentChatTreeChangeKey));
    } else if (type == ObserverCmd::ModifyChatItem) {
        ApplyChange(item, item->GetValueByKey(ObserverCmd::ChatTreeChangeKey));
    }
}

void UIWSRecentChatTreePanel::UpdateValue(QString type, QString value)
{
    // The model frees the item it trims past its cap right after "REMOVE_CHATITEM":
    // a row kept for it would hand the freed item on when clicked.
    if (type == ObserverCmd::RemoveChat || type == ObserverCmd::RemoveChatItem)
        SetAsideChatItem(value);
}

void UIWSRecentChatTreePanel::ApplyChange(MChatItemData* item, const QString& change)
{
    if (change == ObserverCmd::VisitorChatStateChange) {
        if (UIWSChatRowBase* row = Row(item->GetUserId()))
            row->SetChatState(item->GetChatState());
    } else {
        ApplyRowChange(item, change);
    }
}

void UIWSRecentChatTreePanel::TouchChatItem(MChatItemData* item)
{
    if (!HasRow(item))
        return;
    auto* row = static_cast<UIWSRecentChatTreeItemData*>(Row(item->GetUserId()));
    row->UpdateMessageTime();
    row->SetTimeText(QDateTime::currentDateTime());
}

void UIWSRecentChatTreePanel::MoveToItsPlace(MChatItemData* item)
{
    if (!HasRow(item) || !MoveRowToItsPlace(item->GetUserId()))
        AddChatItem(item, false);
}

void UIWSRecentChatTreePanel::R_ChatItemClicked(QListWidgetItem* listItem)
{
    const QString oldUserId = m_currentUserId;
    auto* row = qobject_cast<UIWSChatRowBase*>(itemWidget(listItem));
    m_currentUserId = row ? row->GetId() : QString();
    emit S_OnRecentChatItemSelectChanged(ChatItem(oldUserId), ChatItem(m_currentUserId));
}

void UIWSRecentChatTreePanel::R_ChatItemCloseClicked(QString, EUSERTYPE, ECHATITEMSTATE)
{
    // A recent chat stays listed until the list's cap pushes it out.
}
