/*
 * Keeps the agent's open chats as list rows, with three maps under the user id that lead to a
 * chat's list item, row widget and chat item. Commands come in through UpdateObject and
 * UpdateValue and add, change, select or remove rows. Until the destructor runs, items enter, move
 * and leave the list through m_hold, with the maps kept in step beside it. Clicks and closes on
 * rows reach the slots here, whose signals the constructor chains to the shared bus.
 * m_currentUserId names the open chat, whose row is kept from blinking.
 */
#include "UIChatTreePanel.h"
#include "ShownName.h"
#include "UIChatListHold.h"
#include "UIChatListSelection.h"
#include "UIChatRowCloseGate.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MobileNumberMask.h"
#include "UIChatItemData.h"
#include "UISingleton.h"

#include "DbUiCacheService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "UIUserInfo.h"

namespace {
const QString kTakenOver = QStringLiteral("(已接管)");

QString ColleagueStateIconStyle(int state)
{
    switch (state) {
    case 1: return QStringLiteral("image: url(:/Resources/Image/a_colleague_online_state.png)");
    case 2: return QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)");
    case 3: return QStringLiteral("image: url(:/Resources/Image/a_colleague_leave_state.png)");
    default: return QStringLiteral("image: url(:/Resources/Image/a_colleague_offline_state.png)");
    }
}
} // namespace

UIChatTreePanel::UIChatTreePanel(QWidget* parent, const UIHoldTimes& holdTimes)
    : UIChatRowList(parent)
    , m_hold(new UIChatListHold(this, [](const QWidget* moving, const QWidget* existing) {
        // The casts here and in the two callbacks below rest on InsertChatItem handing the hold
        // UIChatItemData rows only.
        return static_cast<const UIChatItemData*>(moving)->IsSortBefore(static_cast<const UIChatItemData*>(existing));
    }, UIChatListHold::Order::Partial, holdTimes))
{
    m_hold->SetRowKey([](const QWidget* row) { return static_cast<const UIChatItemData*>(row)->GetUserId(); });
    m_hold->SetRowEnded([](const QWidget* row) {
        const int state = static_cast<const UIChatItemData*>(row)->GetChatState();
        return state == E_CHATITEM_CLOSED || state == E_CHATITEM_MONITOR_CLOSED;
    });
    // On the viewport, the rows' parent, read once for the list: a sheet in
    // each row was parsed and matched again for every row.
    viewport()->setStyleSheet(UIChatItemData::ListStyle());
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this, &UIChatTreePanel::R_CurrentTabPageChanged);
    connect(this, &QListWidget::itemClicked, this, &UIChatTreePanel::R_ChatItemClicked);
    // From here on signals are chained to signals: what the panel emits, the bus emits again with
    // the same arguments.
    connect(this, &UIChatTreePanel::S_OnChatItemCloseClicked, bus, &CommonSignalController::S_OnChatItemCloseClicked);
    connect(this, &UIChatTreePanel::S_OnSelectedChatItemData, bus, &CommonSignalController::S_OnSelectedChatItemData);
    connect(this, &UIChatTreePanel::S_OnAddChatItemData, bus, &CommonSignalController::S_OnAddChatItemData);
    connect(this, &UIChatTreePanel::S_OnRemoveChatItemData, bus, &CommonSignalController::S_OnRemoveChatItemData);
    connect(this, &UIChatTreePanel::S_OnChatItemSelectChanged, bus,
            &CommonSignalController::S_OnChatItemSelectChanged);
    connect(this, &UIChatTreePanel::S_ChatNumberChanged, bus, &CommonSignalController::S_ChatNumberChanged);
}

UIChatTreePanel::~UIChatTreePanel()
{
    // Nothing held is placed while the list goes.
    m_hold->Forget();
    // Rows report their blink stopping while they go; the total no longer matters.
    for (UIChatItemData* row : qAsConst(m_rowWidgets))
        disconnect(row, nullptr, this, nullptr);
    // takeItem() gives the item up to its caller, so it has to be deleted here.
    while (count() > 0)
        delete takeItem(0);
    // The maps own nothing: clearing them only drops pointers, and the chat items live on in the
    // model.
    m_listItems.clear();
    m_rowWidgets.clear();
    m_chatItems.clear();
    // The hold goes with the panel: the list's own end hides it and its
    // viewport once more, when it is a list no more, and those events must
    // reach no hold.
    delete m_hold;
    m_hold = nullptr;
}

