/*
 * Checks UIChatInfo, a chat with its list of participants, and UIChatUserInfo, a participant with
 * an optional card and an optional map of further values. The first part runs the participant
 * queries on one fixture whose ids overlap on purpose; the middle part covers defaults, display
 * names and location text. The rest is about ownership: copies are deep, setters keep their own
 * copies, and CopyFrom refills a used chat so that it equals a fresh copy. Those tests destroy or
 * change one side and then read the other, so they depend on the order of their steps.
 */
#include "CommInfo.h"
#include "LogHelper.h"
#include "TestSupport.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Allocates a participant that the tests pass on to a chat. The first argument is what the "ByVid"
// queries compare, the second what the "ByUserId" queries compare, despite their names.
UIChatUserInfo* MakeUser(const QString& userId, const QString& staticId, EUSERTYPE type,
                         bool watcher = false)
{
    auto* user = new UIChatUserInfo;
    user->UserId(userId);
    user->StaticId(staticId);
    user->UserType(type);
    user->IsWatcher(watcher);
    return user;
}

// Writes only the non-empty parts, so an empty argument stands for a missing key and not for a key
// with an empty value.
CommInfo Location(const QString& country, const QString& province, const QString& city,
                  const QString& ip)
{
    CommInfo info;
    if (!country.isEmpty())
        info.SetValueByKey("visitor_location_country", country);
    if (!province.isEmpty())
        info.SetValueByKey("visitor_location_province", province);
    if (!city.isEmpty())
        info.SetValueByKey("visitor_location_city", city);
    if (!ip.isEmpty())
        info.SetValueByKey("ip", ip);
    return info;
}

// A chat held by agent "a1" and watched by agent "boss", with visitor "v1"
// (lasting id "s1") and visitor "v2" marked watcher. Agent "x" comes first and
// has "a1" as its lasting id, so a query that compares the wrong field finds it.
class RecordsUiChat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chat.ChatId("c1");
        chat.CustomerID("a1");
        chat.AddChatUser(MakeUser("x", "a1", E_USER_CUSTOMER));
        chat.AddChatUser(MakeUser("a1", "s-a1", E_USER_CUSTOMER));
        chat.AddChatUser(MakeUser("boss", "", E_USER_CUSTOMER, true));
        chat.AddChatUser(MakeUser("v1", "s1", E_USER_VISITOR));
        chat.AddChatUser(MakeUser("v2", "s2", E_USER_VISITOR, true));
    }

    // GoogleTest builds a new fixture for each test, so changes to this chat do not carry over to
    // another test.
    UIChatInfo chat;
};

// One query, given as a member pointer so that both lookups share a test body, with the id to
// search for and the participant expected back.
struct QueryCase
{
    const char* name;
    UIChatUserInfo* (UIChatInfo::*query)(const QString&) const;
    const char* id;
    const char* expectedUserId; // null: no participant
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name << "(" << c.id << ")";
}

// Takes the parameter through WithParamInterface because RecordsUiChat already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class RecordsUiChatQuery : public RecordsUiChat, public ::testing::WithParamInterface<QueryCase>
{
};

TEST_P(RecordsUiChatQuery, FindsTheFirstMatchOfItsField)
{
    const QueryCase& c = GetParam();
    UIChatUserInfo* user = (chat.*c.query)(c.id);
    if (!c.expectedUserId) {
        EXPECT_EQ(user, nullptr);
        return;
    }
    // ASSERT ends the test on null, so the next line cannot dereference it.
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->UserId(), c.expectedUserId);
}

