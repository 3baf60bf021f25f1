#include "UIContactTreePanel.h"

#include "AgentRights.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "MContactItemData.h"
#include "ObserverCommands.h"
#include "ProcessUiLazyCall.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreeRowDelegate.h"
#include "UIContactTreeRowItem.h"
#include "UIPlainText.h"
#include "UIPointerHold.h"
#include "UIViewAnchor.h"
#include "UISingleton.h"

#include "IUIFramePresenter.h"
#include "UIMessageTip.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "TvClock.h"

#include <QCursor>

#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include <climits>

namespace {
using ObserverCmd::Is;

int NodeTypeOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

int Number(MContactItemData* data, const char* key)
{
    return data->GetValueByKey(QLatin1String(key)).toInt();
}

// Menu actions that need the permission key of the same name; the block
// dialog checks its own when it opens.
const QStringList kPermissionWords = {QStringLiteral("MonitorVisitorChat"), QStringLiteral("InviteChat")};

// The right a menu choice needs; empty when it needs none here.
QString RightNeeded(const QString& word, const MContactItemData* node)
{
    if (kPermissionWords.contains(word))
        return word;
    // A colleague's chat is one the agent watches: summing it up or editing
    // its card needs the right to watch it.
    if (node && node->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_VISITOR
        && !AgentRights::MayActOnChatOf(node->GetValueByKey(QStringLiteral("CustomerID"))))
        return GlobalConst::PermMonitorVisitorChat;
    return QString();
}

// The node type each update and removal of the model touches.
const QList<QPair<QString, int>>& UpdatedNodeTypes()
{
    static const QList<QPair<QString, int>> table = {
        {ObserverCmd::UpdateQueueVisitor, E_UI_MODEL_QUEUE_VISITOR},
        {ObserverCmd::UpdateMonitorColleague, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE},
        {ObserverCmd::UpdateMonitorChatVisitor, E_UI_MODEL_MONITOR_CHAT_VISITOR},
        {ObserverCmd::UpdateColleagueGroup, E_UI_MODEL_COLLEAGUE_GROUP},
        {ObserverCmd::UpdateColleague, E_UI_MODEL_COLLEAGUE_CUSTOMER},
        {ObserverCmd::UpdateOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR},
        {ObserverCmd::UpdateOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR},
    };
    return table;
}

const QList<QPair<QString, int>>& RemovedNodeTypes()
{
    static const QList<QPair<QString, int>> table = {
        {ObserverCmd::RemoveQueueVisitor, E_UI_MODEL_QUEUE_VISITOR},
        {ObserverCmd::RemoveMonitorColleague, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE},
        {ObserverCmd::RemoveMonitorChatVisitor, E_UI_MODEL_MONITOR_CHAT_VISITOR},
        {ObserverCmd::RemoveOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR},
        {ObserverCmd::DeleteOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR},
        {ObserverCmd::RemoveOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR},
        {ObserverCmd::DeleteOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR},
    };
    return table;
}

// The node type a table gives the word; E_UI_MODEL_NONE for another word.
int NodeTypeIn(const QList<QPair<QString, int>>& table, const QString& word)
{
    for (const auto& row : table) {
        if (Is(word, row.first))
            return row.second;
    }
    return E_UI_MODEL_NONE;
}

// A top node's key is its node type.
QString RootKey(int nodeType)
{
    return QString::number(nodeType);
}

const int kRegisterMenuData = qRegisterMetaType<UIContactMenuData>("UIContactMenuData");

// The time between two layouts of the tree, in times the last layout took.
constexpr qint64 kLayoutsPerInterval = 200;

// How many nodes that left are kept before the old ones are let go.
constexpr int kLeftKept = 256;
} // namespace

