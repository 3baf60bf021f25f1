#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class UICommonWordTreeItemData;

// Paints the rows of the edition-4 phrase tree through one hidden row widget
// filled with each row's entry, so a large group costs only the rows on show.
// A row that has a widget of its own is left to it.
class UIPhraseRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // What an item of the tree carries besides its title (the display text) and id (UserRole).
    enum Role {
        PidRole = Qt::UserRole + 1,
        DirRole,
        KindRole,
        ContentRole,
        HotKeyRole,
    };

    // The template lives in parent, where the rows are shown, to take their style.
    explicit UIPhraseRowDelegate(QWidget* parent);

    static void Fill(UICommonWordTreeItemData* row, const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<UICommonWordTreeItemData> m_template;
};
