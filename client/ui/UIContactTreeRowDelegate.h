#pragma once

#include <QStyledItemDelegate>

#include <functional>

class UIContactTreeItemData;

// Paints each contact-tree row from its row values: the item's own look
// (selection, focus) first, then the shown icons in their 18 x 16 places one
// pixel apart and the text after them, as the row's form laid them out. One
// delegate paints every row, so a row costs no widget.
class UIContactTreeRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using RowLookup = std::function<const UIContactTreeItemData*(const QModelIndex&)>;

    UIContactTreeRowDelegate(RowLookup rowAt, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Height of every row: the form's 20 pixels.
    static constexpr int kRowHeight = 20;
    static constexpr int kIconWidth = 18;
    static constexpr int kIconHeight = 16;
    static constexpr int kSpacing = 1;

private:
    static void PaintIcon(QPainter* painter, const QRect& place, const QString& style);

    RowLookup m_rowAt;
};
