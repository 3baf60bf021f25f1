/*
 * Checks what UIChatRecordWidgetPanel hands to a chat page: the place text composed from country,
 * province and city, and the fields and labelled extras that BuildVisitorInfo fills. The fixture
 * puts visitor records and chats into the services behind the DbUiService singleton. A chat item
 * carrying a visitor id, a chat id and an item type then goes to BuildVisitorInfo, which has only
 * those ids to find the records by. The two sources hold different values for the same field, so
 * an expected value also tells which source won. The services outlive a test, so ids carry a tag
 * for the test, and a loaded engine list has to be replaced before the next one.
 */
#include "CommInfo.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiSystemConfigServiceImpl.h"
#include "DbUiVisitorService.h"
#include "MChatItemData.h"
#include "TestSupport.h"
#include "UIChatInfo.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIChatUserInfo.h"
#include "UIVisitorInfo.h"
#include "UtilsHelper.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The visitor details a chat page gets, from the chat record, the visitor record or both.
namespace {

// The parts and the expected text are UTF-8 strings, and an empty string stands for a part that is
// not known.
struct PlaceCase
{
    const char* country;
    const char* province;
    const char* city;
    const char* location;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Without it a failing case would be printed as the raw bytes of four pointers.
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << "[" << c.country << "|" << c.province << "|" << c.city << "]";
}

class ChatPagesPlaceTest : public ::testing::TestWithParam<PlaceCase>
{
};

// The country is dropped only when both province and city are there: 中国, 广东 and 深圳 give 广东深圳,
// while 中国 and 深圳 alone give 中国深圳.
TEST_P(ChatPagesPlaceTest, ProvinceAndCityWinOverTheCountry)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(UIChatRecordWidgetPanel::ComposeLocation(QString::fromUtf8(c.country), QString::fromUtf8(c.province),
                                                       QString::fromUtf8(c.city)),
              QString::fromUtf8(c.location));
}

// The eight cases are all the combinations of an empty and a filled country, province and city.
INSTANTIATE_TEST_SUITE_P(ChatPagesPlaces, ChatPagesPlaceTest,
                         ::testing::Values(PlaceCase{"", "", "", ""}, PlaceCase{"", "", "深圳", "深圳"},
                                           PlaceCase{"", "广东", "", "广东"}, PlaceCase{"", "广东", "深圳", "广东深圳"},
                                           PlaceCase{"中国", "", "", "中国"}, PlaceCase{"中国", "", "深圳", "中国深圳"},
                                           PlaceCase{"中国", "广东", "", "中国广东"},
                                           PlaceCase{"中国", "广东", "深圳", "广东深圳"}));

class ChatPagesVisitorInfoTest : public ::testing::Test
{
protected:
    // Ids are new in every test: the shared data cache keeps what it once found.
    void SetUp() override
    {
        // GoogleTest makes a new fixture object for every test, so the counter has to be static: a
        // plain member would give each test the same tag.
        static int run = 0;
        m_tag = QString::number(++run);
    }

    // In the first test that runs, Id("v") gives "v-vi1", and in the second "v-vi2".
    QString Id(const QString& name) const { return name + "-vi" + m_tag; }

    void AddVisitor(const QString& vid, const QString& engineId = QStringLiteral("3"))
    {
        UIVisitorInfo visitor;
        visitor.Vid(vid);
        visitor.StaticId("static-of-" + vid);
        visitor.LastActiveUrl("http://site/now");
        visitor.UrlRefer("http://ref/");
        visitor.FirstActiveUrl("http://site/first");
        visitor.KeyWord("keyword");
        visitor.SearchEngineId(engineId);
        visitor.Ip("1.2.3.4");
        visitor.LocalOption(QStringLiteral("上海"));
        visitor.Ie("Chrome");
        visitor.CreateTime("1700000000000");
        visitor.VisitorCount("7");
        visitor.LastActiveUrlTitle("Title");
        visitor.InviteCount("2");
        visitor.DenyCount("1");
        visitor.Resolution("1920x1080");
        visitor.Os("Linux");
        visitor.Device("PC");
        DbUiService::GetInstance()->VisitorService()->AddVisitorInfo(visitor);
        DbUiService::GetInstance()->VisitorService()->AddVisitorInfoEnd();
    }

