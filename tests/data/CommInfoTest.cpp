/*
 * Checks the string map CommInfo: absent keys, letter case, merging and copying. Each test fills
 * its own objects through SetValueByKey and reads them back, so no test depends on another.
 */
#include "CommInfo.h"

#include <gtest/gtest.h>

TEST(CommInfo, AbsentKeyReadsEmptyAndIsNotInserted)
{
    CommInfo info;
    info.SetValueByKey("chatId", "1");
    EXPECT_EQ(info.GetValueByKey("missing"), QString());
    EXPECT_EQ(info.GetInfoSize(), 1);
}

TEST(CommInfo, KeysAreCaseSensitive)
{
    CommInfo info;
    info.SetValueByKey("chatId", "1");
    info.SetValueByKey("chatid", "2");
    EXPECT_EQ(info.GetInfoSize(), 2);
    EXPECT_EQ(info.GetValueByKey("chatId"), "1");
}

TEST(CommInfo, AddCommInfoMergesAndOverwrites)
{
    CommInfo info;
    info.SetValueByKey("a", "1");
    // An empty merge must leave the one entry alone; the next merge then replaces "a" and adds
    // "b", giving two.
    info.AddCommInfo({});
    EXPECT_EQ(info.GetInfoSize(), 1);
    info.AddCommInfo({{"a", "2"}, {"b", "3"}});
    EXPECT_EQ(info.GetInfoSize(), 2);
    EXPECT_EQ(info.GetValueByKey("a"), "2");
    EXPECT_EQ(info.InfoMap().keys(), (QStringList{"a", "b"}));
}

TEST(CommInfo, EveryCopyIsIndependent)
{
    CommInfo source;
    source.SetValueByKey("k", "v");
    CommInfo byRef(source);
    CommInfo byPtr(&source);
    CommInfo assigned;
    assigned = source;
    // The source is read again after each copy is changed, so a single copy sharing its storage
    // would fail here.
    for (CommInfo* copy : {&byRef, &byPtr, &assigned}) {
        copy->SetValueByKey("k", "changed");
        EXPECT_EQ(source.GetValueByKey("k"), "v");
    }
}
