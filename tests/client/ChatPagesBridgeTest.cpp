/*
 * Tests the bridge object through which the client runs scripts in a web page and the page calls
 * the client. The fixture loads a small probe page that records the calls it gets, so a test
 * compares that record with what it sent. Scripts from the client wait in a queue until the page
 * calls IsLoadFinished, so a test binds, loads and reports before it expects a script to have run.
 * The download tests put a local HTTP server behind the same page, while the id, text and address
 * tests use a bridge with no view bound.
 */
#include "BaseJsCommonHelper.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "ChatPagesTestSupport.h"
#include "LogHelper.h"
#include "TestSupport.h"
#include "UtilsHelper.h"
#include "WebTestHttpServer.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSettings>

#include <gtest/gtest.h>

using ChatPagesTest::EngineOf;
using ChatPagesTest::Js;

namespace {

// A page that records the calls it receives and reports ready only when told to.
const char kProbePage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<script>
window.calls = [];
function record(value) { calls.push(value); }
function UpdatePicturePath(id, path) { calls.push("picture:" + id + "=" + path); }
function OnSizeChanged(size) { calls.push("size:" + size.width + "x" + size.height); }
function scrollBottom() { calls.push("bottom"); }
</script>
</body></html>
)";

class ChatPagesBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here still leads to TearDown; the view and the bridge are null then,
        // and deleting null does nothing.
        ASSERT_TRUE(m_pages.isValid());
        m_pagePath = m_pages.path() + "/probe.html";
        ASSERT_TRUE(TestSupport::WriteAll(m_pagePath, kProbePage));
        m_view = new UIWebView;
        m_bridge = new BaseJsCommonHelper;
    }

    void TearDown() override
    {
        // The bridge goes first, while the view it may be bound to still exists.
        delete m_bridge;
        delete m_view;
    }

    // Returns with the page loaded but its handshake still open, so a test can look at the waiting
    // state or end it with PageReports. The name "probe" is the one the scripts in these tests use
    // for the bridge.
    void BindAndLoad()
    {
        m_bridge->BindWebView(m_view, "probe");
        // The spy stands before Load, so the signal is caught even if it comes during the call.
        QSignalSpy loaded(m_view, &UIWebView::S_LoadFinished);
        m_bridge->Load(m_pagePath);
        ASSERT_TRUE(loaded.wait(TvTestTime::Scaled(5000)));
    }

    // The probe page never reports by itself; this makes the report in its name and so releases
    // the waiting scripts.
    void PageReports() { Js(m_view, "probe.IsLoadFinished()"); }
    QStringList Calls() { return Js(m_view, "calls").toStringList(); }

    TestSupport::ScopedHome m_home;
    QTemporaryDir m_pages;
    QString m_pagePath;
    UIWebView* m_view = nullptr;
    // Turns null if the bridge is deleted from elsewhere, which is how a test can tell that a
    // page's deleteLater had no effect.
    QPointer<BaseJsCommonHelper> m_bridge;
};

