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
    // A row drawn by its view from an item model (no widget of its own) names
    // itself by answering this role of its first cell: an item taken out and
    // another put in for the same node, moved or made again, is the same row.
    static constexpr int NameRole = Qt::UserRole + 0x5253;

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

    // What stood at a height of the viewport at a moment before the last
    // changes reached the screen: a press made then was aimed at it.
    struct Aimed
    {
        // A drawing kept covers that moment.
        bool known = false;
        // A row stood there (not the blank place).
        bool row = false;
        // Since when that height had stood unchanged, or Never.
        qint64 since = Never;
        // The row is still in the view and in sight: how far it moved down since.
        bool present = false;
        int shift = 0;
    };
    // The row drawn at height y at `at`, judged by the drawings kept.
    Aimed AimedAt(QAbstractItemView* view, int y, qint64 at) const;
    // Drawings that left the screen before that are no longer asked about.
    void DropBefore(qint64 at);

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
    // What the view drew from one change to the next, as it stood then.
    struct Drawing
    {
        QVector<Band> bands;
        QVector<qint64> changedAt;
        qint64 shownAt = Never;
        qint64 endedAt = Never;
        // When the drawing that followed went to the screen: this one stood
        // there at least until then, and maybe until endedAt.
        qint64 leftFrom = Never;
    };
    struct Spots
    {
        QVector<Band> bands;
        QVector<qint64> changedAt; // per height of the viewport
        bool seen = false;
        // Since when the drawing now kept in `bands` stood (its changes as they showed).
        qint64 shownAt = Never;
        // The drawings before, oldest first: a press taken late was aimed at one of them.
        QVector<Drawing> past;
    };
    // Drawings kept per view at most, beside the time limit (DropBefore).
    static constexpr int kLongestPast = 64;

    static QVector<Band> Drawn(QAbstractItemView* view);
    static QString KeyOf(QAbstractItemView* view, const QModelIndex& index, bool* named);
    static bool SameRow(const Band* before, const Band* after);
    static QString Describe(const Band* band);
    static const Band* BandAt(const QVector<Band>& bands, int y);
    static bool SameIdentity(const Band& before, const Band& now);
    static void Keep(Spots& spots, const QVector<qint64>& changedAt, qint64 endedAt);
    static void Where(QAbstractItemView* view, const Band& band, int y, Aimed* aimed);

    QHash<QAbstractItemView*, Spots> m_views;
};
