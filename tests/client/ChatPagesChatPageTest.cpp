/*
 * Loads the chat page into a real web view, drives it through a JsNewChatHelper, and reads the
 * result back by running script expressions in the page. The fixture's order matters: agent and
 * emoticons first, then view, page object, helper and chat item, then the load. A test builds a
 * message, hands it to the helper and looks at the newest transcript line, its computed style or
 * its box. Hiding of mobile numbers and the card tip are set through a service reached from a
 * singleton, so tests that change them also set them back. Work that ends later, such as loading,
 * scrolling and downloads, is waited for with scaled timeouts.
 */
#include "ChatPagesTestSupport.h"
#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "GToviraFramework.h"
#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "TestSupport.h"
#include "UISingleton.h"
#include "UIContactInfo.h"
#include "UITrackInfo.h"
#include "UtilsHelper.h"
#include "WebTestHttpServer.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QUrl>

#include <gtest/gtest.h>

#include <json/value.h>
#include <json/writer.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using ChatPagesTest::Js;

namespace {

// Also set as the chat item's CustomerID in SetUp, so the agent himself holds the chat unless a
// test names another holder.
const char kAgentId[] = "agent-0001";
// Serves as the id of the chat partner in the item and as the sender of his messages; a line from
// this sender is expected on the visitor's side.
const char kVisitorId[] = "visitor-1234567890123456789";
// Transcript lines and system lines, in page order.
const char kLines[] = "'#records .line, #records .system'";

// One chat page in a web view, ready once the page has reported so.
class ChatPagesChatPageTest : public ::testing::Test
{
protected:
    // The steps depend on one another: the name must be set before JsSetUserInfo, which sends the
    // logged-in agent's name to the page, and the item must be given before Load, because a helper
    // without an item loads nothing. A failed ASSERT here keeps the test body from running, while
    // TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_emotionDir.isValid());
        ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent(kAgentId, QStringLiteral("王小明")));
        // The second code begins with a markup character, so finding emoticons and escaping text
        // have to get along: "<3" must become a picture while "<b>" beside it stays text.
        ChatPagesTest::SetEmotions(m_emotionDir.path(), {{"/smile", "smile.gif"}, {"<3", "heart.gif"}});
        m_view.reset(new UIWebView);
        m_view->resize(600, 400);
        // The engine's view is laid out only when shown: sized before its page comes.
        QWebView* engine = ChatPagesTest::EngineOf(m_view.get());
        engine->resize(600, 400);
        // The view's child, so it goes with the view.
        m_console = new ChatPagesTest::ConsoleRecordingPage(engine);
        engine->setPage(m_console);
        // Comes after setPage, since signal connections made to the engine's former page object
        // would not carry over to the recording page.
        m_view->FollowPage();
        m_page.reset(new JsNewChatHelper);
        m_page->BindWebView(m_view.get(), "chatHistory");
        m_page->JsSetUserInfo(kAgentId, "ignored");
        // The id "chat-1" is the one JsCurrentChatRecorder must be given for its lines to be
        // taken. Kind 2 reaches the page as "visitor"; elsewhere kind 1 gives "customer", and kind
        // 3 is a page of its own that gets no init.
        m_item.SetBaseInfo(kVisitorId, "static-1", "chat-1", QStringLiteral("访客A"), 2, ECHATITEMSTATE(2));
        m_item.SetValueByKey("CustomerID", kAgentId);
        m_page->JsInit(&m_item);
        m_page->Load(UISingleton<GToviraFramework>::GetInstance()->GetHtmlPagePath("chat"));
        // Loading finishes in the event loop, so the fixture waits up to a scaled ten seconds.
        // Going on earlier would let tests read a document that is not there yet.
        TV_TRY_ASSERT_TRUE(m_page->IsLoaded(), TvTestTime::Scaled(10000));
    }

    // No test may leave a script error (or any console line) behind on the page.
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped before making the page, and TearDown runs
        // in that case too.
        if (m_console) {
            EXPECT_TRUE(m_console->lines.isEmpty()) << m_console->lines.join('\n').toStdString();
        }
    }

    // Builds a message with a fresh id and the fixed time 09:08:07, which lets tests compare a
    // line's whole head. Many callers pass get() of the temporary, so that message lives just
    // until the end of the statement; a test that needs its id or text afterwards keeps the
    // pointer in a variable.
    std::unique_ptr<MMessageItemData> Message(int type, const QString& from, const QString& text)
    {
        auto message = std::make_unique<MMessageItemData>();
        // Counted up before use, so a test's first message is "m1" and its second "m2". The count
        // starts again with each test, because the test framework makes a new fixture object for
        // each one.
        message->SetMsgId(QString("m%1").arg(++m_messages));
        message->SetMsgType(type);
        message->SetFromUserId(from);
        message->SetChatUserId(kVisitorId);
        message->SetMsgTime(QDateTime(QDate(2026, 12, 12), QTime(9, 8, 7)));
        // Type 7 carries its text as content. The other types used here, such as 6 and 10, carry
        // an address or a path, which belongs in the file name.
        if (type == 7)
            message->SetContent(text);
        else
            message->SetFileName(text);
        return message;
    }

    // Evaluates the expression with e bound to the newest transcript or system line. The
    // expression goes into the script as it is, so it must be valid script. With no line on the
    // page e is undefined, and reading a member of it is a script error. Both places are filled by
    // one arg call, so a percent sign with a digit in the expression is not taken for a place to
    // fill.
    QVariant LastLine(const QString& expression)
    {
        return Js(m_view.get(), QString("(function(){ var all = document.querySelectorAll(%1), e = all[all.length - 1];"
                                        " return %2; })()")
                                    .arg(kLines, expression));
    }
    // System lines count as well as messages, so a test expecting a number here must include both.
    int LineCount() { return Js(m_view.get(), QString("document.querySelectorAll(%1).length").arg(kLines)).toInt(); }

    // Declared first and so destroyed last: the home stays in place until the other members are
    // gone.
    TestSupport::ScopedHome m_home;
    QTemporaryDir m_emotionDir;
    std::unique_ptr<UIWebView> m_view;
    // Not owned here: the engine is its parent and deletes it.
    ChatPagesTest::ConsoleRecordingPage* m_console = nullptr;
    // Declared after the view, so the helper is destroyed first, while the view it is bound to
    // still exists.
    std::unique_ptr<JsNewChatHelper> m_page;
    // The helper gets this object's address. A test that changes the holder afterwards passes the
    // item to JsInit again.
    MChatItemData m_item;
    int m_messages = 0;
};

// What JsInit and JsSetUserInfo were given before the load must be on the page after it. The name
// that comes back is the logged-in agent's, not the "ignored" passed as the second argument.
TEST_F(ChatPagesChatPageTest, ThePageKnowsTheAgentAndTheChat)
{
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-agentid')").toString(), kAgentId);
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-chattype')").toString(), "visitor");
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-chatuserid')").toString(), kVisitorId);
    EXPECT_EQ(m_page->GetUserInfo(), BaseJsCommonHelper::JsonObjectText({{"userid", kAgentId}, {"name", "王小明"}}));
}

TEST_F(ChatPagesChatPageTest, SentAndReceivedTextsAppendLinesOnTheirSides)
{
    m_page->AddSendMessage(Message(7, kAgentId, QStringLiteral("您好，请问有什么可以帮您？")).get());
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(LastLine("e.className").toString(), "line customer");
    // The head is the name, two blanks and the time of day, without the date.
    EXPECT_EQ(LastLine("e.querySelector('.head').textContent").toString(), QStringLiteral("王小明  09:08:07"));
    EXPECT_EQ(LastLine("e.querySelector('.content').textContent").toString(), QStringLiteral("您好，请问有什么可以帮您？"));

    m_page->AddReceiveMessage(Message(7, kVisitorId, QStringLiteral("我想问 /smile 价格 /smile")).get());
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(LastLine("e.className").toString(), "line visitor");
    EXPECT_EQ(LastLine("e.getAttribute('data-msgid')").toString(), "m2");
    EXPECT_EQ(LastLine("e.querySelectorAll('.content img').length").toInt(), 2);
    EXPECT_TRUE(LastLine("e.querySelector('.content img').getAttribute('src')")
                    .toString()
                    .endsWith(UtilsHelper::GetAppDirPath() + "/Emotion/smile.gif"));
    // A picture adds nothing to textContent, so the blanks on both sides of the first "/smile" now
    // stand together, and the text ends with the blank that stood before the second one.
    EXPECT_EQ(LastLine("e.querySelector('.content').textContent").toString(), QStringLiteral("我想问  价格 "));
}

// A name of a million characters reaches every page it appears on: each page
// gets what it can show of it, never the whole.
TEST_F(ChatPagesChatPageTest, NamesReachThePageCutToWhatItShows)
{
    const QString huge(1000000, QChar(0x540D));
    // The mark counts toward the length: kPageNameLength - 1 characters of the name and the
    // ellipsis make kPageNameLength together.
    const QString shown = QString(BaseJsCommonHelper::kPageNameLength - 1, QChar(0x540D)) + QChar(0x2026);
    ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent(kAgentId, huge));
    // The new name reaches the page through this call, so it is repeated after the logged-in agent
    // has changed.
    m_page->JsSetUserInfo(kAgentId, "ignored");
    m_page->AddSendMessage(Message(7, kAgentId, QStringLiteral("您好")).get());
    EXPECT_EQ(LastLine("e.querySelector('.head').textContent").toString(), shown + QStringLiteral("  09:08:07"));
    EXPECT_EQ(m_page->GetUserInfo(), BaseJsCommonHelper::JsonObjectText({{"userid", kAgentId}, {"name", shown}}));

    m_page->AddChatActionInfo(3, huge);
    // An action line begins with the current time, so the test compares its end.
    EXPECT_TRUE(LastLine("e.textContent").toString().endsWith(shown + QStringLiteral("接受了您的对话邀请。")));

    JsVisitorPageInfo info;
    info.cusName = huge;
    m_page->JsSetVisitorInfo(info, {});
    const QString details = Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString();
    EXPECT_TRUE(details.contains(shown));
    // A loose bound that is still far below the million characters of the name. It shows that the
    // details hold no second, uncut copy.
    EXPECT_LT(details.size(), 10000);
}

