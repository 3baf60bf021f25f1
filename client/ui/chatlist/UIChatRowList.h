#pragma once

#include <QHash>
#include <QListWidget>
#include <QRect>

class UIChatListRow;

// A chat list whose rows are widgets, one per entry, placed by the list
// itself: only the rows in sight are placed and shown. The view's own walk
// moves, shows or hides every row widget at each change, a cost that grows
// with the rows and comes with every chat that opens, ends or moves.
class UIChatRowList : public QListWidget
{
    Q_OBJECT
protected:
    explicit UIChatRowList(QWidget* parent);

    // Puts a row out of sight until the list places it; the list shows
    // the row it takes, wherever it stands.
    static void Park(QWidget* row);
    // The same, and the row stays hidden until the list places it in sight:
    // most new rows of a busy list land out of sight.
    static void ParkHidden(UIChatListRow* row);

    // The list entry a row widget stands in; null for a widget of no chat.
    virtual QListWidgetItem* ItemOfRow(QObject* row) const = 0;
    // A widget of no chat left in sight.
    virtual void PutAway(QWidget*) {}
    // A row placed in sight.
    virtual void CameInSight(QWidget*) {}

    void updateEditorGeometries() override;
    // Leaves the placing to the view's next layout, which comes at the
    // latest when it paints: placing the rows at each arrival as well laid
    // every entry out twice.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    // Keeps the room past the list's ends (UIScrollSlack) through its layouts.
    void updateGeometries() override;
    // A press leaves the rows where they are: the view would scroll to the
    // row pressed a moment later, when that row may have gone elsewhere.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PlaceRowsInView();
    void PlaceRow(QWidget* row, const QModelIndex& index, QStyleOptionViewItem option);

    // Where each row in sight was put at the last walk: the place the list
    // gave it and the geometry the delegate made of that. A row whose place
    // did not change is left as it stands: most changes of a busy list do
    // not move the rows in sight.
    struct Placed
    {
        QRect cell;
        QRect geometry;
    };
    QHash<QWidget*, Placed> m_placed;
    bool m_placing = false;
};
