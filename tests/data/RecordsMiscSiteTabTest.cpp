/*
 * Tests tab records, which keep their attributes in an owned CommInfo map, and the simpler site,
 * department and channel records. A tab gets its map only through SetAttrInfo, and its getters
 * look up fixed lower-case keys in it. Copies must own a separate map, and a second SetAttrInfo
 * starts from nothing.
 */
#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "UIChannelInfo.h"
#include "UIDeptInfo.h"
#include "UISiteInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses the three keys that the tab's getters read.
CommInfo TabAttrs(const QString& name, const QString& url, const QString& type)
{
    CommInfo attrs;
    attrs.SetValueByKey("name", name);
    attrs.SetValueByKey("url", url);
    attrs.SetValueByKey("type", type);
    return attrs;
}

} // namespace

TEST(RecordsMiscTab, DefaultTabReadsEmptyWithoutGainingAMap)
{
    CTabItemInfo tab;
    EXPECT_TRUE(tab.GetName().isEmpty());
    EXPECT_TRUE(tab.GetUrl().isEmpty());
    EXPECT_TRUE(tab.GetType().isEmpty());
    // Checked after the getters have run, so a lookup that created the map on demand would fail
    // here.
    EXPECT_EQ(tab.GetAttrInfo(), nullptr);
    CTabItemInfo copy(tab);
    EXPECT_EQ(copy.GetAttrInfo(), nullptr);
}

TEST(RecordsMiscTab, CopyOutlivesItsSource)
{
    auto source = std::make_unique<CTabItemInfo>();
    source->SetAttrInfo(TabAttrs(QString::fromUtf8("报表"), "http://r.example/", "webview"));
    CTabItemInfo copy(*source);
    // Different addresses mean two maps, so each tab can free its own.
    EXPECT_NE(copy.GetAttrInfo(), source->GetAttrInfo());
    source.reset();
    EXPECT_EQ(copy.GetName(), QString::fromUtf8("报表"));
    EXPECT_EQ(copy.GetUrl(), "http://r.example/");
    EXPECT_EQ(copy.GetType(), "webview");
}

TEST(RecordsMiscTab, SetAttrInfoReplacesInsteadOfMerging)
{
    CTabItemInfo tab;
    tab.SetAttrInfo(TabAttrs("first", "http://a.example/", "vexil"));
    // Holds a name only, so a url or type left from the first map would reveal a merge.
    CommInfo second;
    second.SetValueByKey("name", "second");
    tab.SetAttrInfo(second);
    EXPECT_EQ(tab.GetName(), "second");
    EXPECT_TRUE(tab.GetUrl().isEmpty());
    EXPECT_EQ(tab.GetAttrInfo()->GetInfoSize(), 1);

    // Handing a tab its own map back must not read freed memory.
    tab.SetAttrInfo(*tab.GetAttrInfo());
    EXPECT_EQ(tab.GetName(), "second");
}

TEST(RecordsMiscTab, AttributeKeysAreCaseSensitive)
{
    CommInfo attrs;
    attrs.SetValueByKey("Name", "caption");
    CTabItemInfo tab;
    tab.SetAttrInfo(attrs);
    // "Name" is stored, as the size of 1 shows, but the getter asks for "name".
    EXPECT_TRUE(tab.GetName().isEmpty());
    EXPECT_EQ(tab.GetAttrInfo()->GetInfoSize(), 1);
}

TEST(RecordsMiscSite, PointerCopiesAndNullCopies)
{
    UISiteInfo site;
    site.SiteId("s1");
    site.Name("Main");
    UIDeptInfo dept;
    dept.DeptId("d1");
    dept.Name("Sales");
    UIChannelInfo channel;
    channel.ChannelId("c1");
    channel.Name("Web");

    // Each check copies into a temporary that lives until the end of the statement.
    EXPECT_EQ(UISiteInfo(&site).SiteId(), "s1");
    EXPECT_EQ(UISiteInfo(&site).Name(), "Main");
    EXPECT_EQ(UIDeptInfo(&dept).DeptId(), "d1");
    EXPECT_EQ(UIDeptInfo(&dept).Name(), "Sales");
    EXPECT_EQ(UIChannelInfo(&channel).ChannelId(), "c1");
    EXPECT_EQ(UIChannelInfo(&channel).Name(), "Web");

    EXPECT_TRUE(UISiteInfo(nullptr).SiteId().isEmpty());
    EXPECT_TRUE(UIDeptInfo(nullptr).Name().isEmpty());
    EXPECT_TRUE(UIChannelInfo(nullptr).ChannelId().isEmpty());
}
