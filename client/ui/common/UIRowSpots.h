#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QVector>

#include <limits>

class QAbstractItemView;

// One source of "this spot just changed" for the press guard (UIPressGuard):
// the rows of the program's lists, trees and tables. Rows move under a
// resting pointer when chats and visitors come and go; for every item view
// this remembers, per height of its viewport, when the row drawn there last
// changed (a row in or out, a reorder, a scroll, another row's text there).
class UIRowSpots : public QObject
{
    Q_OBJECT

public:
    // A spot that never changed since the view came up.
    static constexpr qint64 Never = std::numeric_limits<qint64>::min();

    // A row drawn by a widget of its own may name whose row it is (a chat's
    // id): made again in its place, with a new widget and item, as a chat's
    // row is when its chat changes, it is the same row and no change of its
    // spot. Rows not named are told apart by their widget and item.
    static void NameRow(QWidget* row, const QString& key);

    // The view whose viewport that is, or null: pop-ups (completers, combo
    // boxes) change as the agent types, their rows are aimed at as they show;
    // headers hold no rows.
    static QAbstractItemView* ViewOfViewport(QObject* object);
    // The item view under that point of the window system's window, if any.
    static QAbstractItemView* ViewAt(QObject* window, const QPoint& globalPos);

    // Compares what the view draws now with what it drew; the heights that
    // changed get `at`. `drawn`: it is drawn now, the next look compares with
    // it; otherwise the rows changed but not drawn change again as they are.
    // True when a height changed. `told`, when given, gets a line per row
    // changed: its heights, what stood there and what stands now.
    bool Compare(QAbstractItemView* view, bool drawn, qint64 at, QStringList* told = nullptr);
    // When the row at that height of the viewport last changed, or Never.
    qint64 ChangedAt(QAbstractItemView* view, int y) const;
    // Heights marked `from` (a change on its way to the screen) get `to`.
    void Restamp(qint64 from, qint64 to);
    void Forget() { m_views.clear(); }

private:
    // One row as drawn: its heights in the viewport and what tells it apart.
    struct Band
    {
        int top = 0;
        int bottom = -1;
        QString key;
        QPersistentModelIndex index;
        // The row named itself (NameRow): the key tells it apart alone.
        bool named = false;
    };
    struct Spots
    {
        QVector<Band> bands;
        QVector<qint64> changedAt; // per height of the viewport
        bool seen = false;
    };

    static QVector<Band> Drawn(QAbstractItemView* view);
    static QString KeyOf(QAbstractItemView* view, const QModelIndex& index, bool* named);
    static bool SameRow(const Band* before, const Band* after);
    static QString Describe(const Band* band);

    QHash<QAbstractItemView*, Spots> m_views;
};