// The id "a1" tells the lookups apart: ByVid compares UserId and finds "a1", while ByUserId
// compares StaticId and finds "x", which comes first. An empty id is compared like any other and
// matches "boss", whose lasting id is empty. No name generator is given, since the repeated case
// names would collide; the cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(
    ByViewIdAndUserId, RecordsUiChatQuery,
    ::testing::Values(QueryCase{"ByVid", &UIChatInfo::GetChatUserInfoByVid, "v1", "v1"},
                      QueryCase{"ByVid", &UIChatInfo::GetChatUserInfoByVid, "a1", "a1"},
                      QueryCase{"ByVid", &UIChatInfo::GetChatUserInfoByVid, "s1", nullptr},
                      QueryCase{"ByUserId", &UIChatInfo::GetChatUserInfoByUserId, "s1", "v1"},
                      QueryCase{"ByUserId", &UIChatInfo::GetChatUserInfoByUserId, "a1", "x"},
                      QueryCase{"ByUserId", &UIChatInfo::GetChatUserInfoByUserId, "v1", nullptr},
                      QueryCase{"ByUserId", &UIChatInfo::GetChatUserInfoByUserId, "", "boss"}));

// A match needs both the right field and the visitor type. "a1" and "s-a1" belong to an agent and
// so are refused by either query, although they are present in the list.
TEST_F(RecordsUiChat, VisitorQueriesCompareTheirOwnField)
{
    EXPECT_TRUE(chat.HasVisitorByVid("v1"));
    EXPECT_FALSE(chat.HasVisitorByVid("s1"));
    EXPECT_FALSE(chat.HasVisitorByVid("a1")) << "agents are not visitors";
    EXPECT_TRUE(chat.HasVisitorByUserId("s1"));
    EXPECT_FALSE(chat.HasVisitorByUserId("v1"));
    EXPECT_FALSE(chat.HasVisitorByUserId("s-a1"));
    ASSERT_NE(chat.GetVisitorInfo(), nullptr);
    // Two visitors take part; the first in list order is returned.
    EXPECT_EQ(chat.GetVisitorInfo()->UserId(), "v1");
}

TEST_F(RecordsUiChat, ViewIdLookupLeavesOneTimingEntry)
{
    TestSupport::ScopedHome home;
    // The spy records only what is emitted after it is built, so it has to exist before the query
    // runs.
    QSignalSpy spy(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);
    chat.HasVisitorByVid("v1");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toString().contains("UIChatInfo::HasVisitorByVid time: "));
}

// CustomerID is "a1". Comparing it with lasting ids would return "x", the first participant,
// instead of the agent "a1".
TEST_F(RecordsUiChat, CustomerIsMatchedByViewIdNotLastingId)
{
    ASSERT_NE(chat.GetCustomerInfo(), nullptr);
    EXPECT_EQ(chat.GetCustomerInfo()->UserId(), "a1");
}

// IsWatch needs three things together: a participant with that view id, the agent type and the
// watcher mark. Each of the refused ids lacks one of them.
TEST_F(RecordsUiChat, OnlyAnAgentParticipantWatches)
{
    EXPECT_TRUE(chat.IsWatch("boss"));
    EXPECT_FALSE(chat.IsWatch("v2")) << "a visitor marked watcher does not count";
    EXPECT_FALSE(chat.IsWatch("a1"));
    EXPECT_FALSE(chat.IsWatch("nobody"));
}

TEST(RecordsUiChatDefaults, NewChatHasDefinedValues)
{
    UIChatInfo chat;
    EXPECT_FALSE(chat.TempChat());
    EXPECT_FALSE(chat.NewChat());
    EXPECT_TRUE(chat.Flash());
    EXPECT_TRUE(chat.ChatUserList().isEmpty());
    EXPECT_EQ(chat.GetCustomerInfo(), nullptr);

    // The cast selects the constructor that takes a pointer. A null source must give the same
    // defaults as a new chat, including Flash being true.
    UIChatInfo fromNull(static_cast<const UIChatInfo*>(nullptr));
    EXPECT_TRUE(fromNull.Flash());
    EXPECT_TRUE(fromNull.ChatId().isEmpty());
}

// With no visitor to name the chat after, the display name falls back to the chat id. The agent
// has "a1" in both id fields, so only its type keeps the visitor queries from matching.
TEST(RecordsUiChatDefaults, ChatOfAgentsOnlyShowsItsChatId)
{
    UIChatInfo chat;
    chat.ChatId("c9");
    chat.AddChatUser(MakeUser("a1", "a1", E_USER_CUSTOMER));
    EXPECT_EQ(chat.GetVisitorInfo(), nullptr);
    EXPECT_EQ(chat.GetDisplayName(), "c9");
    EXPECT_FALSE(chat.HasVisitorByVid("a1"));
    EXPECT_FALSE(chat.HasVisitorByUserId("a1"));
}