TEST_F(ChatPagesBridgeTest, CallsBeforeTheHandshakeRunOnceEachInOrderAfterIt)
{
    m_bridge->BindWebView(m_view, "probe");
    m_bridge->CallJs("record('a')");
    m_bridge->CallJs("record('b')");
    QSignalSpy loaded(m_view, &UIWebView::S_LoadFinished);
    m_bridge->Load(m_pagePath);
    m_bridge->CallJs("record('c')");
    ASSERT_TRUE(loaded.wait(TvTestTime::Scaled(5000)));

    // The end of loading alone releases nothing: a and b from before the load and c from during it
    // make the three pending scripts.
    EXPECT_EQ(Calls(), QStringList());
    EXPECT_EQ(m_bridge->PendingCount(), 3);
    EXPECT_FALSE(m_bridge->IsLoaded());

    PageReports();
    EXPECT_EQ(Calls(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(m_bridge->PendingCount(), 0);

    PageReports(); // a second report runs nothing again
    m_bridge->CallJs("record('d')");
    EXPECT_EQ(Calls(), QStringList({"a", "b", "c", "d"}));
}

TEST_F(ChatPagesBridgeTest, AReloadedPageGetsTheObjectAgainAndCallsWaitForItsOwnHandshake)
{
    BindAndLoad();
    PageReports();
    m_bridge->CallJs("record('old')");
    ASSERT_EQ(Calls(), QStringList({"old"}));

    QSignalSpy loaded(m_view, &UIWebView::S_LoadFinished);
    // The reload goes through the engine and not through the bridge's Load, so the bridge has to
    // notice by itself that a new page is coming and that the old handshake no longer counts.
    EngineOf(m_view)->reload();
    m_bridge->CallJs("record('during reload')");
    ASSERT_TRUE(loaded.wait(TvTestTime::Scaled(5000)));
    m_bridge->CallJs("record('after reload')");

    EXPECT_FALSE(m_bridge->IsLoaded());
    // The new page starts with an empty array, so "old" is gone, and neither later script has run
    // yet.
    EXPECT_EQ(Calls(), QStringList());
    EXPECT_EQ(Js(m_view, "typeof probe.IsLoadFinished").toString(), "function");
    PageReports();
    EXPECT_EQ(Calls(), QStringList({"during reload", "after reload"}));
}

TEST_F(ChatPagesBridgeTest, CallsBeforeBindingAreNeitherQueuedNorLogged)
{
    // Logging is on only around the call: a log file in the fresh home could then come only from
    // this script. The switch sits on a shared instance, so it is turned off again for the tests
    // that follow.
    LogHelper::GetInstance()->SetIsLog(true);
    m_bridge->CallJs("record('lost')");
    LogHelper::GetInstance()->SetIsLog(false);
    EXPECT_EQ(m_bridge->PendingCount(), 0);
    EXPECT_FALSE(QFile::exists(m_home.Path() + "/appdata/TOVIRAIM/Log/Log_.log"));
}

TEST_F(ChatPagesBridgeTest, LoggedScriptsHoldNoToken)
{
    BindAndLoad();
    LogHelper::GetInstance()->SetIsLog(true);
    m_bridge->CallJs("record('http://h/f?token=SECRETVALUE1&x=1')");
    // The second token is a JSON field where the first was a query parameter; both forms must be
    // masked.
    m_bridge->CallJs(BaseJsCommonHelper::JsCall(
        "record", {BaseJsCommonHelper::JsonObjectText({{"token", "SECRETVALUE2"}, {"name", "a"}})}));
    LogHelper::GetInstance()->SetIsLog(false);
    const QString log =
        QString::fromUtf8(TestSupport::ReadAll(m_home.Path() + "/appdata/TOVIRAIM/Log/Log_.log"));
    // Shows that the scripts were logged at all; without it an empty log would pass the next
    // check. The shared start of both values lets one search cover them.
    EXPECT_TRUE(log.contains("record(")) << log.toStdString();
    EXPECT_FALSE(log.contains("SECRETVALUE")) << log.toStdString();
}

TEST_F(ChatPagesBridgeTest, PagesSeeOnlyTheirCallsNotTheClientsResultSlots)
{
    BindAndLoad();
    for (const char* slot : {"R_populateJavaScriptWindowObject", "R_WebLoadfinished", "R_WebLoadStarted",
                             "R_DownloadPictureUrlFinished", "R_DownloadUrlByTypeFinished"})
        EXPECT_EQ(Js(m_view, QString("typeof probe.%1").arg(slot)).toString(), "undefined") << slot;
    for (const char* slot : {"IsLoadFinished", "GotoUrl", "DownloadPictureUrl", "GetDisplayNameById"})
        EXPECT_EQ(Js(m_view, QString("typeof probe.%1").arg(slot)).toString(), "function") << slot;

    // deleteLater comes with every published object; a page using it does not end the bridge.
    Js(m_view, "probe.deleteLater()");
    // Deferred deletions posted outside a running event loop are not delivered by processEvents
    // alone, so they are sent explicitly; otherwise the check below would pass without testing
    // anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_bridge.isNull());
}

TEST_F(ChatPagesBridgeTest, PluginsJavaAndDeveloperExtrasAreOff)
{
    m_bridge->BindWebView(m_view, "probe");
    QWebSettings* settings = EngineOf(m_view)->page()->settings();
    EXPECT_FALSE(settings->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavaEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::DeveloperExtrasEnabled));
    // Scripting has to stay on, since the bridge works through scripts in both directions.
    EXPECT_TRUE(settings->testAttribute(QWebSettings::JavascriptEnabled));
}

TEST_F(ChatPagesBridgeTest, SizeAndScrollCallsReachThePage)
{
    BindAndLoad();
    PageReports();
    m_bridge->OnSizeChanged(640, 480);
    m_bridge->ScrollBottom();
    EXPECT_EQ(Calls(), QStringList({"size:640x480", "bottom"}));
}

TEST(ChatPagesBridgeIds, MemberTypeByIdLength)
{
    // The type depends on the length alone, and the border lies between 19 and 20 characters.
    BaseJsCommonHelper bridge;
    EXPECT_EQ(bridge.GetMemberTypeById(QString(19, 'a')), 1);
    EXPECT_EQ(bridge.GetMemberTypeById(QString(20, 'a')), 2);
}

TEST(ChatPagesBridgeIds, NamesForIdsFallBackToTheIdItself)
{
    // The login writes the account and the agent's settings files.
    TestSupport::ScopedHome home;
    ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent("names-agent", QStringLiteral("赵六")));
    DbUiService::GetInstance()->PersonalConfigService()->CurrentUserId("names-agent");
    BaseJsCommonHelper bridge;
    EXPECT_EQ(bridge.GetCustomerNameById("no-such-colleague"), "no-such-colleague");
    EXPECT_EQ(bridge.GetDisplayNameById(""), "");
    EXPECT_EQ(bridge.GetDisplayNameById("names-agent"), QStringLiteral("赵六"));
    // A visitor's id without a known name is shown in the short form the helper makes from an
    // empty name, whereas an unknown colleague's id comes back whole.
    EXPECT_EQ(bridge.GetDisplayNameById("abc"), UtilsHelper::GetShortNameById(QString(), "abc"));
    EXPECT_EQ(bridge.GetDisplayNameById("unknown-visitor-123456"),
              UtilsHelper::GetShortNameById(QString(), "unknown-visitor-123456"));
}

