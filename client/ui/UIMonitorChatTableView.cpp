#include "UIMonitorChatTableView.h"

#include "ChatTableViewItemDelegate.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "MMonitorChatData.h"
#include "UIMonitorChatTableModel.h"
#include "UIPermissionGuard.h"
#include "UI_HeaderView.h"

namespace {
const int kUserIdColumn = 2;
const int kMinimumColumnWidth = 120;
} // namespace

UIMonitorChatTableView::UIMonitorChatTableView(QWidget* parent)
    : UIMonitorTableViewBase(parent)
{
    m_delegate = new ChatTableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    setHorizontalHeader(new UI_HeaderView(Qt::Horizontal, this));
    m_model = new UIMonitorChatTableModel(this);
    setModel(m_model);
    SetUpTable();
    // The header flips the order itself; a clickable section would flip it twice.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultSectionSize(kMinimumColumnWidth);
    connect(this, &UIMonitorChatTableView::S_OnClickMonitorChatItem, CommonSignalController::GetInstance(),
            &CommonSignalController::S_OnClickMonitorChatItem);
}

bool UIMonitorChatTableView::AddRecord(const QString& type, QObject* info)
{
    if (!(IsCommand(type, "ADD_CHAT_INFO")))
        return false;
    auto* record = qobject_cast<MMonitorChatData*>(info);
    if (!record)
        return false;
    m_model->AddData(record);
    return true;
}

void UIMonitorChatTableView::ClearRows()
{
    m_model->ClearData();
}

void UIMonitorChatTableView::RemoveRow(const QString& id)
{
    m_model->RemoveDataById(id);
}

MMonitorChatData* UIMonitorChatTableView::RecordOfRow(int row) const
{
    return m_model->GetDataById(m_model->index(row, kUserIdColumn).data(Qt::UserRole).toString());
}

void UIMonitorChatTableView::verticalScrollbarValueChanged(int)
{
    update();
}

QString UIMonitorChatTableView::CopyText(const QModelIndex& index) const
{
    if (MMonitorChatData* record = RecordOfRow(index.row())) {
        const QString key = m_model->GetColumnKey(index.column());
        if (key == QLatin1String("urlRefer") || key == QLatin1String("chatUrl"))
            return record->GetInfoByKey(key);
    }
    return UIMonitorTableViewBase::CopyText(index);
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
