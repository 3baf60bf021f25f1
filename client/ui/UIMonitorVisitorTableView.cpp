/*
 * Shows site visitors in a table fed by add and update commands. The base view calls the overrides
 * here to add, remove, clear, copy or report rows, and they pass the work to the visitor model.
 * Rows lead back to records through the id in the first column, and a clicked record goes out
 * through the signal controller.
 */
#include "UIMonitorVisitorTableView.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "TableViewItemDelegate.h"
#include "UIMonitorVisitorTableModel.h"

namespace {
// Counted from 0, so this is the eleventh column; it has to move along with the model's column
// order.
const int kButtonsColumn = 10;
} // namespace

UIMonitorVisitorTableView::UIMonitorVisitorTableView(QWidget* parent)
    : UIMonitorTableViewBase(parent)
{
    m_delegate = new TableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    m_model = new UIMonitorVisitorTableModel();
    // Parenting the model to the view ties its lifetime to the view, since setModel takes no
    // ownership.
    m_model->setParent(this);
    setModel(m_model);
    SetUpTable();
    connect(this, &UIMonitorVisitorTableView::S_OnClickMonitorVisitorItem, CommonSignalController::GetInstance(),
            &CommonSignalController::S_OnClickMonitorVisitorItem);
}

bool UIMonitorVisitorTableView::AddRecord(const QString& type, QObject* info)
{
    // Both commands end in the same AddData call; false tells the caller that nothing was taken.
    if (!(IsCommand(type, "ADD_VISITOR_INFO") || IsCommand(type, "UPDATE_VISITOR_INFO")))
        return false;
    auto* record = qobject_cast<MMonitorVisitorData*>(info);
    if (!record)
        return false;
    m_model->AddData(record);
    return true;
}

void UIMonitorVisitorTableView::ClearRows()
{
    m_model->ClearData();
}

void UIMonitorVisitorTableView::RemoveRow(const QString& id)
{
    m_model->RemoveDataById(id);
}

MMonitorVisitorData* UIMonitorVisitorTableView::RecordOfRow(int row) const
{
    // The record is looked up by the id stored under Qt::UserRole, not by using the row number as
    // a position in the data.
    return m_model->GetDataById(m_model->index(row, 0).data(Qt::UserRole).toString());
}

void UIMonitorVisitorTableView::verticalScrollbarValueChanged(int value)
{
    // The base call does the actual scrolling; the repaint of the whole viewport follows it.
    QTableView::verticalScrollbarValueChanged(value);
    viewport()->update();
}

QString UIMonitorVisitorTableView::CopyText(const QModelIndex& index) const
{
    if (MMonitorVisitorData* record = RecordOfRow(index.row())) {
        const QString key = m_model->GetColumnKey(index.column());
        // These two columns copy the value held in the record; other columns, and rows without a
        // record, use the base's text.
        if (key == QLatin1String("firstActiveUrl") || key == QLatin1String("lastActiveUrl"))
            return record->GetInfoByKey(key);
    }
    return UIMonitorTableViewBase::CopyText(index);
}

bool UIMonitorVisitorTableView::HasCopyMenu(const QModelIndex& index) const
{
    return index.column() != kButtonsColumn;
}

void UIMonitorVisitorTableView::ReportRow(const QModelIndex& index)
{
    if (MMonitorVisitorData* record = RecordOfRow(index.row()))
        emit S_OnClickMonitorVisitorItem(record);
}
