// The history, track and colleague-monitor panels and the bridges they hand
// their pages: start data, the filter and refresh settings, forced logouts.

#include "PagesTestSupport.h"

#include "ChatPagesTestSupport.h"
#include "DbUiColleagueService.h"
#include "DbUiSystemConfigService.h"
#include "JsHistoryHelper.h"
#include "JsNewCustomerMonitorHelper.h"
#include "JsNewTrackHelper.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "UIChatHistoryWidgetPanel.h"
#include "UIContactInfo.h"
#include "CommonSignalController.h"
#include "UICustomerMonitorWidgetPanel.h"
#include "UIVisitorInfo.h"
#include "UIVisitorTrackHistoryWidgetPanel.h"
#include "TvTestTime.h"
#include "WebTestHttpServer.h"
#include "GlobalConfig.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// The JSON object handed to the last waiting call of the function.
QJsonObject LastArgument(const BaseJsCommonHelper* bridge, const QString& function)
{
    // The scan runs from the newest call back, so when a bridge has queued the same function
    // several times the latest one is read.
    const QStringList scripts = bridge->PendingScripts();
    for (int i = scripts.size() - 1; i >= 0; --i) {
        const QString& s = scripts[i];
        // The bracket is part of the match, so a function whose name merely begins with the wanted
        // one is passed over.
        if (!s.startsWith(function + QLatin1Char('(')))
            continue;
        // Cuts off the name and both brackets: for "SetRefreshSetting(1)", 20 characters with a
        // name of 17, it takes 1 character from position 18. This holds only while a queued call
        // ends in its closing bracket. An argument that is no JSON object, like this 1, comes out
        // as an empty object.
        const QString argument = s.mid(function.size() + 1, s.size() - function.size() - 2);
        return QJsonDocument::fromJson(argument.toUtf8()).object();
    }
    // No waiting call gives an empty object too, so a test that reads a single member sees an
    // empty string rather than an error.
    return QJsonObject();
}

// The whole queue as script text, oldest call first; the tests take its last entry as the newest
// call.
QStringList Waiting(const BaseJsCommonHelper* bridge)
{
    return bridge->PendingScripts();
}

// The function names of the waiting calls in queue order, duplicates kept, so that tests can check
// both the order of calls and how often one was made.
QStringList WaitingNames(const BaseJsCommonHelper* bridge)
{
    QStringList names;
    for (const QString& script : bridge->PendingScripts())
        names << script.left(script.indexOf(QLatin1Char('(')));
    return names;
}

// Builds the object a page should be handed. Each value is a JSON string, so a number in the real
// argument would not compare equal to the same digits here. The order of the members does not
// matter to the comparison.
QJsonObject Expected(std::initializer_list<std::pair<const char*, const char*>> members)
{
    QJsonObject object;
    for (const auto& m : members)
        object.insert(QString::fromLatin1(m.first), QString::fromUtf8(m.second));
    return object;
}

} // namespace

// Adds to the shared fixture the selections and colleagues these tests feed in. The tests mostly
// read the calls still waiting in a bridge's queue instead of the page itself, so they can check
// what would be sent without letting the page load; those that need the page's own behaviour first
// wait until its bridge is loaded.
class PagesBridge : public PagesTest::PagesFixture
{
protected:
    // A selected chat whose values are all distinct, so that a member filled from the wrong source
    // shows in the comparison. The caller owns it and must keep it alive while a panel is given
    // its pointer.
    static std::unique_ptr<MChatItemData> Chat()
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(QStringLiteral("vid-1"), QStringLiteral("static-1"), QStringLiteral("chat-1"),
                          QStringLiteral("访客"), 2, E_CHATITEM_CHAT);
        // Stored as a keyed value beside the base info; both the history and the track page are
        // expected to send this one as "ip".
        item->SetValueByKey(QStringLiteral("ip"), QStringLiteral("1.1.1.1"));
        return item;
    }

    // A row of the monitored chats. Its address is expected from "visitor_ip"; the "ip" entry
    // holds "wrong" so that a panel reading the key an ordinary chat uses fails the test.
    static std::unique_ptr<MMonitorChatData> MonitoredChat()
    {
        auto row = std::make_unique<MMonitorChatData>();
        row->SetUserId(QStringLiteral("mvid"));
        row->SetStaticId(QStringLiteral("mstatic"));
        row->SetChatId(QStringLiteral("mchat"));
        row->SetInfoMap({{QStringLiteral("visitor_ip"), QStringLiteral("2.2.2.2")},
                         {QStringLiteral("ip"), QStringLiteral("wrong")}});
        return row;
    }

    // A monitor bridge on a view that has no page yet, so its calls wait in the queue.
    struct MonitorBridge
    {
        MonitorBridge() { bridge.BindWebView(&view, QStringLiteral("customerMonitorObj")); }
        // Declared before the bridge, so the view is built first and destroyed last, and the
        // bridge never outlives the view it is bound to.
        UIWebView view;
        JsNewCustomerMonitorHelper bridge;
    };

    // Adds colleagues with the ids colleague-0, colleague-1 and so on. The total shown by the
    // monitor panel is one higher than the number added here: 12 added give 13.
    static void AddColleagues(int count)
    {
        for (int i = 0; i < count; ++i) {
            UIContactInfo colleague;
            colleague.UserId(QStringLiteral("colleague-%1").arg(i));
            Data()->ColleagueService()->AddColleagueMember(&colleague);
        }
    }
};

