/*
 * Covers the visitor row and the waiting-visitor entry: default values, display texts and what
 * copying does. The centre is the row's card pointer, which has two kinds of ownership: a card
 * passed to the setter stays the caller's, while a card made during a copy or a refill belongs to
 * the row. The tests tell the two apart by comparing addresses and by reading cards after a row
 * has gone.
 */
#include "UICardInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RecordsUiVisitor, DefaultRowHasDefinedValues)
{
    // A new row must already have a definite status, flag and null card, because callers may read
    // them before anything is set.
    UIVisitorInfo row;
    EXPECT_EQ(row.VisitorStatus(), E_VISITOR_STATUS_NONE);
    EXPECT_FALSE(row.IsHide());
    EXPECT_EQ(row.CardInfo(), nullptr);
    EXPECT_TRUE(row.Vid().isEmpty());
    EXPECT_TRUE(row.HasCard().isEmpty());
    EXPECT_EQ(row.DisplayName(), QString());

    // Copying from a null pointer gives the same defaults as a new row.
    UIVisitorInfo fromNull(static_cast<const UIVisitorInfo*>(nullptr));
    EXPECT_EQ(fromNull.CardInfo(), nullptr);
    EXPECT_EQ(fromNull.VisitorStatus(), E_VISITOR_STATUS_NONE);
}

// Without a name the text is one place followed by the visitor id, and the narrowest known place
// wins: country, then province, then city replace each other before "v1". A name is shown alone,
// without the id.
TEST(RecordsUiVisitor, DisplayNamePrefersNameThenCityProvinceCountry)
{
    UIVisitorInfo row;
    row.Vid("v1");
    row.Visitor_location_country(QString::fromUtf8("中国"));
    EXPECT_EQ(row.DisplayName(), QString::fromUtf8("中国v1"));
    row.Visitor_location_province(QString::fromUtf8("广东"));
    EXPECT_EQ(row.DisplayName(), QString::fromUtf8("广东v1"));
    row.Visitor_location_city(QString::fromUtf8("深圳"));
    EXPECT_EQ(row.DisplayName(), QString::fromUtf8("深圳v1"));
    row.VisitorName("Li");
    EXPECT_EQ(row.DisplayName(), "Li");
}

TEST(RecordsUiVisitor, CopyGetsItsOwnCardAndOutlivesItsSource)
{
    UICardInfo card;
    card.Name("Li");
    card.KeyWord("k");
    auto source = std::make_unique<UIVisitorInfo>();
    source->Vid("v1");
    source->PromotionName("p");
    source->HasCard("1");
    source->IsHide(true);
    source->VisitorStatus(E_VISITOR_STATUS_CHAT);
    // The setter stores the address of this stack card; only the copies below make cards of their
    // own.
    source->CardInfo(&card);

    auto byRef = std::make_unique<UIVisitorInfo>(*source);
    UIVisitorInfo byPtr(source.get());
    // The copy constructor and the constructor from a pointer must give equal results, so both go
    // through the same checks.
    for (UIVisitorInfo* copy : {byRef.get(), &byPtr}) {
        ASSERT_NE(copy->CardInfo(), nullptr);
        EXPECT_NE(copy->CardInfo(), &card);
        EXPECT_EQ(copy->CardInfo()->ToString(), card.ToString());
        EXPECT_EQ(copy->PromotionName(), "p");
        EXPECT_EQ(copy->HasCard(), "1");
        EXPECT_TRUE(copy->IsHide());
        EXPECT_EQ(copy->VisitorStatus(), E_VISITOR_STATUS_CHAT);
    }
    // Changing the copy's card must not reach the card the source was given.
    byRef->CardInfo()->Name("changed");
    EXPECT_EQ(card.Name(), "Li");

    source.reset(); // the row never frees a card it was given
    EXPECT_EQ(card.Name(), "Li");
    EXPECT_EQ(byRef->Vid(), "v1");

    UIVisitorInfo bare;
    // Copying a row without a card leaves the pointer null; no empty card is made for it.
    EXPECT_EQ(UIVisitorInfo(bare).CardInfo(), nullptr);
}

TEST(RecordsUiVisitor, CardSetterNeverFreesACard)
{
    auto first = std::make_unique<UICardInfo>();
    UICardInfo second;
    first->Name("first");
    {
        UIVisitorInfo row;
        row.CardInfo(first.get());
        // Replacing the first card only changes the pointer. Both cards belong to the test and
        // must outlive the row.
        row.CardInfo(&second);
        EXPECT_EQ(row.CardInfo(), &second);
        EXPECT_EQ(first->Name(), "first");
    }
    EXPECT_EQ(first->Name(), "first");

    // A copy's own card stays valid after the setter replaced it, and is
    // freed with the copy (the sanitizer build checks).
    UIVisitorInfo source;
    source.CardInfo(first.get());
    auto copy = std::make_unique<UIVisitorInfo>(source);
    // Keeps the address of the card the copy made, because after the next setter call the row no
    // longer returns it.
    UICardInfo* made = copy->CardInfo();
    copy->CardInfo(&second);
    EXPECT_EQ(made->Name(), "first");
    copy.reset();
    // The second card lives on the stack, so a row that freed it would be freeing memory it does
    // not own.
    EXPECT_EQ(second.Name(), QString());
}

