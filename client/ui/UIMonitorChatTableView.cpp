#include "UIMonitorChatTableView.h"

#include "ChatTableViewItemDelegate.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "MMonitorChatData.h"
#include "UIMonitorChatTableModel.h"
#include "UIPermissionGuard.h"
#include "UI_HeaderView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {
const int kRowHeight = 40;
const int kUserIdColumn = 2;
const int kMinimumColumnWidth = 120;
} // namespace

UIMonitorChatTableView::UIMonitorChatTableView(QWidget* parent)
    : QTableView(parent)
{
    connect(this, &QTableView::clicked, this, &UIMonitorChatTableView::Slot_RBtnClicked);
    m_copyMenu = new QMenu(this);
    QAction* copy = m_copyMenu->addAction(QStringLiteral("复制"));
    connect(copy, &QAction::triggered, this, &UIMonitorChatTableView::Slot_ItemCopy_Clicked);
    m_delegate = new ChatTableViewItemDelegate(this);
    setItemDelegate(m_delegate);
    setHorizontalHeader(new UI_HeaderView(Qt::Horizontal, this));
    m_model = new UIMonitorChatTableModel(this);
    setModel(m_model);
    hideColumn(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    // The header flips the order itself; a clickable section would flip it twice.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setDefaultSectionSize(kMinimumColumnWidth);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    connect(this, &QTableView::clicked, this, &UIMonitorChatTableView::R_OnClicked);
    setMouseTracking(true);
    connect(this, &QTableView::entered, this, &UIMonitorChatTableView::R_ShowToolTip);
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(this, &UIMonitorChatTableView::S_OnClickMonitorChatItem, bus,
            &CommonSignalController::S_OnClickMonitorChatItem);
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIMonitorChatTableView::R_CurrentTabPageChanged);
}

void UIMonitorChatTableView::UpdateObject(QString type, QObject* info)
{
    if (type.compare(QLatin1String("ADD_CHAT_INFO"), Qt::CaseInsensitive) == 0) {
        auto* record = qobject_cast<MMonitorChatData*>(info);
        if (!record)
            return;
        m_model->AddData(record);
    } else if (type.compare(QLatin1String("CLEAR_TABLE"), Qt::CaseInsensitive) == 0) {
        m_model->ClearData();
    } else {
        return;
    }
    emit S_OnViewCountChanged(m_model->rowCount());
}

void UIMonitorChatTableView::UpdateValue(QString type, QString value)
{
    if (type.compare(QLatin1String("REMOVE_ITEM"), Qt::CaseInsensitive) != 0)
        return;
    m_model->RemoveDataById(value);
    emit S_OnViewCountChanged(m_model->rowCount());
}

MMonitorChatData* UIMonitorChatTableView::RecordOfRow(int row) const
{
    return m_model->GetDataById(m_model->index(row, kUserIdColumn).data(Qt::UserRole).toString());
}

void UIMonitorChatTableView::mousePressEvent(QMouseEvent* event)
{
    m_rightPress = event->button() == Qt::RightButton;
    m_rightPressIndex = m_rightPress ? indexAt(event->pos()) : QModelIndex();
    QTableView::mousePressEvent(event);
}

void UIMonitorChatTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The item view reports clicks of the left button only: a right click
    // takes the same path here, the menu first, then the row report.
    if (event->button() != Qt::RightButton || !m_rightPress)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || index != m_rightPressIndex)
        return;
    Slot_RBtnClicked(index);
    R_OnClicked(index);
}

void UIMonitorChatTableView::verticalScrollbarValueChanged(int)
{
    update();
}

void UIMonitorChatTableView::Slot_RBtnClicked(QModelIndex index)
{
    if (!m_rightPress)
        return;
    m_menuIndex = index;
    m_copyMenu->exec(QCursor::pos());
}

void UIMonitorChatTableView::Slot_ItemCopy_Clicked()
{
    QString text = m_model->data(m_menuIndex, Qt::DisplayRole).toString();
    if (MMonitorChatData* record = RecordOfRow(m_menuIndex.row())) {
        const QString key = m_model->GetColumnKey(m_menuIndex.column());
        if (key == QLatin1String("urlRefer") || key == QLatin1String("chatUrl"))
            text = record->GetInfoByKey(key);
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void UIMonitorChatTableView::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIMonitorChatTableView::R_OnClicked(QModelIndex index)
{
    MMonitorChatData* record = RecordOfRow(index.row());
    if (!record)
        return;
    // Watching a colleague's chat needs its right; without it nothing loads.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermMonitorVisitorChat))
        return;
    emit S_OnClickMonitorChatItem(record);
}

void UIMonitorChatTableView::R_ShowToolTip(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QString text = m_model->data(index, Qt::DisplayRole).toString();
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text);
}
