/*
 * Binds the visitor table model to the record view and turns a clicked row into a signal that the
 * common bus passes on. The delegate and model are in place before SetUpTable runs.
 */
#include "UIMonitorVisitorTableView.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "TableViewItemDelegate.h"

namespace {
const int kVidColumn = 0;
// This column offers no copy menu.
const int kVisitorButtonsColumn = 10;
} // namespace

UIMonitorVisitorTableView::UIMonitorVisitorTableView(QWidget* parent)
    : UIMonitorRecordTableView(parent, {ObserverCmd::AddVisitorInfo, ObserverCmd::UpdateVisitorInfo}, kVidColumn,
                               {QStringLiteral("firstActiveUrl"), QStringLiteral("lastActiveUrl")})
{
    m_delegate = new TableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    setModel(TableModel());
    SetUpTable();
    connect(this, &UIMonitorVisitorTableView::S_OnClickMonitorVisitorItem, CommonSignalController::GetInstance(),
            &CommonSignalController::S_OnClickMonitorVisitorItem);
}

void UIMonitorVisitorTableView::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    // Scrolling normally moves the drawn pixels and paints only the uncovered strip; this asks for
    // the whole viewport again.
    viewport()->update();
}

bool UIMonitorVisitorTableView::HasCopyMenu(const QModelIndex& index) const
{
    return index.column() != kVisitorButtonsColumn;
}

void UIMonitorVisitorTableView::ReportRow(const QModelIndex& index)
{
    // A row without a record is not announced.
    if (MMonitorVisitorData* record = RecordOfRow(index.row()))
        emit S_OnClickMonitorVisitorItem(record);
}