// A visitor named by a mobile number shows in the page as in the lists:
// hidden when the company hides numbers, whole when it does not.
TEST_F(ChatPagesChatPageTest, NamesHideMobileNumbersWhenTheCompanyDoes)
{
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    settings->MobileHiddenTime(QStringLiteral("0"));
    // Hiding keeps the first three and the last four digits and puts four stars for the four
    // between: 13912345678 becomes 139****5678. The length stays eleven.
    for (const auto& [hidden, shown] : {std::pair<const char*, const char*>{"1", "139****5678"}, {"0", "13912345678"}}) {
        SCOPED_TRACE(hidden);
        settings->MobileHidden(QString::fromLatin1(hidden));
        const QString expected = QString::fromLatin1(shown);
        EXPECT_EQ(BaseJsCommonHelper::PageName(QStringLiteral("13912345678")), expected);
        // Each pass adds a line, and LastLine reads the newest, so the line of the former pass
        // does not disturb the check.
        m_page->AddChatActionInfo(3, QStringLiteral("13912345678"));
        EXPECT_TRUE(LastLine("e.textContent").toString().endsWith(expected + QStringLiteral("接受了您的对话邀请。")));
        JsVisitorPageInfo info;
        info.cusName = QStringLiteral("13912345678");
        m_page->JsSetVisitorInfo(info, {});
        EXPECT_TRUE(Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString().contains(expected));
    }
    // Only the head of a huge name is looked at, and it is still cut.
    settings->MobileHidden(QStringLiteral("1"));
    const QString huge = QStringLiteral("13912345678") + QString(1000000, QChar(0x540D));
    EXPECT_TRUE(BaseJsCommonHelper::PageName(huge).startsWith(QStringLiteral("139****5678")));
    // Hiding leaves the length as it was and the cut counts the ellipsis, so the result is exactly
    // kPageNameLength long.
    EXPECT_EQ(BaseJsCommonHelper::PageName(huge).size(), BaseJsCommonHelper::kPageNameLength);
    // The service hangs on a singleton, so a value left at "1" would also hide numbers in tests
    // that run later in the same process.
    settings->MobileHidden(QStringLiteral("0"));
}

// The chat's earlier lines from the service and a handed-over chat's history
// show as the lines that arrive live: mobile numbers in texts, names and file
// names hidden when the company hides them; a file's address stays as it is.
TEST_F(ChatPagesChatPageTest, EarlierAndHandedOverLinesHideMobileNumbersWhenTheCompanyDoes)
{
    // Makes the text of a JSON array with one record. Both routes below take the same text; the
    // handed-over one wants its UTF-8 bytes written as hex.
    const auto recordList = [](const QJsonObject& record) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact));
    };
    const struct
    {
        const char* name;
        // The lambdas hold this and recordList by reference, which holds good because the table is
        // used within this test alone.
        std::function<void(const QJsonObject&)> give;
    } routes[] = {
        {"record list", [&](const QJsonObject& r) { m_page->JsCurrentChatRecorder("chat-1", recordList(r)); }},
        {"handed over", [&](const QJsonObject& r) { m_page->AddTransferMessages(recordList(r).toUtf8().toHex()); }},
    };
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    settings->MobileHiddenTime(QStringLiteral("0"));
    const QString text = QStringLiteral("我手机 13912345678，或 15800001111");
    // The expected texts hold Chinese characters, so they are read as UTF-8. Both numbers in one
    // body must be hidden, and the comma between them must stay.
    for (const auto& [hidden, shownText, shownName, shownFile] :
         {std::tuple<const char*, const char*, const char*, const char*>{"1", "我手机 139****5678，或 158****1111",
                                                                        "137****1111", "139****5678.xls"},
          {"0", "我手机 13912345678，或 15800001111", "13700001111", "13912345678.xls"}}) {
        settings->MobileHidden(QString::fromLatin1(hidden));
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.name) + " hidden " + hidden);
            // A record with a fromName shows that name in the head. It equals the sender id here,
            // so the number is hidden whichever of the two the head is made from.
            route.give({{"from", "13700001111"}, {"fromName", "13700001111"}, {"type", "message"}, {"body", text},
                        {"time", "10:00:01"}});
            EXPECT_EQ(LastLine("e.querySelector('.content').textContent").toString(), QString::fromUtf8(shownText));
            EXPECT_TRUE(LastLine("e.querySelector('.head').textContent").toString().startsWith(QString::fromUtf8(shownName)));
            route.give({{"from", "a"}, {"type", "file"}, {"body", "http://h/f/13912345678.xls"}, {"time", "10:00:02"}});
            EXPECT_EQ(LastLine("e.querySelector('.content .file').textContent").toString(),
                      QString::fromLatin1(shownFile));
        }
    }
    settings->MobileHidden(QStringLiteral("0"));
}

// Who wrote a line decides its side, whichever way it comes: the agent's own
// on his side; a colleague's (one the agent knows, or the agent who holds the
// chat) on the agents' side, marked as a colleague's; the visitor's and
// anybody else's on the visitor's side.
TEST_F(ChatPagesChatPageTest, EachSendersLinesAreDrawnOnHisSide)
{
    // There are two ways to count as a colleague, and the test uses a separate id for each:
    // colleague-8002 is known to the colleague service, while holder-8004 is named just as the
    // chat's holder.
    UIContactInfo colleague;
    colleague.UserId(QStringLiteral("colleague-8002"));
    DbUiService::GetInstance()->ColleagueService()->AddColleagueMember(&colleague);
    // SetUp made the agent himself the holder. Another id is put in his place, and JsInit is
    // called again with the changed item.
    m_item.SetValueByKey("CustomerID", "holder-8004");
    m_page->JsInit(&m_item);
    const auto recordList = [](const QString& from, const char* type, const QString& body) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{
                                                   {"from", from}, {"type", type}, {"body", body}, {"time", "10:00:01"}}})
                                     .toJson(QJsonDocument::Compact));
    };
    // Two live routes and two routes from JSON, each taking a sender id alone, so that every
    // sender below can be tried on every route.
    const struct
    {
        const char* name;
        std::function<void(const QString&)> give;
    } routes[] = {
        {"live text", [&](const QString& from) { m_page->AddReceiveMessage(Message(7, from, QStringLiteral("你好")).get()); }},
        {"live file", [&](const QString& from) { m_page->AddReceiveMessage(Message(6, from, "http://h/f/a.xls").get()); }},
        {"record list", [&](const QString& from) { m_page->JsCurrentChatRecorder("chat-1", recordList(from, "message", "好")); }},
        {"handed over", [&](const QString& from) {
             m_page->AddTransferMessages(recordList(from, "message", QStringLiteral("转给你")).toUtf8().toHex());
         }},
    };
    // The stranger is neither in the colleague service nor the holder. He stands for the fallback,
    // which is the visitor's side.
    const struct
    {
        QString sender;
        const char* classes;
    } senders[] = {{QString::fromLatin1(kVisitorId), "line visitor"},
                   {QStringLiteral("colleague-8002"), "line customer colleague"},
                   {QStringLiteral("holder-8004"), "line customer colleague"},
                   {QStringLiteral("stranger-1"), "line visitor"}};
    for (const auto& route : routes) {
        for (const auto& sender : senders) {
            SCOPED_TRACE(std::string(route.name) + " from " + sender.sender.toStdString());
            // The count is taken anew for each pass. Without the check that exactly one line came,
            // LastLine might read the line of the former sender and still find the right class.
            const int before = LineCount();
            route.give(sender.sender);
            ASSERT_EQ(LineCount(), before + 1);
            EXPECT_EQ(LastLine("e.className").toString().toStdString(), sender.classes);
        }
    }
    // The agent's own line stays his, and a colleague's counts as nothing unread.
    m_page->AddSendMessage(Message(7, kAgentId, QStringLiteral("我来")).get());
    EXPECT_EQ(LastLine("e.className").toString(), "line customer");
    // Four routes times two senders on the visitor's side, the visitor and the stranger, make 8.
    // The agent's own line and the eight colleague lines must not be among them.
    EXPECT_EQ(Js(m_view.get(), "document.querySelectorAll('#records .line.visitor').length").toInt(), 8);
}

// What the visitor searched for is his own text: the search line and the
// details' keyword hide a mobile number in it when the company hides
// numbers; the address he came from is shown as it is.
TEST_F(ChatPagesChatPageTest, TheSearchKeywordHidesMobileNumbersWhenTheCompanyDoes)
{
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    settings->MobileHiddenTime(QStringLiteral("0"));
    for (const auto& [hidden, shown] : {std::pair<const char*, const char*>{"1", "手机139****5678"},
                                        {"0", "手机13912345678"}}) {
        SCOPED_TRACE(hidden);
        settings->MobileHidden(QString::fromLatin1(hidden));
        const QString expected = QString::fromUtf8(shown);
        // The words may come as KeyWord or as Searching. Both must give the same search line, so
        // each is filled in turn with the other left unset.
        for (const bool asKeyword : {true, false}) {
            UITrackInfo track;
            if (asKeyword)
                track.KeyWord(QStringLiteral("手机13912345678"));
            else
                track.Searching(QStringLiteral("手机13912345678"));
            track.CreateTime(QStringLiteral("1765699544000"));
            track.Url(QStringLiteral("http://s.example/q"));
            m_page->SearchRules(&track);
            // The comparison starts at the blank before the label and leaves open what stands in
            // front of it. The address in brackets is expected unchanged.
            EXPECT_TRUE(Js(m_view.get(), "document.getElementById('searchRules').textContent")
                            .toString()
                            .endsWith(QStringLiteral(" 搜索: %1 (http://s.example/q)").arg(expected)))
                << asKeyword;
        }
        JsVisitorPageInfo info;
        info.keyWord = QStringLiteral("手机13912345678");
        m_page->JsSetVisitorInfo(info, {});
        EXPECT_TRUE(Js(m_view.get(), "document.getElementById('visitorInfo').textContent")
                        .toString()
                        .contains(QStringLiteral("关键词：") + expected));
    }
    settings->MobileHidden(QStringLiteral("0"));
}

