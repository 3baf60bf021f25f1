/*
 * Exercises the stores for waiting visitors, page tracks and visitor columns through their
 * facades. Each test builds its own facade without a registry, fills it and reads it back by type
 * name. Without a factory the reads give the stored records; with one they give copies that the
 * test returns through Destroy. QPointer shows whether a dropped record was really deleted, and
 * FlushDeferredDeletes comes first where the deletion may still be pending.
 */
#include "DbUiTrackInfoService.h"
#include "DbUiVisitorColService.h"
#include "DbUiWaitVisitorService.h"
#include "StoresTestSupport.h"
#include "TvTestClock.h"
#include "UITrackInfo.h"
#include "UIVisitorCol.h"
#include "UIWaitVisitorInfo.h"

#include <QMap>
#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

// The entry is on the heap because the queue takes it over. The view id differs from the user id,
// "u1-view" against "u1", so a lookup by the wrong id finds nothing.
UIWaitVisitorInfo* Waiting(const QString& userId, const QString& city = QStringLiteral("上海"))
{
    auto* entry = new UIWaitVisitorInfo;
    entry->UserId(userId);
    entry->ViewVid(userId + QStringLiteral("-view"));
    entry->Visitor_location_city(city);
    return entry;
}

TEST(VisitorStoresQueue, LaterEntryOfTheSameVisitorWinsAndTheEarlierIsFreed)
{
    DbUiWaitVisitorService facade(nullptr);
    // QPointer turns null when its object is destroyed, which lets the test see a deletion it does
    // not make itself.
    QPointer<UIWaitVisitorInfo> earlier = Waiting("u1", "北京");
    facade.AddQueueVisitor(earlier);
    facade.AddQueueVisitor(Waiting("u1", "广州"));
    EXPECT_EQ(facade.GetQueueVisitorCount(), 1);
    auto* stored = static_cast<UIWaitVisitorInfo*>(facade.GetWaitQueueInfoById("u1", "UIWAITVISITORINFO", nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Visitor_location_city(), "广州");
    FlushDeferredDeletes();
    EXPECT_TRUE(earlier.isNull());
}

TEST(VisitorStoresQueue, EntriesWithoutVisitorDataAreIgnored)
{
    DbUiWaitVisitorService facade(nullptr);
    facade.AddQueueVisitor(nullptr);
    // An entry with an empty user id has no key to be stored under, so the count stays at 0 just
    // as for the null pointer.
    facade.AddQueueVisitor(Waiting(""));
    EXPECT_EQ(facade.GetQueueVisitorCount(), 0);
    EXPECT_EQ(facade.GetWaitQueueInfoById("", "UIWAITVISITORINFO", nullptr), nullptr);
}

TEST(VisitorStoresQueue, ListsLookupsAndRemoval)
{
    DbUiWaitVisitorService facade(nullptr);
    // Added in the order u2, u1, while the keys are expected as u1, u2: QMap sorts by key, so
    // arrival order plays no part in this list.
    facade.AddQueueVisitor(Waiting("u2"));
    facade.AddQueueVisitor(Waiting("u1"));

    CountingFactory factory;
    QMap<QString, UIWaitVisitorInfo*> copies;
    EXPECT_EQ(facade.GetWaitQueueList("UIWAITVISITORINFO-VISITORMAP", &factory, &copies), 0);
    EXPECT_EQ(copies.keys(), (QStringList{"u1", "u2"}));
    // The copies came from the factory, so they go back to it under the type name they were
    // requested with.
    factory.Destroy("UIWAITVISITORINFO-VISITORMAP", &copies);

    QList<UIWaitVisitorInfo*> byUser;
    facade.GetWaitQueueInfoByUserId("u2", "UIWAITVISITORINFO-LIST", nullptr, &byUser);
    ASSERT_EQ(byUser.size(), 1);
    EXPECT_EQ(byUser.at(0)->UserId(), "u2");
    // The list is emptied first, so that the next check speaks for the second call alone.
    byUser.clear();
    facade.GetWaitQueueInfoByUserId("nobody", "UIWAITVISITORINFO-LIST", nullptr, &byUser);
    EXPECT_TRUE(byUser.isEmpty());

    // An unknown id changes nothing. The id that removes an entry is the user id "u2", not the
    // view id "u2-view", and the count falls from 2 to 1.
    facade.RemoveQueueVisitorByVid("nobody");
    facade.RemoveQueueVisitorByVid("u2");
    EXPECT_EQ(facade.GetQueueVisitorCount(), 1);
    facade.ClearQueueList();
    EXPECT_EQ(facade.GetQueueVisitorCount(), 0);
    FlushDeferredDeletes();
}

TEST(VisitorStoresQueue, RandomPickReachesEveryEntry)
{
    DbUiWaitVisitorService facade(nullptr);
    EXPECT_EQ(facade.GetWaitQueueInfoByRandom("UIWAITVISITORINFO", nullptr), nullptr);
    facade.AddQueueVisitor(Waiting("only"));
    auto* only = static_cast<UIWaitVisitorInfo*>(facade.GetWaitQueueInfoByRandom("UIWAITVISITORINFO", nullptr));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->UserId(), "only");

    facade.AddQueueVisitor(Waiting("u2"));
    facade.AddQueueVisitor(Waiting("u3"));
    QSet<QString> picked;
    // Stops as soon as all three entries were seen. With even picks, the chance that 300 draws
    // miss one of them is about 3 * (2/3)^300, so a failure points to an entry that cannot be
    // reached.
    for (int i = 0; i < 300 && picked.size() < 3; ++i) {
        auto* entry = static_cast<UIWaitVisitorInfo*>(facade.GetWaitQueueInfoByRandom("UIWAITVISITORINFO", nullptr));
        picked.insert(entry->UserId());
    }
    EXPECT_EQ(picked.size(), 3);
}

