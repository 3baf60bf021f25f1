#include "UICommonWordTreePanel.h"
#include "ObserverCommands.h"
#include "UIPhraseBranch.h"

#include "UIPlainText.h"

#include "CommonSignalController.h"
#include "MCommonWordData.h"
#include "UIClickDisambiguator.h"
#include "UISingleton.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {
const int kNodeIdRole = Qt::UserRole + 1;
}

UICommonWordTreePanel::UICommonWordTreePanel(QWidget* parent)
    : QTreeView(parent)
    , m_model(nullptr)
    , m_clicks(new UIClickDisambiguator(this))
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
    setContextMenuPolicy(Qt::CustomContextMenu);
    expandToDepth(0);
}

UICommonWordTreePanel::~UICommonWordTreePanel() = default;

void UICommonWordTreePanel::SetClickInterval(int ms)
{
    m_clicks->SetInterval(ms);
}

QString UICommonWordTreePanel::ToolTipOf(const MCommonWordData* data)
{
    return QStringLiteral("快捷键：%1\r\n大致内容：%2").arg(data->GetHotKey(), data->GetContent().left(20));
}

void UICommonWordTreePanel::UpdateObject(QString type, QObject* info)
{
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
        m_model->removeRows(0, m_model->rowCount());
        m_itemMap.clear();
        m_dataMap.clear();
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
    item->setToolTip(UIPlainText::ToolTip(ToolTipOf(data)));
    m_itemMap.insert(data->GetId(), item);
    m_dataMap.insert(data->GetId(), data);
    return item;
}

void UICommonWordTreePanel::AddRootItem(MCommonWordData* data)
{
    if (data)
        m_model->appendRow(CreateCommonWordItem(data));
}

void UICommonWordTreePanel::AddSubItem(MCommonWordData* data)
{
    if (!data)
        return;
    QStandardItem* parent = m_itemMap.value(data->GetPid());
    if (parent)
        parent->appendRow(CreateCommonWordItem(data));
}

void UICommonWordTreePanel::InsertSubItem(MCommonWordData* data)
{
    if (!data)
        return;
    if (QStandardItem* parent = m_itemMap.value(data->GetPid()))
        parent->insertRow(0, CreateCommonWordItem(data));
}

void UICommonWordTreePanel::RemoveItem(MCommonWordData* data)
{
    QStandardItem* item = data ? m_itemMap.value(data->GetId()) : nullptr;
    if (!item)
        return;
    // The maps forget the rows going away, not a row of the same id in the other tree.
    for (QStandardItem* next : UIPhraseBranch::Rows(item)) {
        const QString id = next->data(kNodeIdRole).toString();
        if (m_itemMap.value(id) == next) {
            m_itemMap.remove(id);
            m_dataMap.remove(id);
        }
    }
    if (QStandardItem* parent = item->parent())
        parent->removeRow(item->row());
    else
        m_model->removeRow(item->row());
}

void UICommonWordTreePanel::UpdateItem(MCommonWordData* data)
{
    QStandardItem* item = data ? m_itemMap.value(data->GetId()) : nullptr;
    if (!item || m_dataMap.value(data->GetId()) != data)
        return;
    item->setText(TextOf(data));
    item->setToolTip(UIPlainText::ToolTip(ToolTipOf(data)));
}

void UICommonWordTreePanel::ClearGroup(const QString& kind)
{
    QStringList ids;
    for (auto it = m_dataMap.cbegin(); it != m_dataMap.cend(); ++it) {
        if (it.value()->GetTreeType() == kind)
            ids.append(it.key());
    }
    if (QStandardItem* root = m_itemMap.value(kind)) {
        if (!root->parent())
            m_model->removeRow(root->row());
    }
    for (const QString& id : ids) {
        m_itemMap.remove(id);
        m_dataMap.remove(id);
    }
}

void UICommonWordTreePanel::R_OnCommWordClicked(const QModelIndex& index)
{
    if (m_clicks->Click())
        m_clickedIndex = index;
}

void UICommonWordTreePanel::R_OnCommWordDoubleClicked(const QModelIndex& index)
{
    m_clickedIndex = index;
    m_clicks->DoubleClick();
}

MCommonWordData* UICommonWordTreePanel::ClickedData() const
{
    // A persistent index: rows removed while the click waits leave it invalid.
    QStandardItem* item = m_clickedIndex.isValid() ? m_model->itemFromIndex(m_clickedIndex) : nullptr;
    return item ? m_dataMap.value(item->data(kNodeIdRole).toString()) : nullptr;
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