// Unlike the track page, the history page goes on sending the token that was current when its
// panel was made, and a message's name is matched whatever its case.
TEST_F(PagesBridge, HistoryPageGetsTheSelectedChatAndKeepsItsFirstToken)
{
    UIChatHistoryWidgetPanel panel;
    EXPECT_EQ(panel.Bridge()->ObjectName(), QStringLiteral("historyObj"));
    EXPECT_TRUE(panel.WebView()->Url().toLocalFile().endsWith(QStringLiteral("/html/messageRecordAll.html")));
    // Not gated by the tab: its own tab 3 while tab 1 is shown.
    panel.SetTabType(E_TABTYPE(3));
    panel.SetCurrentTabType(E_TABTYPE(1));

    auto chat = Chat();
    // Changed after the panel exists and before the selection, so the expected "tok-1" below can
    // only come from the value taken earlier.
    Data()->UserInfoService()->UserInfo()->Token(QStringLiteral("tok-2"));
    panel.UpdateObject(QStringLiteral("select_chatitem"), chat.get());
    // The whole object is compared, so a member too many fails as well as one missing or wrong.
    EXPECT_EQ(LastArgument(panel.Bridge(), "InitData"),
              Expected({{"token", "tok-1"}, {"companyid", "c9"}, {"userid", "pg-agent"},
                        {"version", Data()->SystemConfigService()->GetCurrentVersion().toUtf8().constData()},
                        {"ip", "1.1.1.1"}, {"staticid", "static-1"}, {"vid", "vid-1"}, {"chatid", "chat-1"}}));

    // The second selection queues another InitData behind the first; reading the last one shows
    // that the monitored row replaced the chat.
    auto row = MonitoredChat();
    panel.UpdateObject(QStringLiteral("SELECT_MONITORCHAT_ITEM"), row.get());
    const QJsonObject monitored = LastArgument(panel.Bridge(), "InitData");
    EXPECT_EQ(monitored.value("ip").toString(), QStringLiteral("2.2.2.2"));
    EXPECT_EQ(monitored.value("chatid").toString(), QStringLiteral("mchat"));
    EXPECT_EQ(monitored.value("vid").toString(), QStringLiteral("mvid"));
}

// In a shown window, the history and track pages on tabs out of sight keep
// only the latest chat the agent selected and get it when their tab shows;
// the page in sight gets each at once.
TEST_F(PagesBridge, PagesOnTabsOutOfSightGetTheLatestChatWhenShown)
{
    // The plain first tab stays current after the others are added, so both panels start out of
    // sight. The tab widget takes ownership of what is added, which is why the panels are raw
    // pointers that nobody deletes here.
    QTabWidget window;
    window.addTab(new QWidget, QStringLiteral("对话"));
    auto* history = new UIChatHistoryWidgetPanel;
    auto* track = new UIVisitorTrackHistoryWidgetPanel;
    window.addTab(history, QStringLiteral("历史"));
    window.addTab(track, QStringLiteral("轨迹"));
    // The window has to be shown for the tabs to matter: panels that were never shown at all, as
    // in the other tests, pass a selection on at once.
    window.show();
    const auto initCalls = [](const BaseJsCommonHelper* bridge) {
        return WaitingNames(bridge).count(QStringLiteral("InitData"));
    };
    // Counts are compared with these starting values, so calls queued while the panels were set up
    // do not disturb the result.
    const int historyBefore = initCalls(history->Bridge());
    const int trackBefore = initCalls(track->Bridge());

    auto first = Chat();
    auto second = Chat();
    second->SetBaseInfo(QStringLiteral("vid-2"), QStringLiteral("static-2"), QStringLiteral("chat-2"),
                        QStringLiteral("访客二"), 2, E_CHATITEM_CHAT);
    // Two selections in a row while both pages are hidden: the second must replace the first, not
    // queue behind it.
    for (MChatItemData* chat : {first.get(), second.get()}) {
        history->UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat);
        track->UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat);
    }
    EXPECT_EQ(initCalls(history->Bridge()), historyBefore);
    EXPECT_EQ(initCalls(track->Bridge()), trackBefore);

    window.setCurrentWidget(history);
    // One call more, not two, and it carries chat-2: chat-1 was dropped. The count is read right
    // after the switch, so the page must be given its data during the tab change and not by a
    // later event.
    EXPECT_EQ(initCalls(history->Bridge()), historyBefore + 1);
    EXPECT_EQ(LastArgument(history->Bridge(), "InitData").value("chatid").toString(), QStringLiteral("chat-2"));
    // Each panel keeps its own latest selection; showing the history tab must not release that of
    // the track.
    EXPECT_EQ(initCalls(track->Bridge()), trackBefore);

    // In sight, each selection goes to the page as it comes.
    history->UpdateObject(QStringLiteral("SELECT_CHATITEM"), first.get());
    EXPECT_EQ(initCalls(history->Bridge()), historyBefore + 2);
    EXPECT_EQ(LastArgument(history->Bridge(), "InitData").value("chatid").toString(), QStringLiteral("chat-1"));

    // The track page was hidden when chat-1 was selected again for the history alone, so it still
    // holds vid-2.
    window.setCurrentWidget(track);
    EXPECT_EQ(initCalls(track->Bridge()), trackBefore + 1);
    EXPECT_EQ(LastArgument(track->Bridge(), "InitData").value("vid").toString(), QStringLiteral("vid-2"));
    // Shown again, a page with nothing kept gets nothing more.
    window.setCurrentWidget(history);
    EXPECT_EQ(initCalls(history->Bridge()), historyBefore + 2);
}

