#pragma once

#include "ChatTableViewItemDelegate.h"

class MMonitorVisitorData;

// Item delegate of the visitor table: the entry and current pages become
// clickable links and the last column holds the invitation buttons.
//
// The table model is reached through two invokable methods:
//   Q_INVOKABLE MMonitorVisitorData* GetDataById(QString id);
//   Q_INVOKABLE QString GetColumnKey(int column);
class TableViewItemDelegate : public ChatTableViewItemDelegate
{
    Q_OBJECT
public:
    explicit TableViewItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void SetLinkCell(QTableView* view, const QModelIndex& index, const QRect& cell, MMonitorVisitorData* record) const;
    void SetButtonsCell(QTableView* view, const QModelIndex& index, const QRect& cell,
                        MMonitorVisitorData* record) const;
};