// A file the visitor sent named by a mobile number: its name and the tool tip
// of its link are his text, hidden when the company hides numbers, on every
// way a file line comes; a click still fetches the file at its whole address.
TEST_F(ChatPagesChatPageTest, FileNamesHideMobileNumbersAndTheirLinksFetchTheWholeAddress)
{
    // The name holds percent escapes, and the page is expected to show them as they are: they are
    // not decoded, and only the number after the hyphen changes.
    const QString address = QStringLiteral("http://h/f/%E5%8F%91%E7%A5%A8-13912345678.pdf");
    const auto recordList = [&] {
        return QString::fromUtf8(
            QJsonDocument(QJsonArray{QJsonObject{{"from", kVisitorId}, {"type", "file"}, {"body", address}}})
                .toJson(QJsonDocument::Compact));
    };
    const struct
    {
        const char* name;
        std::function<void()> give;
    } routes[] = {
        {"live", [&] { m_page->AddReceiveMessage(Message(6, kVisitorId, address).get()); }},
        {"record list", [&] { m_page->JsCurrentChatRecorder("chat-1", recordList()); }},
        {"handed over", [&] { m_page->AddTransferMessages(recordList().toUtf8().toHex()); }},
    };
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    settings->MobileHiddenTime(QStringLiteral("0"));
    // The link's title is the whole address with the number hidden in it; with hiding off it
    // equals the address itself.
    for (const auto& [hidden, name, title] :
         {std::tuple<const char*, const char*, QString>{"1", "%E5%8F%91%E7%A5%A8-139****5678.pdf",
                                                        "http://h/f/%E5%8F%91%E7%A5%A8-139****5678.pdf"},
          {"0", "%E5%8F%91%E7%A5%A8-13912345678.pdf", address}}) {
        settings->MobileHidden(QString::fromLatin1(hidden));
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.name) + " hidden " + hidden);
            route.give();
            EXPECT_EQ(LastLine("e.querySelector('.content .file').textContent").toString(), QString::fromLatin1(name));
            EXPECT_EQ(LastLine("e.querySelector('.content .file').title").toString(), title);
            // Made before the click so that it catches the opened address, and made anew in each
            // pass so that exactly one address is expected.
            ChatPagesTest::OpenedUrls opened;
            // Runs the link's own handler, as a click would, without needing a position on the
            // screen.
            LastLine("e.querySelector('.content .file').onclick()");
            ASSERT_EQ(opened.urls.size(), 1);
            // Compared in encoded form, so the escapes must survive the way from the page to the
            // opener. The address is whole even in the pass where name and title are hidden.
            EXPECT_EQ(QString::fromLatin1(opened.urls.at(0).toEncoded()), address);
        }
    }
    settings->MobileHidden(QStringLiteral("0"));
}

// Needs no page, so it runs without the fixture. The length counts UTF-16 units, and a longer name
// keeps n - 1 of them before the ellipsis.
TEST(ChatPagesPageName, CutsLongNamesOnACharacterBoundary)
{
    const int n = BaseJsCommonHelper::kPageNameLength;
    // One character made of two UTF-16 units, so a cut by units can fall into its middle.
    const QString pair = QString::fromUtf8(u8"\U0001F600");
    // Of n - 2 letters and two pairs, the first n - 1 units would end with half a pair; that half
    // is dropped and the result is one unit shorter than n. Of n - 3 letters and two pairs, the
    // first n - 1 units end just after a whole pair, so the result with its mark is n long. A name
    // of exactly n units gets no mark.
    const struct
    {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("访客A"), QStringLiteral("访客A")},
        {"exactly the length", QString(n, 'a'), QString(n, 'a')},
        {"one more", QString(n + 1, 'a'), QString(n - 1, 'a') + QChar(0x2026)},
        {"pair across the cut", QString(n - 2, 'a') + pair + pair, QString(n - 2, 'a') + QChar(0x2026)},
        {"pair before the cut", QString(n - 3, 'a') + pair + pair, QString(n - 3, 'a') + pair + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseJsCommonHelper::PageName(c.in), c.out) << c.name;
}

// The page is read as one joined string of ids and system texts. A missing line, a doubled one or
// two that changed places would each make it differ.
TEST_F(ChatPagesChatPageTest, ALongChatKeepsEveryLineOnceAndInOrder)
{
    // Enough lines to fill several of the page's blocks at each level.
    QStringList expected;
    for (int i = 1; i <= 600; ++i) {
        // Six system lines, at 100, 200 and so on up to 600, stand among the messages, each before
        // the message of the same number: m99, system 100, m100. They take no message id, so the
        // ids still follow i.
        if (i % 100 == 0) {
            m_page->AddSystemInfo(QString("system %1").arg(i));
            expected << QString("system %1").arg(i);
        }
        m_page->AddReceiveMessage(Message(7, kVisitorId, QString("text %1").arg(i)).get());
        expected << QString("m%1").arg(i);
    }
    // System lines are told by their text and messages by their id. One script collects the whole
    // list, so the view is asked once and not some six hundred times.
    const QString shown =
        Js(m_view.get(), QString("Array.prototype.map.call(document.querySelectorAll(%1), function (e) {"
                                 " return e.className === 'system' ? e.textContent : e.getAttribute('data-msgid');"
                                 " }).join(',')")
                             .arg(kLines))
            .toString();
    EXPECT_EQ(shown, expected.join(','));
}

// A line of thousands of characters without a blank, in either style: it
// wraps inside the view, and the text shown and copied is the text as written
// (markup, entities, emoticons and character pairs included).
TEST_F(ChatPagesChatPageTest, LongRunsWithoutABreakWrapInsideTheViewAndCopyUnchanged)
{
    const QString pair = QString::fromUtf8(u8"\U0001F600");
    QString pairs;
    // 2500 pairs are 5000 UTF-16 units, as long as the other cases, and a break at an odd place
    // would split a character.
    for (int i = 0; i < 2500; ++i)
        pairs += pair;
    const struct
    {
        const char* name;
        QString text;
        QString shown; // empty: the text
        // How many emoticon pictures the text must give. The one in the markup case stands inside
        // a long run, and its code is missing from the text expected on the page.
        int pictures;
    } cases[] = {
        {"letters", QString(5000, QLatin1Char('a')), QString(), 0},
        {"address", QStringLiteral("http://shop.example/") + QString(4980, QLatin1Char('q')), QString(), 0},
        {"markup and emoticon inside", QString(2000, QLatin1Char('x')) + QStringLiteral("&amp;<b>\"'/smile")
                                           + QString(2000, QLatin1Char('y')),
         QString(2000, QLatin1Char('x')) + QStringLiteral("&amp;<b>\"'") + QString(2000, QLatin1Char('y')), 1},
        {"pairs", pairs, QString(), 0},
        {"chinese", QString(5000, QChar(0x5B57)), QString(), 0},
        {"short words around", QStringLiteral("看这个 ") + QString(5000, QLatin1Char('z')) + QStringLiteral(" 好吗"), QString(), 0},
    };
    const QString lastContent = "e.querySelector('.content')";
    // Both styles are tried because a bubble and a plain line take their width differently. The
    // setting changes the whole page, including lines from the first round.
    for (const bool bubble : {true, false}) {
        m_page->BubbleFlag(bubble);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bubble ? " bubble" : " text"));
            m_page->AddReceiveMessage(Message(7, kVisitorId, c.text).get());
            const QString shown = c.shown.isEmpty() ? c.text : c.shown;
            EXPECT_EQ(LastLine(lastContent + ".textContent").toString(), shown);
            EXPECT_EQ(LastLine(lastContent + ".querySelectorAll('img').length").toInt(), c.pictures);
            // Nothing reaches past the view's right edge, and the line wraps.
            const int width = Js(m_view.get(), "window.innerWidth").toInt();
            // scrollWidth covers the whole document, so a line that reached out on either pass
            // would show here, even if it were not the newest one.
            EXPECT_LE(Js(m_view.get(), "document.documentElement.scrollWidth").toInt(), width);
            EXPECT_LE(LastLine(lastContent + ".getBoundingClientRect().right").toDouble(), width);
            // Ten times the height of the head stands for "many rows". A run that was clipped or
            // kept on one row would pass the width checks but fail this one.
            EXPECT_GT(LastLine(lastContent + ".getBoundingClientRect().height").toDouble(),
                      10 * LastLine("e.querySelector('.head').getBoundingClientRect().height").toDouble());
            // No piece of the text ends inside a character pair.
            EXPECT_EQ(LastLine("(function(){ var w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT, null, false),"
                               " bad = 0; for (var n = w.nextNode(); n; n = w.nextNode()) {"
                               " var d = n.data; if (/^[\\udc00-\\udfff]|[\\ud800-\\udbff]$/.test(d)) ++bad; }"
                               " return bad; })()")
                          .toInt(),
                      0);
            // What the agent copies of the line is what was written.
            Js(m_view.get(), QString("(function(){ var all = document.querySelectorAll(%1), e = all[all.length - 1];"
                                     " window.getSelection().selectAllChildren(e.querySelector('.content')); })()")
                                 .arg(kLines));
            // Compares the engine's own idea of the selection, which is what a copy takes. Extra
            // characters put into the text to let it break would turn up here.
            EXPECT_EQ(ChatPagesTest::EngineOf(m_view.get())->page()->selectedText(), shown);
        }
    }
    // A long system line wraps inside the view as well.
    m_page->AddSystemInfo(QString(5000, QLatin1Char('s')));
    EXPECT_EQ(LastLine("e.textContent").toString(), QString(5000, QLatin1Char('s')));
    EXPECT_LE(Js(m_view.get(), "document.documentElement.scrollWidth").toInt(),
              Js(m_view.get(), "window.innerWidth").toInt());
}