struct UiNameCase
{
    const char* label;
    EUSERTYPE type;
    const char* cardName; // null: no card
    // When false, OtherInfos is never set and the three location fields below are not used.
    bool withMap;
    const char* country;
    const char* province;
    const char* city;
    const char* userId;
    const char* expected;
};

void PrintTo(const UiNameCase& c, std::ostream* os)
{
    *os << c.label;
}

class RecordsUiChatUserName : public ::testing::TestWithParam<UiNameCase>
{
};

// The card is destroyed at the end of its block, before the name is read, so this also depends on
// CardInfo keeping a copy.
TEST_P(RecordsUiChatUserName, DisplayName)
{
    const UiNameCase& c = GetParam();
    UIChatUserInfo user;
    user.UserType(c.type);
    user.UserId(QString::fromUtf8(c.userId));
    if (c.cardName) {
        UICardInfo card;
        card.Name(QString::fromUtf8(c.cardName));
        user.CardInfo(&card);
    }
    if (c.withMap)
        user.OtherInfos(Location(QString::fromUtf8(c.country), QString::fromUtf8(c.province),
                                 QString::fromUtf8(c.city), QString()));
    EXPECT_EQ(user.GetDisplayName(), QString::fromUtf8(c.expected));
}

// The cases fix the order for a visitor: a non-empty card name, then the id with the city,
// province or country in front, the narrowest available place winning. An agent shows its id even
// with a card and a city. "abcdefgh" becomes ten digits after a two-character city, while an empty
// id gives an empty name, without the city.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsUiChatUserName,
    ::testing::Values(
        UiNameCase{"AgentIsItsId", E_USER_CUSTOMER, "Li", true, "", "", "北京", "a1", "a1"},
        UiNameCase{"CardName", E_USER_VISITOR, "Li", true, "中国", "", "北京", "v1", "Li"},
        UiNameCase{"EmptyCardNameFallsBack", E_USER_VISITOR, "", true, "中国", "", "北京", "v1",
                 "北京v1"},
        UiNameCase{"Province", E_USER_VISITOR, nullptr, true, "中国", "广东", "", "v1", "广东v1"},
        UiNameCase{"Country", E_USER_VISITOR, nullptr, true, "中国", "", "", "v1", "中国v1"},
        UiNameCase{"NoMap", E_USER_VISITOR, nullptr, false, "", "", "", "v1", "v1"},
        UiNameCase{"LongIdIsShortened", E_USER_VISITOR, nullptr, true, "", "", "北京", "abcdefgh",
                 "北京1001011021"},
        UiNameCase{"EmptyId", E_USER_VISITOR, nullptr, true, "", "", "北京", "", ""}),
    [](const ::testing::TestParamInfo<UiNameCase>& info) { return std::string(info.param.label); });

// The agent is added first, so the name has to come from the participant's type and not from its
// position.
TEST(RecordsUiChatUser, ChatDisplayNameIsTheVisitors)
{
    UIChatInfo chat;
    chat.ChatId("c1");
    UIChatUserInfo* visitor = MakeUser("v1", "s1", E_USER_VISITOR);
    visitor->OtherInfos(Location("", "", QString::fromUtf8("深圳"), ""));
    chat.AddChatUser(MakeUser("a1", "", E_USER_CUSTOMER));
    chat.AddChatUser(visitor);
    EXPECT_EQ(chat.GetDisplayName(), QString::fromUtf8("深圳v1"));
}