TEST_F(ChatPagesBridgeTest, ThePageCanCopyTextAndTheWholePageCanBeCopied)
{
    BindAndLoad();
    Js(m_view, "probe.DoCopyContent('复制的文字')");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("复制的文字"));
    // The probe body holds only a script, so it needs some visible text before there is anything
    // to copy.
    Js(m_view, "document.body.appendChild(document.createTextNode('whole page text'))");
    m_bridge->CopyAllText();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("whole page text"))
        << QApplication::clipboard()->text().toStdString();
}

TEST(ChatPagesBridgeIds, FileNameTokens)
{
    for (const char* good : {"abc", "0f3c9d2e8a7b4c1d9e0f1a2b3c4d5e6f", "msg_1-2", "a.b"})
        EXPECT_TRUE(BaseJsCommonHelper::IsFileNameToken(good)) << good;
    for (const char* bad : {"", "../x", "..", ".hidden", "a/b", "a\\b", "a b", "x..y", "名字"})
        EXPECT_FALSE(BaseJsCommonHelper::IsFileNameToken(QString::fromUtf8(bad))) << bad;
    // Each character here is allowed; the length alone refuses it.
    EXPECT_FALSE(BaseJsCommonHelper::IsFileNameToken(QString(129, 'a')));
}

TEST(ChatPagesBridgeIds, JsonLiteralsNeverLeaveTheString)
{
    // Holds what could end a string literal early: quotes, a line break and U+2028, which JSON
    // allows raw but older JavaScript treats as a line end.
    const QString hostile = QString::fromUtf8(u8"\");alert(1);(\"\n</script>\u2028中");
    const QString literal = BaseJsCommonHelper::JsonText(hostile);
    EXPECT_TRUE(literal.startsWith('"') && literal.endsWith('"'));
    // Drops the outer quotes, then looks for an inner quote with no backslash before it.
    EXPECT_FALSE(literal.mid(1, literal.size() - 2).contains(QRegularExpression("(?<!\\\\)\"")));
    EXPECT_FALSE(literal.contains('\n'));
    EXPECT_FALSE(literal.contains(QChar(0x2028)));
    EXPECT_EQ(BaseJsCommonHelper::JsonObjectText({}), "{}");
    // Keys come out sorted: b is given first, yet a is written first.
    EXPECT_EQ(BaseJsCommonHelper::JsonObjectText({{"b", "2"}, {"a", "1"}}), "{\n   \"a\" : \"1\",\n   \"b\" : \"2\"\n}");
}

