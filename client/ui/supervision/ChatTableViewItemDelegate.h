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
    // use, showing `text`.
    ClickedLabel* LinkLabel(QTableView* view, const QModelIndex& index, const QString& text) const;
    // The record key of the cell's column, from the table model.
    static QString ColumnKey(const QModelIndex& index);

private:
    void SetLinkCell(QTableView* view, const QModelIndex& index, MMonitorChatData* record, int currentRow) const;
};
