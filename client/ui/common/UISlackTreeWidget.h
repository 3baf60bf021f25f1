#pragma once

#include "UIScrollSlack.h"

#include <QTreeWidget>

// A tree with room to scroll past its ends while the pointer rests on it
// (UIScrollSlack), so the row under the pointer holds still while rows go in
// and out above it, also at the tree's top. The tree view itself knows no
// place above its first row: there it would find and draw the rows one
// room's height too high, or draw none, so that room is told blank here.
class UISlackTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    // `arrivals`: what is a new row to show past the resting pointer (UIScrollSlack).
    explicit UISlackTreeWidget(QWidget* parent, UIScrollSlack::Arrivals arrivals = UIScrollSlack::Arrivals::AnyRowAbove);

    QModelIndex indexAt(const QPoint& point) const override;

protected:
    UIScrollSlack* Slack() const { return m_slack; }

    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A press in the room past the top reaches no row.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The height of the room shown above the first row; 0 without it.
    int RoomAbove() const;
    bool InRoomAbove(const QPoint& point) const;

    UIScrollSlack* m_slack = nullptr;
};