QStringList UIChatTreePanel::RowOrder() const
{
    QStringList order;
    for (int i = 0; i < count(); ++i) {
        auto* row = qobject_cast<UIChatItemData*>(itemWidget(item(i)));
        if (row && m_hold->IsShownAt(i))
            order << row->GetUserId();
    }
    return order;
}

// The row is filled before it is placed, because its place is found by comparing what it shows.
// Inserting into the maps replaces an entry of the same user id without touching the old row, so
// RefreshChatItem removes that row before it calls this.
void UIChatTreePanel::AddChatItem(MChatItemData* item, bool notify)
{
    if (!item)
        return;
    // Made in the list, where it is shown: a row moved in had its widgets styled again.
    auto* row = new UIChatItemData(viewport());
    ParkHidden(row);
    row->SetChatItemData(item);
    // Connected only after the row is filled, so nothing it signals while being filled reaches the
    // panel or the blinking total.
    connect(row, &UIChatItemData::S_CloseClicked, this, &UIChatTreePanel::R_ChatItemCloseClicked);
    connect(row, &UIChatItemData::S_MsgNumberChanged, this, &UIChatTreePanel::R_MsgNumberChanged);
    // Sent before the maps are filled: a listener called directly finds no RowWidget() for a new
    // chat yet.
    if (notify && !item->IsNewChat())
        emit S_OnAddChatItemData(item);

    ShowTakenOverName(row, item);

    auto* listItem = new QListWidgetItem(nullptr, 0);
    listItem->setSizeHint(QSize(0, 30));
    const QString userId = item->GetUserId();
    // In the maps before it is placed, so ItemOfRow can already match the row while the list takes
    // it in.
    m_listItems.insert(userId, listItem);
    m_rowWidgets.insert(userId, row);
    m_chatItems.insert(userId, item);
    InsertChatItem(listItem, row);
}

// Replaces the name the row got from its chat item, so it must run after each filling of the row.
// A chat not taken over, or one without a CustomerId, keeps the name it has.
void UIChatTreePanel::ShowTakenOverName(UIChatItemData* row, MChatItemData* item) const
{
    if (!item->IsTakeOver())
        return;
    const QString customerId = item->GetValueByKey(QStringLiteral("CustomerId"));
    if (customerId.isEmpty())
        return;
    const UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    // Taken over by the user logged in here: the visitor's name is shown. Otherwise the id of
    // whoever took it over is shown.
    if (user && customerId == user->UserId()) {
        const QString shown =
            MaskMobileNumbers(DbUiService::GetInstance()->CacheService()->GetDisplayName(item->GetUserId()));
        // Both values go into one arg() call, which replaces in a single pass: a name that itself
        // contains "%2" stays as it is.
        row->SetName(QStringLiteral("%1%2").arg(ShownName::Isolated(shown), kTakenOver));
    } else {
        // The marker %3 comes before the id. For CustomerId "agent7" and chat id "c-98765" the
        // parts are 监控室, (已接管), agent7, 8765. A chat id shorter than four characters is shown
        // whole.
        row->SetName(QStringLiteral("监控室%3%1%2").arg(ShownName::Isolated(customerId), item->GetChatId().right(4), kTakenOver));
    }
}

// Deletes neither row nor item. Look up whatever is still needed before calling this, as the id
// finds nothing afterwards.
void UIChatTreePanel::DropKeys(const QString& userId)
{
    m_listItems.remove(userId);
    m_rowWidgets.remove(userId);
    m_chatItems.remove(userId);
}

// Walks from the top and stops at the first shown row that settles the place. With rows A, B, C
// and a new row that sorts before B but not before A, it goes in at index 1 and B and C move down.
void UIChatTreePanel::InsertChatItem(QListWidgetItem* listItem, UIChatItemData* row)
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* existingItem = item(i);
        auto* existing = qobject_cast<UIChatItemData*>(itemWidget(existingItem));
        // Rows the hold does not count as shown must not decide the place.
        if (!existing || !m_hold->IsShownAt(i))
            continue;
        if (existing->GetChatState() == 1 && row->GetChatState() == 1) {
            // The list holds one visitor without a chat: the new one takes its place.
            emit S_OnRemoveChatItemData(m_chatItems.value(existing->GetUserId()));
            // Only after the signal, whose argument is looked up under this id. The new item then
            // takes the index the old one had.
            DropKeys(existing->GetUserId());
            m_hold->Remove(existingItem);
            m_hold->Insert(i, listItem, row);
            return;
        }
        if (row->IsSortBefore(existing)) {
            m_hold->Insert(i, listItem, row);
            return;
        }
    }
    m_hold->Insert(count(), listItem, row);
}

