/*
 * Checks how the cache service picks a display name, from an id or from a record, and which names
 * it then keeps. The table test gives the cache fake lookups and asks for one id; afterwards it
 * searches the cache to see whether the answer was stored. The fixture tests work on a cache of
 * their own and change records between calls. The last test goes through the shared registry,
 * where removing a visitor from its store must also drop the name.
 */
#include "DbUiCacheService.h"
#include "DbUiCacheServiceImpl.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "StoresTestSupport.h"
#include "CommInfo.h"
#include "UIVisitorDispname.h"
#include "UtilsHelper.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

// Longer than five characters: a made-up name holds the codes of "12345".
const char* const kLongVid = "visitor12345";

// The empty default leaves the visitor without a name of its own, so a test that omits it makes
// the cache find one elsewhere. The static id is the vid with "-s" behind it: "v1" gives "v1-s".
std::shared_ptr<UIVisitorInfo> CityVisitor(const QString& vid, const QString& city, const QString& name = QString())
{
    auto visitor = std::make_shared<UIVisitorInfo>();
    visitor->Vid(vid);
    visitor->StaticId(vid + "-s");
    visitor->Visitor_location_city(city);
    visitor->VisitorName(name);
    return visitor;
}

// The static id is formed as in CityVisitor, so card and visitor of one id agree on it.
std::shared_ptr<UICardInfo> Card(const QString& userId, const QString& name)
{
    auto card = std::make_shared<UICardInfo>();
    card->UserId(userId);
    card->VisitorStaticId(userId + "-s");
    card->ChatId("chat-of-" + userId);
    card->Name(name);
    return card;
}

struct IdCase
{
    const char* name;
    QString id;
    // Fills the fakes or the cache, whichever the rule under test reads, before the name is asked
    // for.
    std::function<void(FakeLookups&, DbUiCacheService&)> arrange;
    QString expected;
    QString cachedAfterwards; // the name a later lookup of id finds in the cache; empty: none
};

void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoresDisplayNameById : public ::testing::TestWithParam<IdCase>
{
};

TEST_P(StoresDisplayNameById, FirstRuleThatAppliesAnswers)
{
    const IdCase& c = GetParam();
    DbUiCacheService cache(nullptr);
    // The pointer is moved into the store below and is empty afterwards, so everything the fakes
    // should answer has to be set before that.
    auto lookups = std::make_unique<FakeLookups>();
    lookups->agent = std::make_shared<UIUserInfo>();
    lookups->agent->UserId("me");
    lookups->agent->RealName(QStringLiteral("王客服"));
    c.arrange(*lookups, cache);
    cache.StoreImpl()->SetLookups(std::move(lookups));

    EXPECT_EQ(cache.GetDisplayName(c.id), c.expected);
    // Must follow GetDisplayName, the call that may have stored the name. A missing entry is read
    // as an empty name below.
    auto* entry = static_cast<UIVisitorDispname*>(cache.findDispnameById(c.id, QString(), nullptr));
    EXPECT_EQ(entry ? entry->Name() : QString(), c.cachedAfterwards);
}

const auto kNoLookups = [](FakeLookups&, DbUiCacheService&) {};

