/*
 * Keeps a tree of phrases in step with the messages of an observed model and reports clicks on it.
 * UpdateObject sorts each message to a method that adds, changes or removes rows. Two tables per
 * tree kind, one of items and one of records, are keyed by id and must change together with the
 * rows, since parents, updates and clicks are all looked up there. Clicks pass through the click
 * timer first, and only then is the clicked row resolved to its record and sent to the bus. Large
 * groups are taken out at once but freed in slices on later turns.
 */
#include "UICommonWordTreePanel.h"
#include "ObserverCommands.h"
#include "UIPhraseBranch.h"

#include "UIPlainText.h"

#include "CommonSignalController.h"
#include "SlicedFree.h"
#include "MCommonWordData.h"
#include "UIClickDisambiguator.h"
#include "UISingleton.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {
// Each row carries its id and its tree kind; the two together are the key into the tables, as an
// id is looked up within one kind.
const int kNodeIdRole = Qt::UserRole + 1;
const int kTreeKindRole = Qt::UserRole + 2;
const QString kPersonalKind = QStringLiteral("personal");
}

UICommonWordTreePanel::UICommonWordTreePanel(QWidget* parent, int clickIntervalMs)
    : QTreeView(parent)
    , m_model(nullptr)
    , m_clicks(new UIClickDisambiguator(this, clickIntervalMs))
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this, &UICommonWordTreePanel::R_CurrentTabPageChanged);
    connect(this, &UICommonWordTreePanel::S_OnCommonWordTreeItemClick, bus,
            &CommonSignalController::S_OnCommonWordTreeItemClick);
    connect(this, &UICommonWordTreePanel::S_OnCommonWordTreeItemDoubleClick, bus,
            &CommonSignalController::S_OnCommonWordTreeItemDoubleClick);
    connect(m_clicks, &UIClickDisambiguator::S_SingleClick, this, &UICommonWordTreePanel::R_TimerSingleClick);
    connect(m_clicks, &UIClickDisambiguator::S_DoubleClick, this, &UICommonWordTreePanel::R_TimerDoubleClick);
    connect(this, &QTreeView::doubleClicked, this, &UICommonWordTreePanel::R_OnCommWordDoubleClicked);
    connect(this, &QTreeView::clicked, this, &UICommonWordTreePanel::R_OnCommWordClicked);
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("常用语")});
    setModel(m_model);
    setHeaderHidden(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: with tens of thousands of phrases the
    // layout and the paint then never ask each row for its height.
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    expandToDepth(0);
}

UICommonWordTreePanel::~UICommonWordTreePanel() = default;

QString UICommonWordTreePanel::ToolTipOf(const MCommonWordData* data)
{
    // The content is cut to its first 20 characters without a mark, so one of 50 shows 20. The
    // flat phrase list uses this text too.
    return QStringLiteral("快捷键：%1\r\n大致内容：%2").arg(data->GetHotKey(), data->GetContent().left(20));
}

void UICommonWordTreePanel::UpdateObject(QString type, QObject* info)
{
    // The cast gives null for a missing or foreign object. The methods that take the record test
    // for that, and the clear and expand commands do not use it.
    auto* data = qobject_cast<MCommonWordData*>(info);
    if (type == ObserverCmd::AddRoot)
        AddRootItem(data);
    else if (type == ObserverCmd::AddSubNode)
        AddSubItem(data);
    else if (type == ObserverCmd::InsertSubNode)
        InsertSubItem(data);
    else if (type == ObserverCmd::RemoveNode)
        RemoveItem(data);
    else if (type == ObserverCmd::UpdateNode)
        UpdateItem(data);
    else if (type == ObserverCmd::ExpandAll)
        expandToDepth(0);
    else if (type == QLatin1String("CLEAR_NODE")) {
        // Removing the rows deletes their items, so the tables of pointers to them have to be
        // emptied along with it.
        m_model->removeRows(0, m_model->rowCount());
        m_itemMaps.clear();
        m_dataMaps.clear();
    } else if (type == ObserverCmd::ClearPersonalNode)
        ClearGroup(QStringLiteral("personal"));
    else if (type == ObserverCmd::ClearCompanyNode)
        ClearGroup(QStringLiteral("company"));
}

