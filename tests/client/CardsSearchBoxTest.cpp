// The completing search boxes: which candidates a text finds, how the popup
// opens, moves and closes, and what taking a candidate leaves in the box.

#include "UISearchBox.h"
#include "UISearchCBox.h"

#include "CommInfo.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Numbers the ids from 1 in list order. The caller owns the items and has to delete them.
QList<CommInfo*> Choices(const QStringList& names)
{
    QList<CommInfo*> list;
    int id = 0;
    for (const QString& name : names) {
        auto* item = new CommInfo;
        item->SetValueByKey(QStringLiteral("itemName"), name);
        item->SetValueByKey(QStringLiteral("id"), QString::number(++id));
        list.append(item);
    }
    return list;
}

// Reads the rows from the popup's model, so it works whether or not the popup is open.
QStringList Candidates(const UICompletingLineEdit& box)
{
    QStringList names;
    for (int row = 0; row < box.PopupModel()->rowCount(); ++row)
        names.append(box.PopupModel()->item(row)->text());
    return names;
}

class CardsSearchBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<CommInfo*> choices = Choices({"Shanghai", "Shenzhen", "Hangzhou", "shanwei"});
        m_box.SetItemList(choices);
        // The items are deleted while the box stays in use, so the box has to work from copies of
        // its own.
        qDeleteAll(choices);
        m_box.show();
    }
    UISearchCBox m_box;
};

TEST_F(CardsSearchBoxTest, MatchesRespectCaseAndPosition)
{
    // Case counts, so "shanwei" is not found here and is the only one found by "sh" below.
    // Position does not: "zhou" finds the end of "Hangzhou".
    m_box.setText(QStringLiteral("Sh"));
    EXPECT_EQ(Candidates(m_box), (QStringList{"Shanghai", "Shenzhen"}));
    EXPECT_TRUE(m_box.Popup()->isVisible());
    EXPECT_EQ(m_box.Popup()->width(), m_box.width());
    m_box.setText(QStringLiteral("zhou"));
    EXPECT_EQ(Candidates(m_box), QStringList{"Hangzhou"});
    m_box.setText(QStringLiteral("sh"));
    EXPECT_EQ(Candidates(m_box), QStringList{"shanwei"});
}

TEST_F(CardsSearchBoxTest, NoMatchLeavesThePopupAsItWasAndEmptyTextClosesIt)
{
    m_box.setText(QStringLiteral("Sh"));
    // The rows are emptied but the open popup stays. From a closed popup the same text opens
    // nothing, as the last step shows.
    m_box.setText(QStringLiteral("Shx"));
    EXPECT_TRUE(m_box.Popup()->isVisible());
    EXPECT_TRUE(Candidates(m_box).isEmpty());
    m_box.setText(QString());
    EXPECT_FALSE(m_box.Popup()->isVisible());
    m_box.setText(QStringLiteral("Shx"));
    EXPECT_FALSE(m_box.Popup()->isVisible());
}

// The popup is as tall as its rows, up to seven, whatever the view would ask
// for: one entry opens one row, not a box that covers the fields below.
class CardsSearchBoxHeight : public ::testing::TestWithParam<int>
{
};

TEST_P(CardsSearchBoxHeight, ThePopupIsAsTallAsItsRows)
{
    const int entries = GetParam();
    QStringList names;
    for (int i = 0; i < entries; ++i)
        names << QStringLiteral("耳机%1").arg(i);
    UISearchCBox box;
    QList<CommInfo*> choices = Choices(names);
    box.SetItemList(choices);
    qDeleteAll(choices);
    box.resize(200, 24);
    box.move(100, 100);
    box.show();
    box.setText(QStringLiteral("耳机"));
    QListView* popup = box.Popup();
    ASSERT_TRUE(popup->isVisible());
    // The row height is taken from the view, so the test holds for any font or style.
    const int row = popup->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // 1, 2, 7 and 12 entries show 1, 2, 7 and 7 rows.
    const int shown = qMin(entries, 7);
    EXPECT_EQ(popup->height(), shown * row + 2 * popup->frameWidth());
    // Every row it shows is whole, and nothing below the last one.
    const QRect last = popup->visualRect(box.PopupModel()->index(shown - 1, 0));
    // QRect::bottom() is the last pixel inside the rectangle, hence the minus one.
    EXPECT_EQ(last.bottom(), popup->viewport()->height() - 1);
    // The popup starts one pixel below the lower left corner of the box.
    EXPECT_EQ(popup->pos(), box.mapToGlobal(QPoint(0, box.height())) + QPoint(0, 1));
}