// A message name and the kind of object sent with it must agree. Each panel is given objects of
// another kind than the name promises, and the history a null pointer too; the panel has to check
// the kind before it reads any field, and queue nothing.
TEST_F(PagesBridge, SelectionsOfTheWrongKindOrNoneChangeNothing)
{
    UIChatHistoryWidgetPanel history;
    UIVisitorTrackHistoryWidgetPanel track;
    auto chat = Chat();
    auto row = MonitoredChat();
    MMonitorVisitorData visitor;
    const int historyBefore = history.Bridge()->PendingCount();
    const int trackBefore = track.Bridge()->PendingCount();

    // The two objects are swapped between the names the history panel knows, so each name meets
    // the other's type.
    history.UpdateObject(QStringLiteral("SELECT_CHATITEM"), row.get());
    history.UpdateObject(QStringLiteral("SELECT_MONITORCHAT_ITEM"), chat.get());
    history.UpdateObject(QStringLiteral("SELECT_CHATITEM"), nullptr);
    // The same for the track panel's three names: a chat row where a visitor is due, and a visitor
    // where a chat row or a chat is due.
    track.UpdateObject(QStringLiteral("SELECT_WSMONITORVISITOR_CHATITEM"), row.get());
    track.UpdateObject(QStringLiteral("SELECT_WSMONITORCHAT_CHATITEM"), &visitor);
    track.UpdateObject(QStringLiteral("SELECT_CHATITEM"), &visitor);
    EXPECT_EQ(history.Bridge()->PendingCount(), historyBefore);
    EXPECT_EQ(track.Bridge()->PendingCount(), trackBefore);
}

// The track panel reads the token anew for each selection, and finds the address in a different
// place for a chat, a monitored chat and a website visitor.
TEST_F(PagesBridge, TrackPageGetsTheCurrentTokenAndTheRightAddressOfEachKind)
{
    UIVisitorTrackHistoryWidgetPanel panel;
    EXPECT_EQ(panel.Bridge()->ObjectName(), QStringLiteral("trackObj"));
    EXPECT_TRUE(panel.WebView()->Url().toLocalFile().endsWith(QStringLiteral("/html/vistorTrack.html")));

    auto chat = Chat();
    panel.UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat.get());
    QJsonObject sent = LastArgument(panel.Bridge(), "InitData");
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-1"));
    EXPECT_EQ(sent.value("ip").toString(), QStringLiteral("1.1.1.1"));
    // The track belongs to the visitor, not to one conversation, so its start data differs from
    // that of the history page by the missing chat id.
    EXPECT_FALSE(sent.contains("chatid"));

    // Changed between two selections of the same panel; the next InitData must carry it, where the
    // history panel would still send the old one.
    Data()->UserInfoService()->UserInfo()->Token(QStringLiteral("tok-2"));
    auto row = MonitoredChat();
    panel.UpdateObject(QStringLiteral("SELECT_WSMONITORCHAT_CHATITEM"), row.get());
    sent = LastArgument(panel.Bridge(), "InitData");
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-2"));
    EXPECT_EQ(sent.value("ip").toString(), QStringLiteral("2.2.2.2"));
    EXPECT_EQ(sent.value("staticid").toString(), QStringLiteral("mstatic"));

    // A visitor's address comes from his own record, the third source besides "ip" and
    // "visitor_ip".
    UIVisitorInfo info;
    info.Vid(QStringLiteral("wvid"));
    info.StaticId(QStringLiteral("wstatic"));
    info.Ip(QStringLiteral("3.3.3.3"));
    MMonitorVisitorData visitor;
    visitor.FillFromVisitorInfo(info);
    panel.UpdateObject(QStringLiteral("SELECT_WSMONITORVISITOR_CHATITEM"), &visitor);
    sent = LastArgument(panel.Bridge(), "InitData");
    EXPECT_EQ(sent.value("ip").toString(), QStringLiteral("3.3.3.3"));
    EXPECT_EQ(sent.value("vid").toString(), QStringLiteral("wvid"));
}