    // Stores a chat of the agent with one visitor in it. The other infos decide how much of the
    // chat reaches the page, so they are the part the tests vary.
    void AddChat(const QString& chatId, const QString& vid, const QMap<QString, QString>& others)
    {
        auto* chat = new UIChatInfo;
        chat->ChatId(chatId);
        chat->CustomerID("agent");
        chat->Visitor_ip("9.9.9.9");
        chat->Visitor_location_country(QStringLiteral("中国"));
        chat->Visitor_location_province(QStringLiteral("广东"));
        chat->Visitor_location_city(QStringLiteral("深圳"));
        chat->ChatUrl("http://site/chat");
        chat->Chat_type("mobile");
        auto* visitor = new UIChatUserInfo;
        visitor->UserType(E_USER_VISITOR);
        visitor->UserId(vid);
        visitor->StaticId("chat-static-" + vid);
        // An empty map leaves the visitor's other infos unset instead of setting an empty
        // CommInfo; AChatWithoutOtherInfosGivesOnlyItsIds depends on that.
        if (!others.isEmpty()) {
            CommInfo info;
            info.AddCommInfo(others);
            visitor->OtherInfos(info);
        }
        chat->AddChatUser(visitor);
        DbUiService::GetInstance()->ConversationService()->AddChat(chat);
    }

    // Only the visitor id, the chat id and the item type vary between the tests; the remaining
    // base values are fixed.
    std::unique_ptr<MChatItemData> Item(const QString& vid, const QString& chatId, int type)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(vid, "s", chatId, "n", type, ECHATITEMSTATE(2));
        return item;
    }

    TestSupport::ScopedHome m_home;
    QString m_tag;
    // Both results start empty in every test, since the fixture is made anew, so whatever they
    // hold afterwards was written by the call under test.
    JsVisitorPageInfo m_info;
    QMap<QString, QString> m_extra;
};

// The chat id names no stored chat, so the visitor record is the only source.
TEST_F(ChatPagesVisitorInfoTest, AVisitorRecordAloneFillsTheVisitorFields)
{
    AddVisitor(Id("v"));
    auto item = Item(Id("v"), Id("no-such-chat"), 2);
    ASSERT_TRUE(UIChatRecordWidgetPanel::BuildVisitorInfo(item.get(), &m_info, &m_extra));
    // The name is taken from the result itself, because the test fixes no wording for it and only
    // requires below that it is not empty. The title and the place each fill two fields. The
    // engine id stays "3" because no engine list is loaded here.
    const QMap<QString, QString> expected{{"cusName", m_info.cusName},
                                          {"visitorUserId", "static-of-" + Id("v")},
                                          {"lastActiveUrl", "http://site/now"},
                                          {"fromWeb", "http://ref/"},
                                          {"cusSource", "http://site/first"},
                                          {"keyWord", "keyword"},
                                          {"searchEngineId", "3"},
                                          {"ip", "1.2.3.4"},
                                          {"location", QStringLiteral("上海")},
                                          {"ie", "Chrome"},
                                          {"visitorTime", UtilsHelper::MSecsToDateTimeString("1700000000000")},
                                          {"visitorCount", "7"},
                                          {"lastActiveUrlTitle", "Title"},
                                          {"invteChatCount", "2"},
                                          {"denyCount", "1"},
                                          {"IPexplain", QStringLiteral("上海")},
                                          {"baselineSize", "1920x1080"},
                                          {"system", "Linux"},
                                          {"device", "PC"},
                                          {"browserTitle", "Title"}};
    // Dropping the empty fields and comparing whole maps also catches a field that was filled
    // though nobody expected it. The iterator moves on by hand only when nothing is erased, since
    // erase already returns the next entry.
    QMap<QString, QString> filled = m_info.ToMap();
    for (auto it = filled.begin(); it != filled.end();) {
        if (it.value().isEmpty())
            it = filled.erase(it);
        else
            ++it;
    }
    EXPECT_FALSE(m_info.cusName.isEmpty());
    EXPECT_EQ(filled, expected);
    EXPECT_TRUE(m_extra.isEmpty());
}

// The visitor record names its search engine by the id of "engines.conf": the
// page shows the engine's name, as a chat's "searching" does; an id the list
// lacks stays as it came.
TEST_F(ChatPagesVisitorInfoTest, AVisitorRecordsSearchEngineShowsByItsName)
{
    // The second engine has no "cname", so its "name" is what must show.
    QTemporaryDir programDir;
    ASSERT_TRUE(TestSupport::WriteAll(programDir.path() + "/engines.conf",
                                      R"([{"id":"3","name":"sogou","cname":"搜狗"},{"id":"7","name":"yandex"}])"));
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    system->LoadEngineData(programDir.path());
    // In turn: an engine with a "cname", one with only a "name", an id missing from the list, and
    // no id at all.
    const struct
    {
        const char* engine;
        QString shown;
    } cases[] = {{"3", QStringLiteral("搜狗")}, {"7", QStringLiteral("yandex")}, {"99", QStringLiteral("99")}, {"", ""}};
    for (const auto& c : cases) {
        // Each case needs a visitor id of its own, or the record cached for the case before could
        // answer for it.
        const QString vid = Id(QStringLiteral("engine-") + QLatin1String(c.engine));
        AddVisitor(vid, QLatin1String(c.engine));
        // Fresh results for each case keep one engine's name from passing for the next one's.
        JsVisitorPageInfo info;
        QMap<QString, QString> extra;
        auto item = Item(vid, Id("no-such-chat"), 2);
        ASSERT_TRUE(UIChatRecordWidgetPanel::BuildVisitorInfo(item.get(), &info, &extra));
        EXPECT_EQ(info.searchEngineId, c.shown) << c.engine;
    }
    // The other tests find no list, as before.
    system->LoadEngineData(m_home.Path());
}

