#include "UIWSChatListPanelBase.h"

#include "UIChatListHold.h"
#include "UIChatListSelection.h"
#include "UIViewAnchor.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MWSChatItemData.h"
#include "UILaterTurns.h"
#include "UISingleton.h"
#include "UIWSChatRowBase.h"

#include <QDateTime>
#include <QSignalBlocker>

#include <algorithm>

namespace {
// A burst of chats takes them faster than later turns make them; the rest
// are made as they come.
const int kReadyRows = 8;

QString ColleaguePicture(int state)
{
    switch (state) {
    case 1:
        return QStringLiteral("image: url(:/Resources/Image/a_colleague_online_state.png)");
    case 2:
        return QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)");
    case 3:
        return QStringLiteral("image: url(:/Resources/Image/a_colleague_leave_state.png)");
    default:
        return QStringLiteral("image: url(:/Resources/Image/a_colleague_offline_state.png)");
    }
}
} // namespace

UIWSChatListPanelBase::UIWSChatListPanelBase(QWidget* parent, const UIHoldTimes& holdTimes)
    : UIChatRowList(parent)
    , m_hold(new UIChatListHold(this, [this](const QWidget* moving, const QWidget* existing) {
        return GoesBefore(static_cast<const UIWSChatRowBase*>(moving), static_cast<const UIWSChatRowBase*>(existing));
    }, UIChatListHold::Order::Total, holdTimes))
{
    m_hold->SetRowKey([](const QWidget* row) { return static_cast<const UIWSChatRowBase*>(row)->GetId(); });
    m_hold->SetRowEnded(
        [](const QWidget* row) { return static_cast<const UIWSChatRowBase*>(row)->GetChatState() == E_CHATITEM_CLOSED; });
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIWSChatListPanelBase::R_CurrentTabPageChanged);
    PostReadyRow();
}

UIWSChatListPanelBase::~UIWSChatListPanelBase()
{
    // Nothing held is placed while the list goes.
    m_hold->Forget();
    qDeleteAll(m_records);
    // The hold goes with the panel: the list's own end hides it and its
    // viewport once more, when it is a list no more, and those events must
    // reach no hold.
    delete m_hold;
    m_hold = nullptr;
}

void UIWSChatListPanelBase::AddChatItem(MChatItemData* item, bool notify)
{
    if (!item || item->GetItemType() != E_CHATITEMTYPE_VISITOR)
        return;
    // A row set aside comes back where the chat goes: the rows in sight stay.
    const UIViewAnchor anchor(this);
    const QString userId = item->GetUserId();
    QListWidgetItem* listItem = nullptr;
    UIWSChatRowBase* rowWidget = TakeSpareRow(&listItem);
    const bool reused = rowWidget != nullptr;
    if (!reused && !m_ready.isEmpty()) {
        rowWidget = m_ready.takeFirst();
        PostReadyRow();
    }
    const bool connected = rowWidget != nullptr;
    if (!connected) {
        rowWidget = CreateRow(viewport());
        // Out of sight and hidden until the list places it.
        ParkHidden(rowWidget);
    }
    {
        // As for a new row, connected once filled: the filling reports
        // nothing to the records.
        const QSignalBlocker quiet(connected ? rowWidget : nullptr);
        rowWidget->SetChatItemData(item);
    }
    if (!connected)
        ConnectRow(rowWidget);
    MWSChatItemData* record = m_records.value(userId);
    if (record && !notify) {
        RestoreRow(rowWidget, record);
    } else if (!record) {
        record = new MWSChatItemData;
        record->CopyFromChatItemData(*item);
        m_records.insert(userId, record);
    }
    if (!reused) {
        listItem = new QListWidgetItem();
        listItem->setSizeHint(QSize(0, 60));
    }
    m_listItems.insert(rowWidget->GetId(), listItem);
    m_rows.insert(rowWidget->GetId(), rowWidget);
    SetChatItem(userId, item);
    if (reused) {
        setRowHidden(row(listItem), false);
        MoveRowToItsPlace(rowWidget->GetId());
    } else {
        Place(listItem, rowWidget);
    }
    if (notify)
        OnChatAdded(item);
}

UIWSChatRowBase* UIWSChatListPanelBase::TakeSpareRow(QListWidgetItem** listItem)
{
    UIWSChatRowBase* spare = m_spareRow;
    *listItem = m_spareItem;
    m_spareRow = nullptr;
    m_spareItem = nullptr;
    if (!spare)
        return nullptr;
    const QSignalBlocker quiet(spare);
    spare->Clear();
    return spare;
}

