#include "UIMonitorVisitorTableView.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "TableViewItemDelegate.h"
#include "UIMonitorVisitorTableModel.h"

namespace {
const int kButtonsColumn = 10;
} // namespace

UIMonitorVisitorTableView::UIMonitorVisitorTableView(QWidget* parent)
    : UIMonitorTableViewBase(parent)
{
    m_delegate = new TableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    m_model = new UIMonitorVisitorTableModel();
    m_model->setParent(this);
    setModel(m_model);
    SetUpTable();
    connect(this, &UIMonitorVisitorTableView::S_OnClickMonitorVisitorItem, CommonSignalController::GetInstance(),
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
    ReportRowCount();
}

void UIMonitorVisitorTableView::UpdateValue(QString type, QString value)
{
    if (!IsCommand(type, "REMOVE_ITEM"))
        return;
    m_model->RemoveDataById(value);
    ReportRowCount();
}

MMonitorVisitorData* UIMonitorVisitorTableView::RecordOfRow(int row) const
{
    return m_model->GetDataById(m_model->index(row, 0).data(Qt::UserRole).toString());
}

void UIMonitorVisitorTableView::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    viewport()->update();
}

QString UIMonitorVisitorTableView::CopyText(const QModelIndex& index) const
{
    if (MMonitorVisitorData* record = RecordOfRow(index.row())) {
        const QString key = m_model->GetColumnKey(index.column());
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