// A box at the foot of the screen opens its rows above itself, on the screen.
TEST_F(CardsSearchBoxTest, ABoxAtTheFootOfTheScreenOpensItsRowsAbove)
{
    const QRect area = m_box.screen()->availableGeometry();
    m_box.resize(200, 24);
    // With a height of 24 and its top 30 above the last line of the area, the box leaves about 7
    // pixels beneath it, too few for the rows.
    m_box.move(area.left() + 10, area.bottom() - 30);
    m_box.setText(QStringLiteral("Sh"));
    QListView* popup = m_box.Popup();
    ASSERT_TRUE(popup->isVisible());
    // The same one-pixel gap as below a box, now between the popup's lower edge and the top of the
    // box.
    EXPECT_EQ(popup->pos().y() + popup->height(), m_box.mapToGlobal(QPoint(0, 0)).y() - 1);
    EXPECT_TRUE(area.contains(popup->frameGeometry()));
}

// Below the limit, exactly at it, and beyond it.
INSTANTIATE_TEST_SUITE_P(Entries, CardsSearchBoxHeight, ::testing::Values(1, 2, 7, 12));

TEST_F(CardsSearchBoxTest, KeysMoveThroughTheRowsAndReturnTakesOne)
{
    // Every name contains an "h", so all four rows are there in the order they were given.
    m_box.setText(QStringLiteral("h"));
    ASSERT_EQ(Candidates(m_box).size(), 4);
    // The keys go to the box, not to the popup: the box has to pass the movement on.
    QTest::keyClick(&m_box, Qt::Key_Up);
    EXPECT_EQ(m_box.Popup()->currentIndex().row(), 3); // from no row: the last
    QTest::keyClick(&m_box, Qt::Key_Down);
    EXPECT_EQ(m_box.Popup()->currentIndex().row(), 0); // after the last: the first
    // Moves from row 0 to row 1, which is "Shenzhen", the one Return takes.
    QTest::keyClick(&m_box, Qt::Key_Down);
    QTest::keyClick(&m_box, Qt::Key_Return);
    EXPECT_EQ(m_box.text(), QStringLiteral("Shenzhen"));
    EXPECT_FALSE(m_box.Popup()->isVisible());

    m_box.setText(QStringLiteral("Sh"));
    // Escape closes the popup but, unlike Return, leaves the typed text alone.
    QTest::keyClick(&m_box, Qt::Key_Escape);
    EXPECT_FALSE(m_box.Popup()->isVisible());
    EXPECT_EQ(m_box.text(), QStringLiteral("Sh"));
}

TEST_F(CardsSearchBoxTest, SetTextAlwaysEndsClosed)
{
    // "Shanghai" would find a candidate if typed, so SetText() must not open the popup for it; the
    // empty text covers clearing. setText("Sh") opens the popup first so there is something to
    // close.
    for (const QString& text : {QStringLiteral("Shanghai"), QString()}) {
        m_box.setText(QStringLiteral("Sh"));
        m_box.SetText(text);
        EXPECT_FALSE(m_box.Popup()->isVisible());
        EXPECT_EQ(m_box.text(), text);
    }
}

TEST(CardsColleagueSearchBoxTest, KeepsTheLastPickedIdAfterHandEdits)
{
    UISearchBox box;
    EXPECT_TRUE(box.GetSelectedKey().isEmpty());
    auto* row = new QStandardItem(QStringLiteral("客服小李"));
    // The id sits in the row under this role, and completing the row reads it from there.
    row->setData(QStringLiteral("8002"), Qt::UserRole + 1);
    row->setToolTip(QStringLiteral("客服小李"));
    // The model takes ownership of the row, so the test does not delete it.
    box.PopupModel()->appendRow(row);
    box.CompleteText(box.PopupModel()->index(0, 0));
    EXPECT_EQ(box.text(), QStringLiteral("客服小李"));
    EXPECT_EQ(box.GetSelectedKey(), QStringLiteral("8002"));
    box.setText(QStringLiteral("别人"));
    // An invalid index takes no candidate and must not wipe the id.
    box.CompleteText(QModelIndex());
    // The id stays although the text now names someone else, so a caller cannot take the key as
    // proof that the text still matches it.
    EXPECT_EQ(box.GetSelectedKey(), QStringLiteral("8002"));
}

} // namespace