UIContactTreePanel::UIContactTreePanel(QWidget* parent, int clickIntervalMs, const UIHoldTimes& holdTimes)
    // Its holds tell which rows are new: rows that only re-sort wait.
    : UISlackTreeWidget(parent, UIScrollSlack::Arrivals::Told)
    , m_singleClickTimer(new QTimer)
    , m_doubleClickTimer(new QTimer)
    , m_layoutTimer(new QTimer(this))
    , m_hold(new UIPointerHold(this, holdTimes.pauseMs))
    , m_clickInterval(clickIntervalMs)
{
    Q_UNUSED(kRegisterMenuData);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIContactTreePanel::R_CurrentTabPageChanged);
    connect(this, &UIContactTreePanel::S_OnContactSingleClick, bus, &CommonSignalController::S_OnContactSingleClick);
    connect(this, &UIContactTreePanel::S_OnContactDoubleClick, bus, &CommonSignalController::S_OnContactDoubleClick);
    connect(this, &UIContactTreePanel::S_OnCommonTreeMenuClick, bus, &CommonSignalController::S_OnCommonTreeMenuClick);
    connect(this, &QTreeWidget::itemClicked, this, &UIContactTreePanel::R_OnContactTreeVeiwClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &UIContactTreePanel::R_OnContactDoubleClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &UIContactTreePanel::R_ContactTree_CustomContextMenu);
    connect(m_singleClickTimer, &QTimer::timeout, this, &UIContactTreePanel::R_TimerContactSingleClick);
    connect(m_doubleClickTimer, &QTimer::timeout, this, &UIContactTreePanel::R_TimerContactDoubleClick);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // The agent chose another row: the visitor who left is not followed.
        if (current)
            m_followKey.clear();
    });
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegate(new UIContactTreeRowDelegate(
        [this](const QModelIndex& index) -> const UIContactTreeItemData* { return RowOf(itemFromIndex(index)); },
        this));
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(MinLayoutIntervalMs);
    connect(m_layoutTimer, &QTimer::timeout, this, [this] {
        // Rows going in or out would move the row under a resting pointer;
        // they wait no longer than if the pointer had rested when they came.
        if (m_hold->Holding())
            m_hold->Held(m_firstPendingAt);
        else
            ApplyPending();
    });
    connect(m_hold, &UIPointerHold::S_Release, this, &UIContactTreePanel::ApplyPending);
    expandAll();
    setContextMenuPolicy(Qt::CustomContextMenu);
}

UIContactTreePanel::~UIContactTreePanel()
{
    m_hold->Forget();
    for (QTimer* timer : {m_singleClickTimer, m_doubleClickTimer}) {
        timer->stop();
        timer->deleteLater();
    }
    if (m_contextMenu)
        m_contextMenu->deleteLater();
    // Rows still waiting to go in are no item of the tree yet.
    for (const PendingChange& change : qAsConst(m_pending)) {
        if (change.parent && change.item)
            delete change.item;
    }
}

// ---- lookups ----

UIContactTreeRowItem* UIContactTreePanel::FindItem(const QString& key, int nodeType) const
{
    for (auto it = m_items.constFind(key); it != m_items.constEnd() && it.key() == key; ++it) {
        if (it.value()->Row().GetNodeType() == nodeType)
            return it.value();
    }
    return nullptr;
}

QTreeWidgetItem* UIContactTreePanel::FindContactTreeItem(const QString& key, int nodeType) const
{
    return FindItem(key, nodeType);
}

UIContactTreeItemData* UIContactTreePanel::FindContactItemWidget(const QString& key, int nodeType) const
{
    UIContactTreeRowItem* item = FindItem(key, nodeType);
    return item ? &item->Row() : nullptr;
}

MContactItemData* UIContactTreePanel::FindContactItemData(const QString& key, int nodeType) const
{
    UIContactTreeRowItem* item = FindItem(key, nodeType);
    return item ? item->Row().GetContactItemData() : nullptr;
}

int UIContactTreePanel::EntryCount() const
{
    return m_items.size();
}

UIContactTreeItemData* UIContactTreePanel::RowOf(QTreeWidgetItem* item) const
{
    // Every item of this tree is a row item; one whose node was removed
    // shows until the next layout but stands for nothing.
    if (!item || !m_liveItems.contains(item))
        return nullptr;
    auto* row = static_cast<UIContactTreeRowItem*>(item);
    return row->IsGone() ? nullptr : &row->Row();
}

