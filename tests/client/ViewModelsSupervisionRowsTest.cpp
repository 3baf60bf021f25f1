/*
 * Checks how monitor rows and card records are filled from the data they stand for, and which
 * search texts and filters a row matches. Chat rows draw on the shared DbUiService, so the fixture
 * first stores an agent, a department and a site there, and Row builds chats that refer to them by
 * id. The visitor and card tests store nothing and fill their records directly from a
 * UIVisitorInfo or UICardInfo. Both filter tests run over tables whose rows pair a filter built by
 * Filter with the expected answer.
 */
#include "ViewModelsTestSupport.h"

#include "DbUiColleagueService.h"
#include "DbUiOtherService.h"
#include "DbUiService.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"
#include "UICardInfo.h"
#include "UIContactInfo.h"
#include "UIDeptInfo.h"
#include "UISiteInfo.h"
#include "UIVisitorInfo.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

namespace {

// Builds a filter from key and value pairs. Keys are read as Latin-1 and values as UTF-8, because
// some values are Chinese, such as 售后; reading those as Latin-1 would garble them and they would
// match nothing.
CommInfo Filter(std::initializer_list<std::pair<const char*, const char*>> values)
{
    CommInfo filter;
    for (const auto& [key, value] : values)
        filter.SetValueByKey(QLatin1String(key), QString::fromUtf8(value));
    return filter;
}

class ViewModelsMonitorChatRow : public ::testing::Test
{
protected:
    // gtest runs this once for each suite that uses the fixture. The parameterised suite derived
    // from it is a suite of its own, so the same ids are added again there.
    static void SetUpTestSuite()
    {
        UIContactInfo agent;
        agent.UserId(QStringLiteral("rows-agent"));
        // This id links the agent to the department stored below. A row gets from the chat to its
        // agent, from the agent to this id, and from the id to the name 售后部; the departmentName
        // check and the department filter both rest on that chain.
        agent.DepartmentId(QStringLiteral("rows-dept"));
        DbUiService::GetInstance()->ColleagueService()->AddColleagueMember(&agent);
        auto* dept = new UIDeptInfo;
        dept->DeptId(QStringLiteral("rows-dept"));
        dept->Name(QStringLiteral("售后部"));
        DbUiService::GetInstance()->OtherService()->AddDeptInfo(dept);
        auto* site = new UISiteInfo;
        site->SiteId(QStringLiteral("rows-site"));
        site->Name(QStringLiteral("主站"));
        DbUiService::GetInstance()->OtherService()->AddSiteInfo(site);
    }

    // A row of a chat held by agentId, whose visitor came from a search.
    static MMonitorChatData Row(const QString& chatId, const QString& agentId)
    {
        // MakeChat returns a plain new object, which the unique_ptr deletes when Row returns. The
        // callers read the row after that, so it must not depend on the chat still existing.
        std::unique_ptr<UIChatInfo> chat(ViewModelsTest::MakeChat(chatId, agentId, chatId + QStringLiteral("-v")));
        chat->ChatUrl(QStringLiteral("http://shop.example/item"));
        UIChatUserInfo* visitor = chat->GetVisitorInfo();
        // The visitor's values are copied, extended and set back as a whole, so those MakeChat put
        // there, such as searchEngineId, stay beside the three added here. Starting from an empty
        // CommInfo would leave them out.
        CommInfo other = *visitor->OtherInfos();
        other.SetValueByKey(QStringLiteral("siteId"), QStringLiteral("rows-site"));
        other.SetValueByKey(QStringLiteral("keyWord"), QStringLiteral("跑鞋"));
        other.SetValueByKey(QStringLiteral("refer_page_url"), QStringLiteral("http://search.example/?q=1"));
        visitor->OtherInfos(other);
        MMonitorChatData row;
        row.FillFromChatInfo(*chat);
        return row;
    }
};

TEST_F(ViewModelsMonitorChatRow, FillsFieldsFromChatColleagueDepartmentAndSite)
{
    const MMonitorChatData row = Row(QStringLiteral("rows-c1"), QStringLiteral("rows-agent"));
    EXPECT_EQ(row.GetChatId(), QStringLiteral("rows-c1"));
    // The ids are built by suffix: chat rows-c1 has the visitor rows-c1-v, whose static id is
    // rows-c1-v-s.
    EXPECT_EQ(row.GetUserId(), QStringLiteral("rows-c1-v"));
    EXPECT_EQ(row.GetStaticId(), QStringLiteral("rows-c1-v-s"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("departmentId")), QStringLiteral("rows-dept"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("departmentName")), QStringLiteral("售后部"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("siteName")), QStringLiteral("主站"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("urlRefer")), QStringLiteral("http://search.example/?q=1"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("visitor_ip")), QStringLiteral("10.0.0.9"));
    // The map's key names do not follow the getters: userId holds the static id, while vid holds
    // what GetUserId returns.
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("userId")), QStringLiteral("rows-c1-v-s"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("vid")), QStringLiteral("rows-c1-v"));
    EXPECT_TRUE(row.GetInfoByKey(QStringLiteral("ChatUrl")).isEmpty()); // keys are exact
}

