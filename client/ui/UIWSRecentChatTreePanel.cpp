/*
 * Keeps a list of recent chats in sorted order and reports which one the agent picks. Notices come
 * in by name through UpdateObject and UpdateValue. A message stamps the chat's row with the
 * current time, then takes the chat out and adds it again, which brings it to its new place. Row
 * creation, wiring and comparison are hooks for the base class, and a click leaves as a signal
 * passed on to the shared signal controller.
 */
#include "UIWSRecentChatTreePanel.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "UISingleton.h"
#include "UIWSRecentChatTreeItemData.h"

#include <QDateTime>

UIWSRecentChatTreePanel::UIWSRecentChatTreePanel(QWidget* parent)
    : UIWSChatListPanelBase(parent)
{
    connect(this, &QListWidget::itemClicked, this, &UIWSRecentChatTreePanel::R_ChatItemClicked);
    connect(this, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged,
            UISingleton<CommonSignalController>::GetInstance(),
            &CommonSignalController::S_OnRecentChatItemSelectChanged);
}

UIWSChatRowBase* UIWSRecentChatTreePanel::CreateRow()
{
    return new UIWSRecentChatTreeItemData();
}

void UIWSRecentChatTreePanel::ConnectRow(UIWSChatRowBase* base)
{
    // CreateRow makes rows of this one type, so the static casts here and below hold without a
    // check.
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
    // A null or an object of another class ends here, so the branches below can use the item
    // directly.
    if (!item)
        return;
    if (type == QLatin1String("ADD_CHATITEM") || type == QLatin1String("ADD_CHAT")) {
        AddChatItem(item, true);
    } else if (type == QLatin1String("RECEIVEMESSAGE_CHATITEM")) {
        // Without a row the stamp does nothing, and the chat is added below instead of moved.
        TouchChatItem(item);
        if (ChatItem(item->GetUserId()))
            MoveToItsPlace(item);
        else
            AddChatItem(item, true);
    } else if (type == QLatin1String("UPDATE_MESSAGETIME") || type == QLatin1String("UPDATE_MESSAGECONTENT")) {
        TouchChatItem(item);
        MoveToItsPlace(item);
    } else if (type == QLatin1String("UPDATE_CHATITEM")) {
        // The two change notices name the change under different keys of the item; both end in
        // ApplyChange.
        ApplyChange(item, item->GetValueByKey(QStringLiteral("UIWSRECENTCHATTREEMODEL_CMD")));
    } else if (type == QLatin1String("MODIFY_CHATITEM")) {
        ApplyChange(item, item->GetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD")));
    }
}

void UIWSRecentChatTreePanel::UpdateValue(QString type, QString value)
{
    // The model frees the item it trims past its cap right after "REMOVE_CHATITEM":
    // a row kept for it would hand the freed item on when clicked.
    if (type == QLatin1String("REMOVE_CHAT") || type == QLatin1String("REMOVE_CHATITEM"))
        RemoveChatItem(value, true);
}

void UIWSRecentChatTreePanel::ApplyChange(MChatItemData* item, const QString& change)
{
    if (change == QLatin1String("VisitorChatStateChange")) {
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
    // Found by user id and then added from the item. Both calls pass false, where a chat that the
    // model adds or removes passes true.
    RemoveChatItem(item->GetUserId(), false);
    AddChatItem(item, false);
}

void UIWSRecentChatTreePanel::R_ChatItemClicked(QListWidgetItem* listItem)
{
    // Read before the member is overwritten, because the signal carries both the chat left and the
    // chat entered. An id is remembered between clicks, not an item pointer, so both items are
    // looked up at the moment of the click.
    const QString oldUserId = m_currentUserId;
    auto* row = qobject_cast<UIWSChatRowBase*>(itemWidget(listItem));
    m_currentUserId = row ? row->GetId() : QString();
    emit S_OnRecentChatItemSelectChanged(ChatItem(oldUserId), ChatItem(m_currentUserId));
}

void UIWSRecentChatTreePanel::R_ChatItemCloseClicked(QString, EUSERTYPE, ECHATITEMSTATE)
{
    // A recent chat stays listed until the list's cap pushes it out.
}