// An unknown id changes nothing. m_currentUserId is left alone, so it may name a chat without a
// row; lookups by it then give null.
void UIChatTreePanel::RemoveChatItem(QString userId)
{
    QListWidgetItem* listItem = m_listItems.value(userId);
    if (!listItem)
        return;
    // The keys go first, so ItemOfRow no longer matches the row while the hold takes it out.
    DropKeys(userId);
    m_hold->Remove(listItem);
}

void UIChatTreePanel::SelectChatItem(MChatItemData* item)
{
    if (!item)
        return;
    // Set before the signal, so a listener reading CurrentUserId() sees the new chat. A chat
    // without a row still becomes the current one and is announced.
    m_currentUserId = item->GetUserId();
    emit S_OnSelectedChatItemData(item);
    // setCurrentItem() does not emit itemClicked, so R_ChatItemClicked does not run for a
    // selection made by command.
    if (QListWidgetItem* listItem = m_listItems.value(m_currentUserId))
        setCurrentItem(listItem);
    if (UIChatItemData* row = m_rowWidgets.value(m_currentUserId))
        row->SetTwinkle(false);
}

void UIChatTreePanel::UpdateObject(QString type, QObject* info)
{
    // The cast gives null for a null object as well as for one of another type; both are ignored.
    auto* item = qobject_cast<MChatItemData*>(info);
    if (!item)
        return;
    if (ObserverCmd::Is(type, ObserverCmd::AddChatItem))
        AddChatItem(item, true);
    else if (ObserverCmd::Is(type, ObserverCmd::ModifyChatItem))
        ModifyChatItem(item);
    else if (ObserverCmd::Is(type, ObserverCmd::SelectChatItem))
        SelectChatItem(item);
    else if (ObserverCmd::Is(type, ObserverCmd::TwinkleChatItem))
        TwinkleChatItem(item);
    else if (ObserverCmd::Is(type, ObserverCmd::ReceiveMessageChatItem))
        ReceiveMessageChatItem(item);
}

void UIChatTreePanel::UpdateValue(QString type, QString value)
{
    // A removal that comes while another tab is current is dropped, and the row stays. The
    // commands in UpdateObject have no such condition.
    if (ObserverCmd::Is(type, ObserverCmd::RemoveChatItem) && IsCurrentTab())
        RemoveChatItem(value);
}

void UIChatTreePanel::ModifyChatItem(MChatItemData* item)
{
    const QString cmd = item->GetValueByKey(ObserverCmd::ChatTreeChangeKey);
    UIChatItemData* row = m_rowWidgets.value(item->GetUserId());
    if (ObserverCmd::Is(cmd, ObserverCmd::ColleagueStateChange)) {
        // A missing or non-numeric value reads as 0, which ColleagueStateIconStyle draws as
        // offline.
        const int oldState = item->GetValueByKey(QStringLiteral("oldState")).toInt();
        const int newState = item->GetValueByKey(QStringLiteral("newState")).toInt();
        if (oldState != newState && row)
            row->SetPictureStyle(ColleagueStateIconStyle(newState));
    } else if (ObserverCmd::Is(cmd, ObserverCmd::VisitorNameChange)) {
        if (row)
            row->SetName(item->GetName());
    } else if (ObserverCmd::IsOneOf(cmd, {ObserverCmd::VisitorChatStateChange, ObserverCmd::NotifyRobotTakeOver})) {
        // The one branch that needs no row: for a chat not listed, RefreshChatItem ends up adding
        // one.
        RefreshChatItem(item);
    } else if (ObserverCmd::Is(cmd, ObserverCmd::NotifyRobotAutoReplayError)) {
        if (row)
            row->SetHighlight(true);
    }
}

void UIChatTreePanel::TwinkleChatItem(MChatItemData* item)
{
    if (item->GetUserId() == m_currentUserId)
        return;
    if (UIChatItemData* row = m_rowWidgets.value(item->GetUserId()))
        row->SetTwinkle(true);
}

void UIChatTreePanel::RefreshChatItem(MChatItemData* item)
{
    if (!item)
        return;
    // Read before the row is replaced. The chat is then selected again even after a renewal in
    // place, so S_OnSelectedChatItemData goes out each time.
    const bool wasCurrent = item->GetUserId() == m_currentUserId;
    if (!RenewInPlace(item)) {
        RemoveChatItem(item->GetUserId());
        AddChatItem(item, false);
    }
    if (wasCurrent)
        SelectChatItem(item);
}