TEST(ChatPagesBridgeOpen, OnlyWebAddressesReachTheDesktop)
{
    ChatPagesTest::OpenedUrls opened;
    BaseJsCommonHelper bridge;
    bridge.GotoUrl("");
    bridge.GotoUrl("file:///etc/passwd");
    bridge.GotoUrl("javascript:alert(1)");
    bridge.OpenPicture("/home/someone/x.png");
    bridge.OpenFileDir("file:///tmp");
    bridge.DownloadUrl("ftp://h/x");
    // The scheme is allowed here, but an address without a host is refused too.
    bridge.GotoUrl("http:///nohost");
    EXPECT_TRUE(opened.urls.isEmpty());

    bridge.GotoUrl("https://example.com/a?b=1");
    bridge.OpenPicture("http://example.com/p.png");
    bridge.OpenFileDir("https://example.com/dir/");
    bridge.DownloadUrl("http://example.com/f%20g.txt");
    ASSERT_EQ(opened.urls.size(), 4);
    EXPECT_EQ(opened.urls[0], QUrl("https://example.com/a?b=1"));
    // Compared in encoded form, so the %20 must arrive neither decoded nor encoded twice.
    EXPECT_EQ(opened.urls[3].toEncoded(), QByteArray("http://example.com/f%20g.txt"));
}

class ChatPagesDownloadTest : public ChatPagesBridgeTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because it creates the view and the page file that BindAndLoad
        // needs. The handshake is done here as well, so results reach the page without waiting in
        // the queue.
        ChatPagesBridgeTest::SetUp();
        ASSERT_TRUE(m_server.Listen());
        TestHttpResponse picture;
        picture.body = "PNGBYTES";
        m_server.Route("/pic", picture);
        TestHttpResponse voice;
        voice.body = "VOICEBYTES";
        m_server.Route("/voice", voice);
        BindAndLoad();
        PageReports();
    }

    QString Download(const QString& name) const { return UtilsHelper::GetDownloadDir() + name; }

    // TearDown deletes the bridge before the members are destroyed, so the server outlasts it.
    WebTestHttpServer m_server;
};

TEST_F(ChatPagesDownloadTest, APictureIsSavedUnderItsIdAndThePageToldItsPath)
{
    // The address asks for .jpg, but the file is still named p1.png: the extension does not follow
    // the address.
    m_bridge->DownloadPictureUrl("p1", m_server.Url("/pic?ext=.jpg"));
    TV_TRY_ASSERT_EQ(Calls().size(), 1, TvTestTime::Scaled(5000));
    EXPECT_EQ(Calls().value(0), "picture:p1=" + Download("p1.png"));
    EXPECT_EQ(TestSupport::ReadAll(Download("p1.png")), QByteArray("PNGBYTES"));
}

