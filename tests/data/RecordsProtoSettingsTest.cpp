/*
 * Checks the settings and account records: matching of permission keys, the choice of a display
 * name, the values of new records and the reading of column attributes. The rest is about
 * ownership, where copies must hold their own maps and items. The extend-order tests go furthest,
 * covering copies by reference, by pointer and by assignment, and then a setter that takes over
 * raw item pointers.
 */
#include "RecordsProtoSupport.h"
#include "AutoReplaySetting.h"
#include "CExtendInfo.h"
#include "CompanyInfoSetting.h"
#include "ExtendOrderInfo.h"
#include "GlobalConfig.h"
#include "LoginData.h"
#include "PermissionsSetting.h"
#include "UserInfo.h"
#include "VisitorCols.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CExtendInfoItem Item(const QString& id, const QString& name)
{
    CExtendInfoItem item;
    item.Id(id);
    item.ItemName(name);
    return item;
}

} // namespace

TEST(RecordsProtoPermissions, KeysMatchIgnoringCase)
{
    PermissionsSetting permissions;
    EXPECT_FALSE(permissions.HasPermissionByKey("TransChat"));
    EXPECT_FALSE(permissions.HasPermissionByKey(QString()));
    permissions.AddPermission("TransChat");
    EXPECT_TRUE(permissions.HasPermissionByKey("transchat"));
    // Asks a temporary copy, so the copy constructor has to carry the keys over as well.
    EXPECT_TRUE(PermissionsSetting(permissions).HasPermissionByKey("TRANSCHAT"));
    // The whole key has to match; the beginning of a held key is not enough.
    EXPECT_FALSE(permissions.HasPermissionByKey("Trans"));
}

// realName wins over nikeName, and nikeName over userName. The keys are set from weakest to
// strongest, so each new one has to override the name shown before.
TEST(RecordsProtoUserInfo, DisplayNamePrefersRealName)
{
    UserInfo user;
    EXPECT_EQ(user.GetDisplayName(), QString());
    user.SetValueByKey("userName", "agent01");
    user.SetValueByKey("token", "tok");
    EXPECT_EQ(user.GetDisplayName(), "agent01");
    // The user id is read from userName as well; no other key holds this value.
    EXPECT_EQ(user.GetUserId(), "agent01");
    EXPECT_EQ(user.Token(), "tok");
    user.SetValueByKey("nikeName", "nick");
    EXPECT_EQ(user.GetDisplayName(), "nick");
    user.SetValueByKey("realName", "Real");
    EXPECT_EQ(user.GetDisplayName(), "Real");
}

TEST(RecordsProtoValueRecords, NewRecordsStartEmptyOrZero)
{
    // Numbers and flags have no defined value unless the class initialises them, so these reads
    // rely on the constructor doing so.
    const LoginData login;
    EXPECT_FALSE(login.IsAutoLogin());
    EXPECT_FALSE(login.IsRemember());
    EXPECT_EQ(login.UserState(), 0);
    EXPECT_EQ(login.UserName(), QString());

    const CompanyInfoSetting company;
    EXPECT_EQ(company.OnlineUserCount(), 0);
    EXPECT_EQ(company.ViewCount(), 0);

    AutoReplaySetting reply;
    EXPECT_EQ(reply.ReplyTimerOfCustomer(), QString());
    reply.ReplyTimerOfVisitor("3");
    reply.ReplyMsgOfVisitor("hi");
    // Declared first and assigned afterwards so that the assignment operator runs; an initialiser
    // would call the copy constructor.
    AutoReplaySetting copy;
    copy = reply;
    EXPECT_EQ(copy.ReplyTimerOfVisitor(), "3");
    EXPECT_EQ(copy.ReplyMsgOfVisitor(), "hi");

    GlobalConfig config;
    config.SetValueByKey("clientApiURL", "http://api/");
    EXPECT_EQ(GlobalConfig(config).GetValueByKey("clientApiURL"), "http://api/");
}

TEST(RecordsProtoVisitorCols, SortIndexAndHiddenRules)
{
    VisitorCols col;
    // With no attributes at all the index is -1, which sets it apart from the 0 that unreadable
    // text gives below.
    EXPECT_EQ(col.GetSortIndex(), -1);
    EXPECT_TRUE(col.IsHidden());
    EXPECT_EQ(col.GetText(), QString());
    EXPECT_EQ(col.GetColName(), QString());

    struct Case
    {
        QString sortIndex;
        QString hidden;
        int expectedIndex;
        bool expectedHidden;
    };
    // The value "1" under "hidden" makes IsHidden false, while "0" and "yes" make it true. A
    // sortIndex that is no number, "abc" or empty, reads as 0.
    const QList<Case> cases = {
        {"7", "1", 7, false},
        {"abc", "0", 0, true},
        {"", "yes", 0, true},
    };
    for (const Case& c : cases) {
        col.SetAttrInfo(CommInfoOf({{"sortIndex", c.sortIndex}, {"hidden", c.hidden}}));
        EXPECT_EQ(col.GetSortIndex(), c.expectedIndex) << c.sortIndex.toStdString();
        EXPECT_EQ(col.IsHidden(), c.expectedHidden) << c.hidden.toStdString();
    }
    // colName stands in both maps, and GetColName has to take it from the data map, not "wrong"
    // from here.
    col.SetAttrInfo(CommInfoOf({{"selfText", "Name"}, {"colType", "1"}, {"colName", "wrong"}}));
    col.SetDataInfo(CommInfoOf({{"colName", "name"}}));
    col.AddItem(CommInfoOf({{"id", "1"}}));
    auto copy = std::make_unique<VisitorCols>(col);
    // Overwrites the original with an empty record, so maps or items shared with the copy would be
    // lost.
    col = VisitorCols();
    EXPECT_EQ(copy->GetText(), "Name");
    EXPECT_EQ(copy->GetColType(), "1");
    EXPECT_EQ(copy->GetColName(), "name");
    ASSERT_EQ(copy->GetItems().size(), 1);
    EXPECT_EQ(copy->GetItems().at(0)->GetValueByKey("id"), "1");
}