UITrackInfo Track(const QString& viewerId, const QString& id, const QString& url)
{
    UITrackInfo track;
    track.ViewerId(viewerId);
    track.Id(id);
    track.Url(url);
    return track;
}

// A track id counts per viewer. The second "t1" of view1 is dropped and the first URL stays, while
// "t1" of view2 is a track of its own and does not show up in view1's list.
TEST(VisitorStoresTrack, SameTrackIdIsKeptOnceInArrivalOrder)
{
    DbUiTrackInfoService facade(nullptr);
    facade.AddTrackInfo(Track("view1", "t1", "https://www.example.com/a"));
    facade.AddTrackInfo(Track("view1", "t2", "https://www.example.com/b"));
    facade.AddTrackInfo(Track("view1", "t1", "https://www.example.com/again"));
    facade.AddTrackInfo(Track("view2", "t1", "https://www.example.com/other"));

    QList<UITrackInfo*> tracks;
    EXPECT_EQ(facade.GetTrackInfoByVid("view1", "UITRACKINFO-LIST", nullptr, &tracks), 0);
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks.at(0)->Url(), "https://www.example.com/a");
    EXPECT_EQ(tracks.at(1)->Id(), "t2");

}

// What the store drops it frees: a viewer's tracks, or all of them.
TEST(VisitorStoresTrack, RemovingAViewerOrClearingFreesTheTracks)
{
    DbUiTrackInfoService facade(nullptr);
    facade.AddTrackInfo(Track("view1", "t1", "https://www.example.com/a"));
    facade.AddTrackInfo(Track("view1", "t2", "https://www.example.com/b"));
    facade.SetTrackInfoEndBrowser("view1");
    facade.AddTrackInfo(Track("view2", "t1", "https://www.example.com/other"));
    // Wraps the stored pointers in QPointers, because the result is looked at after the store has
    // freed the tracks, when raw pointers would dangle.
    auto held = [&](const QString& viewerId) {
        QList<UITrackInfo*> tracks;
        facade.GetTrackInfoByVid(viewerId, "UITRACKINFO-LIST", nullptr, &tracks);
        QList<QPointer<UITrackInfo>> guarded;
        for (UITrackInfo* track : qAsConst(tracks))
            guarded.append(track);
        return guarded;
    };
    const QList<QPointer<UITrackInfo>> first = held("view1");
    const QList<QPointer<UITrackInfo>> second = held("view2");
    // Three tracks: t1, t2 and the one that SetTrackInfoEndBrowser appended.
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(second.size(), 1);

    facade.RemoveTrackInfoByVid("view1");
    facade.RemoveTrackInfoByVid("nobody");
    for (const QPointer<UITrackInfo>& track : first)
        EXPECT_TRUE(track.isNull());
    EXPECT_TRUE(held("view1").isEmpty());
    EXPECT_EQ(facade.GetCurrentTrackByVid("view1", "UITRACKINFO", nullptr), nullptr);
    // view2 keeps its track although view1 had one with the same id "t1".
    EXPECT_FALSE(second.first().isNull());
    facade.SetTrackInfoEndBrowser("view1"); // gone: nothing to end
    EXPECT_TRUE(held("view1").isEmpty());

    facade.Clear();
    EXPECT_TRUE(second.first().isNull());
    EXPECT_TRUE(held("view2").isEmpty());
    // The id "t1" was known for view2 before Clear. That it is accepted again, with the new URL,
    // shows that Clear also forgets which ids were seen.
    facade.AddTrackInfo(Track("view2", "t1", "https://www.example.com/again"));
    ASSERT_EQ(held("view2").size(), 1);
    EXPECT_EQ(held("view2").first()->Url(), "https://www.example.com/again");
}

