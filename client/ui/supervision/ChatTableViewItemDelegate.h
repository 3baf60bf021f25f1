#pragma once

#include <QStyledItemDelegate>

class ClickedLabel;
class MMonitorChatData;
class QTableView;

// Item delegate of the monitored-chat table: the visitor's source page and
// chat page cells become clickable links.
//
// The table model is reached through two invokable methods, so the delegate
// needs no more of it than the table's own contract:
//   Q_INVOKABLE MMonitorChatData* GetDataById(QString key);
//   Q_INVOKABLE QString GetColumnKey(int column);
class ChatTableViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ChatTableViewItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    void R_OnLinkClicked(QString url);
    void R_OnButtonClicked(QString key, QString type);

protected:
    // The cell's link label, made and connected to R_OnLinkClicked on first
    // use, showing `text`; `cell` is where the cell is drawn now.
    ClickedLabel* LinkLabel(QTableView* view, const QModelIndex& index, const QRect& cell, const QString& text) const;
    // Puts a new widget in its cell, standing where the cell is drawn from the
    // start: the view places it only at its next layout, which a widget put
    // in while painting puts off, and until then it would stand at the
    // viewport's corner, over the first row, where a press would reach the
    // row that has just come.
    static void PutCellWidget(QTableView* view, const QModelIndex& index, const QRect& cell, QWidget* widget);
    // The record key of the cell's column, from the table model.
    static QString ColumnKey(const QModelIndex& index);

private:
    void SetLinkCell(QTableView* view, const QModelIndex& index, const QRect& cell, MMonitorChatData* record,
                     int currentRow) const;
};