// ---- adding ----

UIContactTreeRowItem* UIContactTreePanel::NewNode(MContactItemData* data)
{
    auto* item = new UIContactTreeRowItem(data);
    m_liveItems.insert(item);
    m_items.insert(data->GetKey(), item);
    return item;
}

void UIContactTreePanel::AddNode(QTreeWidgetItem* parent, int index, MContactItemData* data)
{
    const bool putBack = JustLeft(data);
    UIContactTreeRowItem* item = NewNode(data);
    if (parent->treeWidget() == this) {
        Enqueue({parent, index, item, 0, putBack});
    } else {
        // Under a row that waits itself: it goes in with that one.
        parent->insertChild(qBound(0, index, parent->childCount()), item);
    }
}

void UIContactTreePanel::AddRootContactItem(MContactItemData* data)
{
    if (data)
        AddNode(invisibleRootItem(), INT_MAX, data);
}

void UIContactTreePanel::InsertContactItem(QTreeWidgetItem* parent, int index, MContactItemData* data)
{
    if (!data)
        return;
    // A deferred insertion may arrive after its parent left the tree.
    if (!parent || !m_liveItems.contains(parent) || !RowOf(parent)) {
        LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                           QStringLiteral("contact row for a node no longer shown, dropped"));
        return;
    }
    AddNode(parent, index, data);
}

void UIContactTreePanel::AppendContactItem(QTreeWidgetItem* parent, MContactItemData* data)
{
    // INT_MAX clamps to the end when the row goes in.
    InsertContactItem(parent, INT_MAX, data);
}

void UIContactTreePanel::InsertFirstContactItem(QTreeWidgetItem* parent, MContactItemData* data)
{
    InsertContactItem(parent, 0, data);
}

void UIContactTreePanel::InsertContactItemByName(QTreeWidgetItem* parent, MContactItemData* data, bool deferred)
{
    // The order goes by the rows shown, so those waiting go in first.
    if (HasPendingUnder(parent))
        ApplyPending();
    int index = -1;
    for (int i = 0; i < parent->childCount(); ++i) {
        UIContactTreeItemData* row = RowOf(parent->child(i));
        if (row && QString::compare(row->GetText(), data->GetName(), Qt::CaseSensitive) > 0) {
            index = i;
            break;
        }
    }
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    if (index >= 0) {
        if (deferred)
            relay->ContactTree_InsertSubNode(this, parent, index, data);
        else
            InsertContactItem(parent, index, data);
    } else {
        if (deferred)
            relay->ContactTree_AppendSubNode(this, parent, data);
        else
            AppendContactItem(parent, data);
    }
}

void UIContactTreePanel::AddUnderRoot(MContactItemData* data, int rootType)
{
    AddContactSubItem(data, rootType, RootKey(rootType));
}

void UIContactTreePanel::AddContactSubItem(MContactItemData* data, int parentType, const QString& parentKey)
{
    QTreeWidgetItem* parent = FindContactTreeItem(parentKey, parentType);
    if (!parent || !data)
        return;
    switch (parentType) {
    case E_UI_MODEL_QUEUE:
    case E_UI_MODEL_MONITOR_VISITOR_ONLINE:
    case E_UI_MODEL_MONITOR_VISITOR_OFFLINE:
        InsertFirstContactItem(parent, data);
        break;
    case E_UI_MODEL_MONITOR_CHAT_COLLEAGUE:
    case E_UI_MODEL_MONITOR_VISITOR:
        AppendContactItem(parent, data);
        break;
    case E_UI_MODEL_MONITOR_CHAT:
    case E_UI_MODEL_COLLEAGUE:
        InsertContactItemByName(parent, data, false);
        break;
    case E_UI_MODEL_COLLEAGUE_GROUP:
        InsertContactItemByName(parent, data, true);
        break;
    default:
        AppendContactItem(parent, data);
        break;
    }
}

// ---- the next layout ----