// What the service answers for the history and the track of a visitor whose
// name and lines carry mobile numbers: the pages show them as the rest of
// the client does, hidden when the company hides them.
TEST_F(PagesBridge, HistoryAndTrackPagesHideMobileNumbersWhenTheCompanyDoes)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    // One answer serves both pages: its first row has the fields of a chat message, its second
    // those of a visited page. The number stands in the name and twice within a line, so hiding
    // has to work inside running text and more than once.
    ServeClientApi(&server, QStringLiteral(R"({"code": "200", "visitorName": "13800000000", "list": [
        {"from": "visitor", "name": "13800000000", "time": "2026-12-12 10:01", "msg": "我手机 13912345678，打不通就打 15800001111。"},
        {"title": "产品", "url": "http://shop.example/", "time": "2026-12-12 10:00"}]})")
                                .toUtf8());

    // A hidden number keeps its first three and last four digits: 13912345678 becomes 139****5678.
    // The "0" case proves that the same text comes through untouched when nothing is to be hidden.
    const struct
    {
        const char* hidden;
        const char* name;
        const char* line;
    } cases[] = {{"1", "138****0000", "我手机 139****5678，打不通就打 158****1111。"},
                 {"0", "13800000000", "我手机 13912345678，打不通就打 15800001111。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden);
        Personal()->MobileHiddenTime(QStringLiteral("0"));
        // Set before the panels are made, and each case makes new ones, so no page carries over
        // the setting or text of the case before.
        Personal()->MobileHidden(QString::fromLatin1(c.hidden));
        auto chat = Chat();
        UIChatHistoryWidgetPanel history;
        UIVisitorTrackHistoryWidgetPanel track;
        // Both pages must be loaded before the selection, as this test reads what they display and
        // not what waits in their queues.
        TV_TRY_ASSERT_TRUE(history.Bridge()->IsLoaded() && track.Bridge()->IsLoaded(), TvTestTime::Scaled(10000));
        history.UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat.get());
        track.UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat.get());
        auto text = [](UIWebView* view, const char* id) {
            return ChatPagesTest::Js(view, QStringLiteral("document.getElementById('%1').textContent").arg(id))
                .toString();
        };
        // The records appear only after the page has asked the server, so the text is polled for.
        // Once the line is there, the name in front of it can be checked without waiting.
        TV_TRY_ASSERT_TRUE(text(history.WebView(), "records").contains(QString::fromUtf8(c.line)),
                           TvTestTime::Scaled(10000));
        EXPECT_TRUE(text(history.WebView(), "records").startsWith(QString::fromLatin1(c.name)));
        // Takes the part of the head before the first "IP", so the address and whatever follows it
        // do not affect the comparison.
        EXPECT_EQ(text(history.WebView(), "head").section(QStringLiteral("IP"), 0, 0),
                  QStringLiteral("访客：") + QString::fromLatin1(c.name));
        // Polled on its own: the track page makes its own request, and its answer may come later
        // than that of the history page.
        TV_TRY_ASSERT_EQ(text(track.WebView(), "head").section(QStringLiteral("IP"), 0, 0),
                         QStringLiteral("访客：") + QString::fromLatin1(c.name), TvTestTime::Scaled(10000));
    }
}

// A visitor the service names no one stays named by his id, and an id that
// is a mobile number is hidden as a name would be.
TEST_F(PagesBridge, HistoryAndTrackPagesHideAMobileNumberInTheIdStandingInForTheName)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    // The answer has no "visitorName", which makes the pages fall back to the id.
    ServeClientApi(&server, QByteArrayLiteral(R"({"code": "200", "list": []})"));
    Personal()->MobileHiddenTime(QStringLiteral("0"));
    Personal()->MobileHidden(QStringLiteral("1"));
    auto chat = Chat();
    // The number is the vid, while the chat's own name is an ordinary word. The expected head is
    // built from the vid, so the local name is not what the pages fall back to.
    chat->SetBaseInfo(QStringLiteral("13700001111"), QStringLiteral("static-1"), QStringLiteral("chat-1"),
                      QStringLiteral("访客"), 2, E_CHATITEM_CHAT);
    UIChatHistoryWidgetPanel history;
    UIVisitorTrackHistoryWidgetPanel track;
    TV_TRY_ASSERT_TRUE(history.Bridge()->IsLoaded() && track.Bridge()->IsLoaded(), TvTestTime::Scaled(10000));
    history.UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat.get());
    track.UpdateObject(QStringLiteral("SELECT_CHATITEM"), chat.get());
    auto head = [](UIWebView* view) {
        return ChatPagesTest::Js(view, QStringLiteral("document.getElementById('head').textContent"))
            .toString()
            .section(QStringLiteral("IP"), 0, 0);
    };
    TV_TRY_ASSERT_EQ(head(history.WebView()), QStringLiteral("访客：137****1111"), TvTestTime::Scaled(10000));
    TV_TRY_ASSERT_EQ(head(track.WebView()), QStringLiteral("访客：137****1111"), TvTestTime::Scaled(10000));
}