TEST(RecordsUiChatUser, LocationTextRunsPartsTogether)
{
    UIChatUserInfo user;
    EXPECT_EQ(user.GetVisitorLocation(), QString::fromUtf8("【】"));
    user.OtherInfos(Location("", "", "", "1.2.3.4"));
    EXPECT_EQ(user.GetVisitorLocation(), QString::fromUtf8("【1.2.3.4】"));
    // Setting the map again replaces it. The %1 inside the city must appear as it is, which rules
    // out passing the parts through chained QString::arg calls.
    user.OtherInfos(Location(QString::fromUtf8("中国"), QString::fromUtf8("广东"),
                             QString::fromUtf8("%1深圳"), "1.2.3.4"));
    EXPECT_EQ(user.GetVisitorLocation(), QString::fromUtf8("中国广东%1深圳【1.2.3.4】"));
}

TEST(RecordsUiChatUser, CopiesAreIndependent)
{
    UIChatUserInfo bare;
    bare.UserId("u");
    UIChatUserInfo bareCopy(bare);
    // A missing map or card stays null in the copy; no empty object is created for it.
    EXPECT_EQ(bareCopy.OtherInfos(), nullptr);
    EXPECT_EQ(bareCopy.CardInfo(), nullptr);
    EXPECT_EQ(bareCopy.UserId(), "u");

    auto full = std::make_unique<UIChatUserInfo>();
    full->UserType(E_USER_VISITOR);
    full->IsWatcher(true);
    full->OtherInfos(Location("", "", "c", ""));
    UICardInfo card;
    card.Name("n");
    full->CardInfo(&card);

    UIChatUserInfo copy(*full);
    ASSERT_NE(copy.OtherInfos(), nullptr);
    ASSERT_NE(copy.CardInfo(), nullptr);
    // Different addresses alone do not prove a deep copy, so the lines below also change the
    // copy's map and card through the returned pointers and check that the source keeps "c" and
    // "n".
    EXPECT_NE(copy.OtherInfos(), full->OtherInfos());
    EXPECT_NE(copy.CardInfo(), full->CardInfo());
    EXPECT_TRUE(copy.IsWatcher());
    EXPECT_EQ(copy.UserType(), E_USER_VISITOR);
    copy.OtherInfos()->SetValueByKey("visitor_location_city", "changed");
    copy.CardInfo()->Name("changed");
    EXPECT_EQ(full->OtherInfos()->GetValueByKey("visitor_location_city"), "c");
    EXPECT_EQ(full->CardInfo()->Name(), "n");

    // Destroying the source must leave the copy's card alive, which fails if the two share it.
    full.reset();
    EXPECT_EQ(copy.CardInfo()->Name(), "changed");
}

TEST(RecordsUiChatUser, CardSetterKeepsItsOwnCopy)
{
    UIChatUserInfo user;
    auto card = std::make_unique<UICardInfo>();
    card->Name("first");
    user.CardInfo(card.get());
    // Only a copy made inside the setter can still be read after this.
    card.reset();
    ASSERT_NE(user.CardInfo(), nullptr);
    EXPECT_EQ(user.CardInfo()->Name(), "first");

    UICardInfo second;
    second.Name("second");
    user.CardInfo(&second); // the first copy is freed (the sanitizer build checks)
    EXPECT_EQ(user.CardInfo()->Name(), "second");
    EXPECT_NE(user.CardInfo(), &second);

    // The setter must copy its argument before freeing the old card, because here both are the
    // same object.
    user.CardInfo(user.CardInfo()); // its own card: still valid afterwards
    EXPECT_EQ(user.CardInfo()->Name(), "second");
    user.OtherInfos(Location("", "", "c", ""));
    user.OtherInfos(*user.OtherInfos());
    EXPECT_EQ(user.OtherInfos()->GetValueByKey("visitor_location_city"), "c");

    // Null is a valid argument and removes the card.
    user.CardInfo(nullptr);
    EXPECT_EQ(user.CardInfo(), nullptr);
}

