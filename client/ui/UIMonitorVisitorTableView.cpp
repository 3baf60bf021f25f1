#include "UIMonitorVisitorTableView.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "TableViewItemDelegate.h"
#include "UIMonitorVisitorTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

namespace {
const int kRowHeight = 40;
const int kButtonsColumn = 10;

bool IsCommand(const QString& type, const char* word)
{
    return type.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
} // namespace

UIMonitorVisitorTableView::UIMonitorVisitorTableView(QWidget* parent)
    : QTableView(parent)
{
    connect(this, &QTableView::clicked, this, &UIMonitorVisitorTableView::Slot_RBtnClicked);
    m_copyMenu = new QMenu(this);
    QAction* copy = m_copyMenu->addAction(QStringLiteral("复制"));
    connect(copy, &QAction::triggered, this, &UIMonitorVisitorTableView::Slot_ItemCopy_Clicked);
    m_delegate = new TableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    m_model = new UIMonitorVisitorTableModel();
    m_model->setParent(this);
    setModel(m_model);
    hideColumn(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    horizontalHeader()->setFixedHeight(kRowHeight);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    connect(this, &QTableView::clicked, this, &UIMonitorVisitorTableView::R_OnClicked);
    setMouseTracking(true);
    connect(this, &QTableView::entered, this, &UIMonitorVisitorTableView::R_ShowToolTip);
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIMonitorVisitorTableView::R_CurrentTabPageChanged);
    connect(this, &UIMonitorVisitorTableView::S_OnClickMonitorVisitorItem, bus,
            &CommonSignalController::S_OnClickMonitorVisitorItem);
}

void UIMonitorVisitorTableView::UpdateObject(QString type, QObject* info)
{
    if (IsCommand(type, "ADD_VISITOR_INFO") || IsCommand(type, "UPDATE_VISITOR_INFO")) {
        auto* record = qobject_cast<MMonitorVisitorData*>(info);
        if (!record)
            return;
        m_model->AddData(record);
    } else if (IsCommand(type, "CLEAR_TABLE")) {
        m_model->ClearData();
    } else {
        return;
    }
    emit S_OnViewCountChanged(m_model->rowCount());
}

void UIMonitorVisitorTableView::UpdateValue(QString type, QString value)
{
    if (!IsCommand(type, "REMOVE_ITEM"))
        return;
    m_model->RemoveDataById(value);
    emit S_OnViewCountChanged(m_model->rowCount());
}

MMonitorVisitorData* UIMonitorVisitorTableView::RecordOfRow(int row) const
{
    return m_model->GetDataById(m_model->index(row, 0).data(Qt::UserRole).toString());
}

void UIMonitorVisitorTableView::mousePressEvent(QMouseEvent* event)
{
    m_rightPress = event->button() == Qt::RightButton;
    m_rightPressIndex = m_rightPress ? indexAt(event->pos()) : QModelIndex();
    QTableView::mousePressEvent(event);
}

void UIMonitorVisitorTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The item view reports left-button clicks only: a right click takes the
    // same path here, the menu first, then the row report.
    if (event->button() != Qt::RightButton || !m_rightPress)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || index != m_rightPressIndex)
        return;
    Slot_RBtnClicked(index);
    R_OnClicked(index);
}

void UIMonitorVisitorTableView::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    viewport()->update();
}

void UIMonitorVisitorTableView::Slot_RBtnClicked(QModelIndex index)
{
    if (!m_rightPress || index.column() == kButtonsColumn)
        return;
    m_menuIndex = index;
    m_copyMenu->exec(QCursor::pos());
}

void UIMonitorVisitorTableView::Slot_ItemCopy_Clicked()
{
    QString text = m_model->data(m_menuIndex, Qt::DisplayRole).toString();
    if (MMonitorVisitorData* record = RecordOfRow(m_menuIndex.row())) {
        const QString key = m_model->GetColumnKey(m_menuIndex.column());
        if (key == QLatin1String("firstActiveUrl") || key == QLatin1String("lastActiveUrl"))
            text = record->GetInfoByKey(key);
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void UIMonitorVisitorTableView::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIMonitorVisitorTableView::R_OnClicked(QModelIndex index)
{
    if (MMonitorVisitorData* record = RecordOfRow(index.row()))
        emit S_OnClickMonitorVisitorItem(record);
}

void UIMonitorVisitorTableView::R_ShowToolTip(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QString text = m_model->data(index, Qt::DisplayRole).toString();
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text);
}