// The five maps use one key with different words, so a copy that swapped two of them would show.
TEST(RecordsProtoExtendInfo, CopyHoldsItsOwnFiveMaps)
{
    auto source = std::make_unique<CExtendInfo>();
    source->SetExtendInfo(CommInfoOf({{"which", "ext"}}));
    source->SetDataInfo(CommInfoOf({{"which", "data"}}));
    source->SeconddataInfo(CommInfoOf({{"which", "second"}}));
    source->SetAttrInfo(CommInfoOf({{"which", "attr"}}));
    source->SetParamsInfo(CommInfoOf({{"which", "params"}}));

    const CExtendInfo copy(*source);
    EXPECT_NE(copy.GetAttrInfo(), source->GetAttrInfo());
    source.reset();
    EXPECT_EQ(copy.GetExtendInfo()->GetValueByKey("which"), "ext");
    EXPECT_EQ(copy.GetDataInfo()->GetValueByKey("which"), "data");
    EXPECT_EQ(copy.SeconddataInfo()->GetValueByKey("which"), "second");
    EXPECT_EQ(copy.GetAttrInfo()->GetValueByKey("which"), "attr");
    EXPECT_EQ(copy.GetParamsInfo()->GetValueByKey("which"), "params");

    const CExtendInfo empty;
    EXPECT_EQ(empty.GetExtendInfo(), nullptr);
    // Copying a record whose maps are null must keep them null and not read through them.
    EXPECT_EQ(CExtendInfo(empty).SeconddataInfo(), nullptr);
}

TEST(RecordsProtoExtendOrder, CopiesOwnNewItems)
{
    auto source = std::make_unique<ExtendOrderInfo>();
    source->Key("k");
    source->Name("n");
    source->Type("2");
    source->Hide("0");
    source->CardKey("name");
    source->Cover("1");
    source->AddItem(Item("1", "one"));
    source->AddItem(Item("2", "two"));

    ExtendOrderInfo byRef(*source);
    // Copies from the address without adopting it: source still owns the record and frees it
    // below.
    ExtendOrderInfo byPtr(source.get());
    ExtendOrderInfo assigned;
    // Without this item the test could not tell replacing from appending; the size must be 2
    // afterwards, not 3.
    assigned.AddItem(Item("old", "old"));
    assigned = *source;
    const QList<CExtendInfoItem*> sourceItems = source->Items();
    // Goes through addresses, because a list of the records themselves would copy them once more.
    for (const ExtendOrderInfo* copy : {&byRef, &byPtr, &assigned}) {
        ASSERT_EQ(copy->Items().size(), 2);
        EXPECT_FALSE(sourceItems.contains(copy->Items().at(0)));
    }
    source.reset();
    for (const ExtendOrderInfo* copy : {&byRef, &byPtr, &assigned}) {
        EXPECT_EQ(copy->Key(), "k");
        EXPECT_EQ(copy->Name(), "n");
        EXPECT_EQ(copy->Type(), "2");
        EXPECT_EQ(copy->Hide(), "0");
        EXPECT_EQ(copy->CardKey(), "name");
        EXPECT_EQ(copy->Cover(), "1");
        EXPECT_EQ(copy->Items().at(1)->Id(), "2");
        EXPECT_EQ(copy->Items().at(1)->ItemName(), "two");
    }
}

TEST(RecordsProtoExtendOrder, NullSourceGivesAnEmptyRecord)
{
    // The cast names the pointer constructor, for which null means an empty record.
    const ExtendOrderInfo order(static_cast<const ExtendOrderInfo*>(nullptr));
    EXPECT_EQ(order.Key(), QString());
    EXPECT_TRUE(order.Items().isEmpty());
}

TEST(RecordsProtoExtendOrder, ItemsSetterTakesOwnershipSafely)
{
    ExtendOrderInfo order;
    order.AddItem(Item("1", "one"));
    // Copies the pointers, not the items, so it can be compared with the list the setter leaves.
    const QList<CExtendInfoItem*> earlier = order.Items();

    // Giving the held items back, twice over and with a null, owns each once.
    order.Items(earlier + earlier + QList<CExtendInfoItem*>{nullptr});
    // Three entries went in, the same item twice and a null, and one remains: the setter drops
    // repeats and nulls.
    EXPECT_EQ(order.Items(), earlier);

    // The record owns this item from the next call on, so the test does not delete it.
    auto* fresh = new CExtendInfoItem(Item("2", "two"));
    order.Items({fresh});
    ASSERT_EQ(order.Items().size(), 1);
    EXPECT_EQ(order.Items().at(0)->Id(), "2");
    // An item replaced by the setter stays readable while the record lives.
    EXPECT_EQ(earlier.at(0)->ItemName(), "one");
    // Taking a replaced item back makes it the record's again.
    order.Items({earlier.at(0), fresh});
    EXPECT_EQ(order.Items().size(), 2);
}