TEST_F(ViewModelsMonitorChatRow, ChatWithoutIdGivesAnEmptyRow)
{
    // A chat without an id fills nothing. The empty row still matches an empty text with an empty
    // filter, since neither sets a condition.
    UIChatInfo chat;
    MMonitorChatData row;
    row.FillFromChatInfo(chat);
    EXPECT_TRUE(row.GetName().isEmpty());
    EXPECT_TRUE(row.GetInfoMap().isEmpty());
    EXPECT_TRUE(row.IsMatch(QString(), CommInfo()));
}

// One filter case: text is the free search text, filter the keyed conditions. unknownAgent gives
// the chat to an agent the fixture did not store. The name becomes part of the test's name, so it
// must be unique in the table and hold only letters, digits and underscores.
struct ChatFilterCase
{
    const char* name;
    const char* text;
    CommInfo filter;
    bool unknownAgent;
    bool match;
};

void PrintTo(const ChatFilterCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the stored data and Row from the chat fixture. That fixture already derives from
// ::testing::Test, so only the parameter interface is added here; TestWithParam would bring in a
// second Test base.
class ViewModelsMonitorChatFilter : public ViewModelsMonitorChatRow,
                                    public ::testing::WithParamInterface<ChatFilterCase>
{
};

TEST_P(ViewModelsMonitorChatFilter, Matches)
{
    const ChatFilterCase& c = GetParam();
    const MMonitorChatData row =
        Row(QStringLiteral("rows-f1"), c.unknownAgent ? QStringLiteral("rows-stranger") : QStringLiteral("rows-agent"));
    EXPECT_EQ(row.IsMatch(QString::fromUtf8(c.text), c.filter), c.match);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewModelsMonitorChatFilter,
    ::testing::Values(ChatFilterCase{"nothing", "", CommInfo(), false, true},
                      ChatFilterCase{"text_in_user_id", "f1-v", CommInfo(), false, true},
                      ChatFilterCase{"text_case_sensitive", "F1-V", CommInfo(), false, false},
                      ChatFilterCase{"chat_url", "", Filter({{"chatUrl", "shop.example"}}), false, true},
                      ChatFilterCase{"chat_url_miss", "", Filter({{"chatUrl", "other"}}), false, false},
                      ChatFilterCase{"ref_url", "", Filter({{"refUrl", "search.example"}}), false, true},
                      ChatFilterCase{"ip", "", Filter({{"ip", "10.0.0"}}), false, true},
                      ChatFilterCase{"empty_values_test_nothing", "", Filter({{"ip", ""}, {"keyWord", ""}}), false,
                                     true},
                      ChatFilterCase{"department", "", Filter({{"department", "售后"}}), false, true},
                      ChatFilterCase{"department_unknown_agent", "", Filter({{"department", "售后"}}), true, false},
                      ChatFilterCase{"customer", "", Filter({{"customer", "rows-agent-name"}}), false, true}),
    [](const ::testing::TestParamInfo<ChatFilterCase>& info) { return std::string(info.param.name); });

TEST_F(ViewModelsMonitorChatRow, UnknownAgentGetsNoDepartmentFields)
{
    const MMonitorChatData row = Row(QStringLiteral("rows-c2"), QStringLiteral("rows-nobody"));
    // Asks the map itself, because GetInfoByKey returns an empty string for a missing key and
    // could not tell it from a key stored with an empty value.
    EXPECT_FALSE(row.GetInfoMap().contains(QStringLiteral("departmentId")));
    EXPECT_FALSE(row.GetInfoMap().contains(QStringLiteral("departmentName")));
}

// ---- website visitor rows ----

MMonitorVisitorData VisitorRow(const char* count, const char* device)
{
    // Only the count and the device vary between cases. The first and last URLs differ, so a
    // filter that reads the wrong one of them is noticed.
    UIVisitorInfo visitor;
    visitor.Vid(QStringLiteral("vrow"));
    visitor.StaticId(QStringLiteral("vrow-s"));
    visitor.VisitorName(QStringLiteral("李四"));
    visitor.VisitorCount(QLatin1String(count));
    visitor.Device(QLatin1String(device));
    visitor.Visitor_location_province(QStringLiteral("浙江"));
    visitor.FirstActiveUrl(QStringLiteral("http://a.example/first"));
    visitor.LastActiveUrl(QStringLiteral("http://a.example/last"));
    visitor.VisitorStatus(E_VISITOR_STATUS_NONE);
    MMonitorVisitorData row;
    row.FillFromVisitorInfo(visitor);
    return row;
}

// count is text, not a number, because the cases also cover an empty and a non-numeric count.
struct VisitorFilterCase
{
    const char* name;
    const char* count;
    const char* device;
    CommInfo filter;
    bool match;
};

void PrintTo(const VisitorFilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewModelsMonitorVisitorFilter : public ::testing::TestWithParam<VisitorFilterCase>
{
};

TEST_P(ViewModelsMonitorVisitorFilter, Matches)
{
    const VisitorFilterCase& c = GetParam();
    // The search text is empty, so the filter alone decides the result.
    EXPECT_EQ(VisitorRow(c.count, c.device).IsMatch(QString(), c.filter), c.match);
}

// visitorType 2 accepts the counts 1 and 0, visitorType 3 accepts 2 and rejects 1, and type 1 sets
// no condition. An empty or non-numeric count is read as 0, which is why many fails type 3.
// deviceType 2 accepts pc and 3 rejects it. area is compared with the province, and each URL
// condition with a part of its own URL, so /first matches as firstUrl but not as lastUrl.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewModelsMonitorVisitorFilter,
    ::testing::Values(VisitorFilterCase{"new_visitor_passes_type2", "1", "pc", Filter({{"visitorType", "2"}}), true},
                      VisitorFilterCase{"new_visitor_fails_type3", "1", "pc", Filter({{"visitorType", "3"}}), false},
                      VisitorFilterCase{"returning_passes_type3", "2", "pc", Filter({{"visitorType", "3"}}), true},
                      VisitorFilterCase{"missing_count_reads_zero", "", "pc", Filter({{"visitorType", "2"}}), true},
                      VisitorFilterCase{"non_numeric_count_reads_zero", "many", "pc", Filter({{"visitorType", "3"}}),
                                        false},
                      VisitorFilterCase{"other_type_tests_nothing", "9", "pc", Filter({{"visitorType", "1"}}), true},
                      VisitorFilterCase{"device_pc", "1", "pc", Filter({{"deviceType", "2"}}), true},
                      VisitorFilterCase{"device_phone_wanted", "1", "pc", Filter({{"deviceType", "3"}}), false},
                      VisitorFilterCase{"area_province", "1", "pc", Filter({{"area", "浙江"}}), true},
                      VisitorFilterCase{"area_miss", "1", "pc", Filter({{"area", "上海"}}), false},
                      VisitorFilterCase{"first_url", "1", "pc", Filter({{"firstUrl", "/first"}}), true},
                      VisitorFilterCase{"last_url_miss", "1", "pc", Filter({{"lastUrl", "/first"}}), false}),
    [](const ::testing::TestParamInfo<VisitorFilterCase>& info) { return std::string(info.param.name); });

TEST(ViewModelsMonitorVisitorRow, FieldsAndSearchText)
{
    const MMonitorVisitorData row = VisitorRow("3", "phone");
    EXPECT_EQ(row.GetVid(), QStringLiteral("vrow"));
    // The static id is also kept under inviteChatId, and the status is kept as its number in text
    // form.
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("inviteChatId")), QStringLiteral("vrow-s"));
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("visitorStatus")), QStringLiteral("0"));
    EXPECT_TRUE(row.IsMatch(QStringLiteral("vrow-s"), CommInfo()));
    EXPECT_FALSE(row.IsMatch(QStringLiteral("nobody"), CommInfo()));

    // A visitor with no fields set must leave the row without a name or a vid.
    UIVisitorInfo anonymous;
    MMonitorVisitorData empty;
    empty.FillFromVisitorInfo(anonymous);
    EXPECT_TRUE(empty.GetName().isEmpty());
    EXPECT_TRUE(empty.GetInfoByKey(QStringLiteral("vid")).isEmpty());
}