// Overlapping rows show the order of the rules: an entry cached for "me" beats the agent's real
// name. For "unknown99" the codes of the last five characters, 111 119 110 57 57, are joined and
// cut to twelve characters, which gives "111119110575"; no record backs that id, so nothing is
// cached.
INSTANTIATE_TEST_SUITE_P(
    Rules, StoresDisplayNameById,
    ::testing::Values(
        IdCase{"EmptyId", "", kNoLookups, "", ""},
        IdCase{"CachedUnderTheId", "me", [](FakeLookups&, DbUiCacheService& c) { Cache(c, "me", "", "", "Cached"); },
               "Cached", "Cached"},
        IdCase{"OwnIdGivesRealName", "me", kNoLookups, QStringLiteral("王客服"), ""},
        IdCase{"Colleague", "col1",
               [](FakeLookups& l, DbUiCacheService&) {
                   auto colleague = std::make_shared<UIContactInfo>();
                   colleague->UserId("col1");
                   colleague->Name("Li");
                   l.colleagues.insert("col1", colleague);
               },
               "Li", ""},
        IdCase{"EntryByChatId", "chat7",
               [](FakeLookups&, DbUiCacheService& c) { Cache(c, "v7", "s7", "chat7", "Seven"); }, "Seven", ""},
        IdCase{"EntryByLastingId", "s7",
               [](FakeLookups&, DbUiCacheService& c) { Cache(c, "v7", "s7", "chat7", "Seven"); }, "Seven", ""},
        IdCase{"VisitorWithCardName", "v1",
               [](FakeLookups& l, DbUiCacheService&) {
                   // The city alone would allow a made-up name; the card must win, and its name is
                   // what gets cached.
                   l.visitors.insert("v1", CityVisitor("v1", "A"));
                   l.cards.insert("v1", Card("v1", "Zhang"));
               },
               "Zhang", "Zhang"},
        IdCase{"VisitorWithoutCardGetsMadeUpName", kLongVid,
               [](FakeLookups& l, DbUiCacheService&) { l.visitors.insert(kLongVid, CityVisitor(kLongVid, "A")); },
               "A4950515253", "A4950515253"},
        IdCase{"CardOnly", "v2", [](FakeLookups& l, DbUiCacheService&) { l.cards.insert("v2", Card("v2", "Zhao")); },
               "Zhao", "Zhao"},
        IdCase{"ChatGivesItsVisitorsName", "c1",
               [](FakeLookups& l, DbUiCacheService&) {
                   // The chat leads to participant "v3", for whom the fakes hold no record, so the
                   // short id itself is the name. Nothing is kept under the chat's id.
                   l.chats.insert("c1", std::shared_ptr<UIChatInfo>(MakeChat(SeedOf("c1", "me", "v3"))));
               },
               "v3", ""},
        IdCase{"ChatWithoutVisitorGivesItsId", "c2",
               [](FakeLookups& l, DbUiCacheService&) {
                   // An empty view id makes MakeChat add no visitor, which leaves the chat's own
                   // id as the answer.
                   l.chats.insert("c2", std::shared_ptr<UIChatInfo>(MakeChat(SeedOf("c2", "me", ""))));
               },
               "c2", ""},
        IdCase{"WaitingVisitor", "w1",
               [](FakeLookups& l, DbUiCacheService&) {
                   // The province takes the place the city has in other rows: "P" and the short id
                   // "w1" give "Pw1".
                   auto waiting = std::make_shared<UIWaitVisitorInfo>();
                   waiting->UserId("w1");
                   waiting->Visitor_location_province("P");
                   l.waiting.insert("w1", waiting);
               },
               "Pw1", "Pw1"},
        IdCase{"UnknownIdIsShortenedNotCached", "unknown99", kNoLookups, "111119110575", ""}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

class StoresDisplayName : public ::testing::Test
{
protected:
    DbUiCacheService cache{nullptr};
};

// The first call stores the made-up name and the second must find it: a name built anew would
// begin with "B".
TEST_F(StoresDisplayName, MadeUpNameSurvivesALocationChange)
{
    auto visitor = CityVisitor(kLongVid, "A");
    EXPECT_EQ(cache.GetDisplayName(visitor.get()), "A4950515253");
    visitor->Visitor_location_city("B");
    EXPECT_EQ(cache.GetDisplayName(visitor.get()), "A4950515253");
}

// A name set on the record outranks what the first call cached. The lookup by id at the end shows
// that the entry itself was rewritten.
TEST_F(StoresDisplayName, VisitorsOwnNameReplacesTheCachedOne)
{
    auto visitor = CityVisitor("v1", "A");
    cache.GetDisplayName(visitor.get());
    visitor->VisitorName("Wang");
    EXPECT_EQ(cache.GetDisplayName(visitor.get()), "Wang");
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("v1")), "Wang");
}

// Country and short id make "Chinav1" while there is no card. Once a card is attached, its name
// must displace that text, both in the answer and in the entry found by id.
TEST_F(StoresDisplayName, ParticipantUsesCardThenCacheThenLocation)
{
    UIChatUserInfo user;
    user.UserId("v1");
    user.StaticId("s1");
    CommInfo others;
    others.SetValueByKey("visitor_location_country", "China");
    user.OtherInfos(others);
    EXPECT_EQ(cache.GetDisplayName(&user), "Chinav1");

    UICardInfo card;
    card.Name("Zhang");
    user.CardInfo(&card);
    EXPECT_EQ(cache.GetDisplayName(&user), "Zhang");
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("v1")), "Zhang");
}

