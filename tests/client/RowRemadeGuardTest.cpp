// A chat's row is made again in its place when its chat changes: a new item
// and a new widget, the same chat, the same look at the same spot. The agent
// sees no change there, and a press on it acts at once; a row of another
// chat coming to that spot, or rows that do not name themselves, wait out
// the settling time. Judged on the program's clock.
#include "TvTestClock.h"
#include "UIPressGuard.h"
#include "UIRowSpots.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

constexpr int kRemadeRowHeight = 40;
constexpr int kRemadeRow = 2;

struct RemadeCase
{
    const char* name;
    bool named;      // the rows name themselves, as the chat lists' rows do
    const char* was; // whose row stood at the spot
    const char* now; // whose row is made there
    bool refused;    // a press there right after is refused
};

void PrintTo(const RemadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowRemadeGuard : public ::testing::TestWithParam<RemadeCase>
{
protected:
    void SetUp() override
    {
        UIPressGuard::Install();
        m_list = std::make_unique<QListWidget>();
        m_list->resize(240, 300);
        for (int i = 0; i < 5; ++i)
            Put(i, i == kRemadeRow ? QString::fromUtf8(GetParam().was) : QStringLiteral("visitor %1").arg(i));
        m_list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_list.get()));
        m_list->doItemsLayout();
    }

    void Put(int row, const QString& whose)
    {
        auto* item = new QListWidgetItem();
        item->setSizeHint(QSize(200, kRemadeRowHeight));
        m_list->insertItem(row, item);
        auto* label = new QLabel(whose);
        if (GetParam().named)
            UIRowSpots::NameRow(label, whose);
        m_list->setItemWidget(item, label);
    }

    QPoint RowCenter() const { return m_list->visualItemRect(m_list->item(kRemadeRow)).center(); }

    TvTestClock m_clock;
    std::unique_ptr<QListWidget> m_list;
};

TEST_P(RowRemadeGuard, APressOnARowMadeAgainInItsPlace)
{
    const RemadeCase& c = GetParam();
    UIPressGuard::Look(m_list.get());
    m_clock.Advance(5000);
    ASSERT_FALSE(UIPressGuard::Unsettled(m_list.get(), RowCenter()));

    delete m_list->takeItem(kRemadeRow);
    Put(kRemadeRow, QString::fromUtf8(c.now));
    m_list->doItemsLayout();
    UIPressGuard::Look(m_list.get());
    m_clock.Advance(50);

    EXPECT_EQ(UIPressGuard::Unsettled(m_list.get(), RowCenter()), c.refused);
    // Settled, every row takes a press.
    m_clock.Advance(UIPressGuard::kSettleMs);
    EXPECT_FALSE(UIPressGuard::Unsettled(m_list.get(), RowCenter()));
}

INSTANTIATE_TEST_SUITE_P(
    , RowRemadeGuard,
    ::testing::Values(RemadeCase{"TheSameChatsRow", true, "刘v1001", "刘v1001", false},
                      RemadeCase{"AnotherChatsRow", true, "刘v1001", "孙v1002", true},
                      RemadeCase{"RowsNotNamed", false, "刘v1001", "刘v1001", true}),
    [](const ::testing::TestParamInfo<RemadeCase>& info) { return std::string(info.param.name); });

} // namespace