// ---- card records ----

TEST(ViewModelsCardRecord, StartsWithEveryFieldEmpty)
{
    MUICardInfoData card;
    for (const char* key : {"createTime", "mobile", "ntag", "extColumn10"})
        EXPECT_TRUE(card.GetInfoByKey(QLatin1String(key)).isEmpty()) << key;
}

TEST(ViewModelsCardRecord, DefaultsApplyPairsAndLocalTime)
{
    MUICardInfoData card;
    // The note is written in whole seconds, so it can read up to a second earlier than the clock
    // did. Starting the bound a second early, and the check below by one more, keeps that rounding
    // from failing the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The rule is a comma-separated list of key=value pairs. The empty item between the two commas
    // and the item broken, which has no equals sign, set nothing and do not stop the pairs around
    // them; $LOCALTIME becomes the current local time.
    card.ApplyDefaults(QStringLiteral("sex=1,,note=$LOCALTIME,broken"));
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("sex")), QStringLiteral("1"));
    const QDateTime note =
        QDateTime::fromString(card.GetInfoByKey(QStringLiteral("note")), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(note.isValid());
    EXPECT_GE(note, before.addSecs(-1));
    EXPECT_TRUE(card.GetInfoByKey(QStringLiteral("broken")).isEmpty());
}

TEST(ViewModelsCardRecord, AFieldARuleSetOutlivesAStoredCardReadBeforeItIsSaved)
{
    UICardInfo stored;
    // Needed for the fill to take the name: CardWithoutIdChangesOnlyTheStaticId shows that a card
    // without an id leaves it empty.
    stored.Id(QStringLiteral("card-1"));
    stored.Name(QStringLiteral("王先生"));
    MUICardInfoData card;
    card.FillFromCardInfo(stored);
    // Applied after the first fill, so the record now holds a value for extColumn4 that the stored
    // card lacks.
    card.ApplyDefaults(QStringLiteral("extColumn4=搜索引擎访客·售前"));
    // The stored card, read again before any save, does not hold it yet.
    card.FillFromCardInfo(stored);
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("extColumn4")), QStringLiteral("搜索引擎访客·售前"));
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("name")), QStringLiteral("王先生"));
    // Once the stored card holds a value of its own, that one is shown, and
    // the field follows the stored card from then on.
    stored.ExtColumn4(QStringLiteral("老客户"));
    card.FillFromCardInfo(stored);
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("extColumn4")), QStringLiteral("老客户"));
    // The stored field is empty again, as it was at the start, but now the record must show it
    // empty. The fill with 老客户 ended the rule's hold on the field, so the rule's text must not
    // come back.
    stored.ExtColumn4(QString());
    card.FillFromCardInfo(stored);
    EXPECT_TRUE(card.GetInfoByKey(QStringLiteral("extColumn4")).isEmpty());
}

