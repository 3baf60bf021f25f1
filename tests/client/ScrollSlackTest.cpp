// The room a list gets past its ends under a resting pointer: it keeps the
// row under the pointer where it was, and never leaves the list showing
// nothing but room while rows are there.
#include "UIScrollSlack.h"

#include "TvTestClock.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kRowHeight = 60;
constexpr int kRows = 15;

struct SlackCase
{
    const char* name;
    bool atBottom;  // where the list stood when the pointer came
    int pastTheEnd; // how far the anchor scrolls past that end, in pixels
    bool roomKept;
};

void PrintTo(const SlackCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScrollSlackRows : public ::testing::TestWithParam<SlackCase>
{
protected:
    void SetUp() override
    {
        m_list.resize(240, 200);
        for (int i = 0; i < kRows; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("row %1").arg(i), &m_list);
            item->setSizeHint(QSize(200, kRowHeight));
        }
        m_list.show();
        m_slack = new UIScrollSlack(&m_list);
        m_list.doItemsLayout();
    }

    // Rows whose pixels show in the viewport.
    int RowsInSight() const
    {
        int shown = 0;
        for (int i = 0; i < m_list.count(); ++i)
            shown += m_list.visualItemRect(m_list.item(i)).intersects(m_list.viewport()->rect()) ? 1 : 0;
        return shown;
    }

    QListWidget m_list;
    UIScrollSlack* m_slack = nullptr;
};

TEST_P(ScrollSlackRows, TheRoomNeverHidesEveryRow)
{
    const SlackCase& c = GetParam();
    QScrollBar* bar = m_list.verticalScrollBar();
    const int low = bar->minimum();
    const int high = bar->maximum();
    ASSERT_GT(high, low);
    bar->setValue(c.atBottom ? high : low);
    m_slack->SetResting(true);

    const int to = c.atBottom ? high + c.pastTheEnd : low - c.pastTheEnd;
    m_slack->ScrollBy(to - bar->value());

    EXPECT_GT(RowsInSight(), 0);
    if (c.roomKept) {
        EXPECT_EQ(bar->value(), to);
    } else {
        EXPECT_EQ(bar->value(), c.atBottom ? high : low);
        EXPECT_EQ(bar->minimum(), low);
        EXPECT_EQ(bar->maximum(), high);
    }

    // The room goes with the pointer.
    m_slack->SetResting(false);
    EXPECT_EQ(bar->minimum(), low);
    EXPECT_EQ(bar->maximum(), high);
}

// Rows that go out below the row the list rests on: the view keeps its place
// as long as one row is still in sight.
TEST_F(ScrollSlackRows, RowsGoingOutBelowLeaveTheRowsAboveInSight)
{
    QScrollBar* bar = m_list.verticalScrollBar();
    bar->setValue(bar->maximum());
    m_slack->SetResting(true);
    for (int left = kRows; left > 0; --left) {
        const int before = bar->value();
        delete m_list.takeItem(m_list.count() - 1);
        m_list.doItemsLayout();
        m_slack->Widen(before);
        if (m_list.count() > 0) {
            EXPECT_GT(RowsInSight(), 0) << m_list.count() << " rows left, scrolled to " << bar->value();
        }
    }
}

// A list that is told of its new rows: one that showed as it was placed
// (the pointer on no row of a list at its top) leaves nothing waiting, and a
// later scroll for a row that only moved above the pointer keeps the row
// under it still; one placed out of sight above takes the list back to its
// top once its wait is over.
TEST(ScrollSlackArrivals, OnlyARowThatCameInOutOfSightTakesTheListBackToItsTop)
{
    for (const bool outOfSight : {false, true}) {
        SCOPED_TRACE(outOfSight ? "placed out of sight" : "shown as placed");
        TvTestClock clock;
        QListWidget list;
        list.resize(240, 200);
        for (int i = 0; i < kRows; ++i)
            (new QListWidgetItem(QStringLiteral("row %1").arg(i), &list))->setSizeHint(QSize(200, kRowHeight));
        list.show();
        auto* slack = new UIScrollSlack(&list, UIScrollSlack::Arrivals::Told);
        list.doItemsLayout();
        QScrollBar* bar = list.verticalScrollBar();
        slack->SetResting(true);

        slack->NoteArrival();
        slack->ArrivalsPlaced(true);
        if (outOfSight)
            slack->ScrollBy(kRowHeight); // the row under the pointer holds still
        slack->ArrivalsSettled();
        clock.Advance(UIScrollSlack::ShowArrivalMs);
        if (outOfSight) {
            QSignalSpy back(bar, &QScrollBar::valueChanged);
            ASSERT_TRUE(back.wait(TvTestTime::Scaled(5000))) << "the new row never came into sight";
            EXPECT_EQ(bar->value(), bar->minimum());
            continue;
        }
        // A row that only moved above the pointer's row, a while later.
        slack->ScrollBy(kRowHeight);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->value(), kRowHeight) << "the list went back to its top under the resting pointer";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollSlackRows,
                         ::testing::Values(SlackCase{"BottomRowStillInSight", true, 150, true},
                                           SlackCase{"BottomEveryRowOut", true, 260, false},
                                           SlackCase{"TopRowStillInSight", false, 150, true},
                                           SlackCase{"TopEveryRowOut", false, 260, false}),
                         [](const ::testing::TestParamInfo<SlackCase>& info) { return std::string(info.param.name); });

} // namespace