// A new size reaches the page as a call of OnSizeChanged, queued like any other while the page is
// not ready, with width and height as strings.
TEST_F(PagesBridge, ResizeWaitsForThePageInTheQueue)
{
    UIChatHistoryWidgetPanel panel;
    panel.resize(300, 200);
    panel.show();
    // The size is reported in the course of event handling after the panel is shown, so the call
    // has to be waited for.
    TV_TRY_ASSERT_TRUE(WaitingNames(panel.Bridge()).contains(QStringLiteral("OnSizeChanged")), TvTestTime::Scaled(5000));
    EXPECT_EQ(LastArgument(panel.Bridge(), "OnSizeChanged"), Expected({{"width", "300"}, {"height", "200"}}));
}

// INIT_DATA needs no object. It makes the panel announce its count text and then queue three calls
// in a fixed order: the start data, the filter, the refresh setting.
TEST_F(PagesBridge, MonitorPageStartsWithCountTextDataFilterAndRefresh)
{
    AddColleagues(12);
    UICustomerMonitorWidgetPanel panel;
    EXPECT_EQ(panel.Bridge()->ObjectName(), QStringLiteral("customerMonitorObj"));
    QSignalSpy texts(&panel, &UICustomerMonitorWidgetPanel::S_CustomerViewCountChanged);
    // Own tab 0: handled whatever tab is shown.
    panel.SetCurrentTabType(E_TABTYPE(4));
    // The calls made from here on are cut out of the queue with mid(before), whatever setup has
    // left there.
    const int before = panel.Bridge()->PendingCount();

    panel.UpdateObject(QStringLiteral("INIT_DATA"), nullptr);
    ASSERT_EQ(texts.count(), 1);
    // No row is shown yet, and the total is 13: the 12 added colleagues and one more.
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("0/13"));
    EXPECT_EQ(WaitingNames(panel.Bridge()).mid(before),
              QStringList({"InitData", "SetFilterSetting", "SetRefreshSetting"}));
    // QJsonObject returns its keys sorted, so the list is alphabetical whatever order the bridge
    // wrote them in.
    EXPECT_EQ(LastArgument(panel.Bridge(), "InitData").keys(),
              QStringList({"companyid", "token", "userid", "version"}));
    // With nothing stored the page still gets all three filter members, empty apart from isSave,
    // and refresh is on.
    EXPECT_EQ(LastArgument(panel.Bridge(), "SetFilterSetting"),
              Expected({{"isSave", "0"}, {"department", ""}, {"state", ""}}));
    EXPECT_EQ(Waiting(panel.Bridge()).last(), QStringLiteral("SetRefreshSetting(1)"));

    // The page's own count passes through the bridge; more rows than colleagues stretch the total.
    panel.Bridge()->OnViewCountChanged(20);
    // The total is the larger of the count and the colleagues: 20 against 13 gives 20/20. The next
    // count of 5 gives 5/13, so the stretched total is worked out each time and not kept.
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("20/20"));
    panel.Bridge()->OnViewCountChanged(5);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("5/13"));
}

// With a tab of its own that is not the current one, the monitor panel ignores INIT_DATA
// altogether. It does not keep it for later as the history and track panels keep a selection, so
// the data has to be sent again once the tab is shown.
TEST_F(PagesBridge, MonitorPageOnAnotherTabWaitsForItsTab)
{
    UICustomerMonitorWidgetPanel panel;
    QSignalSpy texts(&panel, &UICustomerMonitorWidgetPanel::S_CustomerViewCountChanged);
    panel.SetTabType(E_TAB_MONITORCUSTOMER);
    panel.SetCurrentTabType(E_TAB_CHATLIST);
    const int before = panel.Bridge()->PendingCount();
    panel.UpdateObject(QStringLiteral("INIT_DATA"), nullptr);
    EXPECT_EQ(texts.count(), 0);
    EXPECT_EQ(panel.Bridge()->PendingCount(), before);

    // Once the bus announces its tab, the page takes the data.
    emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_CHATLIST, E_TAB_MONITORCUSTOMER);
    // The tab change alone sends nothing: exactly one text and three calls are expected, all from
    // this second INIT_DATA.
    panel.UpdateObject(QStringLiteral("INIT_DATA"), nullptr);
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(WaitingNames(panel.Bridge()).mid(before),
              QStringList({"InitData", "SetFilterSetting", "SetRefreshSetting"}));
}

