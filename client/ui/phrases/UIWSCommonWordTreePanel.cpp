/*
 * Shows phrases as a tree, fed by text commands that may carry a data object, and passes clicks
 * and the row buttons' requests on to the shared signal controller. A delegate paints the entries
 * from data stored in the tree items; a real row widget exists only where the pointer or a lookup
 * asked for one. Two maps by id lead to the item and its data object, while plain pointers
 * remember the hovered item, the clicked item and the items with widgets. Code that deletes items
 * must bring all of these up to date, or they would point at freed rows.
 */
#include "UIWSCommonWordTreePanel.h"
#include "ObserverCommands.h"
#include "UIPhraseBranch.h"
#include "UIPhraseRowDelegate.h"

#include "CommonSignalController.h"
#include "MCommonWordData.h"
#include "UIClickDisambiguator.h"
#include "UICommonWordTreeItemData.h"
#include "UISingleton.h"

#include "LogHelper.h"

#include <QMouseEvent>

UIWSCommonWordTreePanel::UIWSCommonWordTreePanel(QWidget* parent)
    : QTreeWidget(parent)
    , m_clicks(new UIClickDisambiguator(this))
{
    setUniformRowHeights(true);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent would not
    // bring up the row under the pointer.
    setMouseTracking(true);
    // Made in the tree, where the rows are shown: its widgets take the rows' style.
    setItemDelegate(new UIPhraseRowDelegate(viewport()));
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    using P = UIWSCommonWordTreePanel;
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this, &P::R_CurrentTabPageChanged);
    // Signal joined to signal: what this panel emits, or passes on from a row widget, leaves
    // through the controller with no slot between.
    connect(this, &P::S_OnCommonWordTreeItemClick, bus, &CommonSignalController::S_OnCommonWordTreeItemClick);
    connect(this, &P::S_OnCommonWordTreeItemDoubleClick, bus, &CommonSignalController::S_OnCommonWordTreeItemDoubleClick);
    connect(this, &P::S_OnAddCommonWord, bus, &CommonSignalController::S_OnAddCommonWord);
    connect(this, &P::S_OnDeleteCommonWord, bus, &CommonSignalController::S_OnDeleteCommonWord);
    connect(this, &P::S_OnModifyCommonWord, bus, &CommonSignalController::S_OnModifyCommonWord);
    // Clicks make a loop: the tree's click signals go to the R_OnCommWord slots, these feed
    // m_clicks, and its verdict comes back to the R_Timer slots, which tell the rest of the
    // program.
    connect(m_clicks, &UIClickDisambiguator::S_SingleClick, this, &P::R_TimerSingleClick);
    connect(m_clicks, &UIClickDisambiguator::S_DoubleClick, this, &P::R_TimerDoubleClick);
    connect(this, &QTreeWidget::itemClicked, this, &P::R_OnCommWordClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &P::R_OnCommWordDoubleClicked);
    setHeaderHidden(true);
    expandAll();
    setContextMenuPolicy(Qt::CustomContextMenu);
}

UIWSCommonWordTreePanel::~UIWSCommonWordTreePanel() = default;

// Looking a row up also makes its widget if it has none. That widget lasts until ReleaseRows next
// drops it, so the pointer should not be kept. An unknown id gives null.
UICommonWordTreeItemData* UIWSCommonWordTreePanel::FindRow(const QString& id)
{
    QTreeWidgetItem* item = m_itemMap.value(id);
    return item ? MakeRow(item) : nullptr;
}

void UIWSCommonWordTreePanel::UpdateObject(QString type, QObject* info)
{
    // Null for commands that carry no entry; AddNode, RemoveNode and UpdateNode each check for it.
    auto* data = qobject_cast<MCommonWordData*>(info);
    if (type == ObserverCmd::AddRoot)
        AddNode(data, true);
    else if (type == ObserverCmd::AddSubNode)
        AddNode(data, false);
    else if (type == ObserverCmd::InsertSubNode)
        AddNode(data, false, true);
    else if (type == ObserverCmd::RemoveNode)
        RemoveNode(data);
    else if (type == ObserverCmd::UpdateNode)
        UpdateNode(data);
    else if (type == ObserverCmd::ExpandAll)
        expandToDepth(0);
    else if (type == QLatin1String("CLEAR_NODE"))
        ClearAll();
    else if (type == ObserverCmd::ClearPersonalNode)
        ClearGroup(QStringLiteral("personal"));
    else if (type == ObserverCmd::ClearCompanyNode)
        ClearGroup(QStringLiteral("company"));
}