void UIWSChatListPanelBase::PostReadyRow()
{
    if (m_readyPosted || m_ready.size() >= kReadyRows)
        return;
    m_readyPosted = true;
    UILaterTurns::GetInstance()->Post(this, [this] {
        m_readyPosted = false;
        m_ready.append(MakeReadyRow());
        PostReadyRow();
    });
}

UIWSChatRowBase* UIWSChatListPanelBase::MakeReadyRow()
{
    // Made in the list, where it will be shown: a row moved in had all its
    // widgets styled again.
    UIWSChatRowBase* row = CreateRow(viewport());
    row->Clear();
    row->ShowNoChatPictures();
    ConnectRow(row);
    // Shown here, out of sight: showing a row and its widgets costs more
    // than the rest of a chat's arrival, and the list shows the row it takes.
    Park(row);
    row->show();
    return row;
}

void UIWSChatListPanelBase::SetAsideChatItem(const QString& userId)
{
    QListWidgetItem* listItem = m_listItems.value(userId);
    UIWSChatRowBase* rowWidget = m_rows.value(userId);
    // The marked row goes as any other would, so no chat inherits the mark;
    // under a resting pointer a hidden row would move the rows below it.
    if (!listItem || !rowWidget || listItem->isSelected() || currentItem() == listItem || m_hold->Holding()) {
        RemoveChatItem(userId, true);
        return;
    }
    const UIViewAnchor anchor(this);
    DropSpareRow();
    m_listItems.remove(userId);
    m_rows.remove(userId);
    DropChatItem(userId);
    delete m_records.take(userId);
    setRowHidden(row(listItem), true);
    m_spareItem = listItem;
    m_spareRow = rowWidget;
    QMetaObject::invokeMethod(this, &UIWSChatListPanelBase::DropSpareRow, Qt::QueuedConnection);
}

void UIWSChatListPanelBase::DropSpareRow()
{
    if (m_spareItem) {
        const UIViewAnchor anchor(this);
        delete takeItem(row(m_spareItem));
    }
    m_spareItem = nullptr;
    m_spareRow = nullptr;
}

void UIWSChatListPanelBase::RestoreRow(UIWSChatRowBase* row, const MWSChatItemData* record)
{
    row->SetCreateTime(record->GetCreateTime());
    row->SetActiveTime(record->GetActiveMoment());
    row->SetReceiveMessageTime(record->GetReceiveMessageMoment());
    row->SetNoReplyState(record->IsNoReply());
    SetRowUnreadNumber(row, record->GetUnreadMessageNumber());
    row->SetMessageContent(record->GetMessageContent());
    row->SetTimeText(record->GetActiveTime());
}

void UIWSChatListPanelBase::Place(QListWidgetItem* listItem, UIWSChatRowBase* row)
{
    m_hold->Insert(m_hold->PlaceOf(row), listItem, row);
}

bool UIWSChatListPanelBase::MoveRowToItsPlace(const QString& userId)
{
    QListWidgetItem* listItem = m_listItems.value(userId);
    if (!listItem || !m_rows.value(userId))
        return false;
    // Moved in the model, the row keeps its widget: making it again for
    // every line of a busy chat costs more than the line itself.
    m_hold->Move(listItem);
    return true;
}

bool UIWSChatListPanelBase::RenewChatItem(MChatItemData* item)
{
    if (!item || item->GetItemType() != E_CHATITEMTYPE_VISITOR)
        return false;
    const QString userId = item->GetUserId();
    QListWidgetItem* listItem = m_listItems.value(userId);
    UIWSChatRowBase* rowWidget = m_rows.value(userId);
    if (!listItem || !rowWidget)
        return false;
    // Under a resting pointer the hold puts the row made again in its old
    // place until it lets go, and a marked row of another chat loses its
    // mark: only the row made again does each as the agent knows it.
    if (m_hold->Holding() || (userId != m_currentUserId && (listItem->isSelected() || currentItem() == listItem)))
        return false;
    {
        // As a row taken for another chat: cleared and filled quietly.
        const QSignalBlocker quiet(rowWidget);
        rowWidget->Clear();
        rowWidget->SetChatItemData(item);
    }
    if (MWSChatItemData* record = m_records.value(userId)) {
        RestoreRow(rowWidget, record);
    } else {
        record = new MWSChatItemData;
        record->CopyFromChatItemData(*item);
        m_records.insert(userId, record);
    }
    SetChatItem(userId, item);
    m_hold->Move(listItem);
    return true;
}

