/*
 * Checks two stores that replace their data while clients may still hold the old objects. The
 * emotion table is read from a JSON file, keeps its content when a later file is unusable, and
 * frees replaced records through a timed queue. The summary tree is copied on each set, and the
 * old root is freed by a deferred delete. Both tests of replacement watch the old object with a
 * QPointer.
 */
#include "BaseLazyFree.h"
#include "DbUiEmotionServiceImpl.h"
#include "ExtStoresTestSupport.h"
#include "StoresTestSupport.h"

#include "DbUiEmotionService.h"
#include "DbUiSummarizeInfoService.h"
#include "UIEmotion.h"
#include "UISummarizeInfo.h"
#include "TestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ExtStoresEmotion : public ::testing::Test
{
protected:
    // Reads "emotion.conf" from the test's own folder.
    void Load() { emotions.LoadEmotionConfig(dir.path()); }

    void WriteConf(const QByteArray& content)
    {
        TestSupport::WriteAll(dir.path() + "/emotion.conf", content);
    }
    // key -> "icon|tip"
    QMap<QString, QString> Table()
    {
        // Flattened to strings, so that whole tables can be compared by value instead of by record
        // pointer.
        QMap<QString, QString> table;
        const QMap<QString, UIEmotion*> map = emotions.GetEmtionMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            table.insert(it.key(), it.value()->IconName() + "|" + it.value()->Tip());
        return table;
    }

    TestSupport::ScopedHome home;
    QTemporaryDir dir;
    DbUiEmotionService emotions{nullptr};
};

TEST_F(ExtStoresEmotion, TableFromTheFile)
{
    // A later record with the same key wins, so "/dy" ends as later.gif. Tips that are not strings
    // are converted: 12 gives "12" and true gives "1". A missing key counts as the empty key, so
    // nokey2.gif replaces nokey1.gif. The unknown member "extra" is ignored.
    WriteConf(R"([
        {"key": "/wx", "iconName": "smile.gif", "tip": "微笑", "extra": 1},
        {"key": "/dy", "iconName": "first.gif", "tip": "first"},
        {"key": "/dy", "iconName": "later.gif", "tip": 12},
        {"iconName": "nokey1.gif"},
        {"iconName": "nokey2.gif", "tip": true}
    ])");
    Load();

    EXPECT_EQ(Table(), (QMap<QString, QString>{{"/wx", QStringLiteral("smile.gif|微笑")},
                                               {"/dy", "later.gif|12"},
                                               {"", "nokey2.gif|1"}}));
}

struct BadFileCase
{
    const char* name;
    // A null pointer removes the file, whereas the text "null" is a file holding valid JSON that
    // is not an array.
    const char* content; // null: no file
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes over the folder and service of ExtStoresEmotion and adds only the parameter.
class ExtStoresEmotionBadFile : public ExtStoresEmotion, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(ExtStoresEmotionBadFile, TableStaysAsItWas)
{
    // A good table is loaded first, so that a failed load has something it could wrongly clear.
    WriteConf(R"([{"key": "/wx", "iconName": "smile.gif", "tip": "t"}])");
    Load();
    if (GetParam().content)
        WriteConf(GetParam().content);
    else
        QFile::remove(dir.path() + "/emotion.conf");
    Load();
    EXPECT_EQ(Table(), (QMap<QString, QString>{{"/wx", "smile.gif|t"}}));
}

INSTANTIATE_TEST_SUITE_P(Files, ExtStoresEmotionBadFile,
                         ::testing::Values(BadFileCase{"Missing", nullptr},
                                           BadFileCase{"Object", R"({"key": "/x", "iconName": "x.gif"})"},
                                           BadFileCase{"Broken", "[{"}, BadFileCase{"Null", "null"}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ExtStoresEmotion, ReplacedRecordOutlivesTheClientsCopyOfTheTable)
{
    WriteConf(R"([{"key": "/wx", "iconName": "old.gif"}])");
    Load();
    // The map returned is a copy, but its values point to the store's records, so a client may
    // keep such a pointer across a reload.
    QPointer<UIEmotion> held = emotions.GetEmtionMap().value("/wx");

    WriteConf(R"([{"key": "/wx", "iconName": "new.gif"}])");
    Load();
    ASSERT_FALSE(held.isNull());
    EXPECT_EQ(held->IconName(), "old.gif");
    EXPECT_EQ(emotions.GetEmtionMap().value("/wx")->IconName(), "new.gif");

    BaseLazyFree& queue = emotions.StoreImpl()->LazyFreeQueue();
    // The replaced record is gone after two rounds of the queue's timer. Each round must find
    // exactly one running timer, so a queue that stopped after the first would fail here.
    ASSERT_EQ(TestSupport::FireTimers(&queue), 1);
    ASSERT_EQ(TestSupport::FireTimers(&queue), 1);
    EXPECT_TRUE(held.isNull());
}

TEST(ExtStoresSummaryTree, OldRootReadableUntilTheEventLoopRuns)
{
    DbUiSummarizeInfoService summary(nullptr);
    // Before the first set there is no tree, and callers get null rather than an empty root.
    EXPECT_EQ(summary.GetSummarizeInfo(), nullptr);

    UISummarizeInfo tree;
    tree.Title("root");
    UISummarizeInfo child;
    child.Title("child");
    tree.AddChild(child);
    summary.SetSummarizeInfo(tree);
    QPointer<UISummarizeInfo> first = summary.GetSummarizeInfo();
    ASSERT_FALSE(first.isNull());

    // The store made its own copy, so changing the caller's tree afterwards does not reach it.
    tree.Title("changed by the caller");
    EXPECT_EQ(first->Title(), "root");
    ASSERT_EQ(first->ChildList().size(), 1);

    // The second set installs a new root instead of changing the old one in place. A client still
    // holding the first root can go on reading it and its children until control returns to the
    // event loop.
    summary.SetSummarizeInfo(tree);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->ChildList().first()->Title(), "child");
    EXPECT_NE(summary.GetSummarizeInfo(), first.data());
    EXPECT_EQ(summary.GetSummarizeInfo()->Title(), "changed by the caller");

    StoresTest::FlushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

} // namespace