// The visitor store refills the row of a visitor who changed instead of
// making a new one: the row must become what a copy would be.
TEST(RecordsUiVisitor, RefillBecomesACopyAndFreesOnlyItsOwnCard)
{
    UICardInfo given;
    given.Name("given");
    UIVisitorInfo source;
    source.Vid("v2");
    source.VisitorName("Li");
    source.VisitorStatus(E_VISITOR_STATUS_BROWSE);
    source.IsHide(true);
    source.CardInfo(&given);

    UIVisitorInfo row(source); // made its own card copy
    UICardInfo* ownCopy = row.CardInfo();
    ASSERT_NE(ownCopy, &given);
    UIVisitorInfo plain;
    plain.Vid("v3");
    // The plain row has no card and no name, so the refill must also clear what the old visitor
    // left behind, not just overwrite fields that have a value.
    row.Refill(plain); // frees its own copy (the sanitizer build checks)
    EXPECT_EQ(row.Vid(), "v3");
    EXPECT_TRUE(row.VisitorName().isEmpty());
    EXPECT_FALSE(row.IsHide());
    EXPECT_EQ(row.CardInfo(), nullptr);
    EXPECT_TRUE(row.SameRowAs(plain));

    UICardInfo external;
    row.CardInfo(&external); // given, not made: left alone
    // The row now points to a card it was only given. The refill must drop that pointer without
    // freeing it and make a new copy of the source's card, so the address matches neither "given"
    // nor "external".
    row.Refill(source);
    EXPECT_EQ(row.Vid(), "v2");
    EXPECT_EQ(row.VisitorName(), "Li");
    EXPECT_EQ(row.VisitorStatus(), E_VISITOR_STATUS_BROWSE);
    EXPECT_TRUE(row.IsHide());
    ASSERT_NE(row.CardInfo(), nullptr);
    EXPECT_NE(row.CardInfo(), &given);
    EXPECT_NE(row.CardInfo(), &external);
    EXPECT_EQ(row.CardInfo()->Name(), "given");

    // Source and target are the same object here: freeing the old card before copying from it
    // would read freed memory.
    row.Refill(row); // itself: unchanged
    EXPECT_EQ(row.CardInfo()->Name(), "given");
}

TEST(RecordsUiVisitor, ToolTipShowsStartTimeAsLocalTime)
{
    // Built as local time and turned into milliseconds since the epoch, so the expected text is
    // the same in whichever time zone the test runs.
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    UIVisitorInfo row;
    row.Ip("1.2.3.4");
    row.LocalOption(QString::fromUtf8("广东深圳"));
    row.VisitorCount("3");
    // The "%1" in the address must come out untouched. Filling the text with chained arg() calls
    // would put a later value in its place.
    row.LastActiveUrl("http://a/b?x=%1");
    row.SearchEngineId("2");
    row.KeyWord("kw");
    row.VisitorStartTime(QString::number(moment.toMSecsSinceEpoch()));
    const QString expected = QString::fromUtf8(
        "IP:1.2.3.4\r\nIP定位：广东深圳\r\n来访次数：3\r\n当前页面：http://a/b?x=%1\r\n"
        "搜索引擎：2\r\n关键字：kw\r\n本次进入网站时间：2024-03-05 14:07:09\r\n");
    EXPECT_EQ(row.GetToolTip(), expected);

    // Text that is not a number counts as 0 milliseconds, so the tooltip ends with the epoch in
    // local time.
    row.VisitorStartTime("not a number");
    const QString epoch = QDateTime::fromMSecsSinceEpoch(0).toString("yyyy-MM-dd hh:mm:ss");
    EXPECT_TRUE(row.GetToolTip().endsWith(epoch + "\r\n"));
}

TEST(RecordsUiWaitVisitor, LocationAndDisplayName)
{
    UIWaitVisitorInfo entry;
    EXPECT_EQ(entry.DisplayName(), QString());
    entry.Visitor_ip("1.2.3.4");
    // With no place known, the location is just the bracketed address.
    EXPECT_EQ(entry.GetVisitorLocation(), QString::fromUtf8("【1.2.3.4】"));
    entry.Visitor_location_country(QString::fromUtf8("中国"));
    entry.Visitor_location_province(QString::fromUtf8("广东"));
    entry.Visitor_location_city(QString::fromUtf8("深圳"));
    EXPECT_EQ(entry.GetVisitorLocation(), QString::fromUtf8("中国广东深圳【1.2.3.4】"));
    entry.UserId("u1");
    entry.ViewVid("vv");
    // The display name takes the city and ViewVid; UserId is set as well but does not appear.
    EXPECT_EQ(entry.DisplayName(), QString::fromUtf8("深圳vv"));
}

TEST(RecordsUiWaitVisitor, CopiesHoldEveryField)
{
    UIWaitVisitorInfo source;
    source.UserId("u");
    source.Queue_index("2");
    source.FirstUrl("f");
    source.Refer("r");
    UIWaitVisitorInfo byRef(source);
    UIWaitVisitorInfo byPtr(&source);
    // A null source gives an empty entry.
    UIWaitVisitorInfo fromNull(static_cast<const UIWaitVisitorInfo*>(nullptr));
    for (const UIWaitVisitorInfo* copy : {&byRef, &byPtr}) {
        EXPECT_EQ(copy->UserId(), "u");
        EXPECT_EQ(copy->Queue_index(), "2");
        EXPECT_EQ(copy->FirstUrl(), "f");
        EXPECT_EQ(copy->Refer(), "r");
    }
    EXPECT_TRUE(fromNull.UserId().isEmpty());
}

} // namespace