void UIContactTreePanel::doItemsLayout()
{
    // A layout goes over every row: the bigger the tree, the more changes
    // wait for the next one, so laying out takes the tree about half a
    // percent of the time whatever its size.
    QElapsedTimer layout;
    layout.start();
    UISlackTreeWidget::doItemsLayout();
    const qint64 intervalMs = layout.nsecsElapsed() * kLayoutsPerInterval / 1000000;
    m_layoutTimer->setInterval(int(qBound<qint64>(MinLayoutIntervalMs, intervalMs, MaxLayoutIntervalMs)));
}

QModelIndex UIContactTreePanel::indexAt(const QPoint& point) const
{
    const QModelIndex index = UISlackTreeWidget::indexAt(point);
    if (index.isValid() && !RowOf(itemFromIndex(index)))
        return QModelIndex();
    return index;
}

QTreeWidgetItem* UIContactTreePanel::ParentOf(QTreeWidgetItem* item) const
{
    return item->parent() ? item->parent() : invisibleRootItem();
}

void UIContactTreePanel::Enqueue(const PendingChange& change)
{
    const qint64 now = TvClock::MonotonicMs();
    if (m_pending.isEmpty())
        m_firstPendingAt = now;
    m_pendingAt.insert(change.item, m_pending.size());
    ++m_pendingUnder[change.parent ? change.parent : ParentOf(change.item)];
    m_pending.append(change);
    m_pending.last().cameAt = now;
    // The longest wait counts from the change, not from the next layout: a
    // visitor arriving under a resting pointer is in the tree within it.
    if (m_hold->Holding()) {
        if (change.parent && !change.putBack)
            Slack()->NoteArrival();
        m_hold->Held();
    }
    // A new row kept out of sight whose wait is over shows now, also when
    // its timer runs late.
    Slack()->ShowArrivalIfDue();
    if (!m_layoutTimer->isActive())
        m_layoutTimer->start();
}

void UIContactTreePanel::CallOff(int index)
{
    PendingChange& change = m_pending[index];
    m_pendingAt.remove(change.item);
    const QTreeWidgetItem* parent = change.parent ? change.parent : ParentOf(change.item);
    if (--m_pendingUnder[parent] <= 0)
        m_pendingUnder.remove(parent);
    change.item = nullptr;
}

bool UIContactTreePanel::HasPendingUnder(const QTreeWidgetItem* parent) const
{
    return m_pendingUnder.value(parent) > 0;
}

int UIContactTreePanel::InsertRun(const QVector<PendingChange>& changes, int first)
{
    // Rows waiting for the same place of the same parent go in as one
    // insertion: the tree then hears of them once, not once a row.
    const PendingChange& head = changes.at(first);
    QList<QTreeWidgetItem*> items;
    int next = first;
    for (; next < changes.size(); ++next) {
        const PendingChange& change = changes.at(next);
        if (!change.item)
            continue;
        if (change.parent != head.parent || change.index != head.index)
            break;
        items.append(change.item);
    }
    // As one after the other: rows put at the same place among the rows come
    // out last first, rows put past the end in their order.
    const int count = head.parent->childCount();
    if (head.index <= count) {
        std::reverse(items.begin(), items.end());
        head.parent->insertChildren(qMax(0, head.index), items);
    } else if (head.index >= count + items.size()) {
        head.parent->insertChildren(count, items);
    } else {
        for (QTreeWidgetItem* item : qAsConst(items))
            head.parent->insertChild(qBound(0, head.index, head.parent->childCount()), item);
    }
    for (QTreeWidgetItem* item : qAsConst(items))
        FollowSelection(item);
    return next;
}