// A message of any length reaches the page cut to what it shows, with a mark
// that it goes on; the message itself keeps the whole text.
TEST_F(ChatPagesChatPageTest, AHugeMessageReachesThePageCutWithAMarkAndStaysWhole)
{
    // For a body the length counts the text alone: n characters are kept and the mark comes after
    // them. A name, by contrast, gives up its last place to the mark.
    const int n = BaseJsCommonHelper::kPageBodyLength;
    const QString pair = QString::fromUtf8(u8"\U0001F600");
    // In the last case a cut after n units would fall inside the pair, which takes units n and n +
    // 1. The head therefore ends after n - 1 letters.
    const struct
    {
        const char* name;
        QString text;
        QString head; // what the page shows before the mark
    } cases[] = {
        {"a million letters", QString(1000000, QLatin1Char('a')), QString(n, QLatin1Char('a'))},
        {"a million chinese with blanks", QString(500000, QChar(0x5B57)) + QString(500000, QLatin1Char(' ')),
         QString(n, QChar(0x5B57))},
        {"pair across the cut", QString(n - 1, QLatin1Char('b')) + pair + QString(100, QLatin1Char('b')),
         QString(n - 1, QLatin1Char('b'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a variable, because the message is looked at again after the page has got its
        // text.
        auto message = Message(7, kVisitorId, c.text);
        m_page->AddReceiveMessage(message.get());
        const QString shown = LastLine("e.querySelector('.content').textContent").toString();
        EXPECT_TRUE(shown.startsWith(c.head));
        // Leaves fewer than 100 characters for the mark.
        EXPECT_LT(shown.size(), n + 100);
        // The mark names the length of the whole text in UTF-16 units: 1000000 for the first two
        // cases, n + 101 for the pair.
        EXPECT_TRUE(shown.mid(c.head.size()).contains(QString::number(c.text.size()))) << shown.mid(c.head.size()).toStdString();
        EXPECT_EQ(message->GetContent(), c.text);
    }
    // A text at the limit shows whole, without a mark.
    m_page->AddReceiveMessage(Message(7, kVisitorId, QString(n, QLatin1Char('c'))).get());
    EXPECT_EQ(LastLine("e.querySelector('.content').textContent").toString(), QString(n, QLatin1Char('c')));
    // System lines and the chat's record list from the service are cut alike.
    m_page->AddSystemInfo(QString(1000000, QLatin1Char('s')));
    EXPECT_LT(LastLine("e.textContent").toString().size(), n + 100);
    m_page->JsCurrentChatRecorder(
        "chat-1", QStringLiteral("[{\"from\":\"a\",\"type\":\"message\",\"body\":\"%1\",\"time\":\"1\"}]")
                      .arg(QString(1000000, QLatin1Char('r'))));
    const QString record = LastLine("e.querySelector('.content').textContent").toString();
    EXPECT_TRUE(record.startsWith(QString(n, QLatin1Char('r'))));
    EXPECT_LT(record.size(), n + 100);
}

// A file line shows the last part of its address. Type 3 and a null message add nothing, so one
// file and two pictures make the 3 lines counted at the end.
TEST_F(ChatPagesChatPageTest, FilesPicturesAndOtherTypes)
{
    m_page->AddSendMessage(Message(6, kAgentId, "http://files.example.com/docs/offer.pdf").get());
    EXPECT_EQ(LastLine("e.querySelector('.content .file').textContent").toString(), "offer.pdf");

    // The agent's own picture is its local file, shown as a file address
    // whatever its path holds.
    m_page->AddSendMessage(Message(10, kAgentId, "/tmp/screen_1.png").get());
    EXPECT_EQ(LastLine("e.querySelector('.content img.picture').getAttribute('src')").toString(),
              "file:///tmp/screen_1.png");
    // The blank and the number sign must be escaped: a bare "#" in an address starts a fragment,
    // and the picture would be looked for at "/tmp/a b".
    m_page->AddSendMessage(Message(10, kAgentId, "/tmp/a b#1/screen_2.png").get());
    EXPECT_EQ(LastLine("e.querySelector('.content img.picture').getAttribute('src')").toString(),
              "file:///tmp/a%20b%231/screen_2.png");

    m_page->AddSendMessage(Message(3, kAgentId, "not shown").get());
    m_page->AddReceiveMessage(nullptr);
    EXPECT_EQ(LineCount(), 3);
}

TEST_F(ChatPagesChatPageTest, AReceivedPictureShowsLoadingThenTheDownloadedFile)
{
    // A local server gives the download a known answer. The body need not be a real picture, since
    // the test compares the address in the page and the saved bytes, not what is drawn.
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    TestHttpResponse picture;
    picture.body = "picture bytes";
    server.Route("/img", picture);

    // Type 6 is a file, yet the ".png" in the query makes the page show it as a picture. The
    // message is kept because the saved file is named after its id.
    auto message = Message(6, kVisitorId, server.Url("/img?ext=.png&name=a"));
    m_page->AddReceiveMessage(message.get());
    const QString src = "e.querySelector('.content img.picture').getAttribute('src')";
    EXPECT_TRUE(LastLine(src).toString().endsWith("/images/loading.gif")) << LastLine(src).toString().toStdString();
    // Download directory, message id and the extension from the query: for this first message the
    // file is "m1.png".
    const QString saved = UtilsHelper::GetDownloadDir() + message->GetMsgId() + ".png";
    // The download ends in the event loop, and then the same line gets the file's address in place
    // of the loading picture, so the source is asked again until it changes.
    TV_TRY_ASSERT_EQ(LastLine(src).toString(), QUrl::fromLocalFile(saved).toString(QUrl::FullyEncoded),
                     TvTestTime::Scaled(5000));
    EXPECT_EQ(TestSupport::ReadAll(saved), QByteArray("picture bytes"));
}

// Four elements give four lines: a message, a file whose type is written "2", an object of unknown
// type and a bare number. An element that cannot be read still takes its place, so the order and
// the count stay those of the history.
TEST_F(ChatPagesChatPageTest, HandedOverHistoryGivesOneLinePerElementInOrder)
{
    const QByteArray history = R"([{"from":"colleague-9","chatid":"c","type":"message","body":"交接 /smile","time":"10:00:01"},
        {"from":"visitor-x","type":"2","body":"http://h/f/report.xls","time":"10:00:02"},
        {"type":"unknown"}, 5])";
    m_page->AddTransferMessages(QString::fromLatin1(history.toHex()));
    ASSERT_EQ(LineCount(), 4);
    const QString first = QString("document.querySelectorAll(%1)[0]").arg(kLines);
    // The record has no fromName, so the head shows the sender id.
    EXPECT_EQ(Js(m_view.get(), first + ".querySelector('.head').textContent").toString(), "colleague-9  10:00:01");
    EXPECT_EQ(Js(m_view.get(), first + ".querySelectorAll('img').length").toInt(), 1);
    EXPECT_EQ(Js(m_view.get(), QString("document.querySelectorAll(%1)[1].querySelector('.file').textContent").arg(kLines))
                  .toString(),
              "report.xls");

    // Text that is not hex, and hex that holds an object in place of an array, add no line and
    // leave the earlier ones alone.
    m_page->AddTransferMessages("zz-not-hex");
    m_page->AddTransferMessages(QString::fromLatin1(QByteArray(R"({"from":"a"})").toHex()));
    EXPECT_EQ(LineCount(), 4);
}

TEST_F(ChatPagesChatPageTest, SystemActionAndClosingLines)
{
    m_page->AddSystemInfo(QStringLiteral("系统提示：\"引号\""));
    EXPECT_EQ(LastLine("e.className").toString(), "system");
    EXPECT_EQ(LastLine("e.textContent").toString(), QStringLiteral("系统提示：\"引号\""));
    // The client's own "</br>" breaks a system line; the rest stays text.
    m_page->AddSystemInfo(QStringLiteral("百度信息：</br>\t\t搜索词：<b>耳机</b></br>\t\t渠道：PC"));
    // The two breaks are elements and so leave no trace in textContent, while the tabs and the
    // "<b>" tags are there as characters.
    EXPECT_EQ(LastLine("e.textContent").toString(), QStringLiteral("百度信息：\t\t搜索词：<b>耳机</b>\t\t渠道：PC"));
    EXPECT_EQ(LastLine("e.getElementsByTagName('br').length").toInt(), 2);
    EXPECT_EQ(LastLine("e.getElementsByTagName('b').length").toInt(), 0);

    m_page->AddChatActionInfo(0, QStringLiteral("访客A"));
    EXPECT_TRUE(LastLine("e.textContent").toString().endsWith(QStringLiteral(" 访客A正在和您进行对话...")));
    m_page->AddChatActionInfo(9, "x");
    // An action number without words still adds a line, an empty one: had none come, this would
    // read the words of the line before.
    EXPECT_EQ(LastLine("e.textContent").toString(), "");
    // A chat that began before its page was made tells its start at that time.
    m_page->AddChatActionInfo(3, QStringLiteral("访客B"), QDateTime(QDate(2026, 12, 12), QTime(9, 50)));
    // With the time given, the whole line is known in advance and can be compared from its first
    // character.
    EXPECT_EQ(LastLine("e.textContent").toString(), QStringLiteral("12-12 09:50:00 访客B接受了您的对话邀请。"));

    const QRegularExpression time("\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    // "4" and an unknown type use the same words as "1". What tells them apart is the blank at the
    // end of the line: "4" has none, while the unknown type has one like "1".
    const struct
    {
        const char* type;
        const char* start;
        bool trailingSpace;
    } closing[] = {{"1", "系统提示：访客关闭对话窗口，对话已结束  ", true},
                   {"2", "系统提示：客服主动关闭对话窗口，对话已结束  ", true},
                   {"3", "系统提示：对话已经转移，对话已结束  ", false},
                   {"4", "系统提示：访客关闭对话窗口，对话已结束  ", false},
                   {"other", "系统提示：访客关闭对话窗口，对话已结束  ", true}};
    for (const auto& c : closing) {
        m_page->AddCloseChatInfo(c.type);
        const QString line = LastLine("e.textContent").toString();
        EXPECT_TRUE(line.startsWith(QString::fromUtf8(c.start))) << c.type;
        // The start already ends in two blanks and the time follows it, so this looks at a blank
        // after the time.
        EXPECT_EQ(line.endsWith(' '), c.trailingSpace) << c.type;
        EXPECT_TRUE(time.match(line).hasMatch()) << c.type;
    }
}

// A name that turns the writing direction keeps it to itself in a system
// line: the words after it stay after it, and it stays on one line.
TEST_F(ChatPagesChatPageTest, NamesInSystemLinesKeepTheirDirectionToThemselves)
{
    // Holds a right-to-left override and a line separator. The override stays in the name, while
    // the separator is shown as a blank.
    const QString name = QStringLiteral("王\u202Etxt.exe\u2028x");
    m_page->AddChatActionInfo(3, name);
    EXPECT_EQ(LastLine("e.querySelectorAll('span.name').length").toInt(), 1);
    EXPECT_EQ(LastLine("e.querySelector('span.name').textContent").toString(), QStringLiteral("王\u202Etxt.exe x"));
    EXPECT_TRUE(LastLine("e.textContent").toString().endsWith(QStringLiteral("王\u202Etxt.exe x接受了您的对话邀请。")));
    // The words after the name are drawn to its right, and the line is one line high.
    const QString after = "(function(){ var r = document.createRange(); r.selectNodeContents(e.lastChild);"
                          " return r.getBoundingClientRect().left - e.querySelector('span.name').getBoundingClientRect().right; })()";
    // The value is the gap from the right edge of the name to the left edge of the words after it.
    // One pixel of overlap is allowed for rounding; words drawn on the name's other side would
    // give a clearly negative value.
    EXPECT_GE(LastLine(after).toDouble(), -1.0);
    EXPECT_EQ(LastLine("e.getClientRects().length").toInt(), 1);
    // A second row would make the line about twice as high as the name, so anything below 1.9
    // times is one row.
    EXPECT_LT(LastLine("e.getBoundingClientRect().height").toDouble(),
              1.9 * LastLine("e.querySelector('span.name').getBoundingClientRect().height").toDouble());
    // A name without such characters stays one text.
    m_page->AddChatActionInfo(3, QStringLiteral("王先生"));
    EXPECT_EQ(LastLine("e.querySelectorAll('span.name').length").toInt(), 0);
}

// The line marks a change from off to on. The second call changes nothing, switching off writes no
// line, and switching on again writes the second one.
TEST_F(ChatPagesChatPageTest, TakeOverLineOncePerChangeToOn)
{
    m_page->SetTakeOver(true);
    m_page->SetTakeOver(true);
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(LastLine("e.textContent").toString(), QStringLiteral("该通对话，已被人工接管！"));
    m_page->SetTakeOver(false);
    m_page->SetTakeOver(true);
    EXPECT_EQ(LineCount(), 2);
}

TEST_F(ChatPagesChatPageTest, CardTipOffHidesLogLinesButNotSystemLines)
{
    DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
    // The setting may be absent, and then an empty one stands in. It is a copy, so later changes
    // to the service's setting do not alter it.
    const CommInfo before = personal->GetUserOtherSetting() ? *personal->GetUserOtherSetting() : CommInfo();
    CommInfo off(before);
    off.SetValueByKey("autosavecardtip", "0");
    personal->SetUserOtherSetting(off);
    m_page->AddSystemLog("log line");
    // The take-over line counts as a log line: with the tip off it is left out, like the one
    // before it.
    m_page->SetTakeOver(true);
    m_page->AddSystemInfo("info line");
    // Starts from the copy taken at the beginning, so the other values are kept. The tip is
    // switched on again before the ASSERT below, so a failure there does not leave it off for
    // later tests.
    CommInfo on(before);
    on.SetValueByKey("autosavecardtip", "1");
    personal->SetUserOtherSetting(on);
    // Of the three calls made with the tip off, the system line alone has reached the page.
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(LastLine("e.textContent").toString(), "info line");
    m_page->AddSystemLog("log line");
    EXPECT_EQ(LastLine("e.textContent").toString(), "log line");
}

// Works with a view and a helper of its own, because the fixture's have already loaded the chat
// page.
TEST_F(ChatPagesChatPageTest, APageOfItsOwnGetsNoInitAndOpensItsLinksOutside)
{
    ChatPagesTest::OpenedUrls opened;
    UIWebView view;
    JsNewChatHelper page;
    page.BindWebView(&view, "chatHistory");
    page.Load("http://127.0.0.1:1/never"); // no item yet: nothing loads
    EXPECT_TRUE(view.Url().isEmpty());

    MChatItemData news;
    news.SetBaseInfo("news-1", "", "", "news", 3, ECHATITEMSTATE(1));
    // No script may be waiting for a page of kind 3, since it does not have the chat page's
    // functions.
    page.JsInit(&news);
    EXPECT_EQ(page.PendingCount(), 0);
    // With this policy the engine reports a clicked link through linkClicked and does not follow
    // it itself, which gives the helper the choice of what to open.
    EXPECT_EQ(ChatPagesTest::EngineOf(&view)->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
    QTemporaryDir dir;
    const QString address = QUrl::fromLocalFile(dir.path() + "/news.html").toString();
    TestSupport::WriteAll(dir.path() + "/news.html", "<html><body>news</body></html>");
    page.Load(address);
    EXPECT_EQ(view.Url().toString(), address);

    QWebPage* engine = ChatPagesTest::EngineOf(&view)->page();
    // The signal is sent by hand in place of a mouse click. The web address is handed to the
    // outside; the file address is not, so one entry is expected.
    emit engine->linkClicked(QUrl("https://news.example/item?id=1"));
    emit engine->linkClicked(QUrl("file:///etc/passwd"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl("https://news.example/item?id=1"));

    // A null item is accepted and takes the place of the former one.
    page.JsInit(nullptr);
    EXPECT_EQ(page.ChatItem(), nullptr);
}

TEST_F(ChatPagesChatPageTest, FontsAndColoursStyleEachSide)
{
    m_page->AddSendMessage(Message(7, kAgentId, "agent").get());
    m_page->AddReceiveMessage(Message(7, kVisitorId, "visitor").get());
    QFont font("WenQuanYi Micro Hei");
    font.setPointSize(15);
    font.setBold(true);
    font.setItalic(true);
    // Side 2 is the visitor and side 1 the agent. Both have a line on the page before the style
    // changes, so the test also shows that lines already there take the new style.
    m_page->JsSetFont(font, 2);
    m_page->JsSetFontColor("#ff0000", 2);
    m_page->JsSetFontColor("red;background:url(x)", 1); // not a colour name: ignored
    const QString visitor = "getComputedStyle(document.querySelector('.line.visitor .content'))";
    const QString agent = "getComputedStyle(document.querySelector('.line.customer .content'))";
    EXPECT_EQ(Js(m_view.get(), visitor + ".color").toString(), "rgb(255, 0, 0)");
    EXPECT_EQ(Js(m_view.get(), visitor + ".fontStyle").toString(), "italic");
    // 15 points at 96 pixels to the inch are 15 * 96 / 72 = 20 pixels.
    EXPECT_EQ(Js(m_view.get(), visitor + ".fontSize").toString(), "20px");
    // An engine may give the computed weight as a word or as a number, so both are accepted.
    EXPECT_TRUE(Js(m_view.get(), visitor + ".fontWeight").toString().contains(QRegularExpression("bold|700")));
    // This is the same as #333333, so neither the visitor's red nor the refused value has reached
    // the agent's side.
    EXPECT_EQ(Js(m_view.get(), agent + ".color").toString(), "rgb(51, 51, 51)");
    EXPECT_EQ(Js(m_view.get(), agent + ".fontStyle").toString(), "normal");
}

// Windows' Chinese families, by either of their names, are the installed
// Chinese font, Latin letters too; any other family stays as named.
TEST_F(ChatPagesChatPageTest, WindowsChineseFamiliesDrawInTheChineseFont)
{
    m_page->AddReceiveMessage(Message(7, kVisitorId, "Latin letters 1234 WMQ").get());
    const QString width = "(function () { var r = document.createRange();"
                          " r.selectNodeContents(document.querySelector('.line.visitor .content'));"
                          " return r.getBoundingClientRect().width; })()";
    // Sets the family for the visitor's side and measures the width of the same Latin text. Fonts
    // draw these letters at different widths, so an equal width is taken as the same font.
    const auto widthIn = [&](const QString& family) {
        QFont font(family);
        font.setPointSize(14);
        m_page->JsSetFont(font, 2);
        return Js(m_view.get(), width).toDouble();
    };
    const double chinese = widthIn("WenQuanYi Micro Hei");
    // A width of zero would make the comparisons below equal without saying anything about the
    // font.
    ASSERT_GT(chinese, 0);
    for (const char* family : {"微软雅黑", "Microsoft YaHei", "microsoft yahei", "黑体", "SimHei", "宋体", "SimSun"})
        EXPECT_EQ(widthIn(QString::fromUtf8(family)), chinese) << family;
    // The counterpart: a family that is not replaced must give another width, or the measure could
    // not tell fonts apart.
    EXPECT_NE(widthIn("DejaVu Serif"), chinese);
}

// The first argument true takes the unread mark away; false with a count shows it. The bubble
// style is the body's class, and switching it off must leave the class empty.
TEST_F(ChatPagesChatPageTest, UnreadStateBubbleModeAndSearchWords)
{
    m_page->JsSetUnread(false, 3);
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('unread').className").toString(), "shown");
    EXPECT_TRUE(Js(m_view.get(), "document.getElementById('unread').textContent").toString().startsWith("3"));
    m_page->JsSetUnread(true, 0);
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('unread').className").toString(), "");

    m_page->BubbleFlag(true);
    EXPECT_EQ(Js(m_view.get(), "document.body.className").toString(), "bubble");
    m_page->BubbleFlag(false);
    EXPECT_EQ(Js(m_view.get(), "document.body.className").toString(), "");
}

// The unread count stays only while an unread line is out of sight, and the
// agent's own line brings the transcript to its end wherever he had scrolled.
TEST_F(ChatPagesChatPageTest, UnreadCountOnlyForLinesOutOfSightAndOwnLinesGoToTheEnd)
{
    const QString unread = "document.getElementById('unread').className";
    // The distance from the bottom edge of the window to the end of the page. Less than two pixels
    // counts as the end, which leaves room for rounding.
    const QString atEnd = "document.body.scrollHeight - (window.pageYOffset + window.innerHeight) < 2";
    // Three short lines fit into the view of 400 pixels, so a count for them has nothing out of
    // sight to report and must go away.
    for (int i = 0; i < 3; ++i)
        m_page->AddReceiveMessage(Message(7, kVisitorId, QString("short %1").arg(i)).get());
    m_page->JsSetUnread(false, 3);
    QCoreApplication::processEvents();
    TV_TRY_ASSERT_EQ(Js(m_view.get(), unread).toString(), "", TvTestTime::Scaled(5000));

    for (int i = 0; i < 60; ++i)
        m_page->AddReceiveMessage(Message(7, kVisitorId, QString("more %1").arg(i)).get());
    TV_TRY_ASSERT_TRUE(Js(m_view.get(), atEnd).toBool(), TvTestTime::Scaled(5000));
    // Sixty unread lines are more than fit into the view, so some are out of sight even at the end
    // of the page. The last two, counted below, are both visible there.
    m_page->JsSetUnread(false, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(Js(m_view.get(), unread).toString(), "shown");
    m_page->JsSetUnread(false, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Js(m_view.get(), unread).toString(), "");

    // Scrolled up, a visitor line leaves the view where it is; the agent's own line does not.
    Js(m_view.get(), "window.scrollTo(0, 0)");
    TV_TRY_ASSERT_EQ(Js(m_view.get(), "window.pageYOffset").toInt(), 0, TvTestTime::Scaled(5000));
    // Lets the page learn of the scroll before the next line comes. Otherwise it might still take
    // the transcript as following its end and scroll down.
    QCoreApplication::processEvents();
    m_page->AddReceiveMessage(Message(7, kVisitorId, "while scrolled up").get());
    QCoreApplication::processEvents();
    EXPECT_EQ(Js(m_view.get(), "window.pageYOffset").toInt(), 0);
    m_page->AddSendMessage(Message(7, kAgentId, "my answer").get());
    TV_TRY_ASSERT_TRUE(Js(m_view.get(), atEnd).toBool(), TvTestTime::Scaled(5000));
}

// A visitor's plain line goes into the page without a script run; whichever
// way a line takes, the page holds the same elements for it as its own
// function makes, and visitor text stays text.
TEST_F(ChatPagesChatPageTest, VisitorLinesGoInWithoutAScriptAsThePageMakesThem)
{
    UIContactInfo colleague;
    colleague.UserId(QStringLiteral("colleague-7"));
    DbUiService::GetInstance()->ColleagueService()->AddColleagueMember(&colleague);
    // Puts a counting function around the page's own one and still calls it, so a line made by
    // script looks the same as before and can be told by the count.
    Js(m_view.get(), "window.__made = 0; (function (make) { window.JsSetHistoryRecode = function (r) {"
                     " ++window.__made; make(r); }; })(window.JsSetHistoryRecode)");
    // The last field says whether the line must go in without a run of the page's function. A long
    // run of letters, a line end in the id, a right-to-left sender and the agent's own line are
    // expected to take the script; markup, an emoticon and a colleague as sender are not.
    const struct
    {
        const char* name;
        QString id;
        QString from;
        QString text;
        bool direct;
    } cases[] = {
        {"plain", "p1", kVisitorId, QStringLiteral("您好，我想问一下价格"), true},
        {"markup and quotes", "p2\"><b onclick=\"window.__pwned = 1\">x</b>", kVisitorId,
         "<b> \"bold\" </b> & 'x' </div> <img src=x onerror= \"__pwned = 1\" >", true},
        {"emotion", "p3", kVisitorId, QStringLiteral("价格 /smile"), true},
        {"emotions around a long run", "p3b", kVisitorId, QStringLiteral("/smile") + QString(30, 'y') + "/smile",
         false},
        {"long run", "p4", kVisitorId, QString(40, 'x'), false},
        {"line end in the id", "p5\r", kVisitorId, "text", false},
        {"right-to-left sender", "p6", QString::fromUtf8(u8"\u05e9\u05dc\u05d5\u05dd"), "text", false},
        {"the agent's own", "p7", kAgentId, "text", false},
        {"a colleague's", "p8", QStringLiteral("colleague-7"), QStringLiteral("我把对话转给你"), true},
    };
    for (const auto& c : cases) {
        auto message = Message(7, c.from, c.text);
        message->SetMsgId(c.id);
        const int made = Js(m_view.get(), "window.__made").toInt();
        if (c.from == kAgentId)
            m_page->AddSendMessage(message.get());
        else
            m_page->AddReceiveMessage(message.get());
        // The difference is taken within the pass, because the comparison call further down also
        // adds one to the count.
        EXPECT_EQ(Js(m_view.get(), "window.__made").toInt() - made, c.direct ? 0 : 1) << c.name;
        const QString put = LastLine("e.outerHTML").toString();

        // The same message as a record for the page's own function. Time and type must match what
        // Message gave, and the emoticons are replaced beforehand, so that a difference in the
        // markup can come from the way taken and nothing else.
        JsChatRecord record;
        record.messageId = c.id;
        record.msgType = "message";
        record.sendId = c.from;
        record.time = "09:08:07";
        record.body = JsNewChatHelper::ReplaceEmotions(c.text);
        Js(m_view.get(), "JsSetHistoryRecode(" + BaseJsCommonHelper::JsonObjectText(record.ToMap()) + ")");
        EXPECT_EQ(put, LastLine("e.outerHTML").toString()) << c.name;
    }
    // Each of the nine cases puts in its line twice, once through the helper and once through the
    // page's function, which makes 18.
    EXPECT_EQ(LineCount(), 2 * int(std::size(cases)));
    EXPECT_EQ(Js(m_view.get(), "typeof window.__pwned").toString(), "undefined");
    EXPECT_EQ(Js(m_view.get(), "document.querySelectorAll('#records b, #records [onclick], #records [onerror]').length")
                  .toInt(),
              0);
}

// A transcript that follows its end stays there whatever makes the page taller
// just after it scrolled, before the engine has told the page of that scroll:
// the next line (a robot's answer right after the line that first made the
// page scroll), the visitor's details above the lines (his card saved), the
// search line, a picture that loads after its line was placed, a larger font,
// bubbles.
TEST_F(ChatPagesChatPageTest, AFollowedTranscriptStaysAtItsEndWhenThePageGrowsAboveOrLater)
{
    const QString atEnd = "document.body.scrollHeight - (window.pageYOffset + window.innerHeight) < 2";
    // Stops at the first line that makes the page higher than the window. That is the moment the
    // test is about: the page has just scrolled for the first time, and by a small amount.
    while (Js(m_view.get(), "document.body.scrollHeight - window.innerHeight").toInt() <= 0)
        m_page->AddReceiveMessage(Message(7, kVisitorId, QString("line %1").arg(m_messages)).get());
    TV_TRY_ASSERT_TRUE(Js(m_view.get(), atEnd).toBool(), TvTestTime::Scaled(5000));
    ASSERT_LT(Js(m_view.get(), "window.pageYOffset").toInt(), 60);

    // A visitor's picture shows as loading until its download is saved.
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    // A real picture is needed here, since the page must grow by its height of 240 pixels once it
    // is drawn.
    QImage tall(200, 240, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    QBuffer png;
    ASSERT_TRUE(png.open(QIODevice::WriteOnly) && tall.save(&png, "PNG"));
    TestHttpResponse picture;
    picture.body = png.data();
    server.Route("/tall", picture);

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        // The picture sets this to its height, because its line alone already makes the page
        // taller while the loading picture is shown. One pixel would let the wait end too early.
        int grows = 1;  // pixels the page grows by, at least
    };
    // The changes run in this order on the same page and add up, so each starts from a transcript
    // that the former one left at its end.
    const std::vector<Change> changes = {
        {"next line", [&] {
             m_page->AddReceiveMessage(Message(7, kVisitorId, QStringLiteral("机器人的回答\n").repeated(6)).get());
         }},
        {"details", [&] {
             JsVisitorPageInfo info;
             info.cusName = QStringLiteral("王先生");
             info.location = QStringLiteral("浙江杭州");
             QMap<QString, QString> extra;
             for (int i = 0; i < 8; ++i)
                 extra.insert(QStringLiteral("字段%1").arg(i), QStringLiteral("值%1").arg(i));
             m_page->JsSetVisitorInfo(info, extra);
         }},
        {"search line", [&] {
             UITrackInfo track;
             track.KeyWord(QStringLiteral("蓝牙耳机 ").repeated(40));
             track.CreateTime(QStringLiteral("1765699544000"));
             m_page->SearchRules(&track);
         }},
        {"picture", [&] { m_page->AddReceiveMessage(Message(6, kVisitorId, server.Url("/tall?ext=.png&name=t")).get()); },
         tall.height()},
        {"font", [&] {
             QFont font;
             font.setPointSize(20);
             m_page->JsSetFont(font, 2);
         }},
        {"bubbles", [&] { m_page->BubbleFlag(true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const int height = Js(m_view.get(), "document.body.scrollHeight").toInt();
        change.apply();
        // Growth is waited for first. Before it, the page is still at its old end, and the check
        // below would pass without having tested anything.
        TV_TRY_ASSERT_TRUE(Js(m_view.get(), "document.body.scrollHeight").toInt() >= height + change.grows,
                           TvTestTime::Scaled(5000));
        TV_TRY_ASSERT_TRUE(Js(m_view.get(), atEnd).toBool(), TvTestTime::Scaled(5000));
    }
}

TEST_F(ChatPagesChatPageTest, VisitorDetailsAndTheChatsRecordList)
{
    JsVisitorPageInfo info;
    info.cusName = QStringLiteral("张三");
    info.location = QStringLiteral("广东深圳");
    m_page->JsSetVisitorInfo(info, {{QStringLiteral("客户等级"), "VIP"}});
    const QString table = Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString();
    // The filled fields come first and the extra ones after them, one label and value to a row.
    // Fields that are empty leave out their row.
    EXPECT_EQ(table, QStringLiteral("访客名称：张三\n地区：广东深圳\n客户等级：VIP"));
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').className").toString(), "shown");
    // Details with nothing in them clear the box and take its class away, so no name of a former
    // visitor stays.
    m_page->JsSetVisitorInfo(JsVisitorPageInfo(), {});
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString(), QString());
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').className").toString(), QString());

    // The item's chat is "chat-1", so a list for another chat must not get into this transcript. A
    // text that cannot be read and an empty list add no line either.
    m_page->JsCurrentChatRecorder("other-chat", R"([{"from":"a","type":"message","body":"x","time":"1"}])");
    EXPECT_EQ(LineCount(), 0);
    m_page->JsCurrentChatRecorder("chat-1", "not json");
    EXPECT_EQ(LineCount(), 0);
    m_page->JsCurrentChatRecorder("chat-1", R"([{"from":"a","type":"message","body":"<b>早</b>","time":"08:00:00"}])");
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(LastLine("e.querySelector('.content').textContent").toString(), "<b>早</b>");
    m_page->JsCurrentChatRecorder("chat-1", "[]");
    EXPECT_EQ(LineCount(), 1);
    // A comment would have been written back into the page's script, where a
    // line separator ends it and the rest runs.
    for (const char* list : {u8"[] //\u2028window.__pwned = 1",
                             u8"[/*\u2029*/{\"from\":\"a\",\"type\":\"message\",\"body\":\"x\",\"time\":\"1\"}]"}) {
        m_page->JsCurrentChatRecorder("chat-1", QString::fromUtf8(list));
        // The second list holds a well-formed record after its comment. Had the list been taken,
        // the count would be 2.
        EXPECT_EQ(LineCount(), 1) << list;
    }
    EXPECT_EQ(Js(m_view.get(), "typeof window.__pwned").toString(), "undefined");
}

// ---- hostile texts ----

struct HostileText
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* text;
};

// The test framework finds this by the argument's type and uses it to print the parameter in its
// messages. Without it, a failed test would show the bytes of the struct.
void PrintTo(const HostileText& h, std::ostream* os)
{
    *os << h.name;
}

// The texts aim at different places where a text could turn into something else: a script's
// string, an attribute, an element, or an entity that is already escaped and must not be read
// back. Those with code set window.__pwned, which the checks look for.
const HostileText kHostileTexts[] = {
    {"Quotes", "\"double\" and 'single' quotes"},
    {"ScriptEnd", "</script><script>window.__pwned = 1;</script>"},
    {"ImgOnerror", "<img src=x onerror=\"window.__pwned = 1\">"},
    {"CallBreakout", "\");window.__pwned = 1;(\""},
    {"BackslashBreakout", "\\\");window.__pwned = 1;//"},
    {"Newlines", u8"first\nsecond\r\nthird\u2028fourth\u2029fifth"},
    {"EmotionBesideHtml", "/smile<b>bold</b>/smile<3<i>"},
    {"JavascriptLink", "<a href=\"javascript:window.__pwned = 1\">click</a>"},
    {"Entity", "&lt;script&gt; &amp; &#39;"},
};

// Takes over the loaded page of the fixture and adds the text as parameter. The four tests below
// run once for each of the nine texts.
class ChatPagesHostileTextTest : public ChatPagesChatPageTest, public ::testing::WithParamInterface<HostileText>
{
protected:
    QString Text() const { return QString::fromUtf8(GetParam().text); }

    // The page shows exactly the text and has no markup of it.
    void ExpectShownAsText(const QString& selector, const QString& expected)
    {
        // The pair of carriage return and line feed counts as one line feed on both sides, so the
        // comparison does not depend on which of the two the page keeps. The line separators are
        // compared as they are.
        QString shown = LastLine("e" + selector + ".textContent").toString();
        QString want = expected;
        shown.replace("\r\n", "\n");
        want.replace("\r\n", "\n");
        EXPECT_EQ(shown, want);
        EXPECT_EQ(Js(m_view.get(), "typeof window.__pwned").toString(), "undefined");
        // Collects whatever in the transcript could only have come from a text: script, link, bold
        // and italic elements, pictures other than the two emoticons, and attributes that begin
        // with "on". The result is a list of names, so a failure tells what got through.
        const QString markup = R"((function(){
            var all = document.getElementById('records').getElementsByTagName('*'), bad = [];
            for (var i = 0; i < all.length; ++i) {
                var tag = all[i].tagName;
                if (tag === 'SCRIPT' || tag === 'A' || tag === 'B' || tag === 'I') bad.push(tag);
                if (tag === 'IMG' && !/\/Emotion\/(smile|heart)\.gif$/.test(all[i].getAttribute('src'))) bad.push('IMG');
                for (var j = 0; j < all[i].attributes.length; ++j)
                    if (/^on/i.test(all[i].attributes[j].name)) bad.push(all[i].attributes[j].name);
            }
            return bad.join(','); })())";
        EXPECT_EQ(Js(m_view.get(), markup).toString(), QString());
    }
};

TEST_P(ChatPagesHostileTextTest, AsVisitorMessage)
{
    m_page->AddReceiveMessage(Message(7, kVisitorId, Text()).get());
    ASSERT_EQ(LineCount(), 1);
    // Emoticon codes turn into pictures and so are missing from the text:
    // "/smile<b>bold</b>/smile<3<i>" leaves "<b>bold</b><i>".
    QString expected = Text();
    expected.remove("/smile").remove("<3");
    ExpectShownAsText(".querySelector('.content')", expected);
}

// Puts the text into both parts of the head, the name and the time. Emoticon codes are not
// replaced there and are expected as written.
TEST_P(ChatPagesHostileTextTest, AsSenderNameOfHandedOverHistory)
{
    Json::Value history(Json::arrayValue);
    Json::Value line(Json::objectValue);
    line["from"] = GetParam().text;
    line["type"] = "message";
    line["body"] = "hi";
    line["time"] = GetParam().text;
    history.append(line);
    m_page->AddTransferMessages(QString::fromLatin1(QByteArray::fromStdString(Json::FastWriter().write(history)).toHex()));
    ASSERT_EQ(LineCount(), 1);
    // The name stands on one line: its line breaks show as blanks.
    QString name = Text();
    // Each of the four characters becomes one blank, so a carriage return with a line feed gives
    // two. The time after the name keeps its breaks.
    for (const QChar lineBreak : {QChar('\r'), QChar('\n'), QChar(0x2028), QChar(0x2029)})
        name.replace(lineBreak, QLatin1Char(' '));
    ExpectShownAsText(".querySelector('.head')", name + "  " + Text());
}

TEST_P(ChatPagesHostileTextTest, AsSystemAndActionLine)
{
    m_page->AddSystemInfo(Text());
    // The empty selector reads the whole line. Emoticon codes stay text in a system line.
    ExpectShownAsText("", Text());
    // The line carries the time it was written: a second may turn meanwhile.
    const QString before = JsNewChatHelper::ChatActionLine(3, Text());
    m_page->AddChatActionInfo(3, Text());
    const QString after = JsNewChatHelper::ChatActionLine(3, Text());
    QString shown = LastLine("e.textContent").toString();
    QString afterText = after;
    shown.replace("\r\n", "\n");
    afterText.replace("\r\n", "\n");
    // If the second turned between the two calls, the line on the page equals one of the two
    // texts, and that one is used for the check.
    ExpectShownAsText("", shown == afterText ? after : before);
}

TEST_P(ChatPagesHostileTextTest, AsVisitorDetailsAndServerRecord)
{
    JsVisitorPageInfo info;
    info.cusName = Text();
    m_page->JsSetVisitorInfo(info, {{Text(), Text()}});
    const QString details = Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString();
    EXPECT_TRUE(details.contains(Text().replace("\r\n", "\n")) || details.contains(Text()));
    // The details are text without elements inside, so markup in the name, in a label or in a
    // value would show up as a child.
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').childElementCount").toInt(), 0);

    Json::Value records(Json::arrayValue);
    Json::Value record(Json::objectValue);
    record["from"] = GetParam().text;
    record["type"] = "message";
    record["body"] = GetParam().text;
    records.append(record);
    m_page->JsCurrentChatRecorder("chat-1", QString::fromStdString(Json::FastWriter().write(records)));
    // Unlike in a live line, emoticon codes stay as written in a record from the list, so the
    // whole text is expected.
    ExpectShownAsText(".querySelector('.content')", Text());
}

INSTANTIATE_TEST_SUITE_P(ChatPagesTexts, ChatPagesHostileTextTest, ::testing::ValuesIn(kHostileTexts),
                         [](const ::testing::TestParamInfo<HostileText>& info) { return std::string(info.param.name); });

// The fonts, the message style, the chat's kind, the visitor's details and a
// plain system line reach the page without a script: its own functions for
// them, counted here, are never run (each run leaves every open chat's page
// the script's objects and code). What the page shows is what they make.
TEST_F(ChatPagesChatPageTest, SettingsAndPlainSystemLinesReachThePageWithoutItsFunctions)
{
    // The style checks further down read the computed style of a visitor's line, so one must be
    // there.
    m_page->AddReceiveMessage(Message(7, kVisitorId, "visitor").get());
    // Each function is replaced by one that notes its name and then calls the former one with the
    // same arguments. A call made after this still has its effect, and the test can tell which way
    // was taken.
    Js(m_view.get(), "window.tvRuns = [];"
                     "['jsInit', 'JsSetFont', 'JsSetFontColor', 'JsSetVisitorInfo', 'bubbleFlag', 'AddSystemInfo']"
                     ".forEach(function (name) { var f = window[name];"
                     " window[name] = function () { window.tvRuns.push(name); return f.apply(this, arguments); }; })");
    const auto runs = [&] { return Js(m_view.get(), "window.tvRuns.join(',')").toString(); };

    QFont font("WenQuanYi Micro Hei");
    font.setPointSize(15);
    font.setItalic(true);
    m_page->JsSetFont(font, 2);
    m_page->JsSetFontColor("#ff0000", 2);
    m_page->BubbleFlag(true);
    JsVisitorPageInfo info;
    info.cusName = QStringLiteral("张三");
    info.device = QStringLiteral("phone");
    m_page->JsSetVisitorInfo(info, {{QStringLiteral("客户等级"), "VIP"}});
    m_page->AddSystemInfo(QStringLiteral("系统提示：<b>一行</b> & \"引号\""));
    MChatItemData colleague;
    colleague.SetBaseInfo("colleague-7", "", "chat-7", QStringLiteral("同事"), 1, ECHATITEMSTATE(2));
    m_page->JsInit(&colleague);

    // Checked before the style and the texts, so a failure here shows that the right result came
    // by way of a script.
    EXPECT_EQ(runs().toStdString(), "");
    const QString visitor = "getComputedStyle(document.querySelector('.line.visitor .content'))";
    EXPECT_EQ(Js(m_view.get(), visitor + ".color").toString(), "rgb(255, 0, 0)");
    EXPECT_EQ(Js(m_view.get(), visitor + ".fontStyle").toString(), "italic");
    EXPECT_EQ(Js(m_view.get(), visitor + ".fontSize").toString(), "20px");
    EXPECT_EQ(Js(m_view.get(), "document.body.className").toString(), "bubble");
    // The device "phone" is shown as a Chinese word. Client and page must agree on it, as on the
    // labels and their order.
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString(),
              QStringLiteral("访客名称：张三\n设备：手机\n客户等级：VIP"));
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').className").toString(), "shown");
    EXPECT_EQ(LastLine("e.className").toString(), "system");
    EXPECT_EQ(LastLine("e.textContent").toString(), QStringLiteral("系统提示：<b>一行</b> & \"引号\""));
    EXPECT_EQ(LastLine("e.childElementCount").toInt(), 0);
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-chattype')").toString(), "customer");
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-chatuserid')").toString(), "colleague-7");

    // Lines the page breaks or isolates itself, and details whose labels a
    // script orders otherwise, still go through its functions.
    m_page->AddSystemInfo(QStringLiteral("百度信息：</br>渠道：PC"));
    m_page->AddSystemInfo(QStringLiteral("%1接受了您的对话邀请。").arg(QStringLiteral("\u2068שלום\u2069")));
    // A map of strings puts "10" before "2", but a script object lists keys that are whole numbers
    // in rising order, so the page shows 2 first. The client leaves such labels to the page's
    // function.
    m_page->JsSetVisitorInfo(JsVisitorPageInfo(), {{"10", "b"}, {"2", "a"}});
    EXPECT_EQ(runs().toStdString(), "AddSystemInfo,AddSystemInfo,JsSetVisitorInfo");
    EXPECT_EQ(Js(m_view.get(), "document.getElementById('visitorInfo').textContent").toString(), "2：a\n10：b");
}

// The agent and the view's size reach the page without its functions: the
// agent goes on the body, where the page reads him for the agent's own lines
// (his side, his name); the page keeps no size, so nothing is written.
TEST_F(ChatPagesChatPageTest, TheAgentAndTheSizeReachThePageWithoutItsFunctions)
{
    Js(m_view.get(), "window.tvRuns = [];"
                     "['JsSetUserInfo', 'OnSizeChanged'].forEach(function (name) { var f = window[name];"
                     " window[name] = function () { window.tvRuns.push(name); return f.apply(this, arguments); }; })");
    // The name differs from the one set in SetUp, so the head of the next line shows whether the
    // page reads the new one.
    ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent(kAgentId, QStringLiteral("李四")));
    m_page->JsSetUserInfo(kAgentId, "ignored");
    m_page->OnSizeChanged(320, 200);
    m_page->AddSendMessage(Message(7, kAgentId, QStringLiteral("您好")).get());

    EXPECT_EQ(Js(m_view.get(), "window.tvRuns.join(',')").toString().toStdString(), "");
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-agentid')").toString(), kAgentId);
    EXPECT_EQ(Js(m_view.get(), "document.body.getAttribute('data-agentname')").toString(), QStringLiteral("李四"));
    EXPECT_EQ(LastLine("e.className").toString(), "line customer");
    EXPECT_EQ(LastLine("e.querySelector('.head').textContent").toString(), QStringLiteral("李四  09:08:07"));

    // A caller of the page's own functions gets the same.
    Js(m_view.get(), QStringLiteral("JsSetUserInfo({userid: 'other-agent', name: '王五'});"
                                    "JsSetHistoryRecode({messageId: 'o1', msgType: 'message', body: '在',"
                                    " sendId: 'other-agent', time: '09:08:07'})"));
    // The page's own function must change the same state that the client writes: the line counts
    // as the agent's own, with the new id and the new name.
    EXPECT_EQ(LastLine("e.className").toString(), "line customer");
    EXPECT_EQ(LastLine("e.querySelector('.head').textContent").toString(), QStringLiteral("王五  09:08:07"));
}

// A bubble is as wide as its text, no wider than its line less the visitor
// side's indent, on the left for the visitor and on the right for the agent;
// as text, a line's content takes the line's width.
TEST_F(ChatPagesChatPageTest, BubblesAreAsWideAsTheirTextOnTheirSides)
{
    m_page->AddReceiveMessage(Message(7, kVisitorId, "hi").get());
    m_page->AddSendMessage(Message(7, kAgentId, "ok").get());
    m_page->AddReceiveMessage(Message(7, kVisitorId, QString(300, QChar(0x6c49))).get());
    m_page->AddSendMessage(Message(7, kAgentId, QString(300, QChar(0x6c49))).get());
    // Left and right of each line's content against its line's, and its width.
    const QString boxes = "Array.prototype.map.call(document.querySelectorAll('#records .line'), function (l) {"
                          " var a = l.getBoundingClientRect(), c = l.lastChild.getBoundingClientRect();"
                          " return [c.left - a.left, a.right - c.right, c.width, a.width]; })";
    for (const bool bubble : {true, false}) {
        SCOPED_TRACE(bubble ? "bubbles" : "text");
        m_page->BubbleFlag(bubble);
        // One row for each line, in page order: short visitor, short agent, long visitor, long
        // agent. Each row holds the gap on the left, the gap on the right, the width of the
        // content and the width of the line.
        const QVariantList lines = Js(m_view.get(), boxes).toList();
        ASSERT_EQ(lines.size(), 4);
        const auto box = [&](int line, int i) { return lines[line].toList()[i].toDouble(); };
        const double width = box(0, 3);
        // The line must be clearly wider than the 60 pixels used below, or a short text could not
        // be told from a full line.
        ASSERT_GT(width, 300);
        // The visitor's short line, then the agent's.
        EXPECT_EQ(box(0, 0), 10);
        // In a bubble the agent's line touches the right edge, so its right gap is 0. As text it
        // starts at the indent like the visitor's, so the left gap of 10 is looked at.
        EXPECT_EQ(box(1, bubble ? 1 : 0), bubble ? 0 : 10);
        for (int line : {0, 1})
            EXPECT_EQ(box(line, 2) < 60, bubble) << line;
        // Long lines fill the line but the indent, on both sides.
        for (int line : {2, 3}) {
            // 300 Chinese characters do not fit on one row, so the content takes the whole width
            // less the indent of 10, in both styles and on both sides.
            EXPECT_EQ(box(line, 2), width - 10) << line;
            EXPECT_EQ(box(line, 0), 10) << line;
            EXPECT_EQ(box(line, 1), 0) << line;
        }
    }
}

// What the client writes itself is what the page's own functions make of
// the same calls: the computed font of a line's text, and the details' text.
TEST_F(ChatPagesChatPageTest, FontsAndDetailsWrittenByTheClientMatchThePageFunctions)
{
    m_page->AddReceiveMessage(Message(7, kVisitorId, "Latin 汉字").get());
    // The computed values are compared, not the style text, so client and page may write the same
    // font in different ways.
    const QString visitor = "(function () { var s = getComputedStyle(document.querySelector('.line.visitor .content'));"
                            " return [s.fontFamily, s.fontSize, s.fontWeight, s.fontStyle, s.textDecoration, s.color]"
                            ".join('|'); })()";
    struct FontCase
    {
        const char* name;
        QString family;
        int points;
        bool bold, italic, underline;
        QString color;
    };
    // Covers a family that is replaced, one that is kept, a size far outside the usual, a name
    // with characters that need escaping in a style or a script, and no family at all. No result
    // is written down here: the page's function gives the one to match.
    const std::vector<FontCase> fonts = {
        {"Windows Chinese family", QStringLiteral("微软雅黑"), 12, true, false, false, "#123456"},
        {"other family, underlined", "DejaVu Serif", 9, false, true, true, "#00ff00"},
        {"size out of range", "Microsoft YaHei", 250, false, false, false, "red"},
        {"quote and backslash in the name", "Dejavu \"Sans\\", 14, false, false, false, "#ABCDEF"},
        {"no family", QString(), 11, false, false, false, "#000000"},
    };
    for (const FontCase& c : fonts) {
        SCOPED_TRACE(c.name);
        QFont font;
        font.setFamily(c.family);
        font.setPointSize(c.points);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        // Both ways start from the same colour. Otherwise a colour left from the former case could
        // hide a call that had no effect.
        m_page->JsSetFontColor("#333333", 2);
        m_page->JsSetFont(font, 2);
        m_page->JsSetFontColor(c.color, 2);
        // Must be read before the page's own functions run, because they write the style of the
        // same side.
        const QString written = Js(m_view.get(), visitor).toString();
        Js(m_view.get(), "JsSetFontColor(\"#333333\", \"visitor\")");
        Js(m_view.get(), QString("JsSetFont(%1, \"visitor\")")
                             .arg(BaseJsCommonHelper::JsonObjectText(
                                 {{"family", c.family},
                                  {"size", QString::number(font.pointSize())},
                                  {"bold", c.bold ? "1" : "0"},
                                  {"italic", c.italic ? "1" : "0"},
                                  {"underline", c.underline ? "1" : "0"}})));
        Js(m_view.get(), QString("JsSetFontColor(%1, \"visitor\")").arg(BaseJsCommonHelper::JsonText(c.color)));
        EXPECT_EQ(written, Js(m_view.get(), visitor).toString());
    }

    struct DetailsCase
    {
        const char* name;
        JsVisitorPageInfo info;
        QMap<QString, QString> extra;
    };
    // Name and search words hold markup and a line break, so the row texts are compared with these
    // inside as well as in their order.
    JsVisitorPageInfo many;
    many.chatid = "chat-1";
    many.cusName = QStringLiteral("访客 <i>");
    many.device = "wx";
    many.ip = "10.0.0.1";
    many.keyWord = QStringLiteral("耳机\n蓝牙");
    JsVisitorPageInfo other;
    other.device = "tablet";
    // U+1D49C is greater than U+FF21 as a character, but its first UTF-16 unit, 0xD835, is smaller
    // than 0xFF21, so the order of these labels depends on how they are compared. The empty case
    // stands last, so it has the rows of the former one to clear away.
    const std::vector<DetailsCase> details = {
        {"fields in the page's order", many, {}},
        {"labels beyond the first plane", other,
         {{QStringLiteral("\U0001D49C 标签"), "1"}, {QStringLiteral("\uFF21 标签"), "2"}, {"a", "3"}, {"B", "4"}}},
        {"nothing", JsVisitorPageInfo(), {}},
    };
    for (const DetailsCase& c : details) {
        SCOPED_TRACE(c.name);
        m_page->JsSetVisitorInfo(c.info, c.extra);
        const QString box = "document.getElementById('visitorInfo')";
        // Text and class are read together, so a box with the right text that is not shown, or an
        // empty one that is, would also differ.
        const QString written = Js(m_view.get(), box + ".textContent + '|' + " + box + ".className").toString();
        Js(m_view.get(), QString("JsSetVisitorInfo(%1, %2)")
                             .arg(BaseJsCommonHelper::JsonObjectText(c.info.ToMap()),
                                  BaseJsCommonHelper::JsonObjectText(c.extra)));
        EXPECT_EQ(written, Js(m_view.get(), box + ".textContent + '|' + " + box + ".className").toString());
    }
}

} // namespace