// Each refusal comes before anything is changed, so the caller can still remove the row and make
// it again.
bool UIChatTreePanel::RenewInPlace(MChatItemData* item)
{
    // Making the row again built its widgets and laid the whole list out
    // twice, at every chat's end and first line.
    const QString userId = item->GetUserId();
    QListWidgetItem* listItem = m_listItems.value(userId);
    UIChatItemData* row = m_rowWidgets.value(userId);
    if (!listItem || !row)
        return false;
    // Under a resting pointer the hold puts the row made again in its old
    // place until it lets go; a marked row of another chat loses its
    // mark; a visitor without a chat takes the place of the one listed:
    // only the row made again does each as the agent knows it.
    if (m_hold->Holding())
        return false;
    if (userId != m_currentUserId && (listItem->isSelected() || currentItem() == listItem))
        return false;
    if (item->GetChatState() == E_CHATITEM_VISITOR && HasOtherVisitorRow(listItem))
        return false;
    // Renewed before the move, since the order is read from what the row shows; the taken-over
    // name follows because the renewal sets the plain one.
    row->Renew(item);
    ShowTakenOverName(row, item);
    // The item may be another object under the same id, and later signals must carry this one.
    m_chatItems.insert(userId, item);
    m_hold->Move(listItem);
    return true;
}

bool UIChatTreePanel::HasOtherVisitorRow(const QListWidgetItem* except) const
{
    for (auto it = m_rowWidgets.cbegin(); it != m_rowWidgets.cend(); ++it) {
        // Compared by list item, so the row being renewed is not counted as its own rival.
        if (it.value()->GetChatState() == E_CHATITEM_VISITOR && m_listItems.value(it.key()) != except)
            return true;
    }
    return false;
}

void UIChatTreePanel::ReceiveMessageChatItem(MChatItemData* item)
{
    UIChatItemData* row = m_rowWidgets.value(item->GetUserId());
    if (!row)
        return;
    // Only a visitor whose row has no chat record yet goes on to the refresh below; the others
    // just blink, unless their chat is open.
    if (item->GetItemType() != E_CHATITEMTYPE_VISITOR || row->HasChatRecord()) {
        if (item->GetUserId() != m_currentUserId)
            row->SetTwinkle(true);
        return;
    }
    // The visitor's first message moves the row up among the chats.
    RefreshChatItem(item);
}

void UIChatTreePanel::R_MsgNumberChanged(int n)
{
    // n is a change, not a count. With a total of 2 and n = -3 the total stops at 0 and the text
    // reads （0）.
    m_blinkingTotal = qMax(0, m_blinkingTotal + n);
    emit S_ChatNumberChanged(QStringLiteral("（%1）").arg(m_blinkingTotal));
}

void UIChatTreePanel::R_ChatItemClicked(QListWidgetItem* item)
{
    // Kept before it is overwritten, as the signal carries both chats. Either may be null, and a
    // click on the open chat sends the same item twice.
    const QString oldId = m_currentUserId;
    if (auto* row = qobject_cast<UIChatItemData*>(itemWidget(item))) {
        row->SetTwinkle(false);
        row->SetHighlight(false);
        m_currentUserId = row->GetUserId();
    } else {
        m_currentUserId.clear();
    }
    emit S_OnChatItemSelectChanged(m_chatItems.value(oldId), m_chatItems.value(m_currentUserId));
}

void UIChatTreePanel::R_ChatItemCloseClicked(QString id, EUSERTYPE, ECHATITEMSTATE)
{
    MChatItemData* item = m_chatItems.value(id);
    if (!item || !UIChatRowCloseGate::MayClose(item))
        return;
    // Copied before the signal, so the removal does not depend on what listeners do with the item.
    // The row is still listed while they run.
    const QString userId = item->GetUserId();
    emit S_OnChatItemCloseClicked(userId, item->GetChatId());
    RemoveChatItem(userId);
}

void UIChatTreePanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

QListWidgetItem* UIChatTreePanel::ItemOfRow(QObject* row) const
{
    auto* chatRow = qobject_cast<UIChatItemData*>(row);
    // A row replaced by a newer one under the same user id gets null, not the newer row's item.
    if (!chatRow || m_rowWidgets.value(chatRow->GetUserId()) != chatRow)
        return nullptr;
    return m_listItems.value(chatRow->GetUserId());
}

void UIChatTreePanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The view clicks only the row pressed, followed through moves; then the
    // mark follows the open chat, whichever row number it has now.
    QListWidget::mouseReleaseEvent(event);
    // Read after the base call, because a click handled there runs R_ChatItemClicked and changes
    // m_currentUserId.
    UIChatListSelection::FollowChat(this, m_listItems.value(m_currentUserId));
}
