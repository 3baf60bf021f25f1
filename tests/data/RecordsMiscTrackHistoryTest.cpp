/*
 * Tests history, track, visitor column and display name records, mainly how they copy. Most hold
 * plain values, but a visitor column owns a list of CommInfo pointers, so its copies need new
 * objects and its list setter has to decide what to free. The tests compare addresses and destroy
 * sources early to bring out shared ownership.
 */
#include "CommInfo.h"
#include "UIHistoryInfo.h"
#include "UITrackInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorDispname.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds one selectable entry of a column, with the two keys that the tests read back.
CommInfo Choice(const QString& id, const QString& name)
{
    CommInfo choice;
    choice.SetValueByKey("id", id);
    choice.SetValueByKey("itemName", name);
    return choice;
}

} // namespace

TEST(RecordsMiscHistory, DefaultIsPlainMessageAndCopiesKeepType)
{
    UIHistoryInfo fresh;
    EXPECT_EQ(fresh.Type(), E_MSG_MESSAGE);
    // A new record has no time at all, rather than the current one or the epoch.
    EXPECT_TRUE(fresh.Time().isNull());

    UIHistoryInfo source;
    source.Type(E_MSG_LEAVE_MSG);
    source.Body("hello");
    source.From("v1");
    source.ChatId("c1");
    source.RecordId("r1");
    // One second after the epoch, a value that the null default cannot be mistaken for.
    source.Time(QDateTime::fromMSecsSinceEpoch(1000));
    UIHistoryInfo byRef(source);
    UIHistoryInfo byPtr(&source);
    for (const UIHistoryInfo* copy : {&byRef, &byPtr}) {
        EXPECT_EQ(copy->Type(), E_MSG_LEAVE_MSG);
        EXPECT_EQ(copy->Body(), "hello");
        EXPECT_EQ(copy->From(), "v1");
        EXPECT_EQ(copy->ChatId(), "c1");
        EXPECT_EQ(copy->RecordId(), "r1");
        EXPECT_EQ(copy->Time().toMSecsSinceEpoch(), 1000);
    }

    UIHistoryInfo fromNull(static_cast<const UIHistoryInfo*>(nullptr));
    // The null source must lead to the same type as a new record.
    EXPECT_EQ(fromNull.Type(), E_MSG_MESSAGE);
}

TEST(RecordsMiscTrack, CopyKeepsEndFlagAndAlias)
{
    auto source = std::make_unique<UITrackInfo>();
    source->IsEndBrowser(true);
    source->HtmlAlias("home");
    source->Url("http://a.example/");
    source->ViewerId("v1");
    source->CreateTime("1700000000000");
    UITrackInfo copy(*source);
    // Freed before the checks, so the copy can rely only on its own values.
    source.reset();
    EXPECT_TRUE(copy.IsEndBrowser());
    EXPECT_EQ(copy.HtmlAlias(), "home");
    EXPECT_EQ(copy.Url(), "http://a.example/");
    EXPECT_EQ(copy.ViewerId(), "v1");
    EXPECT_EQ(copy.CreateTime(), "1700000000000");
}

TEST(RecordsMiscTrack, NullCopiesAreDefaultRecords)
{
    UITrackInfo track(static_cast<const UITrackInfo*>(nullptr));
    EXPECT_FALSE(track.IsEndBrowser());
    EXPECT_TRUE(track.Url().isEmpty());

    UIVisitorCol col(static_cast<const UIVisitorCol*>(nullptr));
    // Flag and index have no constructor of their own, so their defaults must be set by the
    // record.
    EXPECT_FALSE(col.Hidden());
    EXPECT_EQ(col.SortIndex(), 0);
    EXPECT_TRUE(col.ItemList().isEmpty());
    EXPECT_TRUE(col.ColName().isEmpty());

    UIVisitorDispname name(static_cast<const UIVisitorDispname*>(nullptr));
    EXPECT_TRUE(name.Vid().isEmpty());
    EXPECT_TRUE(name.Name().isEmpty());
}

TEST(RecordsMiscVisitorCol, CopyOwnsNewChoicesThatOutliveTheSource)
{
    auto source = std::make_unique<UIVisitorCol>();
    source->ColName("sex");
    source->ColType("2");
    source->Hidden(true);
    source->SortIndex(3);
    source->AddItem(Choice("1", "male"));
    source->AddItem(Choice("2", "female"));
    source->AddItem(Choice("3", "other"));

    UIVisitorCol copy(source.get());
    // Both pointer lists are taken while the source is alive; after the reset, the source's
    // pointers may no longer be followed.
    const QList<CommInfo*> sourceItems = source->ItemList();
    const QList<CommInfo*> items = copy.ItemList();
    // Stops the test on a wrong count, as the code below indexes up to 2.
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_NE(items[i], sourceItems[i]);
    source.reset();

    // With a shallow copy these entries would have been freed together with the source.
    EXPECT_EQ(items[0]->GetValueByKey("itemName"), "male");
    EXPECT_EQ(items[2]->GetValueByKey("id"), "3");
    EXPECT_EQ(copy.ColName(), "sex");
    EXPECT_TRUE(copy.Hidden());
    EXPECT_EQ(copy.SortIndex(), 3);
}

TEST(RecordsMiscVisitorCol, AddItemStoresItsOwnCopy)
{
    UIVisitorCol col;
    CommInfo choice = Choice("1", "male");
    col.AddItem(choice);
    // Changes the caller's object after the call; the column must still show "male".
    choice.SetValueByKey("itemName", "changed");
    EXPECT_EQ(col.ItemList().first()->GetValueByKey("itemName"), "male");
}

TEST(RecordsMiscVisitorCol, ReplacingTheListKeepsChoicesThatStay)
{
    UIVisitorCol col;
    col.AddItem(Choice("1", "kept"));
    col.AddItem(Choice("2", "dropped"));
    // Remembers the address, since the new list passes this very object back in.
    CommInfo* kept = col.ItemList().first();

    // The dropped choice is freed by the column; the kept one and the new
    // one belong to it from now on (the sanitizer build checks both).
    col.ItemList({kept, new CommInfo(Choice("3", "new"))});
    ASSERT_EQ(col.ItemList().size(), 2);
    // Read through the old pointer: the setter must compare the lists and spare objects found in
    // both. Freeing the whole old list first would destroy this one.
    EXPECT_EQ(kept->GetValueByKey("itemName"), "kept");
    EXPECT_EQ(col.ItemList().last()->GetValueByKey("id"), "3");
}

TEST(RecordsMiscVisitorDispname, CopiesEveryField)
{
    UIVisitorDispname source;
    source.Vid("v");
    source.Uid("u");
    source.ChatId("c");
    source.Name("n");
    UIVisitorDispname copy(source);
    EXPECT_EQ(copy.Vid(), "v");
    EXPECT_EQ(copy.Uid(), "u");
    EXPECT_EQ(copy.ChatId(), "c");
    EXPECT_EQ(copy.Name(), "n");
}
