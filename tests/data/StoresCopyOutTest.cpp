/*
 * Checks how the stores hand records out to a caller. With a factory the caller receives copies,
 * filed into its container through the factory and destroyed through it later; without one it
 * receives the store's own records and must not free them. CountingFactory counts the calls, so
 * the tests can also show when the factory is not used at all.
 */
#include "CopyOut.h"
#include "DbUiChatGroupService.h"
#include "DbUiChatRecordService.h"
#include "StoresTestSupport.h"
#include "UIGroupInfo.h"

#include <QList>
#include <QMap>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

class StoresCopyOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Filed as c2 then c1, so a result in the order c1, c2 proves that the keys decide and not
        // the order of filing.
        records.AddChatRecordInfo(MakeChat(SeedOf("c2", "agent1", "v2")));
        records.AddChatRecordInfo(MakeChat(SeedOf("c1", "agent1", "v1")));
    }
    DbUiChatRecordService records{nullptr};
    CountingFactory factory;
};

TEST_F(StoresCopyOut, MissingIdNeverCallsTheFactory)
{
    EXPECT_EQ(records.findChatRecordById("nope", "UICHATINFO", &factory), nullptr);
    EXPECT_EQ(factory.creates, 0);
}

TEST_F(StoresCopyOut, FactoryGivesACopyTheCallerOwns)
{
    auto* copy = static_cast<UIChatInfo*>(records.findChatRecordById("c1", "UICHATINFO", &factory));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(factory.creates, 1);
    // The second lookup passes no factory and gives the store's own record, which must be a
    // different object from the copy.
    EXPECT_NE(copy, records.findChatRecordById("c1", "UICHATINFO", nullptr));
    EXPECT_EQ(copy->ChatId(), "c1");
    factory.Destroy("UICHATINFO", copy);
}

TEST_F(StoresCopyOut, WithoutFactoryTheStoresOwnRecordComesBack)
{
    void* first = records.findChatRecordById("c1", "UICHATINFO", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, records.findChatRecordById("c1", "UICHATINFO", nullptr));
}

TEST_F(StoresCopyOut, MapGetterFilesCopiesInKeyOrder)
{
    QList<UIChatInfo*> list;
    // The result is 0 although two copies are filed, so callers have to look at the container for
    // the number.
    EXPECT_EQ(records.GetChatRecord("UICHATINFO-LIST", &factory, &list), 0);
    EXPECT_EQ(factory.creates, 2);
    EXPECT_EQ(factory.addItems, 2);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->ChatId(), "c1");
    EXPECT_EQ(list.at(1)->ChatId(), "c2");
    factory.Destroy("UICHATINFO-LIST", &list);
}

TEST_F(StoresCopyOut, MapGetterWithoutFactoryGivesTheStoresKeys)
{
    QMap<QString, UIChatInfo*> map;
    EXPECT_EQ(records.GetChatRecord(QString(), nullptr, &map), 0);
    EXPECT_EQ(map.keys(), QStringList({"c1", "c2"}));
    EXPECT_EQ(map.value("c1"), records.findChatRecordById("c1", QString(), nullptr));
}

TEST_F(StoresCopyOut, NullContainerGetsNothingAndCallsNothing)
{
    // With a null container no copy is made at all, since nobody would be there to free it.
    EXPECT_EQ(records.GetChatRecord("UICHATINFO-LIST", &factory, nullptr), 0);
    EXPECT_EQ(records.GetChatRecord(QString(), nullptr, nullptr), 0);
    EXPECT_EQ(factory.creates, 0);
}

TEST_F(StoresCopyOut, EmptyStoreLeavesTheContainerAlone)
{
    records.ClearChatRecordInfo();
    QList<UIChatInfo*> list;
    EXPECT_EQ(records.GetChatRecord("UICHATINFO-LIST", &factory, &list), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(factory.creates + factory.addItems, 0);
}

// A key naming no container would strand the copy: it goes back at once.
TEST_F(StoresCopyOut, CopyTheContainerRefusesIsFreed)
{
    // The key names a single record and not a list. Two copies are made and both are destroyed
    // again, so creates and destroys balance at 2.
    QList<UIChatInfo*> list;
    EXPECT_EQ(records.GetChatRecord("UICHATINFO", &factory, &list), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(factory.creates, 2);
    EXPECT_EQ(factory.destroys, 2);
}

TEST(StoresCopyOutList, ListGetterAppendsInStoreOrder)
{
    DbUiChatGroupService groups(nullptr);
    // Unlike the records above, which come out sorted by key, groups keep the order in which they
    // were added: g2 stays before g1.
    for (const char* id : {"g2", "g1"}) {
        auto* group = groups.CreateInfo(nullptr);
        group->GroupId(QLatin1String(id));
        groups.AddChatGroup(group);
    }
    QList<UIGroupInfo*> own;
    groups.GetChatGroupList(QString(), nullptr, &own);
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own.at(0)->GroupId(), "g2");
    EXPECT_EQ(own.at(1)->GroupId(), "g1");

    CountingFactory factory;
    QList<UIGroupInfo*> copies;
    groups.GetChatGroupList("UIGROUPINFO-LIST", &factory, &copies);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(copies.at(0), own.at(0));
    EXPECT_EQ(copies.at(0)->GroupId(), "g2");
    factory.Destroy("UIGROUPINFO-LIST", &copies);
    groups.Clear();
    // Carries out the deletions that Clear may have left to the event loop, before the test ends.
    FlushDeferredDeletes();
}

} // namespace
