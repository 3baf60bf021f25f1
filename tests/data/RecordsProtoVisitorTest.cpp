/*
 * Checks the two classes that keep visitor data in string-keyed maps: CVisitorInfo, which answers
 * lookups from an extend map or an attribute map, and VisitorMonitorData, which adds a list of
 * visits with their pages. The tests build maps with CommInfoOf, hand them to the setters and read
 * them back through the typed getters. Several tests destroy the source before reading what was
 * copied from it, so a shared pointer would surface as a read of freed memory. The monitor tests
 * compare the visit list as a whole through MonitorUrls.
 */
#include "RecordsProtoSupport.h"
#include "CVisitorInfo.h"
#include "VisitorMonitorData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CommInfo Page(const QString& url)
{
    return CommInfoOf({{"url", url}});
}

// Flattens each visit to one string with its pages joined by commas, so a single comparison checks
// both grouping and order. One visit with pages a and b gives {"a,b"}; two visits of one page each
// give {"a", "b"}.
QStringList MonitorUrls(const VisitorMonitorData& data)
{
    QStringList urls;
    for (const TrackPage* visit : data.GetPagesList()) {
        QStringList pages;
        for (const CommInfo* page : visit->PageList)
            pages << page->GetValueByKey("url");
        urls << pages.join(',');
    }
    return urls;
}

} // namespace

TEST(RecordsProtoCVisitorInfo, LookupsUseOneMapOnly)
{
    CVisitorInfo visitor;
    EXPECT_EQ(visitor.GetValueByKey("userId"), QString());
    EXPECT_EQ(visitor.GetVisitorLocation(), QString::fromUtf8("【】"));

    visitor.SetExtendInfo(CommInfoOf({{"userId", "v1"}, {"chat_url", "http://x/"}, {"groupId", "g"}}));
    EXPECT_EQ(visitor.GetVisitorViewId(), "v1");
    EXPECT_EQ(visitor.GetChatUrl(), "http://x/");
    EXPECT_EQ(visitor.GetGroupId(), "g");

    // With attributes present, the extend map is no longer read at all.
    visitor.SetAttrInfo(CommInfoOf({{"userId", "v2"}, {"viewUserId", "u2"}}));
    EXPECT_EQ(visitor.GetVisitorViewId(), "v2");
    EXPECT_EQ(visitor.GetVisitorUserId(), "u2");
    // The extend map still holds chat_url and groupId, yet a key missing from the attributes reads
    // as empty instead of falling back to it.
    EXPECT_EQ(visitor.GetChatUrl(), QString());
    EXPECT_EQ(visitor.GetGroupId(), QString());
}

TEST(RecordsProtoCVisitorInfo, DisplayNameHasNoDefaultWord)
{
    CVisitorInfo visitor;
    EXPECT_EQ(visitor.GetDisplayName(), QString());
    visitor.SetExtendInfo(CommInfoOf({{"userId", "abcdefgh"}}));
    // The digits are the character codes of d, e, f and g (100, 101, 102, 103) run together,
    // twelve characters in all.
    EXPECT_EQ(visitor.GetDisplayName(), "100101102103");
    visitor.SetExtendInfo(CommInfoOf({{"userId", "abcdefgh"}, {"visitor_location_city", "北京"}}));
    // The city takes two of the twelve characters, so ten digits are left: 100, 101, 102 and the
    // first digit of 103.
    EXPECT_EQ(visitor.GetDisplayName(), QString::fromUtf8("北京1001011021"));
}

TEST(RecordsProtoCVisitorInfo, ReplacedExtendMapStaysValidAndCopiesAreDeep)
{
    auto visitor = std::make_unique<CVisitorInfo>();
    visitor->SetExtendInfo(CommInfoOf({{"userId", "v1"}}));
    // This pointer must survive the next SetExtendInfo, so the setter has to refill the existing
    // map and not allocate another. Reading the new IP through it proves that.
    CommInfo* held = visitor->GetExtendInfo();
    visitor->SetExtendInfo(CommInfoOf({{"userId", "v1"}, {"visitor_ip", "1.1.1.1"}}));
    EXPECT_EQ(held->GetValueByKey("visitor_ip"), "1.1.1.1");
    // Clearing the target before reading the argument would lose userId here.
    visitor->SetExtendInfo(*visitor->GetExtendInfo()); // its own map
    EXPECT_EQ(visitor->GetVisitorViewId(), "v1");

    const CVisitorInfo copy(*visitor);
    visitor.reset();
    EXPECT_EQ(copy.GetVisitorLocation(), QString::fromUtf8("【1.1.1.1】"));
    EXPECT_EQ(copy.GetAttrInfo(), nullptr);
}

