// Display-name rules beyond the main table of the store tests: which cached
// entry answers, and what is (not) cached.

#include "DbUiCacheServiceImpl.h"
#include "StoresTestSupport.h"

#include "DbUiCacheService.h"
#include "UIVisitorDispname.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

// One display-name rule: arrange prepares the lookups and the cache, ask requests a name, and the
// cache is then searched to see whether the answer was stored.
struct NameCase
{
    const char* name;
    // Runs before the lookups are handed over, so it can fill both them and the cache.
    std::function<void(FakeLookups&, DbUiCacheService&)> arrange;
    std::function<QString(DbUiCacheService&)> ask;
    QString expected;
    QString cachedId;     // looked up in the cache afterwards
    QString cachedName;   // its name there; empty: not cached
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExtStoresDisplayName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ExtStoresDisplayName, Rule)
{
    const NameCase& c = GetParam();
    DbUiCacheService cache(nullptr);
    auto lookups = std::make_unique<FakeLookups>();
    c.arrange(*lookups, cache);
    // The move gives the lookups to the store, and the test has no access to them afterwards;
    // everything they should return must be in place by now.
    cache.StoreImpl()->SetLookups(std::move(lookups));

    EXPECT_EQ(c.ask(cache), c.expected);
    auto* entry = static_cast<UIVisitorDispname*>(cache.findDispnameById(c.cachedId, QString(), nullptr));
    // An absent entry and an entry with an empty name both read as an empty string here, so an
    // empty cachedName accepts either.
    EXPECT_EQ(entry ? entry->Name() : QString(), c.cachedName);
}

// The country is set along with the name, so an answer of "Wang" shows that the visitor's own name
// goes before one built from the location.
std::shared_ptr<UIVisitorInfo> Visitor(const QString& vid, const QString& name)
{
    auto visitor = std::make_shared<UIVisitorInfo>();
    visitor->Vid(vid);
    visitor->Visitor_location_country("C");
    visitor->VisitorName(name);
    return visitor;
}

// For cases that start with an empty cache and lookups that hold nothing.
const auto kNothing = [](FakeLookups&, DbUiCacheService&) {};

INSTANTIATE_TEST_SUITE_P(
    Rules, ExtStoresDisplayName,
    ::testing::Values(
        NameCase{"OldestMatchingEntryAnswers",
                 [](FakeLookups&, DbUiCacheService& c) {
                     // Both entries answer to "x", v1 through its third argument and v2 through
                     // its fourth. The one cached first wins, whichever of the two ids matched.
                     Cache(c, "v1", "x", "", "by lasting id");
                     Cache(c, "v2", "", "x", "by chat id");
                 },
                 [](DbUiCacheService& c) { return c.GetDisplayName(QStringLiteral("x")); }, "by lasting id", "x", ""},
        NameCase{"VisitorsOwnNameIsNotCached", kNothing,
                 [](DbUiCacheService& c) { return c.GetDisplayName(Visitor("v1", "Wang").get()); }, "Wang", "v1",
                 ""},
        NameCase{"VisitorByIdWithNamelessCardUsesItsOwnName",
                 [](FakeLookups& l, DbUiCacheService&) {
                     // A card is found for v1 but has no name, so the answer falls through to the
                     // visitor's own name. As in the case before, that name is returned without
                     // being cached.
                     l.visitors.insert("v1", Visitor("v1", "Wang"));
                     l.cards.insert("v1", std::make_shared<UICardInfo>());
                 },
                 [](DbUiCacheService& c) { return c.GetDisplayName(QStringLiteral("v1")); }, "Wang", "v1", ""},
        NameCase{"WaitingVisitorWithEmptyCachedNameGetsOne",
                 [](FakeLookups&, DbUiCacheService& c) { Cache(c, "w1", "", "", ""); },
                 [](DbUiCacheService& c) {
                     // The cached entry for w1 has an empty name and so does not count as an
                     // answer. City "Q" and id "w1" are joined to "Qw1", which is also stored, so
                     // the cache holds that name afterwards.
                     UIWaitVisitorInfo waiting;
                     waiting.UserId("w1");
                     waiting.Visitor_location_city("Q");
                     return c.GetDisplayName(&waiting);
                 },
                 "Qw1", "w1", "Qw1"},
        NameCase{"ParticipantWithCardIsCachedUnderItsName", kNothing,
                 [](DbUiCacheService& c) {
                     // The name comes from the card attached to the user, and unlike a visitor's
                     // own name it is cached, under the user's id u1. The user keeps a pointer to
                     // the local card, so the name has to be asked for while both exist.
                     UIChatUserInfo user;
                     user.UserId("u1");
                     UICardInfo card;
                     card.Name("Li");
                     user.CardInfo(&card);
                     return c.GetDisplayName(&user);
                 },
                 "Li", "u1", "Li"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

} // namespace