// What the page reports is laid over the stored filter member by member: a member it leaves out
// keeps its value, and one not known before is added.
TEST_F(PagesBridge, FilterChangesMergeIntoTheStoredFilter)
{
    MonitorBridge monitor;
    JsNewCustomerMonitorHelper& bridge = monitor.bridge;
    CommInfo stored;
    stored.SetValueByKey(QStringLiteral("isSave"), QStringLiteral("1"));
    stored.SetValueByKey(QStringLiteral("department"), QStringLiteral("d1"));
    stored.SetValueByKey(QStringLiteral("state"), QStringLiteral("2"));
    Personal()->SetMonitorCustomerFilterSetting(stored);

    bridge.OnFilterSettingChanged(QStringLiteral(R"({"state": "3", "extra": "x"})"));
    // Broken JSON, an array, an empty text and a bare string are all valid calls from the page but
    // no object; each must leave the stored filter as it was.
    for (const char* bad : {"{not json", "[\"state\", \"9\"]", "", "\"state\""})
        bridge.OnFilterSettingChanged(QString::fromLatin1(bad));
    const CommInfo* merged = Personal()->GetMonitorCustomerFilterSetting();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetValueByKey(QStringLiteral("department")), QStringLiteral("d1"));
    EXPECT_EQ(merged->GetValueByKey(QStringLiteral("state")), QStringLiteral("3"));
    EXPECT_EQ(merged->GetValueByKey(QStringLiteral("extra")), QStringLiteral("x"));

    // Values go back to the page as JSON we wrote, line separators escaped.
    bridge.OnFilterSettingChanged(QStringLiteral("{\"department\": \"a\u2028b</script>\"}"));
    bridge.SetFilterSetting();
    // U+2028 may stand raw in JSON, but older JavaScript takes it for a line end inside a string
    // literal, and the call would not parse. It must travel escaped and still read back as the
    // same character.
    const QString call = Waiting(&bridge).last();
    EXPECT_FALSE(call.contains(QChar(0x2028)));
    EXPECT_EQ(LastArgument(&bridge, "SetFilterSetting").value("department").toString(),
              QStringLiteral("a\u2028b</script>"));
}

// The setting is stored as text but written into a script call as a bare number, so the stored
// text must never be copied into the call as it stands.
TEST_F(PagesBridge, RefreshSettingIsOnlyEverTheNumberOneOrZero)
{
    MonitorBridge monitor;
    JsNewCustomerMonitorHelper& bridge = monitor.bridge;
    bridge.SetRefreshSetting();
    bridge.OnRefreshSetting(false);
    EXPECT_EQ(Other(JsNewCustomerMonitorHelper::RefreshSettingKey), QStringLiteral("0"));
    bridge.SetRefreshSetting();
    bridge.OnRefreshSetting(true);
    bridge.SetRefreshSetting();
    // Pasted in unchanged, this text would turn the call into two statements. Anything like it has
    // to count as the default, 1.
    SetOther(JsNewCustomerMonitorHelper::RefreshSettingKey, QStringLiteral("0);alert(1"));
    bridge.SetRefreshSetting();
    // In order: nothing stored gives 1, false gives 0, true gives 1, the odd text gives 1. Four
    // entries also show that OnRefreshSetting itself queues no call back to the page.
    EXPECT_EQ(Waiting(&bridge), QStringList({"SetRefreshSetting(1)", "SetRefreshSetting(0)", "SetRefreshSetting(1)",
                                             "SetRefreshSetting(1)"}));
}

// The bridge strips the spaces around the id and asks the agent; a "no" ends it there. On a "yes"
// it sends the logout command and then has the page mark the colleague as offline.
TEST_F(PagesBridge, ForcedLogoutAsksFirstAndActsOnlyOnConfirmation)
{
    Grant({QStringLiteral("chatMonitor")});
    MonitorBridge monitor;
    JsNewCustomerMonitorHelper& bridge = monitor.bridge;

    AnswerQuestions(false);
    bridge.OnLogout(QStringLiteral("  agent-7 "));
    EXPECT_EQ(m_questions, QStringList({QStringLiteral("确认强制该客服下线？")}));
    EXPECT_TRUE(Commands().isEmpty());
    // After a refusal the page must not be told either, or it would show a colleague as offline
    // who is still logged in.
    EXPECT_TRUE(Waiting(&bridge).isEmpty());

    AnswerQuestions(true);
    bridge.OnLogout(QStringLiteral("  agent-7 "));
    EXPECT_EQ(Commands(), QStringList({"DoLogoutSystem(agent-7)"}));
    // The id is handed over as a quoted string and in its stripped form, the same as in the
    // command.
    EXPECT_EQ(Waiting(&bridge), QStringList({"determineOffline(\"agent-7\")"}));
}

