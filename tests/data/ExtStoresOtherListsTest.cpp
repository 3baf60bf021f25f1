/*
 * Puts the group, department, site and channel lists of one service through the same checks, then
 * tests its summary tags separately. The four lists have differently named and typed operations,
 * so each is wrapped in a ListCase of functions with one common shape, which the parameterised
 * tests call. Records created by the service are handed back to it by pointer and belong to it
 * from then on; QPointer watches show that replacing or clearing frees them. Tags can also be
 * added by value, and can move from one id to another.
 */
#include "ConstructionData.h"
#include "DbUiOtherService.h"
#include "UIChannelInfo.h"
#include "UIDeptInfo.h"
#include "UIGroupInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

// One reference list of the store, reached through its own operations.
struct ListCase
{
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    // Adds a record made by the facade with this id and name; answers it.
    std::function<QObject*(DbUiOtherService&, const QString&, const QString&)> add;
    // With a null factory it answers the store's own record, which must not be freed by the
    // caller. With a factory it answers a copy that the caller destroys under typeKey.
    std::function<void*(DbUiOtherService&, const QString&, ConstructionData*)> find;
    std::function<QString(DbUiOtherService&, const QString&)> nameOf;
    std::function<QStringList(DbUiOtherService&)> ids;
    std::function<void(DbUiOtherService&)> clear;
    std::function<int(DbUiOtherService&)> addNull;
    // Must be the same text that find passes for this list, because the factory is given it again
    // to destroy the copy.
    const char* typeKey;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of ListCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

// QMap hands out its keys in ascending order, so the expected ids are sorted whatever the order of
// adding.
template <class Record>
QStringList Keys(const QMap<QString, Record*>& map)
{
    return map.keys();
}

// Written out in full because a group's name is set through GroupName, while AddNamed calls Name.
ListCase Groups()
{
    return {"Groups",
            [](DbUiOtherService& s, const QString& id, const QString& name) {
                UIGroupInfo* group = s.CreateGroupInfo();
                group->GroupId(id);
                group->GroupName(name);
                s.AddGroupInfo(group);
                return static_cast<QObject*>(group);
            },
            [](DbUiOtherService& s, const QString& id, ConstructionData* f) {
                return s.findGroupById(id, "UIGROUPINFO", f);
            },
            [](DbUiOtherService& s, const QString& id) { return s.GetGroupNameById(id); },
            [](DbUiOtherService& s) {
                QMap<QString, UIGroupInfo*> all;
                s.GetGroup(QString(), nullptr, &all);
                return Keys(all);
            },
            [](DbUiOtherService& s) { s.ClearGroupInfo(); },
            [](DbUiOtherService& s) { return s.AddGroupInfo(nullptr); },
            "UIGROUPINFO"};
}

// Record is deduced from the created object, and the spelled-out pointer types pick the matching
// member where a name is overloaded. The id is set before the record is added, because the list
// files it under that id.
template <class Record>
QObject* AddNamed(DbUiOtherService& s, Record* record, const QString& id, const QString& name,
                  void (Record::*setId)(QString), int (DbUiOtherService::*add)(Record*))
{
    (record->*setId)(id);
    record->Name(name);
    (s.*add)(record);
    return record;
}

ListCase Depts()
{
    return {"Departments",
            [](DbUiOtherService& s, const QString& id, const QString& name) {
                return AddNamed(s, s.CreateDeptInfo(), id, name, &UIDeptInfo::DeptId, &DbUiOtherService::AddDeptInfo);
            },
            [](DbUiOtherService& s, const QString& id, ConstructionData* f) {
                return s.findDeptById(id, "UIDEPTINFO", f);
            },
            [](DbUiOtherService& s, const QString& id) { return s.GetDeptNameById(id); },
            [](DbUiOtherService& s) {
                QMap<QString, UIDeptInfo*> all;
                s.GetDept(QString(), nullptr, &all);
                return Keys(all);
            },
            [](DbUiOtherService& s) { s.ClearDeptInfo(); },
            [](DbUiOtherService& s) { return s.AddDeptInfo(nullptr); },
            "UIDEPTINFO"};
}

ListCase Sites()
{
    return {"Sites",
            [](DbUiOtherService& s, const QString& id, const QString& name) {
                return AddNamed(s, s.CreateSiteInfo(), id, name, &UISiteInfo::SiteId, &DbUiOtherService::AddSiteInfo);
            },
            [](DbUiOtherService& s, const QString& id, ConstructionData* f) {
                return s.findSiteById(id, "UISITEINFO", f);
            },
            [](DbUiOtherService& s, const QString& id) { return s.GetSiteNameById(id); },
            [](DbUiOtherService& s) {
                QMap<QString, UISiteInfo*> all;
                s.GetSite(QString(), nullptr, &all);
                return Keys(all);
            },
            [](DbUiOtherService& s) { s.ClearSiteInfo(); },
            [](DbUiOtherService& s) { return s.AddSiteInfo(nullptr); },
            "UISITEINFO"};
}

ListCase Channels()
{
    return {"Channels",
            [](DbUiOtherService& s, const QString& id, const QString& name) {
                return AddNamed(s, s.CreateChannelInfo(), id, name, &UIChannelInfo::ChannelId,
                                &DbUiOtherService::AddChannelInfo);
            },
            [](DbUiOtherService& s, const QString& id, ConstructionData* f) {
                return s.findChannelById(id, "UICHANNELINFO", f);
            },
            [](DbUiOtherService& s, const QString& id) { return s.GetChannelNameById(id); },
            [](DbUiOtherService& s) {
                QMap<QString, UIChannelInfo*> all;
                s.GetChannel(QString(), nullptr, &all);
                return Keys(all);
            },
            [](DbUiOtherService& s) { s.ClearChannelInfo(); },
            [](DbUiOtherService& s) { return s.AddChannelInfo(nullptr); },
            "UICHANNELINFO"};
}

// Each test and parameter pair gets its own service, so a list starts empty.
class ExtStoresOtherLists : public ::testing::TestWithParam<ListCase>
{
protected:
    DbUiOtherService other{nullptr};
};

TEST_P(ExtStoresOtherLists, RecordsByIdWithNames)
{
    const ListCase& c = GetParam();
    // Added before "a" so that the ids expected below, "a" then "b", cannot simply be the order of
    // adding.
    QObject* b = c.add(other, "b", QStringLiteral("乙"));
    c.add(other, "a", QStringLiteral("甲"));

    // Compares a void pointer with a QObject pointer, which holds only while the QObject part lies
    // at the start of the record.
    EXPECT_EQ(c.find(other, "b", nullptr), b);
    EXPECT_EQ(c.find(other, "zz", nullptr), nullptr);
    EXPECT_EQ(c.nameOf(other, "a"), QStringLiteral("甲"));
    // An unknown id gives an empty name, not an error.
    EXPECT_EQ(c.nameOf(other, "zz"), "");
    EXPECT_EQ(c.ids(other), (QStringList{"a", "b"}));

    ConstructionData factory;
    void* copy = c.find(other, "b", &factory);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, b);
    // The copy is known here only as void*, so it cannot be deleted directly; the type key tells
    // the factory what it is.
    factory.Destroy(c.typeKey, copy);
}