// Parents must come before their children: an entry whose parent id is not in m_itemMap yet is
// dropped, not kept for later. With first set, it goes above its siblings instead of below them.
void UIWSCommonWordTreePanel::AddNode(MCommonWordData* data, bool isRoot, bool first)
{
    if (!data)
        return;
    QTreeWidgetItem* parent = isRoot ? nullptr : m_itemMap.value(data->GetPid());
    if (!isRoot && !parent)
        return;
    // The item carries the whole entry: the delegate paints it, a row widget is filled from it.
    auto* item = new QTreeWidgetItem(0);
    item->setData(0, Qt::UserRole, data->GetId());
    item->setData(0, UIPhraseRowDelegate::PidRole, data->GetPid());
    item->setData(0, UIPhraseRowDelegate::DirRole, data->IsDir());
    item->setData(0, UIPhraseRowDelegate::KindRole, data->GetTreeType());
    SetItemTexts(item, data->GetTitle(), data->GetContent(), data->GetHotKey());
    if (parent && first)
        parent->insertChild(0, item);
    else if (parent)
        parent->addChild(item);
    else if (data->IsOwn())
        insertTopLevelItem(0, item); // rebuilt after a change, the own group stays on top
    else
        addTopLevelItem(item);
    m_itemMap.insert(data->GetId(), item);
    // The pointer is borrowed: nothing here deletes the object, yet clicks and ClearGroup read it
    // later, so it must live until its id leaves the map.
    m_dataMap.insert(data->GetId(), data);
}

// Changes only what the delegate paints. A row widget already made has its own texts, which
// UpdateNode sets through ShowTexts.
void UIWSCommonWordTreePanel::SetItemTexts(QTreeWidgetItem* item, const QString& title, const QString& content,
                                           const QString& hotKey)
{
    item->setText(0, title);
    item->setData(0, UIPhraseRowDelegate::ContentRole, content);
    item->setData(0, UIPhraseRowDelegate::HotKeyRole, hotKey);
}

UICommonWordTreeItemData* UIWSCommonWordTreePanel::MakeRow(QTreeWidgetItem* item)
{
    if (UICommonWordTreeItemData* row = RowOf(item))
        return row;
    // Made in the tree, where it is shown: a row moved in had its widgets styled again.
    auto* row = new UICommonWordTreeItemData(viewport());
    // Filled from the item's roles, so AddNode must have set them all before a widget can be made.
    UIPhraseRowDelegate::Fill(row, indexFromItem(item));
    connect(row, &UICommonWordTreeItemData::S_OnAddCommonWord, this, &UIWSCommonWordTreePanel::S_OnAddCommonWord);
    connect(row, &UICommonWordTreeItemData::S_OnDeleteCommonWord, this, &UIWSCommonWordTreePanel::S_OnDeleteCommonWord);
    connect(row, &UICommonWordTreeItemData::S_OnModifyCommonWord, this, &UIWSCommonWordTreePanel::S_OnModifyCommonWord);
    setItemWidget(item, 0, row);
    m_rowItems.insert(item);
    return row;
}

// Drops the row widgets except that of keep and those with an open dialog. The ones left stay in
// m_rowItems, so a later call tries them again once the dialog is closed.
void UIWSCommonWordTreePanel::ReleaseRows(QTreeWidgetItem* keep)
{
    for (auto it = m_rowItems.begin(); it != m_rowItems.end();) {
        QTreeWidgetItem* item = *it;
        UICommonWordTreeItemData* row = RowOf(item);
        if (item == keep) {
            ++it;
        } else if (row && row->HasOpenDialog()) {
            // Its dialog still answers to it.
            row->SetButtonVisible(false);
            ++it;
        } else {
            // The view deletes the widget later: it may still be in its own click.
            removeItemWidget(item, 0);
            it = m_rowItems.erase(it);
        }
    }
}

// To be called while the item still exists, for each row of a branch about to be deleted.
void UIWSCommonWordTreePanel::Forget(QTreeWidgetItem* item)
{
    if (item == m_clickedItem)
        m_clickedItem = nullptr;
    if (item == m_hoveredItem)
        m_hoveredItem = nullptr;
    m_rowItems.remove(item);
}

