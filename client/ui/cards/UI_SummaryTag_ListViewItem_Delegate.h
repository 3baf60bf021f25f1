#pragma once

#include <QStyledItemDelegate>

// Puts a tag row widget over each row of the tag list the first time the row
// is painted, and paints the row without focus or selection marks.
class UI_SummaryTag_ListViewItem_Delegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_ListViewItem_Delegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