// Both checks come before the question: nobody is asked to confirm something that cannot be done.
TEST_F(PagesBridge, ForcedLogoutNeedsThePermissionAndAnId)
{
    Grant({QStringLiteral("AcceptChat")});
    MonitorBridge monitor;
    JsNewCustomerMonitorHelper& bridge = monitor.bridge;
    // The answer is set to "yes" so that a question asked by mistake would lead to a command and
    // be noticed.
    AnswerQuestions(true);
    bridge.OnLogout(QStringLiteral("agent-8"));
    bridge.OnLogout(QStringLiteral("   "));
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_TRUE(Commands().isEmpty());
    // Two calls, one tip: the missing permission is reported, a blank id is passed over in
    // silence.
    EXPECT_EQ(Tips(), QStringList({QStringLiteral("您没有该操作的权限！")}));
}

// Colleagues may be forced offline, not the agent himself: the bridge refuses
// his id without asking (his row of the page offers no button either).
TEST_F(PagesBridge, TheAgentCannotForceHimselfOffline)
{
    Grant({QStringLiteral("chatMonitor")});
    AnswerQuestions(true);
    MonitorBridge monitor;
    // The space in front checks that the id is stripped before it is compared with the agent's
    // own; compared as it came, it would pass for a colleague.
    monitor.bridge.OnLogout(QStringLiteral(" ") + QString::fromLatin1(PagesTest::kAgent));
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Waiting(&monitor.bridge).isEmpty());

}

// The page may ask for a logout but must not be able to supply the answer itself, so the bridge
// shows it OnLogout and not the method that takes the result.
TEST_F(PagesBridge, TheLogoutAnswerIsNotCallableFromThePage)
{
    Grant({QStringLiteral("chatMonitor")});
    UICustomerMonitorWidgetPanel panel;
    TV_TRY_ASSERT_TRUE(panel.Bridge()->IsLoaded(), TvTestTime::Scaled(10000));
    UIWebView* view = panel.WebView();
    EXPECT_EQ(ChatPagesTest::Js(view, "typeof customerMonitorObj.OnLogout").toString(), QStringLiteral("function"));
    EXPECT_EQ(ChatPagesTest::Js(view, "typeof customerMonitorObj.R_OnLogoutResultOK").toString(),
              QStringLiteral("undefined"));
    // Calling an undefined member throws in JavaScript; the catch keeps that out of the way, as
    // what counts is that no command follows.
    ChatPagesTest::Js(view, "try { customerMonitorObj.R_OnLogoutResultOK(true); } catch (e) {}");
    EXPECT_TRUE(Commands().isEmpty());

    // The page's own forced-logout button goes through the question.
    AnswerQuestions(true);
    // The first two are functions of the page, called as the bridge would call them. If either
    // threw, OnLogout would not be reached and the command expected below would be missing.
    ChatPagesTest::Js(view, "SetRefreshSetting(0); determineOffline('x');"
                            "customerMonitorObj.OnLogout('agent-9');");
    EXPECT_EQ(Commands(), QStringList({"DoLogoutSystem(agent-9)"}));
    EXPECT_FALSE(ChatPagesTest::Js(view, "document.getElementById('autoRefresh').checked").toBool());
}

namespace {

// The history page as the client ships it, loaded in the view, with its
// shared script ready.
void LoadHistoryPage(QWebView* view, QWebFrame** frame)
{
    const QString page = QCoreApplication::applicationDirPath() + QStringLiteral("/html/messageRecordAll.html");
    // The spy is set up before the load starts. A load that finishes within load() is found by the
    // count, since wait() would only notice a later signal.
    QSignalSpy loaded(view->page(), &QWebPage::loadFinished);
    view->load(QUrl::fromLocalFile(page));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(TvTestTime::Scaled(10000)));
    *frame = view->page()->mainFrame();
    // loadFinished is also sent for a load that failed, so the presence of the shared script's
    // object is the real proof. The asserts leave only this function, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ((*frame)->evaluateJavaScript("typeof TvPage").toString(), "object") << page.toStdString();
}

} // namespace