void UIWSCommonWordTreePanel::RemoveNode(MCommonWordData* data)
{
    QTreeWidgetItem* item = data ? m_itemMap.value(data->GetId()) : nullptr;
    if (!item)
        return;
    // The maps forget the rows going away, not a row of the same id in the other tree.
    for (QTreeWidgetItem* next : UIPhraseBranch::Rows(item)) {
        Forget(next);
        const QString id = next->data(0, Qt::UserRole).toString();
        // If a folder holds an older row "5" and a newer "5" sits elsewhere, the maps name the
        // newer one; removing the folder leaves that entry alone.
        if (m_itemMap.value(id) == next) {
            m_itemMap.remove(id);
            m_dataMap.remove(id);
        }
    }
    // The row widgets go later: the one whose button asked for this is still in its click.
    delete item;
}

void UIWSCommonWordTreePanel::UpdateNode(MCommonWordData* data)
{
    QTreeWidgetItem* item = data ? m_itemMap.value(data->GetId()) : nullptr;
    // Only the very object registered under the id may change the row; another object with the
    // same id is ignored. Texts alone are refreshed: a new parent or kind does not move the row.
    if (!item || m_dataMap.value(data->GetId()) != data)
        return;
    SetItemTexts(item, data->GetTitle(), data->GetContent(), data->GetHotKey());
    if (UICommonWordTreeItemData* row = RowOf(item))
        row->ShowTexts(data->GetTitle(), data->GetContent(), data->GetHotKey());
}

void UIWSCommonWordTreePanel::ClearAll()
{
    clear();
    m_itemMap.clear();
    m_dataMap.clear();
    m_rowItems.clear();
    m_clickedItem = nullptr;
    m_hoveredItem = nullptr;
}

// kind is both the tree type of the entries and the id of the group's top row. The ids are
// gathered first, from the data objects, which must therefore still be alive when the command
// arrives.
void UIWSCommonWordTreePanel::ClearGroup(const QString& kind)
{
    QStringList ids;
    for (auto it = m_dataMap.cbegin(); it != m_dataMap.cend(); ++it) {
        if (it.value()->GetTreeType() == kind)
            ids.append(it.key());
    }
    QTreeWidgetItem* root = m_itemMap.value(kind);
    if (root && !root->parent()) {
        // The remembered items may sit in the rows going away.
        for (QTreeWidgetItem* next : UIPhraseBranch::Rows(root))
            m_rowItems.remove(next);
        m_clickedItem = nullptr;
        m_hoveredItem = nullptr;
        // Deleting the detached top row frees its whole branch with it.
        delete takeTopLevelItem(indexOfTopLevelItem(root));
    }
    for (const QString& id : ids) {
        m_itemMap.remove(id);
        m_dataMap.remove(id);
    }
}

UICommonWordTreeItemData* UIWSCommonWordTreePanel::RowOf(QTreeWidgetItem* item) const
{
    return item ? qobject_cast<UICommonWordTreeItemData*>(itemWidget(item, 0)) : nullptr;
}

void UIWSCommonWordTreePanel::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    // Still on the same row: its widget is kept and only its buttons are shown again.
    if (item == m_hoveredItem) {
        if (UICommonWordTreeItemData* row = RowOf(item))
            row->SetButtonVisible(true);
        return;
    }
    // Only the row under the pointer has a widget, for its buttons.
    m_hoveredItem = item;
    ReleaseRows(item);
    UICommonWordTreeItemData* row = MakeRow(item);
    row->SetButtonVisible(true);
    LogHelper::GetInstance()->WriteLog(QStringLiteral("UIWSCommonWordTreePanel"), __LINE__, row->GetTitle());
}

void UIWSCommonWordTreePanel::R_OnCommWordClicked(QTreeWidgetItem* item, int)
{
    if (!m_clicks->Click())
        return;
    m_clickedItem = item;
    if (item)
        item->setExpanded(!item->isExpanded());
}

void UIWSCommonWordTreePanel::R_OnCommWordDoubleClicked(QTreeWidgetItem* item, int)
{
    m_clickedItem = item;
    m_clicks->DoubleClick();
}

// Null when the row was removed between the click and the verdict of m_clicks, since removal
// resets m_clickedItem; the click then ends without a signal.
MCommonWordData* UIWSCommonWordTreePanel::ClickedData() const
{
    return m_clickedItem ? m_dataMap.value(m_clickedItem->data(0, Qt::UserRole).toString()) : nullptr;
}

void UIWSCommonWordTreePanel::R_TimerSingleClick()
{
    if (MCommonWordData* data = ClickedData())
        emit S_OnCommonWordTreeItemClick(data);
}

void UIWSCommonWordTreePanel::R_TimerDoubleClick()
{
    if (MCommonWordData* data = ClickedData())
        emit S_OnCommonWordTreeItemDoubleClick(data);
}

void UIWSCommonWordTreePanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}