TEST_F(ChatPagesVisitorInfoTest, AChatWithOtherInfosTakesItsOwnValuesAndLabelledExtras)
{
    // The setting pairs a label with a key: the chat's "level" is to appear among the extras under
    // 客户等级.
    DbUiService::GetInstance()->PersonalConfigService()->SetExtString(QStringLiteral("客户等级,level"));
    AddVisitor(Id("v"));
    AddChat(Id("c"), Id("v"),
            {{"refer_page_url", "http://chat-ref/"},
             {"level", "VIP"},
             {"visitorCount", ""},
             {"keyWord", "chat keyword"},
             {"searching", "baidu"},
             {"baidu_channel", "search ads"},
             {"unlabelled", "x"}});
    // Both records exist for this item, so each field below shows which one takes precedence.
    auto item = Item(Id("v"), Id("c"), 4);
    ASSERT_TRUE(UIChatRecordWidgetPanel::BuildVisitorInfo(item.get(), &m_info, &m_extra));
    EXPECT_EQ(m_info.chatid, Id("c"));
    EXPECT_EQ(m_info.visitorUserId, "chat-static-" + Id("v"));
    EXPECT_EQ(m_info.fromWeb, "http://chat-ref/");
    EXPECT_EQ(m_info.ip, "9.9.9.9");
    EXPECT_EQ(m_info.location, QStringLiteral("广东深圳"));
    EXPECT_EQ(m_info.visitorCount, "7"); // empty in the chat: the visitor record's
    EXPECT_EQ(m_info.lastActiveUrl, "http://site/chat");
    EXPECT_EQ(m_info.device, "mobile");
    EXPECT_EQ(m_info.keyWord, "chat keyword");
    EXPECT_EQ(m_info.searchEngineId, "baidu");
    EXPECT_EQ(m_info.cusSource, "http://site/first"); // only the visitor record has it
    // "level" gets its label from the setting, and "baidu_channel" comes out as 流量渠道 without being
    // named there. "unlabelled" has no label and is left out.
    EXPECT_EQ(m_extra, (QMap<QString, QString>{{QStringLiteral("流量渠道"), "search ads"}, {QStringLiteral("客户等级"), "VIP"}}));
}

// The chat does carry an ip, a place and an address, yet without other infos none of them may
// reach the page.
TEST_F(ChatPagesVisitorInfoTest, AChatWithoutOtherInfosGivesOnlyItsIds)
{
    AddChat(Id("c"), Id("v-unknown"), {});
    auto item = Item(Id("v-unknown"), Id("c"), 2);
    ASSERT_TRUE(UIChatRecordWidgetPanel::BuildVisitorInfo(item.get(), &m_info, &m_extra));
    // A default record with just the two ids set makes the comparison require that every other
    // field kept its default.
    JsVisitorPageInfo expected;
    expected.chatid = Id("c");
    expected.visitorUserId = "chat-static-" + Id("v-unknown");
    EXPECT_EQ(m_info.ToMap(), expected.ToMap());
}

// Two ways to get false: an item type that is served but has no record, and a record that exists
// under a type that is not served.
TEST_F(ChatPagesVisitorInfoTest, NothingWithoutRecordsOrForOtherItemTypes)
{
    auto none = Item(Id("nobody"), Id("nochat"), 2);
    EXPECT_FALSE(UIChatRecordWidgetPanel::BuildVisitorInfo(none.get(), &m_info, &m_extra));
    AddVisitor(Id("v"));
    // The visitor record is there and the chat id is null, so type 2 and these types differ only
    // in the type itself.
    for (int type : {1, 3, 5}) {
        auto item = Item(Id("v"), QString(), type);
        EXPECT_FALSE(UIChatRecordWidgetPanel::BuildVisitorInfo(item.get(), &m_info, &m_extra)) << type;
    }
}

} // namespace