void UIContactTreePanel::ApplyPending()
{
    m_layoutTimer->stop();
    if (m_pending.isEmpty())
        return;
    // Taken first: a change may not add more while they are applied.
    const QVector<PendingChange> changes = std::exchange(m_pending, {});
    // Rows going in or out above those in sight leave them where they are;
    // under a resting pointer, the row under it, unless it goes itself.
    const QList<QPersistentModelIndex> leaving = Leaving(changes);
    // A blank row chosen since its node went hands the choice to no
    // neighbour as it goes: the agent chose none of them.
    if (leaving.contains(QPersistentModelIndex(currentIndex())))
        ClearChoice();
    {
        const UIViewAnchor anchor(this, m_hold->Over() ? UIViewAnchor::Keep::UnderPointer : UIViewAnchor::Keep::FirstInSight,
                                  leaving);
        const QPersistentModelIndex under(m_hold->Over() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex());
        m_pendingAt.clear();
        m_pendingUnder.clear();
        for (int i = 0; i < changes.size();) {
            QTreeWidgetItem* item = changes.at(i).item;
            if (item && changes.at(i).parent) {
                i = InsertRun(changes, i);
                continue;
            }
            ++i;
            if (!item)
                continue;
            if (QTreeWidgetItem* parent = item->parent())
                parent->takeChild(parent->indexOfChild(item));
            else
                takeTopLevelItem(indexOfTopLevelItem(item));
            DeleteItem(item);
        }
        // Before the view scrolls to keep the row under the pointer still:
        // only new rows above it come into sight while the pointer stays.
        Slack()->ArrivalsPlaced(ArrivedAbove(changes, under));
    }
    // Once the view has scrolled to keep the row under the pointer still.
    ShowNewRowsBelow(changes);
}

void UIContactTreePanel::ShowNewRowsBelow(const QVector<PendingChange>& changes)
{
    for (const PendingChange& change : changes) {
        if (!change.item || !change.parent || change.putBack || !m_liveItems.contains(change.item)
            || change.item->treeWidget() != this)
            continue;
        Slack()->NewRowPlaced(indexFromItem(change.item), change.cameAt);
    }
}

void UIContactTreePanel::NoteLeft(const QString& key, int nodeType)
{
    const qint64 now = TvClock::MonotonicMs();
    // Only the last moments count: older ones go before the hash grows.
    if (m_leftAt.size() >= kLeftKept) {
        for (auto it = m_leftAt.begin(); it != m_leftAt.end();)
            it = now - *it > m_hold->Pause() ? m_leftAt.erase(it) : std::next(it);
    }
    m_leftAt.insert(qMakePair(nodeType, key), now);
}

bool UIContactTreePanel::JustLeft(const MContactItemData* data)
{
    const auto left = m_leftAt.find(qMakePair(data->GetNodeType(), data->GetKey()));
    if (left == m_leftAt.end())
        return false;
    const bool justNow = TvClock::MonotonicMs() - *left <= m_hold->Pause();
    m_leftAt.erase(left);
    return justNow;
}

bool UIContactTreePanel::ArrivedAbove(const QVector<PendingChange>& changes, const QPersistentModelIndex& under) const
{
    const int underTop = under.isValid() ? visualRect(under).top() : 0;
    for (const PendingChange& change : changes) {
        if (!change.item || !change.parent || change.putBack || change.item->treeWidget() != this)
            continue;
        if (!under.isValid() || visualItemRect(change.item).top() < underTop)
            return true;
    }
    return false;
}

QList<QPersistentModelIndex> UIContactTreePanel::Leaving(const QVector<PendingChange>& changes) const
{
    QList<QPersistentModelIndex> leaving;
    for (const PendingChange& change : changes) {
        if (change.item && !change.parent)
            leaving.append(QPersistentModelIndex(indexFromItem(change.item)));
    }
    return leaving;
}

// ---- model notifications ----