TEST(ViewModelsCardRecord, CardWithoutIdChangesOnlyTheStaticId)
{
    // With no id set, the fill takes the static id and leaves the name empty, although the stored
    // card has one.
    UICardInfo stored;
    stored.VisitorStaticId(QStringLiteral("static-1"));
    stored.Name(QStringLiteral("王五"));
    MUICardInfoData card;
    card.FillFromCardInfo(stored);
    EXPECT_EQ(card.GetStaticId(), QStringLiteral("static-1"));
    EXPECT_TRUE(card.GetInfoByKey(QStringLiteral("name")).isEmpty());

    // With an id, filling the same record again brings in the name it left out before. The card's
    // Tag is read under the key ntag.
    stored.Id(QStringLiteral("card-1"));
    stored.Tag(QStringLiteral("vip"));
    card.FillFromCardInfo(stored);
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("name")), QStringLiteral("王五"));
    EXPECT_EQ(card.GetInfoByKey(QStringLiteral("ntag")), QStringLiteral("vip"));
    const MUICardInfoData copy(card);
    EXPECT_EQ(copy.GetInfoByKey(QStringLiteral("ntag")), QStringLiteral("vip"));
    EXPECT_EQ(copy.GetStaticId(), QStringLiteral("static-1"));
}

} // namespace
