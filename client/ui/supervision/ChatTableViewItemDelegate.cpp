/*
 * Paints table cells and lays a clickable label over those in columns 3 and 4. Painting drives
 * everything: it finds the row's record through the model, creates the label if the cell has none,
 * and refreshes its text and selected look. A click on the label comes back to R_OnLinkClicked,
 * which hands the address to the desktop. The delegate's parent must be the QTableView, otherwise
 * cells get only the standard drawing.
 */
#include "ChatTableViewItemDelegate.h"

#include "ClickedLabel.h"
#include "MMonitorChatData.h"

#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>
#include <QUrl>

ChatTableViewItemDelegate::ChatTableViewItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize ChatTableViewItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

void ChatTableViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    // Without this flag the style draws no focus frame around the current cell.
    copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
    painter->save();
    auto* view = qobject_cast<QTableView*>(parent());
    const int column = index.column();
    if (view && index.model() && (column == 3 || column == 4)) {
        const int currentRow = view->currentIndex().row();
        // The record's id is the user value of column 2, whichever column is being painted.
        const QString rowKey = index.model()->index(index.row(), 2).data(Qt::UserRole).toString();
        MMonitorChatData* record = nullptr;
        // Called by name, so the model's class is not needed here. If the call fails, record stays
        // null and the cell gets no new label.
        QMetaObject::invokeMethod(const_cast<QAbstractItemModel*>(index.model()), "GetDataById",
                                  Q_RETURN_ARG(MMonitorChatData*, record), Q_ARG(QString, rowKey));
        if (record)
            SetLinkCell(view, index, option.rect, record, currentRow);
    }
    painter->restore();
}

void ChatTableViewItemDelegate::SetLinkCell(QTableView* view, const QModelIndex& index, const QRect& cell,
                                            MMonitorChatData* record, int currentRow) const
{
    const bool active = view->window()->isActiveWindow();
    ClickedLabel* label = LinkLabel(view, index, cell, record->GetInfoByKey(ColumnKey(index)));
    // The current row without the selection (as after a reset) is no selected row.
    const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
    label->SetSelected(index.row() == currentRow && selected && active);
}

ClickedLabel* ChatTableViewItemDelegate::LinkLabel(QTableView* view, const QModelIndex& index, const QRect& cell,
                                                   const QString& text) const
{
    // One label per cell is reused over repaints; creating it each time would also repeat the
    // connection. A widget of another class gives null here and is replaced.
    auto* label = qobject_cast<ClickedLabel*>(view->indexWidget(index));
    if (!label) {
        label = new ClickedLabel(nullptr);
        connect(label, &ClickedLabel::S_OnClicked, this, &ChatTableViewItemDelegate::R_OnLinkClicked);
        PutCellWidget(view, index, cell, label);
    }
    label->SetLink(text);
    return label;
}

void ChatTableViewItemDelegate::PutCellWidget(QTableView* view, const QModelIndex& index, const QRect& cell,
                                              QWidget* widget)
{
    // The parent is set first because the cell's rectangle is in viewport coordinates.
    // setIndexWidget then gives the view ownership of the widget.
    widget->setParent(view->viewport());
    widget->setGeometry(cell);
    view->setIndexWidget(index, widget);
}

QString ChatTableViewItemDelegate::ColumnKey(const QModelIndex& index)
{
    QString columnKey;
    QMetaObject::invokeMethod(const_cast<QAbstractItemModel*>(index.model()), "GetColumnKey",
                              Q_RETURN_ARG(QString, columnKey), Q_ARG(int, index.column()));
    return columnKey;
}

void ChatTableViewItemDelegate::R_OnLinkClicked(QString url)
{
    if (url.isEmpty())
        return;
    // Addresses come from visitors' pages: only web addresses are opened.
    const QUrl address(url);
    // Text without a scheme yields an empty one and is dropped, just like "file" or "ftp".
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    QDesktopServices::openUrl(address);
}

void ChatTableViewItemDelegate::R_OnButtonClicked(QString, QString) {}