void UIWSChatListPanelBase::RemoveChatItem(const QString& userId, bool dropRecord)
{
    if (QListWidgetItem* listItem = m_listItems.take(userId))
        m_hold->Remove(listItem);
    m_rows.remove(userId);
    DropChatItem(userId);
    if (dropRecord)
        delete m_records.take(userId);
}

QList<MChatItemData*> UIWSChatListPanelBase::TakeAllRows()
{
    const QList<MChatItemData*> items = m_chatItems.values();
    m_spareItem = nullptr;
    m_spareRow = nullptr;
    m_hold->Forget();
    clear();
    m_listItems.clear();
    m_rows.clear();
    m_chatItems.clear();
    m_running.clear();
    return items;
}

void UIWSChatListPanelBase::SetChatItem(const QString& userId, MChatItemData* item)
{
    m_chatItems.insert(userId, item);
    if (item && item->GetChatState() == E_CHATITEM_CHAT)
        m_running.insert(userId);
    else
        m_running.remove(userId);
}

void UIWSChatListPanelBase::DropChatItem(const QString& userId)
{
    m_chatItems.remove(userId);
    m_running.remove(userId);
}

QStringList UIWSChatListPanelBase::RowOrder() const
{
    QStringList order;
    for (int i = 0; i < count(); ++i) {
        if (item(i) == m_spareItem || !m_hold->IsShownAt(i))
            continue;
        if (auto* row = qobject_cast<UIWSChatRowBase*>(itemWidget(item(i))))
            order << row->GetId();
    }
    return order;
}

bool UIWSChatListPanelBase::HasRow(MChatItemData* item) const
{
    return item && m_chatItems.contains(item->GetUserId()) && m_rows.contains(item->GetUserId());
}

void UIWSChatListPanelBase::ApplyRowChange(MChatItemData* item, const QString& change)
{
    UIWSChatRowBase* row = item ? m_rows.value(item->GetUserId()) : nullptr;
    if (!row)
        return;
    if (change == ObserverCmd::ColleagueStateChange) {
        const int oldState = item->GetValueByKey(QStringLiteral("oldState")).toInt();
        const int newState = item->GetValueByKey(QStringLiteral("newState")).toInt();
        if (oldState != newState)
            row->SetStateIconStyle(ColleaguePicture(newState));
    } else if (change == ObserverCmd::VisitorNameChange) {
        row->SetVisitorName(item->GetName());
    }
}

void UIWSChatListPanelBase::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIWSChatListPanelBase::R_ActiveTimeChanged(QString id)
{
    if (MWSChatItemData* record = m_records.value(id))
        record->SetActiveTime(ChatMoment::Now());
}

void UIWSChatListPanelBase::R_MessageTimeChanged(QString id)
{
    if (MWSChatItemData* record = m_records.value(id))
        record->SetReceiveMessageTime(ChatMoment::Now());
}

void UIWSChatListPanelBase::PutAway(QWidget* row)
{
    // The row may be one on its way out (a pointer that leaves as its buttons
    // die lets the list go): it is compared as a widget, never cast down.
    const bool ready = std::any_of(m_ready.cbegin(), m_ready.cend(),
                                   [row](UIWSChatRowBase* spare) { return static_cast<QWidget*>(spare) == row; });
    if (ready)
        Park(row);
}

void UIWSChatListPanelBase::CameInSight(QWidget* row)
{
    if (auto* chatRow = qobject_cast<UIWSChatRowBase*>(row))
        chatRow->ComeInSight();
}

QListWidgetItem* UIWSChatListPanelBase::ItemOfRow(QObject* row) const
{
    if (row == m_spareRow)
        return m_spareItem;
    auto* chatRow = qobject_cast<UIWSChatRowBase*>(row);
    if (!chatRow || m_rows.value(chatRow->GetId()) != chatRow)
        return nullptr;
    return m_listItems.value(chatRow->GetId());
}

void UIWSChatListPanelBase::mouseReleaseEvent(QMouseEvent* event)
{
    // The view clicks only the row pressed, followed through moves; then the
    // mark follows the open chat, whichever row number it has now.
    QListWidget::mouseReleaseEvent(event);
    UIChatListSelection::FollowChat(this, m_listItems.value(m_currentUserId));
}