TEST(RecordsProtoMonitor, PagesGroupIntoVisits)
{
    VisitorMonitorData data;
    EXPECT_EQ(data.CurrentPage(), nullptr);
    data.EndBrowser(); // nothing to end
    EXPECT_TRUE(data.GetPagesList().isEmpty());

    data.AddPage(Page("a"));
    data.AddPage(Page("b"));
    // No EndBrowser came in between, so b joins the visit that a opened.
    EXPECT_EQ(MonitorUrls(data), QStringList{"a,b"});
    data.EndBrowser();
    ASSERT_EQ(data.GetPagesList().size(), 1);
    EXPECT_TRUE(data.GetPagesList().at(0)->IsEnd);
    EXPECT_TRUE(data.GetPagesList().at(0)->EndTime.isValid());
    // An ended visit still takes the next page.
    data.AddPage(Page("c"));
    EXPECT_EQ(MonitorUrls(data), QStringList{"a,b,c"});
    ASSERT_NE(data.CurrentPage(), nullptr);
    EXPECT_EQ(data.CurrentPage()->GetValueByKey("url"), "c");
}

TEST(RecordsProtoMonitor, TrackListGoesInFrontAsCopies)
{
    auto older = std::make_unique<VisitorMonitorData>();
    older->AddPage(Page("a"));
    older->EndBrowser();
    TrackPage visitB;
    visitB.PageList.append(new CommInfo(Page("b")));
    // The first visit belongs to older, which is destroyed below, and the second lives on the
    // stack, so AddTrackList must keep neither pointer. The null entry has to be skipped.
    QList<TrackPage*> given = older->GetPagesList();
    given << &visitB << nullptr;

    VisitorMonitorData current;
    current.AddPage(Page("c"));
    current.AddTrackList(given);
    older.reset();
    EXPECT_EQ(MonitorUrls(current), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(current.GetPagesList().at(0)->IsEnd);
    // Added visits go in front, so the last visit, and with it the current page, is still c.
    EXPECT_EQ(current.CurrentPage()->GetValueByKey("url"), "c");

    // Its own visits given back are copied before anything moves.
    current.AddTrackList(current.GetPagesList());
    EXPECT_EQ(MonitorUrls(current), (QStringList{"a", "b", "c", "a", "b", "c"}));

    VisitorMonitorData emptyVisits;
    TrackPage empty;
    emptyVisits.AddTrackList({&empty});
    // A visit without pages has no last page to return, so the result is null just as with no
    // visits.
    EXPECT_EQ(emptyVisits.CurrentPage(), nullptr);
}

TEST(RecordsProtoMonitor, CopyOutlivesSourceAndAssignmentReplaces)
{
    auto source = std::make_unique<VisitorMonitorData>();
    source->SetAttrInfo(CommInfoOf({{"visitorId", "v1"}, {"userId", "u1"}, {"status", "2"},
                             {"inviteCustomerId", "agent"}, {"isDeleted", "1"}}));
    source->SetOtherInfos(CommInfoOf({{"k", "v"}}));
    source->SetVisitorInfo(CommInfoOf({{"name", "n"}}));
    source->AddPage(Page("a"));

    VisitorMonitorData copy(*source);
    VisitorMonitorData assigned;
    assigned.AddPage(Page("old"));
    // The target already holds a visit with page "old"; assignment has to drop it, leaving "a"
    // alone in the list.
    assigned = *source;
    source.reset();
    for (const VisitorMonitorData* d : {&copy, &assigned}) {
        EXPECT_EQ(d->GetViewId(), "v1");
        EXPECT_EQ(d->GetUserId(), "u1");
        EXPECT_EQ(d->GetInviteCustomerId(), "agent");
        EXPECT_EQ(d->GetStatus(), E_VISITOR_STATUS_CHAT);
        EXPECT_TRUE(d->isHide());
        EXPECT_EQ(d->GetOtherInfos()->GetValueByKey("k"), "v");
        EXPECT_EQ(MonitorUrls(*d), QStringList{"a"});
    }
}

TEST(RecordsProtoMonitor, StatusAndHiddenFromAttributes)
{
    VisitorMonitorData data;
    EXPECT_EQ(data.GetStatus(), E_VISITOR_STATUS_NONE);
    EXPECT_FALSE(data.isHide());
    EXPECT_EQ(data.GetViewId(), QString());
    const QList<QPair<QString, EVISITORSTATUS>> cases = {
        {"1", E_VISITOR_STATUS_BROWSE}, {"5", E_VISITOR_STATUS_OTHER5},
        {"6", E_VISITOR_STATUS_NONE},   {"", E_VISITOR_STATUS_NONE},
    };
    // Each pass replaces the whole attribute map. Since "6" comes right after "5", a status kept
    // from the previous pass would show up as E_VISITOR_STATUS_OTHER5.
    for (const auto& c : cases) {
        data.SetAttrInfo(CommInfoOf({{"status", c.first}, {"isDeleted", "0"}}));
        EXPECT_EQ(data.GetStatus(), c.second) << c.first.toStdString();
        EXPECT_FALSE(data.isHide());
    }
}

TEST(RecordsProtoMonitor, DisplayNamePreferenceOrder)
{
    VisitorMonitorData data;
    EXPECT_EQ(data.GetDisplayName(), QString());
    data.SetAttrInfo(CommInfoOf({{"visitorId", "v1"}}));
    EXPECT_EQ(data.GetDisplayName(), QString::fromUtf8("访客v1"));
    data.SetAttrInfo(CommInfoOf({{"visitorId", "v1"}, {"country", "中国"}}));
    EXPECT_EQ(data.GetDisplayName(), QString::fromUtf8("中国v1"));
    data.SetAttrInfo(CommInfoOf({{"visitorId", "v1"}, {"country", "中国"}, {"city", "上海"}}));
    EXPECT_EQ(data.GetDisplayName(), QString::fromUtf8("上海v1"));
    // The attributes still hold the city here, so this shows that a card name beats the location
    // text.
    data.SetVisitorInfo(CommInfoOf({{"name", "card name"}}));
    EXPECT_EQ(data.GetDisplayName(), "card name");
    // The card name is still set, so the visitor's own name has to win over it.
    data.SetAttrInfo(CommInfoOf({{"visitorId", "v1"}, {"visitorName", "own name"}}));
    EXPECT_EQ(data.GetDisplayName(), "own name");
}

TEST(RecordsProtoMonitor, ToolTipFillsSevenPlaces)
{
    VisitorMonitorData data;
    EXPECT_EQ(data.GetToolTip(),
              QString::fromUtf8("IP:\r\nIP定位：\r\n来访次数：\r\n当前页面：\r\n搜索引擎：\r\n"
                                "关键字：\r\n本次进入网站时间：\r\n"));

    const qint64 ms = 1700000000000;
    // The location contains a literal %1. It must come out unchanged: chained QString::arg calls
    // would take it for a place to fill with a later value.
    data.SetAttrInfo(CommInfoOf({{"ip", "1.2.3.4"}, {"location", "%1北京"}, {"visitorCount", "3"},
                          {"lastActiveUrl", "http://a/"}, {"searchEngineId", "1"},
                          {"keyWord", "kw"}, {"activeTime", QString::number(ms)}}));
    // Expected text goes through the same local-time conversion, so the test passes in whatever
    // time zone it runs.
    const QString time =
        QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString("yyyy-MM-dd hh:mm:ss");
    EXPECT_EQ(data.GetToolTip(),
              QString::fromUtf8("IP:1.2.3.4\r\nIP定位：%1北京\r\n来访次数：3\r\n当前页面：http://a/\r\n"
                                "搜索引擎：1\r\n关键字：kw\r\n本次进入网站时间：")
                  + time + "\r\n");
}