TEST(VisitorStoresTrack, EndOfVisitRepeatsTheLastTrack)
{
    TvTestClock clock;
    // A fixed time makes the creation time of the closing track comparable as exact text.
    clock.SetEpochMs(1700000000123LL);
    DbUiTrackInfoService facade(nullptr);
    // A viewer without tracks has no last one to repeat, so nothing is added.
    facade.SetTrackInfoEndBrowser("view1");
    EXPECT_EQ(facade.GetCurrentTrackByVid("view1", "UITRACKINFO", nullptr), nullptr);

    facade.AddTrackInfo(Track("view1", "t1", "https://www.example.com/a"));
    facade.SetTrackInfoEndBrowser("view1");
    CountingFactory factory;
    auto* last = static_cast<UITrackInfo*>(facade.GetCurrentTrackByVid("view1", "UITRACKINFO", &factory));
    ASSERT_NE(last, nullptr);
    // The closing track takes the URL of the last one, carries the end flag and is stamped with
    // the clock's milliseconds, written as decimal text.
    EXPECT_TRUE(last->IsEndBrowser());
    EXPECT_EQ(last->Url(), "https://www.example.com/a");
    EXPECT_EQ(last->CreateTime(), "1700000000123");
    factory.Destroy("UITRACKINFO", last);
}

TEST(VisitorStoresColumns, AddCopiesReplaceTakesAndClearKeeps)
{
    DbUiVisitorColService facade(nullptr);
    UIVisitorCol name;
    name.Id("name");
    facade.AddVisitorCol(&name);
    facade.AddVisitorCol(nullptr);
    // Changes the caller's object after it was added; the stored column must still read "name",
    // which proves that AddVisitorCol copied it.
    name.Id("changed by the caller");

    QList<UIVisitorCol*> columns;
    facade.VisitorColList("UIVISITORCOL-LIST", nullptr, &columns);
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns.at(0)->Id(), "name");
    QPointer<UIVisitorCol> former = columns.at(0);

    auto* mobile = new UIVisitorCol;
    mobile->Id("mobile");
    // The list form replaces the columns and takes the pointers themselves. Null is skipped and
    // the repeated pointer is stored once, so three items become one column; stored twice, it
    // would be freed twice.
    facade.VisitorColList(QList<UIVisitorCol*>{mobile, nullptr, mobile});
    facade.Clear();
    columns.clear();
    facade.VisitorColList("UIVISITORCOL-LIST", nullptr, &columns);
    ASSERT_EQ(columns.size(), 1);
    // The same address proves that the column was taken over, not copied, and that Clear left it
    // in place.
    EXPECT_EQ(columns.at(0), mobile);
    FlushDeferredDeletes();
    EXPECT_TRUE(former.isNull());
}

} // namespace
