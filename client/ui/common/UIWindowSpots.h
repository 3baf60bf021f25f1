#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

// One source of "this spot just changed" for the press guard (UIPressGuard):
// windows that come and go by themselves, as corner notices do, one over the
// other at the same spot. A press aimed at what the agent saw there would
// act on the notice that has just come, or on the window it has just left.
class UIWindowSpots : public QObject
{
    Q_OBJECT

public:
    // What the time of a change is, asked as it comes.
    using Stamp = std::function<qint64()>;
    explicit UIWindowSpots(Stamp stamp);

    // The spot of that top-level window changes as it shows and as it goes.
    void Watch(QWidget* window);
    // A watched window showed or hid.
    void Saw(QObject* watched);
    // When a change last covered that point of the screen, or `never`.
    qint64 ChangedAt(const QPoint& globalPos, qint64 never) const;
    // Changes stamped `from` (on their way to the screen) get `to`.
    void Restamp(qint64 from, qint64 to);
    // Changes older than that are no longer asked about.
    void DropBefore(qint64 at);
    void Forget() { m_changes.clear(); }
    bool Empty() const { return m_changes.isEmpty(); }

private:
    struct Change
    {
        QRect area;
        qint64 at = 0;
    };
    void Changed(const QRect& area);

    Stamp m_stamp;
    QList<QPointer<QWidget>> m_windows;
    QList<Change> m_changes;
};