// Runs the same checks on both constructors, by reference and by pointer. The null between agent
// and visitor is dropped, so three entries become two and the visitor moves from index 2 to index
// 1.
TEST(RecordsUiChatCopy, DeepCopySkipsNullsAndOutlivesItsSource)
{
    auto source = std::make_unique<UIChatInfo>();
    source->ChatId("c1");
    source->TempChat(true);
    source->Flash(false);
    source->TransferUserId("t");
    UIChatUserInfo* visitor = MakeUser("v1", "s1", E_USER_VISITOR);
    UICardInfo card;
    card.Name("Li");
    visitor->CardInfo(&card);
    source->AddChatUser(MakeUser("a1", "", E_USER_CUSTOMER));
    source->AddChatUser(nullptr);
    source->AddChatUser(visitor);

    auto byRef = std::make_unique<UIChatInfo>(*source);
    auto byPtr = std::make_unique<UIChatInfo>(source.get());
    for (UIChatInfo* copy : {byRef.get(), byPtr.get()}) {
        ASSERT_EQ(copy->ChatUserList().size(), 2);
        EXPECT_NE(copy->ChatUserList().at(1), visitor);
        EXPECT_EQ(copy->ChatId(), "c1");
        EXPECT_TRUE(copy->TempChat());
        EXPECT_FALSE(copy->Flash());
        EXPECT_EQ(copy->TransferUserId(), "t");
    }

    // First a copy is destroyed and the source read, then the source is destroyed and a copy read.
    // Together they show that neither side frees participants the other still uses.
    byPtr.reset(); // the source's participants stay
    EXPECT_EQ(source->GetVisitorInfo()->CardInfo()->Name(), "Li");

    source.reset(); // the copy stays
    EXPECT_EQ(byRef->GetDisplayName(), "Li");
    EXPECT_TRUE(byRef->HasVisitorByUserId("s1"));
}

TEST(RecordsUiChatCopy, ListSetterHandsFormerParticipantsBack)
{
    UIChatInfo chat;
    auto* first = MakeUser("a1", "", E_USER_CUSTOMER);
    chat.AddChatUser(first);
    // The list setter replaces the list without freeing what was in it, so the caller has to.
    // Until that call, the chat and this pointer both refer to the same participant.
    std::unique_ptr<UIChatUserInfo> former(first);
    chat.ChatUserList({MakeUser("v1", "s1", E_USER_VISITOR)});
    EXPECT_EQ(former->UserId(), "a1");
    EXPECT_EQ(chat.GetChatUserInfoByVid("a1"), nullptr);
    EXPECT_NE(chat.GetVisitorInfo(), nullptr);
}

// A refill must leave nothing of what the chat held before: the spare records
// of the chat store are refilled with it on every batch.
struct RefillCase
{
    const char* name;
    int formerUsers;          // participants the refilled chat held
    bool formerDuplicate;     // one of them listed twice
    bool formerCard;          // its visitor had a card and a map
    bool sourceNull;          // the source lists a null participant
};

