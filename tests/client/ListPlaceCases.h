#pragma once

// One table of cases for every list the agent works in while rows come and
// go: the rows in sight stay where they are while rows arrive or leave above
// them, a view at its top shows what arrives on top, and the row the keyboard
// chose stays its visitor's.

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace ListPlace {

// A list seen alike whatever its kind.
struct Placed
{
    QAbstractItemView* view = nullptr;
    // Adds a visitor's row whose place is above every row there, or below
    // every row there; an empty function where the list has no such place.
    std::function<void(const QString& id)> addAbove;
    std::function<void(const QString& id)> addBelow;
    std::function<void(const QString& id)> remove;
    // The visitor of the row at a point of the viewport; empty for none.
    std::function<QString(const QPoint& at)> idAt;
    // The visitors shown, from the top.
    std::function<QStringList()> order;
    // Returns once every change asked for is in the view.
    std::function<void()> settle = [] {};
};

enum class Change { ArriveAbove, LeaveAbove, ArriveBelow };

struct Case
{
    const char* name;
    bool scrolled;
    Change change;
};

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"rows arrive above while scrolled", true, Change::ArriveAbove},
        {"rows leave above while scrolled", true, Change::LeaveAbove},
        {"rows arrive below while scrolled", true, Change::ArriveBelow},
        {"rows arrive on top at the top", false, Change::ArriveAbove},
    };
    return cases;
}

// Where the agent looks: points down the viewport.
inline QList<QPoint> Looks(const QAbstractItemView* view)
{
    const QRect area = view->viewport()->rect();
    return {QPoint(area.left() + 8, area.top() + 3), QPoint(area.left() + 8, area.center().y()),
            QPoint(area.left() + 8, area.bottom() - 25)};
}

inline QStringList Seen(const Placed& list)
{
    QStringList seen;
    for (const QPoint& at : Looks(list.view))
        seen << list.idAt(at);
    return seen;
}

// Fills the list with rows "r0" .. "r<n-1>" and shows it.
inline void Fill(const Placed& list, int rows)
{
    const auto& add = list.addBelow ? list.addBelow : list.addAbove;
    for (int i = 0; i < rows; ++i)
        add(QStringLiteral("r%1").arg(i));
    list.settle();
    list.view->resize(260, 320);
    list.view->show();
    QApplication::processEvents();
}

inline void ScrollToTheMiddle(const Placed& list)
{
    QScrollBar* bar = list.view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 4) << "the rows fill more than the view";
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
}

// Runs every case on a list made afresh for it; kind names the list.
inline void RunCases(const char* kind, const std::function<Placed()>& make, int rows = 40)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(kind) + ": " + c.name);
        Placed list = make();
        if ((c.change == Change::ArriveAbove && !list.addAbove) || (c.change == Change::ArriveBelow && !list.addBelow))
            continue;
        Fill(list, rows);
        if (c.scrolled)
            ScrollToTheMiddle(list);
        const QStringList before = Seen(list);
        ASSERT_FALSE(before.contains(QString())) << before.join(',').toStdString();
        const QStringList order = list.order();
        switch (c.change) {
        case Change::ArriveAbove:
            list.addAbove(QStringLiteral("new1"));
            list.addAbove(QStringLiteral("new2"));
            break;
        case Change::LeaveAbove:
            list.remove(order.at(0));
            list.remove(order.at(1));
            break;
        case Change::ArriveBelow:
            list.addBelow(QStringLiteral("new1"));
            list.addBelow(QStringLiteral("new2"));
            break;
        }
        list.settle();
        QApplication::processEvents();
        if (c.scrolled) {
            EXPECT_EQ(Seen(list), before);
        } else {
            // Still at the top, where what arrives shows.
            EXPECT_EQ(list.order().value(0), QStringLiteral("new2"));
            EXPECT_EQ(list.view->verticalScrollBar()->value(), list.view->verticalScrollBar()->minimum());
        }
        delete list.view;
    }
}

// The agent moved the selection with the keyboard; rows then come and go
// above it: the same visitor stays selected, and in sight where he was.
inline void KeyboardSelectionStays(const char* kind, const std::function<Placed()>& make, int rows = 40)
{
    SCOPED_TRACE(kind);
    Placed list = make();
    Fill(list, rows);
    ScrollToTheMiddle(list);
    list.view->setFocus();
    const QPoint middle = Looks(list.view).at(1);
    list.view->setCurrentIndex(list.view->indexAt(middle));
    QTest::keyClick(list.view, Qt::Key_Down);
    const QRect chosenRect = list.view->visualRect(list.view->currentIndex());
    const QString chosen = list.idAt(chosenRect.center());
    ASSERT_FALSE(chosen.isEmpty());
    const QStringList order = list.order();
    if (list.addAbove) {
        list.addAbove(QStringLiteral("new1"));
        list.settle();
    }
    list.remove(order.at(0));
    list.settle();
    QApplication::processEvents();
    EXPECT_EQ(list.idAt(list.view->visualRect(list.view->currentIndex()).center()), chosen);
    EXPECT_EQ(list.view->visualRect(list.view->currentIndex()), chosenRect);
    delete list.view;
}

} // namespace ListPlace