TEST_F(ChatPagesDownloadTest, AFailedPictureGivesTheErrorPictureAndNoFile)
{
    m_bridge->DownloadPictureUrl("p2", m_server.Url("/missing"));
    TV_TRY_ASSERT_EQ(Calls().size(), 1, TvTestTime::Scaled(5000));
    EXPECT_TRUE(Calls().value(0).startsWith("picture:p2=")) << Calls().value(0).toStdString();
    EXPECT_TRUE(Calls().value(0).endsWith("/images/error.png")) << Calls().value(0).toStdString();
    EXPECT_FALSE(QFile::exists(Download("p2.png")));
}

TEST_F(ChatPagesDownloadTest, APictureThatCannotBeWrittenGivesTheErrorPicture)
{
    QDir().mkpath(Download("p3.png")); // a folder where the file should go
    // The server does answer this request, so it is the writing that fails, not the fetch.
    m_bridge->DownloadPictureUrl("p3", m_server.Url("/pic"));
    TV_TRY_ASSERT_EQ(Calls().size(), 1, TvTestTime::Scaled(5000));
    EXPECT_TRUE(Calls().value(0).endsWith("/images/error.png")) << Calls().value(0).toStdString();
}

TEST_F(ChatPagesDownloadTest, IdsThatAreNoFileNamesAndOtherSchemesFetchNothing)
{
    m_bridge->DownloadPictureUrl("../../escape", m_server.Url("/pic"));
    m_bridge->DownloadUrlByType("../voice", m_server.Url("/voice"), "WX_VOICE");
    // The probe page exists on disk, so the refusal comes from the scheme and not from a missing
    // file.
    m_bridge->DownloadPictureUrl("local", QUrl::fromLocalFile(m_pagePath).toString());
    // Read without waiting: refusals are answered within the call itself. Three requests give two
    // calls, as the refused voice file tells the page nothing.
    const QStringList calls = Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls.value(0).startsWith("picture:../../escape=")) << calls.value(0).toStdString();
    EXPECT_TRUE(calls.value(1).startsWith("picture:local=")) << calls.value(1).toStdString();
    for (const QString& call : calls)
        EXPECT_TRUE(call.endsWith("/images/error.png")) << call.toStdString();
    EXPECT_TRUE(m_server.Requests().isEmpty());
    EXPECT_FALSE(QFile::exists(Download("local.png")));
    EXPECT_FALSE(QFile::exists(m_home.Path() + "/appdata/escape.png"));
}

TEST_F(ChatPagesDownloadTest, VoiceAndVideoFilesTakeTheirExtensionByType)
{
    m_bridge->DownloadUrlByType("v1", m_server.Url("/voice"), "WX_VEDIO");
    m_bridge->DownloadUrlByType("v2", m_server.Url("/voice"), "WX_VOICE");
    // An unknown type falls back to .amr, the same extension as WX_VOICE.
    m_bridge->DownloadUrlByType("v3", m_server.Url("/voice"), "other");
    m_bridge->DownloadUrlByType("v4", m_server.Url("/missing"), "WX_VOICE");
    // Counts the failing v4 as well; the requests may arrive before the files are written, so the
    // files are waited for separately.
    TV_TRY_ASSERT_EQ(m_server.Requests().size(), 4, TvTestTime::Scaled(5000));
    TV_TRY_ASSERT_TRUE(QFile::exists(Download("v3.amr")), TvTestTime::Scaled(5000));
    TV_TRY_ASSERT_TRUE(QFile::exists(Download("v1.swf")) && QFile::exists(Download("v2.amr")), TvTestTime::Scaled(5000));
    EXPECT_EQ(TestSupport::ReadAll(Download("v1.swf")), QByteArray("VOICEBYTES"));
    EXPECT_FALSE(QFile::exists(Download("v4.amr")));
    // Unlike pictures, these downloads report nothing to the page, not even the failed one.
    EXPECT_TRUE(Calls().isEmpty());
}

} // namespace