void UIContactTreePanel::UpdateObject(QString type, QObject* info)
{
    if (Is(type, ObserverCmd::ExpandAll)) {
        // Rows still waiting would miss the expansion.
        ApplyPending();
        const UIViewAnchor anchor(this, m_hold->Over() ? UIViewAnchor::Keep::UnderPointer
                                                       : UIViewAnchor::Keep::FirstInSight);
        expandAll();
        return;
    }
    auto* data = qobject_cast<MContactItemData*>(info);
    if (!data)
        return;
    if (ObserverCmd::IsOneOf(type, {ObserverCmd::AddQueueRoot, ObserverCmd::AddMonitorChatRoot,
                                    ObserverCmd::AddColleagueRoot, ObserverCmd::AddMonitorVisitorRoot}))
        AddRootContactItem(data);
    else if (ObserverCmd::IsOneOf(type, {ObserverCmd::AddOnlineRoot, ObserverCmd::AddOfflineRoot}))
        AddUnderRoot(data, E_UI_MODEL_MONITOR_VISITOR);
    else if (Is(type, ObserverCmd::AddQueueVisitor))
        AddUnderRoot(data, E_UI_MODEL_QUEUE);
    else if (Is(type, ObserverCmd::AddMonitorColleague))
        AddUnderRoot(data, E_UI_MODEL_MONITOR_CHAT);
    else if (Is(type, ObserverCmd::AddColleagueGroup))
        AddUnderRoot(data, E_UI_MODEL_COLLEAGUE);
    else if (Is(type, ObserverCmd::AddMonitorChatVisitor))
        AddContactSubItem(data, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE, data->GetValueByKey(QStringLiteral("CustomerID")));
    else if (Is(type, ObserverCmd::AddColleague))
        AddContactSubItem(data, E_UI_MODEL_COLLEAGUE_GROUP, data->GetParentId());
    else if (Is(type, ObserverCmd::AddOnlineVisitor))
        AddUnderRoot(data, E_UI_MODEL_MONITOR_VISITOR_ONLINE);
    else if (Is(type, ObserverCmd::AddOfflineVisitor))
        AddUnderRoot(data, E_UI_MODEL_MONITOR_VISITOR_OFFLINE);
    else if (const int nodeType = NodeTypeIn(UpdatedNodeTypes(), type))
        UpdateNode(nodeType, data);
}

void UIContactTreePanel::UpdateValue(QString type, QString value)
{
    if (!IsCurrentTab())
        return;
    if (const int nodeType = NodeTypeIn(RemovedNodeTypes(), type))
        RemoveNode(value, nodeType);
}

void UIContactTreePanel::UpdateNode(int nodeType, MContactItemData* data)
{
    if (!data)
        return;
    UIContactTreeRowItem* item = FindItem(data->GetKey(), nodeType);
    if (!item)
        return;
    UIContactTreeItemData* row = &item->Row();
    const QString cmd = data->GetValueByKey(ObserverCmd::ContactTreeChangeKey);
    const QString name = UIPlainText::Name(data->GetName());
    switch (nodeType) {
    case E_UI_MODEL_QUEUE_VISITOR:
    case E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR:
    case E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR:
        if (Is(cmd, ObserverCmd::VisitorNameChange))
            row->SetText(name);
        else if (nodeType == E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR
                 && Is(cmd, ObserverCmd::MonitorVisitorStateChange))
            row->SetVisitorState(Number(data, "NEWEVISITORSTATUS"));
        break;
    case E_UI_MODEL_MONITOR_CHAT_COLLEAGUE:
    case E_UI_MODEL_COLLEAGUE_CUSTOMER:
        if (nodeType == E_UI_MODEL_MONITOR_CHAT_COLLEAGUE && Is(cmd, ObserverCmd::ChatCountChange))
            row->SetText(QStringLiteral("%1(%2个对话)").arg(name, data->GetValueByKey(QStringLiteral("chatcount"))));
        else if (Is(cmd, ObserverCmd::ColleagueStateChange))
            row->SetColleagueState(Number(data, "newState"));
        break;
    case E_UI_MODEL_MONITOR_CHAT_VISITOR:
        if (ObserverCmd::IsOneOf(cmd, {ObserverCmd::MessageCountChange, ObserverCmd::VisitorNameChange})) {
            row->SetText(QStringLiteral("%1(%2/%3)").arg(name, data->GetValueByKey(QStringLiteral("VisitorMsgCount")),
                                                         data->GetValueByKey(QStringLiteral("UserMsgCount"))));
            row->SetVisitorMsgCount(Number(data, "VisitorMsgCount"));
        }
        break;
    case E_UI_MODEL_COLLEAGUE_GROUP:
        if (Is(cmd, ObserverCmd::OnlineCountChange))
            row->SetText(QStringLiteral("%1(%2/%3)").arg(name, data->GetValueByKey(QStringLiteral("online")),
                                                         data->GetValueByKey(QStringLiteral("allcount"))));
        break;
    default:
        break;
    }
    item->RowChanged();
}

