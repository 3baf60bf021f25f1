/*
 * Checks how the cache of visitor names is trimmed. A tick remembers the newest entry as a mark,
 * and a later tick that finds more than 20000 entries drops everything up to that mark, so names
 * added since then survive. The tests call the timer's slot directly instead of waiting, and flush
 * deferred deletes where they need dropped entries to be gone.
 */
#include "DbUiCacheServiceImpl.h"
#include "StoresTestSupport.h"

#include "DbUiCacheService.h"
#include "DbUiCacheServiceSignal.h"
#include "UIVisitorDispname.h"

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExtStoresCacheTrim : public ::testing::Test
{
protected:
    // This body runs before the cache member is destroyed, so dropped entries are freed while the
    // cache still exists.
    ~ExtStoresCacheTrim() override { StoresTest::FlushDeferredDeletes(); }

    void Add(const QString& vid, const QString& name = QString())
    {
        UIVisitorDispname entry;
        entry.Vid(vid);
        entry.Name(name.isEmpty() ? vid : name);
        cache.AddVisitorDispname(&entry);
    }
    void Fill(int from, int to)
    {
        for (int i = from; i < to; ++i)
            Add(QStringLiteral("v%1").arg(i));
    }
    // What the timer does when it fires.
    void Tick()
    {
        // The slot is found by name at run time, so a renamed slot fails here. The direct
        // connection makes it finish before Tick returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(cache.StoreImpl()->CacheSignal(), "R_OnCacheTimeout",
                                              Qt::DirectConnection));
    }
    bool Cached(const QString& vid)
    {
        return cache.findDispnameById(vid, QString(), nullptr) != nullptr;
    }
    int Size()
    {
        // Counts distinct visitor ids, so a visitor listed twice counts once.
        QMap<QString, UIVisitorDispname*> all;
        cache.GetVisitorDispnameMap(QString(), nullptr, &all);
        return all.size();
    }

    DbUiCacheService cache{nullptr};
};

TEST_F(ExtStoresCacheTrim, TimerRunsEveryFourHours)
{
    const QTimer* timer = cache.StoreImpl()->CacheSignal()->Timer();
    EXPECT_TRUE(timer->isActive());
    // 4 * 60 * 60 * 1000 milliseconds.
    EXPECT_EQ(timer->interval(), 14400000);
}

TEST_F(ExtStoresCacheTrim, TwentyThousandNamesAreKept)
{
    Fill(0, 20000);
    Tick(); // sets the mark
    Tick();
    EXPECT_TRUE(Cached("v0"));
    EXPECT_EQ(Size(), 20000);
}

TEST_F(ExtStoresCacheTrim, OverTheLimitDropsWhatWasThereAtThePreviousTick)
{
    Fill(0, 20001);
    Tick(); // the first tick only sets the mark, at v20000
    EXPECT_EQ(Size(), 20001);

    // Four names, v20001 to v20004, come after the mark, and exactly these remain after the second
    // tick.
    Fill(20001, 20005);
    Tick();
    EXPECT_FALSE(Cached("v0"));
    EXPECT_FALSE(Cached("v20000"));
    EXPECT_TRUE(Cached("v20001"));
    EXPECT_EQ(Size(), 4);
}

TEST_F(ExtStoresCacheTrim, DroppedEntriesLiveUntilTheEventLoopRuns)
{
    Fill(0, 20001);
    Tick();
    // A QPointer turns null when its object is deleted, which tells an entry merely dropped from
    // the cache from one already freed.
    QPointer<UIVisitorDispname> first =
        static_cast<UIVisitorDispname*>(cache.findDispnameById("v0", QString(), nullptr));
    Add("late");
    Tick();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->Name(), "v0");
    StoresTest::FlushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(ExtStoresCacheTrim, NewerEntryOfARevisitingVisitorStays)
{
    Add("again", "old name");
    // With "again" this makes 20001 entries, just over the limit.
    Fill(0, 20000);
    Tick(); // mark at v19999
    Add("again", "new name"); // replaces the map entry; both entries stay listed
    Tick();
    ASSERT_TRUE(Cached("again"));
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("again")), "new name");
    // The older entry of "again" goes with v0 to v19999, but removing it must not take away the
    // map key, which now leads to the newer entry.
    EXPECT_EQ(Size(), 1);
}

TEST_F(ExtStoresCacheTrim, LostMarkEmptiesTheCache)
{
    Fill(0, 20001);
    Tick();
    cache.ClearVisitorDispnameInfo(); // the mark stays, its entry is gone
    // Again 20001 entries, but the mark's entry can't be found among them, so there is no point to
    // stop at and all are dropped.
    Fill(100000, 120001);
    Tick();
    EXPECT_EQ(Size(), 0);
}

TEST_F(ExtStoresCacheTrim, ForwardedTrimAndTimerShareTheMark)
{
    Fill(0, 20001);
    // Sets the mark at v20000, and the timer's slot then trims up to it, leaving "late". With a
    // mark of its own, the slot would only have set it and kept all 20002.
    cache.OnCacheTimeout();
    Add("late");
    Tick();
    EXPECT_EQ(Size(), 1);
}

} // namespace
