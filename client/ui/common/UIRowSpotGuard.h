#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

class QAbstractItemView;
class QMouseEvent;
class QWidget;

// Rows of a list, tree or table move under a resting pointer when chats and
// visitors come and go: a press aimed at the row the agent saw there would
// act on the row that has just slid in. For every item view of the program
// this remembers, per height of its viewport, when the row drawn there last
// changed (a row in or out, a reorder, a scroll, another row's text there).
// A press, double-click or right press on a spot whose row changed within
// the last kSettleMs does nothing, its release and double-click neither.
// It judges the presses the window system hands to the program's windows,
// before any widget of the row sees them.
class UIRowSpotGuard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSettleMs = 400;

    // Guards every item view of the program from now on.
    static void Install();

    // Looks at what the view draws now (the guard looks as it paints, too).
    static void Look(QAbstractItemView* view);

    // Whether a press at that point of the viewport would do nothing now.
    static bool Unsettled(QAbstractItemView* view, const QPoint& viewportPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row as drawn: its heights in the viewport and what tells it apart.
    struct Band
    {
        int top = 0;
        int bottom = -1;
        QString key;
        QPersistentModelIndex index;
    };
    struct Spots
    {
        QVector<Band> bands;
        QVector<qint64> changedAt; // per height of the viewport
        bool seen = false;
    };

    UIRowSpotGuard();
    static UIRowSpotGuard* Instance();
    static qint64 Now();
    static QAbstractItemView* ViewOfViewport(QObject* object);
    static QAbstractItemView* ViewAt(QObject* window, const QPoint& globalPos);
    static QVector<Band> Drawn(QAbstractItemView* view);
    static QString KeyOf(QAbstractItemView* view, const QModelIndex& index);
    // Notes when each spot changed; what was drawn is what the next looks compare with.
    void Compare(QAbstractItemView* view, bool drawn);
    bool Fresh(QAbstractItemView* view, int y);
    bool JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick);

    QHash<QAbstractItemView*, Spots> m_views;
    Qt::MouseButtons m_refused;
    Qt::MouseButtons m_lastRefused;
};