// The history, track and colleague-monitor pages show a text of any length at
// once: its head and a mark that it goes on.
TEST(PagesLongTexts, AHugeTextShowsItsHeadWithAMark)
{
    QWebView view;
    view.resize(600, 400);
    QWebFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadHistoryPage(&view, &frame));
    // 20000 characters is the longest text shown whole. Beyond it the page may show the first
    // 20000 and up to 100 more for the mark.
    const struct
    {
        int length;
        int shownAtMost;
    } cases[] = {{20000, 20000}, {1000000, 20100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Joining an array of n + 1 empty items gives n letters, so the long text is made inside
        // the page and need not be passed in as a script of a million characters.
        const QString shown =
            frame->evaluateJavaScript(QStringLiteral("(function(){ var e = TvPage.el('div', 'content', new Array(%1).join('y'));"
                                                     " document.body.appendChild(e); return e.textContent; })()")
                                          .arg(c.length + 1))
                .toString();
        EXPECT_LE(shown.size(), c.shownAtMost);
        EXPECT_TRUE(shown.startsWith(QString(qMin(c.length, 20000), QLatin1Char('y'))));
        // The mark names the full length, such as 1000000. The text itself has no digits, so not
        // finding the number at 20000 means that no mark was added.
        EXPECT_EQ(shown.contains(QString::number(c.length)), c.length > 20000);
    }
}

// The pages show a name's head only, as the client's views do: at most 256
// characters, cut on a character boundary with "…".
TEST(PagesLongTexts, ANameShowsItsHeadOnly)
{
    QWebView view;
    QWebFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadHistoryPage(&view, &frame));
    // One visible character that takes two UTF-16 units, the units in which both QString and
    // JavaScript count length.
    const QString pair = QStringLiteral("\U0001F600");
    const QString ellipsis(QChar(0x2026));
    // The ellipsis counts towards the 256: 257 characters become 255 and the mark. In the last
    // case, 258 units long, a cut after 255 would split the first pair, so the cut moves back to
    // 254.
    const struct
    {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"short", QStringLiteral("王先生"), QStringLiteral("王先生")},
        {"256", QString(256, QChar(0x540D)), QString(256, QChar(0x540D))},
        {"257", QString(257, QChar(0x540D)), QString(255, QChar(0x540D)) + ellipsis},
        {"a million", QString(1 << 20, QLatin1Char('n')), QString(255, QLatin1Char('n')) + ellipsis},
        {"a pair across the cut", QString(254, QLatin1Char('n')) + pair + pair,
         QString(254, QLatin1Char('n')) + ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is pasted between single quotes, so a new case must not contain a quote, a
        // backslash or a line break.
        frame->evaluateJavaScript(QStringLiteral("var probeName = '%1';").arg(c.in));
        EXPECT_EQ(frame->evaluateJavaScript("TvPage.nameHead(probeName)").toString(), c.out);
    }
}

// A line of thousands of characters on the history and track pages, one
// unbroken run or words, wraps inside the view and stays the whole text as
// written (what the agent copies).
TEST(PagesLongTexts, ALongLineWrapsInsideTheViewAndStaysWhole)
{
    QWebView view;
    view.resize(400, 300);
    QWebFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadHistoryPage(&view, &frame));
    const QString pair = QStringLiteral("\U0001F600");
    // Each line is 5000 UTF-16 units long: the address, for instance, has 28 characters before its
    // 4972 letters. Between them they cover runs without a break, words, a link, surrogate pairs
    // and a change of script.
    const QString cases[] = {QString(5000, QLatin1Char('a')), QStringLiteral("word ").repeated(1000),
                             QStringLiteral("https://shop.example/item?q=") + QString(4972, QLatin1Char('b')),
                             pair.repeated(2500), QStringLiteral("商品") + QString(4998, QLatin1Char('c'))};
    for (const QString& line : cases) {
        SCOPED_TRACE(line.left(40).toStdString());
        // The line goes into the element that holds the records, so the page's own styles for it
        // decide the wrapping. As with the names, the text must be free of quotes and backslashes.
        frame->evaluateJavaScript(QStringLiteral("var probeLine = TvPage.el('div', 'content', probeText);"
                                                 "document.getElementById('records').appendChild(probeLine);")
                                      .replace(QStringLiteral("probeText"),
                                               QStringLiteral("'") + line + QStringLiteral("'")));
        EXPECT_EQ(frame->evaluateJavaScript("probeLine.textContent").toString(), line);
        // Many rows high, none of them past the right edge.
        EXPECT_GT(frame->evaluateJavaScript("probeLine.offsetHeight").toInt(), 10 * 12);
        // Content wider than its box makes scrollWidth exceed clientWidth; the check after it asks
        // the same of the whole page, which must not need scrolling sideways.
        EXPECT_LE(frame->evaluateJavaScript("probeLine.scrollWidth").toInt(),
                  frame->evaluateJavaScript("probeLine.clientWidth").toInt());
        EXPECT_LE(frame->contentsSize().width(), frame->geometry().width());
        // Taken out again so that the next line is measured alone and a wide one could not spoil
        // the page width for those after it.
        frame->evaluateJavaScript("probeLine.parentNode.removeChild(probeLine);");
    }
}