TEST_P(ExtStoresOtherLists, SameIdReplacesAndNullIsIgnored)
{
    const ListCase& c = GetParam();
    // QPointer turns null when its object is destroyed. Comparing plain addresses would prove
    // nothing, as a new record may be given the memory of the freed one.
    QPointer<QObject> first = c.add(other, "a", "first");
    QObject* second = c.add(other, "a", "second");

    EXPECT_TRUE(first.isNull()); // the replaced record is freed
    EXPECT_EQ(c.find(other, "a", nullptr), second);
    EXPECT_EQ(c.nameOf(other, "a"), "second");
    // Adding null answers 0, and the check after it shows that the stored record is still there.
    EXPECT_EQ(c.addNull(other), 0);
    EXPECT_EQ(c.ids(other), QStringList{"a"});
}

TEST_P(ExtStoresOtherLists, ClearEmptiesTheList)
{
    const ListCase& c = GetParam();
    QPointer<QObject> record = c.add(other, "a", "x");
    c.clear(other);
    EXPECT_TRUE(record.isNull());
    EXPECT_TRUE(c.ids(other).isEmpty());
}

// The second argument names the instances after the lists, giving "Groups" or "Sites" in place of
// a running number.
INSTANTIATE_TEST_SUITE_P(Lists, ExtStoresOtherLists, ::testing::Values(Groups(), Depts(), Sites(), Channels()),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

class ExtStoresSummaryTags : public ::testing::Test
{
protected:
    // Tags built here are passed on by value, and the store keeps a copy. Tags from
    // CreateSummaryTagInfo are passed by pointer and taken over as they are.
    UISummarizeInfo Tag(const QString& id, const QString& title)
    {
        UISummarizeInfo tag;
        tag.Id(id);
        tag.Title(title);
        return tag;
    }
    // Answers the store's own record, or null for an unknown id, so the tests assert on it before
    // using it.
    UISummarizeInfo* Find(const QString& id)
    {
        return static_cast<UISummarizeInfo*>(other.findSummaryTagById(id, QString(), nullptr));
    }

    DbUiOtherService other{nullptr};
};

// The comparison is case-sensitive: "Refund" is found, "refund" is not.
TEST_F(ExtStoresSummaryTags, TitlesMatchExactly)
{
    other.AddSummaryTag(Tag("1", QStringLiteral("售后")));
    other.AddSummaryTag(Tag("2", "Refund"));
    EXPECT_TRUE(other.findSummaryTagByName(QStringLiteral("售后")));
    EXPECT_TRUE(other.findSummaryTagByName("Refund"));
    EXPECT_FALSE(other.findSummaryTagByName("refund"));
}

TEST_F(ExtStoresSummaryTags, TheClientsTagIsCopied)
{
    UISummarizeInfo tag = Tag("tmp", "new");
    other.AddSummaryTag(tag);
    // The store made its copy when the tag was added, so this later change must not reach it.
    tag.Title("changed afterwards");
    ASSERT_NE(Find("tmp"), nullptr);
    EXPECT_EQ(Find("tmp")->Title(), "new");
}

TEST_F(ExtStoresSummaryTags, ServerIdReplacesTheTemporaryOne)
{
    other.AddSummaryTag(Tag("tmp", "new"));
    // A record already stored under the id that the temporary tag is about to take. It has no
    // title, which makes it easy to tell from the one that should remain.
    QPointer<UISummarizeInfo> stale = other.CreateSummaryTagInfo();
    stale->Id("42");
    other.AddSummaryTag(stale.data());

    // The new id comes first, then the old one. The record under "tmp" moves to "42" with its
    // title "new" and its own id field rewritten, and the record that was under "42" is freed.
    other.UpdateSummaryTag("42", "tmp");
    EXPECT_EQ(Find("tmp"), nullptr);
    ASSERT_NE(Find("42"), nullptr);
    EXPECT_EQ(Find("42")->Id(), "42");
    EXPECT_EQ(Find("42")->Title(), "new");
    EXPECT_TRUE(stale.isNull());

    // An old id that is not stored changes nothing, and above all must not create an empty tag
    // under "43".
    other.UpdateSummaryTag("43", "not-stored");
    EXPECT_EQ(Find("43"), nullptr);

    QMap<QString, UISummarizeInfo*> all;
    EXPECT_EQ(other.GetSummaryTag(QString(), nullptr, &all), 0);
    EXPECT_EQ(all.keys(), QStringList{"42"});
}

// Adding under an id already in use frees the record stored there. Here that record is the very
// one being added, so it has to be spared, or the list would keep a dangling pointer.
TEST_F(ExtStoresSummaryTags, ARecordHandedInTwiceStaysUntilCleared)
{
    UISummarizeInfo* tag = other.CreateSummaryTagInfo();
    tag->Id("1");
    other.AddSummaryTag(tag);
    other.AddSummaryTag(tag);
    EXPECT_EQ(Find("1"), tag);
    // Set after both adds, so it reports on the clearing alone: the record is freed there and its
    // id is no longer found.
    QPointer<UISummarizeInfo> watch = tag;
    other.ClearSummaryTagList();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(Find("1"), nullptr);
}

} // namespace
