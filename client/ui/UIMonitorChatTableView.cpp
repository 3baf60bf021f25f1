/*
 * Shows supervised chats in a table and sends clicked rows to the application-wide signal
 * controller. The base view gets the add command, the user-id column and the two address keys
 * through its constructor; this class adds the delegate, the header and the handling of the update
 * command. A click is reported only if the row has a record and the agent holds the monitoring
 * right.
 */
#include "UIMonitorChatTableView.h"
#include "ObserverCommands.h"

#include "ChatTableViewItemDelegate.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "UIPermissionGuard.h"
#include "UI_HeaderView.h"

namespace {
// Column positions count from 0, so this is the third column and must follow the model's order.
const int kUserIdColumn = 2;
const int kMinimumColumnWidth = 120;
} // namespace

UIMonitorChatTableView::UIMonitorChatTableView(QWidget* parent)
    : UIMonitorRecordTableView(parent, {ObserverCmd::AddChatInfo}, kUserIdColumn,
                               {QStringLiteral("urlRefer"), QStringLiteral("chatUrl")})
{
    m_delegate = new ChatTableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    setHorizontalHeader(new UI_HeaderView(Qt::Horizontal, this));
    setModel(TableModel());
    SetUpTable();
    // The header flips the order itself; a clickable section would flip it twice.
    horizontalHeader()->setSectionsClickable(false);
    // This sets the width columns start with; it does not stop a column from being made narrower.
    horizontalHeader()->setDefaultSectionSize(kMinimumColumnWidth);
    connect(this, &UIMonitorChatTableView::S_OnClickMonitorChatItem, CommonSignalController::GetInstance(),
            &CommonSignalController::S_OnClickMonitorChatItem);
}

void UIMonitorChatTableView::verticalScrollbarValueChanged(int)
{
    update();
}

void UIMonitorChatTableView::ReportRow(const QModelIndex& index)
{
    MMonitorChatData* record = RecordOfRow(index.row());
    if (!record)
        return;
    // Watching a colleague's chat needs its right; without it nothing loads.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermMonitorVisitorChat))
        return;
    emit S_OnClickMonitorChatItem(record);
}

bool UIMonitorChatTableView::AddRecord(const QString& type, QObject* info)
{
    // Updates are handled here and every other command goes to the base.
    if (!ObserverCmd::Is(type, ObserverCmd::UpdateChatInfo))
        return UIMonitorRecordTableView::AddRecord(type, info);
    auto* record = qobject_cast<MMonitorChatData*>(info);
    // An object of the wrong type is refused with false and leaves the table unchanged.
    if (!record)
        return false;
    TableModel()->UpdateData(record);
    return true;
}
