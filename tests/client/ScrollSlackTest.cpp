// The room a list gets past its ends under a resting pointer: it keeps the
// row under the pointer where it was, and never leaves the list showing
// nothing but room while rows are there.
#include "TvTestTime.h"
#include "UIScrollSlack.h"

#include <QListWidget>
#include <QScrollBar>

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

// A row that comes in below, out of sight only because of the room above
// the rows (rows went out above the resting pointer), shows within the
// arrival's wait: the room goes then, the pointer still resting.
TEST(ScrollSlackArrivals, ARowTheRoomKeepsOutOfSightBelowShowsAfterTheWait)
{
    QListWidget list;
    list.resize(240, 200);
    for (int i = 0; i < 2; ++i)
        (new QListWidgetItem(QStringLiteral("row %1").arg(i), &list))->setSizeHint(QSize(200, kRowHeight));
    list.show();
    auto* slack = new UIScrollSlack(&list);
    list.doItemsLayout();
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->minimum());
    slack->SetResting(true);
    // Rows went out above the row under the pointer: the room holds it.
    slack->ScrollBy(-70);
    ASSERT_LT(bar->value(), 0) << "page " << bar->pageStep() << " range " << bar->minimum() << ".." << bar->maximum();

    const int before = bar->value();
    auto* came = new QListWidgetItem(QStringLiteral("came"), &list);
    came->setSizeHint(QSize(200, kRowHeight));
    // The view sets its own range as it lays the rows out, as a table does.
    list.doItemsLayout();
    slack->Widen(before);
    // A sliver of it shows at the bottom at most.
    ASSERT_GE(list.visualItemRect(came).bottom(), list.viewport()->height());

    TV_TRY_ASSERT_TRUE(list.visualItemRect(came).bottom() < list.viewport()->height(), TvTestTime::Scaled(UIScrollSlack::ShowArrivalMs * 5));
    EXPECT_TRUE(slack->Resting());
    EXPECT_EQ(bar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollSlackRows,
                         ::testing::Values(SlackCase{"BottomRowStillInSight", true, 150, true},
                                           SlackCase{"BottomEveryRowOut", true, 260, false},
                                           SlackCase{"TopRowStillInSight", false, 150, true},
                                           SlackCase{"TopEveryRowOut", false, 260, false}),
                         [](const ::testing::TestParamInfo<SlackCase>& info) { return std::string(info.param.name); });

} // namespace