TEST_F(StoresDisplayName, SavedCardRenamesEveryEntryOfItsVisitor)
{
    // Two vids share the static id "s1". The card carries no vid, so both entries must be found
    // through that id.
    Cache(cache, "v1", "s1", "", "A1");
    Cache(cache, "v2", "s1", "", "A2");
    UICardInfo card;
    card.VisitorStaticId("s1");
    card.Name("Zhang");
    cache.UpdataCardInfo(&card);
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("v1")), "Zhang");
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("v2")), "Zhang");

    card.Name("");
    cache.UpdataCardInfo(&card); // an empty name changes nothing
    EXPECT_EQ(cache.GetDisplayName(QStringLiteral("v1")), "Zhang");
}

TEST_F(StoresDisplayName, NullRecordsGiveEmptyNames)
{
    // The casts pick the overload, since a bare nullptr would fit several of them.
    EXPECT_EQ(cache.GetDisplayName(static_cast<const UIVisitorInfo*>(nullptr)), "");
    EXPECT_EQ(cache.GetDisplayName(static_cast<const UIChatInfo*>(nullptr)), "");
    EXPECT_EQ(cache.GetDisplayName(static_cast<const UIChatUserInfo*>(nullptr)), "");
    EXPECT_EQ(cache.GetDisplayName(static_cast<const UIWaitVisitorInfo*>(nullptr)), "");
    EXPECT_EQ(cache.AddVisitorDispname(nullptr), 0);
}

} // namespace

// The crowd that browses and goes leaves no names behind; a visitor with a
// chat keeps its name for the chat's views.
TEST_F(StoresDisplayName, DepartedVisitorsWithoutAChatAreForgotten)
{
    auto lookups = std::make_unique<FakeLookups>();
    // Makes VisitorHasChat answer true for "q1", which is what should save its entry.
    lookups->chatting.insert("q1");
    cache.StoreImpl()->SetLookups(std::move(lookups));
    const auto browsing = CityVisitor("p1", "A");
    const auto chatting = CityVisitor("q1", "B");
    const QString name = cache.GetDisplayName(browsing.get());
    cache.GetDisplayName(chatting.get());

    // "nobody" has no entry; forgetting such an id is expected to pass without effect.
    for (const char* vid : {"p1", "q1", "nobody"})
        cache.ForgetDepartedVisitor(QString::fromLatin1(vid));
    // Runs the pending deletes now, so the searches below happen after released entries are really
    // gone.
    FlushDeferredDeletes();
    EXPECT_EQ(cache.findDispnameById("p1", QString(), nullptr), nullptr);
    EXPECT_NE(cache.findDispnameById("q1", QString(), nullptr), nullptr);
    // Should it come back, the same name is made again.
    EXPECT_EQ(cache.GetDisplayName(browsing.get()), name);
}

TEST(StoresDisplayNameRegistry, VisitorStoreLetsTheNameGoWhenTheVisitorLeaves)
{
    // The registry outlives a single test: releasing it first gives fresh stores, and releasing it
    // at the end leaves no visitor behind for the next test.
    DbUiService::Release();
    DbUiService* registry = DbUiService::GetInstance();
    const auto visitor = CityVisitor("p2", "A");
    registry->VisitorService()->AddVisitorInfo(*visitor);
    registry->CacheService()->GetDisplayName(visitor.get());
    // Without an entry at this point, the null expected at the end would prove nothing.
    ASSERT_NE(registry->CacheService()->findDispnameById("p2", QString(), nullptr), nullptr);

    // Only the visitor store is called here; that the cache forgets the name must follow from it.
    registry->VisitorService()->RemoveVisitorInfoByVid("p2");
    FlushDeferredDeletes();
    EXPECT_EQ(registry->CacheService()->findDispnameById("p2", QString(), nullptr), nullptr);
    DbUiService::Release();
}