QString UICommonWordTreePanel::TextOf(const MCommonWordData* data)
{
    return data->GetHotKey().isEmpty() ? data->GetTitle()
                                       : QStringLiteral("%1(%2)").arg(data->GetTitle(), data->GetHotKey());
}

QStandardItem* UICommonWordTreePanel::CreateCommonWordItem(MCommonWordData* data)
{
    auto* item = new QStandardItem(TextOf(data));
    item->setEditable(false);
    item->setData(data->GetId(), kNodeIdRole);
    item->setData(data->GetTreeType(), kTreeKindRole);
    item->setToolTip(UIPlainText::ToolTip(ToolTipOf(data)));
    // The kind's table is made on first use. A repeated id replaces the entry while the older row
    // stays in the tree, which is why RemoveItem compares the item before it drops an entry.
    m_itemMaps[data->GetTreeType()].insert(data->GetId(), item);
    m_dataMaps[data->GetTreeType()].insert(data->GetId(), data);
    return item;
}

QStandardItem* UICommonWordTreePanel::ItemOf(const QString& kind, const QString& id) const
{
    // Looked up with constFind so that asking for an unknown kind does not create an empty table;
    // an unknown id gives null as well.
    const auto tree = m_itemMaps.constFind(kind);
    return tree == m_itemMaps.cend() ? nullptr : tree->value(id);
}

QStandardItem* UICommonWordTreePanel::FindItem(const QString& id) const
{
    // The same id may occur in more than one kind: the personal one wins, then the first match in
    // the order of the kind names.
    if (QStandardItem* item = ItemOf(kPersonalKind, id))
        return item;
    for (auto tree = m_itemMaps.cbegin(); tree != m_itemMaps.cend(); ++tree) {
        if (QStandardItem* item = tree->value(id))
            return item;
    }
    return nullptr;
}

void UICommonWordTreePanel::AddRootItem(MCommonWordData* data)
{
    if (!data)
        return;
    // Rebuilt after a change, the own group stays above the company's.
    if (data->IsOwn())
        m_model->insertRow(0, CreateCommonWordItem(data));
    else
        m_model->appendRow(CreateCommonWordItem(data));
}

void UICommonWordTreePanel::AddSubItem(MCommonWordData* data)
{
    if (!data)
        return;
    // The parent is sought in the record's own kind. If it has no row yet, the record is dropped
    // without a word, so parents have to be sent before their children.
    QStandardItem* parent = ItemOf(data->GetTreeType(), data->GetPid());
    if (parent)
        parent->appendRow(CreateCommonWordItem(data));
}

void UICommonWordTreePanel::InsertSubItem(MCommonWordData* data)
{
    if (!data)
        return;
    // Unlike AddSubItem, this puts the row above its siblings.
    if (QStandardItem* parent = ItemOf(data->GetTreeType(), data->GetPid()))
        parent->insertRow(0, CreateCommonWordItem(data));
}

void UICommonWordTreePanel::RemoveItem(MCommonWordData* data)
{
    QStandardItem* item = data ? ItemOf(data->GetTreeType(), data->GetId()) : nullptr;
    if (!item)
        return;
    QMap<QString, QStandardItem*>& items = m_itemMaps[data->GetTreeType()];
    QMap<QString, MCommonWordData*>& nodes = m_dataMaps[data->GetTreeType()];
    // The entries of the branch go first, while its items can still be read: removeRow below
    // deletes the item with everything under it, and the tables would be left with dangling
    // pointers.
    for (QStandardItem* next : UIPhraseBranch::Rows(item)) {
        const QString id = next->data(kNodeIdRole).toString();
        // An entry that by now belongs to another row with the same id is kept.
        if (items.value(id) == next) {
            items.remove(id);
            nodes.remove(id);
        }
    }
    // A top row has no parent item and is removed through the model instead.
    if (QStandardItem* parent = item->parent())
        parent->removeRow(item->row());
    else
        m_model->removeRow(item->row());
}