void PrintTo(const RefillCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordsUiChatRefill : public ::testing::TestWithParam<RefillCase>
{
};

TEST_P(RecordsUiChatRefill, BecomesWhatACopyWouldBe)
{
    const RefillCase& c = GetParam();
    UIChatInfo chat;
    chat.ChatId("old");
    // Flash and TempChat get the opposite of their defaults, and the source leaves both unset.
    // Defaults must therefore be copied over as well, or the old values would remain.
    chat.Flash(false);
    chat.TempChat(true);
    chat.TransferUserId("t-old");
    for (int i = 0; i < c.formerUsers; ++i) {
        // Every former participant is a visitor marked watcher with a lasting id of its own, so a
        // reused object that is not fully overwritten differs from the expected one.
        UIChatUserInfo* user = MakeUser(QStringLiteral("old-%1").arg(i), "old-s", E_USER_VISITOR, true);
        if (c.formerCard) {
            UICardInfo card;
            card.Name("old card");
            user->CardInfo(&card);
            user->OtherInfos(Location("", "", "old city", ""));
        }
        chat.AddChatUser(user);
        // Lists the same pointer a second time. Freeing the list entry by entry would delete that
        // participant twice.
        if (c.formerDuplicate && i == 0)
            chat.AddChatUser(user);
    }

    UIChatInfo source;
    source.ChatId("c1");
    source.VisitorMsgCount("4");
    source.AddChatUser(MakeUser("a1", "", E_USER_CUSTOMER));
    if (c.sourceNull)
        source.AddChatUser(nullptr);
    source.AddChatUser(MakeUser("v1", "s1", E_USER_VISITOR));

    chat.CopyFrom(source); // the former participants are freed once (the sanitizer build checks)
    // A fresh copy of the source is the yardstick, so the refill and the copy constructor have to
    // agree, including on leaving out null participants.
    const UIChatInfo copy(source);
    EXPECT_EQ(chat.ChatId(), copy.ChatId());
    EXPECT_EQ(chat.VisitorMsgCount(), "4");
    EXPECT_EQ(chat.Flash(), copy.Flash());
    EXPECT_EQ(chat.TempChat(), copy.TempChat());
    EXPECT_EQ(chat.TransferUserId(), copy.TransferUserId());
    ASSERT_EQ(chat.ChatUserList().size(), copy.ChatUserList().size());
    for (int i = 0; i < chat.ChatUserList().size(); ++i) {
        const UIChatUserInfo* user = chat.ChatUserList().at(i);
        const UIChatUserInfo* expected = copy.ChatUserList().at(i);
        EXPECT_EQ(user->UserId(), expected->UserId());
        EXPECT_EQ(user->StaticId(), expected->StaticId());
        EXPECT_EQ(user->UserType(), expected->UserType());
        EXPECT_EQ(user->IsWatcher(), expected->IsWatcher());
        // The source's participants have neither card nor map, so whatever the former ones held
        // must be gone.
        EXPECT_EQ(user->CardInfo(), nullptr);
        EXPECT_EQ(user->OtherInfos(), nullptr);
        // The refilled chat must own separate participants. The cast is needed because contains()
        // expects the list's non-const pointer type.
        EXPECT_FALSE(source.ChatUserList().contains(const_cast<UIChatUserInfo*>(user)));
    }
    EXPECT_EQ(chat.GetVisitorInfo()->UserId(), "v1");
}

// The source always supplies two real participants, so former counts of 2, 1, 3 and 0 cover an
// equal, growing, shrinking and empty start. In the duplicate case one participant fills two list
// entries, so the list length matches although there is only one object.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsUiChatRefill,
    ::testing::Values(RefillCase{"SameCountReusesParticipants", 2, false, true, false},
                      RefillCase{"FewerParticipants", 1, false, false, false},
                      RefillCase{"MoreParticipants", 3, false, true, false},
                      RefillCase{"DuplicateParticipantFreedOnce", 1, true, true, false},
                      RefillCase{"SourceWithNullParticipant", 2, false, false, true},
                      RefillCase{"NoParticipantsBefore", 0, false, false, false}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

// The counterpart of the cases above: here the source has a card and a map while the former
// participant has none, so the refill has to create both as separate objects with equal content.
TEST(RecordsUiChatRefill, CarriesTheSourcesCardAndMap)
{
    UIChatInfo chat;
    chat.AddChatUser(MakeUser("old", "old-s", E_USER_VISITOR));
    UIChatInfo source;
    UIChatUserInfo* visitor = MakeUser("v1", "s1", E_USER_VISITOR);
    UICardInfo card;
    card.Name("Li");
    visitor->CardInfo(&card);
    visitor->OtherInfos(Location("", "", "c", ""));
    source.AddChatUser(visitor);

    chat.CopyFrom(source);
    const UIChatUserInfo* user = chat.GetVisitorInfo();
    ASSERT_NE(user->CardInfo(), nullptr);
    EXPECT_NE(user->CardInfo(), visitor->CardInfo());
    EXPECT_EQ(user->CardInfo()->Name(), "Li");
    ASSERT_NE(user->OtherInfos(), nullptr);
    EXPECT_NE(user->OtherInfos(), visitor->OtherInfos());
    EXPECT_EQ(user->OtherInfos()->GetValueByKey("visitor_location_city"), "c");

    chat.CopyFrom(chat); // itself: unchanged
    EXPECT_EQ(chat.GetVisitorInfo()->CardInfo()->Name(), "Li");
}

} // namespace
