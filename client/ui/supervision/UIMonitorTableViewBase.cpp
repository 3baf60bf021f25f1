#include "UIMonitorTableViewBase.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "UIScrollSlack.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {
const int kMonitorRowHeight = 40;
} // namespace

UIMonitorTableViewBase::UIMonitorTableViewBase(QWidget* parent)
    : QTableView(parent)
{
    // The menu comes before the row report: both hang on the same click.
    connect(this, &QTableView::clicked, this, &UIMonitorTableViewBase::Slot_RBtnClicked);
    m_copyMenu = new QMenu(this);
    QAction* copy = m_copyMenu->addAction(QStringLiteral("复制"));
    connect(copy, &QAction::triggered, this, &UIMonitorTableViewBase::Slot_ItemCopy_Clicked);
    connect(this, &QTableView::clicked, this, &UIMonitorTableViewBase::R_OnClicked);
    setMouseTracking(true);
    connect(this, &QTableView::entered, this, &UIMonitorTableViewBase::R_ShowToolTip);
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIMonitorTableViewBase::R_CurrentTabPageChanged);
}

void UIMonitorTableViewBase::SetUpTable()
{
    hideColumn(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    horizontalHeader()->setFixedHeight(kMonitorRowHeight);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kMonitorRowHeight);
    m_slack = new UIScrollSlack(this);
    m_slack->SetResting(viewport()->underMouse());
    // The table sets its range as rows come and go; the bar tells of it
    // before it takes its value into the new range.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] { m_slack->Widen(bar->value()); });
}

void UIMonitorTableViewBase::paintEvent(QPaintEvent* event)
{
    const int room = -verticalScrollBar()->value();
    if (room <= 0) {
        QTableView::paintEvent(event);
        return;
    }
    // Below the room the table finds its rows as anywhere else.
    const QRegion rows = event->region() & QRect(0, room, viewport()->width(), viewport()->height() - room);
    if (rows.isEmpty())
        return;
    QPaintEvent below(rows);
    QTableView::paintEvent(&below);
}

bool UIMonitorTableViewBase::viewportEvent(QEvent* event)
{
    if (m_slack) {
        if (event->type() == QEvent::Enter)
            m_slack->SetResting(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            m_slack->SetResting(false);
    }
    return QTableView::viewportEvent(event);
}

void UIMonitorTableViewBase::UpdateObject(QString type, QObject* info)
{
    if (ObserverCmd::Is(type, ObserverCmd::ClearTable))
        ClearRows();
    else if (!AddRecord(type, info))
        return;
    ReportRowCount();
}

void UIMonitorTableViewBase::UpdateValue(QString type, QString value)
{
    if (!ObserverCmd::Is(type, ObserverCmd::RemoveItem))
        return;
    RemoveRow(value);
    ReportRowCount();
    emit S_OnRowRemoved(value);
}

void UIMonitorTableViewBase::ReportRowCount()
{
    emit S_OnViewCountChanged(model()->rowCount());
}

void UIMonitorTableViewBase::mousePressEvent(QMouseEvent* event)
{
    m_rightPress = event->button() == Qt::RightButton;
    m_rightPressIndex = m_rightPress ? indexAt(event->pos()) : QModelIndex();
    QTableView::mousePressEvent(event);
}

void UIMonitorTableViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The item view reports clicks of the left button only: a right click
    // takes the same path here, the menu first, then the row report.
    if (event->button() != Qt::RightButton || !m_rightPress)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || index != m_rightPressIndex)
        return;
    // Rows come, go and are refilled while the menu is open: the report is of
    // the row clicked, wherever it is now, and of none once that row left.
    const QString rowId = RowIdOf(index);
    const int column = index.column();
    Slot_RBtnClicked(index);
    const QModelIndex clicked = CellOfRowId(rowId, column);
    if (clicked.isValid())
        R_OnClicked(clicked);
}

QString UIMonitorTableViewBase::RowIdOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    return model()->index(index.row(), IdColumn()).data(Qt::UserRole).toString();
}

QModelIndex UIMonitorTableViewBase::CellOfRowId(const QString& id, int column) const
{
    if (id.isEmpty() || column < 0)
        return QModelIndex();
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (model()->index(row, IdColumn()).data(Qt::UserRole).toString() == id)
            return model()->index(row, column);
    }
    return QModelIndex();
}

QString UIMonitorTableViewBase::CopyText(const QModelIndex& index) const
{
    return model()->data(index, Qt::DisplayRole).toString();
}

bool UIMonitorTableViewBase::HasCopyMenu(const QModelIndex&) const
{
    return true;
}

void UIMonitorTableViewBase::Slot_RBtnClicked(QModelIndex index)
{
    if (!m_rightPress || !HasCopyMenu(index))
        return;
    m_menuRowId = RowIdOf(index);
    m_menuColumn = index.column();
    m_copyMenu->exec(QCursor::pos());
}

void UIMonitorTableViewBase::Slot_ItemCopy_Clicked()
{
    // The menu's row left meanwhile: another row's text is not copied in its place.
    const QModelIndex cell = CellOfRowId(m_menuRowId, m_menuColumn);
    if (!cell.isValid())
        return;
    QApplication::clipboard()->setText(CopyText(cell), QClipboard::Clipboard);
}

void UIMonitorTableViewBase::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIMonitorTableViewBase::R_OnClicked(QModelIndex index)
{
    ReportRow(index);
}

void UIMonitorTableViewBase::R_ShowToolTip(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QString text = model()->data(index, Qt::DisplayRole).toString();
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text);
}