void UICommonWordTreePanel::UpdateItem(MCommonWordData* data)
{
    QStandardItem* item = data ? ItemOf(data->GetTreeType(), data->GetId()) : nullptr;
    // Only the very record the row was made from may change it; another object with the same id is
    // ignored. Text and tool tip are renewed, the row keeps its place.
    if (!item || m_dataMaps.value(data->GetTreeType()).value(data->GetId()) != data)
        return;
    item->setText(TextOf(data));
    item->setToolTip(UIPlainText::ToolTip(ToolTipOf(data)));
}

void UICommonWordTreePanel::ClearGroup(const QString& kind)
{
    // The group's root row has the kind itself as its id, such as "personal" in the personal tree.
    // It must be found before the tables are taken below, and takeRow hands its items over to be
    // freed here.
    if (QStandardItem* root = ItemOf(kind, kind)) {
        if (!root->parent())
            FreeTaken(m_model->takeRow(root->row()));
    }
    // The tree's tables go whole, emptied on later turns: erasing tens of
    // thousands of entries at once held the window.
    SlicedFree::GetInstance()->FreeTable(new QMap<QString, QStandardItem*>(m_itemMaps.take(kind)));
    // With take() the kind is gone from the lookups at once, though its items may still be waiting
    // to be freed.
    SlicedFree::GetInstance()->FreeTable(new QMap<QString, MCommonWordData*>(m_dataMaps.take(kind)));
}

void UICommonWordTreePanel::FreeTaken(const QList<QStandardItem*>& taken)
{
    // Out of the model an item is taken apart without a signal: each is freed
    // on a later turn after handing its children on, so tens of thousands of
    // rows never go in one turn.
    for (QStandardItem* item : taken)
        SlicedFree::GetInstance()->Push(item, &FreeItemTree);
}

void UICommonWordTreePanel::FreeItemTree(SlicedFree* owner, void* thing)
{
    // A part of the rows at a time, from the last: a folder may hold tens of
    // thousands.
    constexpr int kRowsAtATime = 1024;
    auto* item = static_cast<QStandardItem*>(thing);
    const int rows = item->rowCount();
    // With 2500 rows the first call keeps 1476, the second 452, and the third none, after which
    // the item itself is deleted.
    const int keep = qMax(0, rows - kRowsAtATime);
    for (int row = rows - 1; row >= keep; --row) {
        for (int column = 0; column < item->columnCount(); ++column) {
            // A child that has been taken no longer belongs to the item, so deleting the item does
            // not delete it too. It is queued and goes through this same method, so deeper levels
            // are also freed in parts.
            if (QStandardItem* child = item->takeChild(row, column))
                owner->Push(child, &FreeItemTree);
        }
    }
    // Drops the emptied rows at the end; rowCount() then tells the next call where to go on.
    item->setRowCount(keep);
    if (keep > 0)
        owner->Push(item, &FreeItemTree);
    else
        delete item;
}

void UICommonWordTreePanel::R_OnCommWordClicked(const QModelIndex& index)
{
    // A click that belongs to a double click must not replace the stored index. Of two plain
    // clicks within the interval, the later one sets the index and is the one reported.
    if (m_clicks->Click())
        m_clickedIndex = index;
}

void UICommonWordTreePanel::R_OnCommWordDoubleClicked(const QModelIndex& index)
{
    // Stored now, because the report comes only after the interval and names no row.
    m_clickedIndex = index;
    m_clicks->DoubleClick();
}

MCommonWordData* UICommonWordTreePanel::ClickedData() const
{
    // A persistent index: rows removed while the click waits leave it invalid.
    QStandardItem* item = m_clickedIndex.isValid() ? m_model->itemFromIndex(m_clickedIndex) : nullptr;
    // The record is looked up by kind and id at the time of the report, so one removed from the
    // tables in the meantime gives null and nothing is emitted.
    return item ? m_dataMaps.value(item->data(kTreeKindRole).toString()).value(item->data(kNodeIdRole).toString())
                : nullptr;
}

void UICommonWordTreePanel::R_TimerSingleClick()
{
    if (MCommonWordData* data = ClickedData())
        emit S_OnCommonWordTreeItemClick(data);
}

void UICommonWordTreePanel::R_TimerDoubleClick()
{
    if (MCommonWordData* data = ClickedData())
        emit S_OnCommonWordTreeItemDoubleClick(data);
}

void UICommonWordTreePanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}