// ---- removing ----

void UIContactTreePanel::DropEntries(QTreeWidgetItem* item)
{
    // The node and every descendant leave the lookups, so none can reach a
    // row that is no longer in the tree.
    for (int i = 0; i < item->childCount(); ++i)
        DropEntries(item->child(i));
    if (m_clickedItem == item)
        m_clickedItem = nullptr;
    auto* node = static_cast<UIContactTreeRowItem*>(item);
    if (item == currentItem() || item->isSelected())
        LoseSelection(node);
    node->MarkGone();
    m_items.remove(node->Row().GetKey(), node);
}

bool UIContactTreePanel::CancelPending(QTreeWidgetItem* item)
{
    bool itemWaited = false;
    const auto at = m_pendingAt.constFind(item);
    if (at != m_pendingAt.constEnd()) {
        itemWaited = m_pending.at(*at).parent != nullptr;
        CallOff(*at);
    }
    // Only a node with rows, or rows waiting to go under it, has changes
    // waiting inside its subtree: a waiting row there never goes in, a
    // waiting removal goes with the subtree.
    if (item->childCount() == 0 && !HasPendingUnder(item))
        return itemWaited;
    auto within = [item](const QTreeWidgetItem* other) {
        for (; other; other = other->parent()) {
            if (other == item)
                return true;
        }
        return false;
    };
    for (int i = 0; i < m_pending.size(); ++i) {
        const PendingChange change = m_pending.at(i);
        if (!change.item || !within(change.parent ? change.parent : change.item))
            continue;
        CallOff(i);
        if (change.parent) {
            DropEntries(change.item);
            DeleteItem(change.item);
        }
    }
    return itemWaited;
}

void UIContactTreePanel::LoseSelection(UIContactTreeRowItem* item)
{
    // Left alone, the tree would hand the selection to a neighbour when the
    // row goes, and the agent's next action would reach another visitor. A
    // visitor moving between 访问中 and 已离开 takes it to his new row.
    const int type = item->Row().GetNodeType();
    const bool moves = type == E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR
                       || type == E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR;
    ClearChoice();
    m_followKey = moves ? item->Row().GetKey() : QString();
}

void UIContactTreePanel::ClearChoice()
{
    setCurrentItem(nullptr);
    clearSelection();
}

void UIContactTreePanel::FollowSelection(QTreeWidgetItem* item)
{
    if (m_followKey.isEmpty() || !RowOf(item))
        return;
    const UIContactTreeItemData* row = RowOf(item);
    const int type = row->GetNodeType();
    if (row->GetKey() != m_followKey
        || (type != E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR && type != E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR))
        return;
    m_followKey.clear();
    setCurrentItem(item);
}

void UIContactTreePanel::DeleteItem(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        DeleteItem(item->child(i));
    m_liveItems.remove(item);
    if (!item->parent())
        delete item;
}

void UIContactTreePanel::RemoveNode(const QString& key, int nodeType)
{
    UIContactTreeRowItem* item = FindItem(key, nodeType);
    if (!item)
        return;
    // A row shown goes: back soon, it has only moved.
    if (item->treeWidget() == this && !m_pendingAt.contains(item))
        NoteLeft(key, nodeType);
    DropEntries(item);
    if (CancelPending(item)) {
        DeleteItem(item);
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    if (item->treeWidget() == this) {
        Enqueue({nullptr, 0, item});
    } else if (parent) {
        // Inside a row that waits to go in: out at once.
        parent->takeChild(parent->indexOfChild(item));
        DeleteItem(item);
    }
}

// ---- clicks ----

void UIContactTreePanel::R_OnContactTreeVeiwClicked(QTreeWidgetItem* item, int)
{
    if (m_doubleClickTimer->isActive())
        return;
    m_clickedItem = item;
    m_singleClickTimer->start(m_clickInterval);
}

void UIContactTreePanel::R_OnContactDoubleClicked(QTreeWidgetItem* item, int)
{
    m_clickedItem = item;
    m_doubleClickTimer->start(m_clickInterval);
    m_singleClickTimer->stop();
}

MContactItemData* UIContactTreePanel::DataOfClicked() const
{
    UIContactTreeItemData* row = RowOf(m_clickedItem);
    return row ? FindContactItemData(row->GetKey(), NodeTypeOf(m_clickedItem)) : nullptr;
}

void UIContactTreePanel::R_TimerContactSingleClick()
{
    m_singleClickTimer->stop();
    if (!RowOf(m_clickedItem))
        return;
    emit S_OnContactSingleClick(DataOfClicked());
}

void UIContactTreePanel::R_TimerContactDoubleClick()
{
    m_singleClickTimer->stop();
    m_doubleClickTimer->stop();
    if (!RowOf(m_clickedItem))
        return;
    emit S_OnContactDoubleClick(DataOfClicked());
}

// ---- context menu ----

void UIContactTreePanel::AddContextMenuAction(QMenu* menu, const QString& icon, const QString& text,
                                              const QString& actionWord, const QString& key, int nodeType,
                                              const QString& shortcut)
{
    auto* action = new QAction(QIcon(icon), text, this);
    connect(action, &QAction::triggered, this, &UIContactTreePanel::R_OnCommonTreeMenuClicked);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setData(QVariant::fromValue(UIContactMenuData{actionWord, nodeType, key}));
    menu->addAction(action);
}

void UIContactTreePanel::R_ContactTree_CustomContextMenu(const QPoint& pos)
{
    // A press beside the rows leaves the row chosen earlier current: its menu
    // would act on a visitor the agent did not point at.
    if (itemAt(pos) != currentItem())
        return;
    UIContactTreeItemData* row = RowOf(currentItem());
    if (!row)
        return;
    if (m_contextMenu)
        m_contextMenu->deleteLater();
    m_contextMenu = new QMenu;
    const QString key = row->GetKey();
    const int type = row->GetNodeType();
    auto add = [&](const QString& text, const QString& word) {
        AddContextMenuAction(m_contextMenu, QString(), text, word, key, type, QString());
    };
    switch (type) {
    case E_UI_MODEL_MONITOR_CHAT_COLLEAGUE:
        add(QStringLiteral("监控对话"), GlobalConst::MonitorVisitorChat);
        add(QStringLiteral("内部对话"), GlobalConst::InnerContactChat);
        break;
    case E_UI_MODEL_COLLEAGUE_CUSTOMER:
        add(QStringLiteral("内部对话"), GlobalConst::InnerContactChat);
        break;
    case E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR:
        add(QStringLiteral("邀请对话"), GlobalConst::InviteChat);
        add(QStringLiteral("直接对话"), GlobalConst::DirectChat);
        add(QStringLiteral("屏蔽访客"), GlobalConst::ShieldVisitor);
        break;
    case E_UI_MODEL_MONITOR_CHAT_VISITOR:
        add(QStringLiteral("备注名片"), GlobalConst::EditCard);
        add(QStringLiteral("屏蔽访客"), GlobalConst::ShieldVisitor);
        add(QStringLiteral("对话总结"), GlobalConst::ChatSummary);
        break;
    default:
        break;
    }
    m_contextMenu->exec(QCursor::pos());
}

void UIContactTreePanel::R_OnCommonTreeMenuClicked()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const auto menuData = action->data().value<UIContactMenuData>();
    MContactItemData* node = FindContactItemData(menuData.key, menuData.nodeType);
    const QString right = RightNeeded(menuData.actionWord, node);
    if (!right.isEmpty() && !AgentRights::Permitted(right, [](const QString&, const QString& text) { ShowTip(text); }))
        return;
    emit S_OnCommonTreeMenuClick(menuData.actionWord, node);
}

void UIContactTreePanel::ShowTip(const QString& text)
{
    auto* tip = new UIMessageTip;
    tip->SetContent(text);
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(tip, QStringLiteral("提示"), false);
}

void UIContactTreePanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}
