/*
 * Drives the chat record panels with the command words of UpdateObject and UpdateValue and checks
 * the result by chat user id. A page queues its script calls until it has loaded, and loading
 * needs turns of the event loop. Tests that never wait can therefore read the exact calls as text,
 * while the others select a chat, wait for the load and query the document. The general panel
 * comes first, then the own-chat and monitor variants, which differ in the chats they accept and
 * in some answers.
 */
#include "ChatPagesTestSupport.h"
#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "UIVisitorInfo.h"
#include "CommonSignalController.h"
#include "JsNewChatHelper.h"
#include "LogHelper.h"
#include "MChatItemData.h"
#include "MFontData.h"
#include "MMessageItemData.h"
#include "TestSupport.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIMonitorChatRecordPanel.h"
#include "UIWebView.h"
#include "UIMyChatRecordPanel.h"
#include "UISingleton.h"
#include "TvTestTime.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using ChatPagesTest::Js;

namespace {

const char kPanelAgentId[] = "panel-agent";

// Opens the protected lookups of a panel class to the tests.
template <class Panel>
class Probe : public Panel
{
public:
    using Panel::FindChatPage;
    using Panel::FindChatView;
    using Panel::HasChatItem;

    // The function names of the page calls waiting in the key's page, in order.
    QStringList Waiting(const QString& key) const
    {
        // A missing page and a page with nothing waiting both give an empty list, so a caller that
        // takes last() needs a page with a waiting call. The name is the text before the first
        // parenthesis: bubbleFlag(true) gives bubbleFlag.
        QStringList names;
        if (JsNewChatHelper* page = FindChatPage(key)) {
            for (const QString& script : page->PendingScripts())
                names << script.left(script.indexOf('('));
        }
        return names;
    }
    QString LastWaiting(const QString& key) const
    {
        // Gives a null string both for a missing page and for an empty queue, so a test comparing
        // the text fails there instead of crashing on last().
        JsNewChatHelper* page = FindChatPage(key);
        return page && page->PendingCount() ? page->PendingScripts().last() : QString();
    }
    // Views of chats and the default one that are not hidden.
    int ShownViews() const
    {
        // Counts by isHidden() and not by isVisible(): the tests never show the panel itself, so
        // its children are not visible even when they were not hidden themselves.
        int shown = 0;
        for (UIWebView* view : this->template findChildren<UIWebView*>())
            shown += view->isHidden() ? 0 : 1;
        return shown;
    }
};

// Builds a chat whose other ids derive from the user id: "v-a" gives "v-a-s", "chat-v-a" and "name
// of v-a". The panels are later asked by the plain user id. An empty agent leaves CustomerID
// unset, which is not the same as storing an empty value. The caller keeps the item alive while
// the panel is handed its raw pointer.
std::unique_ptr<MChatItemData> Item(const QString& userId, int type, int state, const QString& agent = kPanelAgentId)
{
    auto item = std::make_unique<MChatItemData>();
    item->SetBaseInfo(userId, userId + "-s", "chat-" + userId, "name of " + userId, type, ECHATITEMSTATE(state));
    if (!agent.isEmpty())
        item->SetValueByKey("CustomerID", agent);
    return item;
}

// Sender and chat user are the same id, so the text counts as coming from the visitor. The message
// id depends on the user alone: two messages built for one user share it.
std::unique_ptr<MMessageItemData> TextTo(const QString& chatUserId)
{
    auto message = std::make_unique<MMessageItemData>();
    message->SetMsgId("msg-" + chatUserId);
    message->SetMsgType(7);
    message->SetFromUserId(chatUserId);
    message->SetChatUserId(chatUserId);
    message->SetContent("hello");
    return message;
}

// One value of the agent's other settings for the life of the object.
class ScopedOtherSetting
{
public:
    // Changes one key in a copy of the whole set and stores that, so the other settings keep their
    // values. With no settings present, m_before stays empty and the destructor stores an empty
    // set.
    ScopedOtherSetting(const QString& key, const QString& value)
    {
        DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
        if (personal->GetUserOtherSetting())
            m_before = *personal->GetUserOtherSetting();
        CommInfo changed(m_before);
        changed.SetValueByKey(key, value);
        personal->SetUserOtherSetting(changed);
    }
    // Puts back the whole set taken at construction, not just the one key, so any other setting
    // saved meanwhile is undone too. Nested scopes have to end in reverse order.
    ~ScopedOtherSetting() { DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherSetting(m_before); }

private:
    CommInfo m_before;
};

// Gives each test a logged-in agent whose id is the one Item() stores by default, so default items
// count as the agent's own chats. A failed login stops the test before its body runs.
class ChatPagesPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent(kPanelAgentId, QStringLiteral("客服甲"))); }

    // As a member it is constructed before SetUp(), so the login already runs inside the scoped
    // home, and it outlives the panels local to a test body.
    TestSupport::ScopedHome m_home;
};

TEST_F(ChatPagesPanelTest, ANewVisitorChatQueuesItsPageCallsInOrder)
{
    Probe<UIChatRecordWidgetPanel> panel;
    UIVisitorInfo visitor;
    visitor.Vid("v-order");
    visitor.StaticId("v-order-static");
    // The visitor is stored before the chat is added, because the JsSetVisitorInfo call queued by
    // the add is expected to carry the static id.
    DbUiService::GetInstance()->VisitorService()->AddVisitorInfo(visitor);
    DbUiService::GetInstance()->VisitorService()->AddVisitorInfoEnd();
    auto item = Item("v-order", 2, 2);
    panel.UpdateObject("add_chatrecordview", item.get());

    ASSERT_TRUE(panel.HasChatItem("v-order"));
    // The order is part of the check. The two AddSystemInfo calls are the invitation line and the
    // conversation line; the first font pair is for the agent's side, the second for the
    // visitor's.
    EXPECT_EQ(panel.Waiting("v-order"),
              QStringList({"JsSetUserInfo", "OnSizeChanged", "jsInit", "JsSetVisitorInfo", "AddSystemInfo",
                           "AddSystemInfo", "JsSetFont", "JsSetFontColor", "JsSetFont", "JsSetFontColor",
                           "bubbleFlag"}));
    QStringList scripts = panel.FindChatPage("v-order")->PendingScripts();
    EXPECT_TRUE(scripts[3].contains("\"visitorUserId\" : \"v-order-static\"")) << scripts[3].toStdString();
    EXPECT_TRUE(scripts[3].endsWith(",{})")) << scripts[3].toStdString();
    // Taking out the visitor call moves the later ones down by one: the system lines are now 3 and
    // 4, the agent's font colour is 6 and the visitor's font is 7.
    scripts.removeAt(3);
    const auto endsWithLine = [](const QString& script, const QString& lineEnd) {
        // JsonText() puts the line in quotes. Dropping the opening quote lets other text stand
        // before the expected ending, while the closing quote and parenthesis still pin the end:
        // abc becomes abc") for the match.
        return script.endsWith(BaseJsCommonHelper::JsonText(lineEnd).mid(1) + ")");
    };
    EXPECT_TRUE(endsWithLine(scripts[3], QStringLiteral("name of v-order接受了您的对话邀请。"))) << scripts[3].toStdString();
    EXPECT_TRUE(endsWithLine(scripts[4], QStringLiteral("name of v-order正在和您进行对话..."))) << scripts[4].toStdString();
    EXPECT_TRUE(scripts[6].endsWith("\"customer\")")) << scripts[6].toStdString();
    EXPECT_TRUE(scripts[7].endsWith("\"visitor\")")) << scripts[7].toStdString();
    EXPECT_EQ(panel.ShownViews(), 1); // the default view; the new one waits for its selection
    EXPECT_EQ(panel.FindChatView("v-order"), nullptr);
    EXPECT_EQ(panel.ViewsCreated(), 0);

    panel.UpdateObject("SELECT_CHATRECORDVIEW", item.get());
    JsNewChatHelper* page = panel.FindChatPage("v-order");
    // Selecting makes the view, but the page loads only as the event loop turns. The queue can be
    // checked for emptiness only after the load.
    TV_TRY_ASSERT_TRUE(page->IsLoaded(), TvTestTime::Scaled(10000));
    EXPECT_EQ(page->PendingCount(), 0);
    // Each of the two AddSystemInfo calls must have left exactly one element. The selector takes
    // both line classes, so a stray message line would raise the count as well.
    EXPECT_EQ(Js(panel.FindChatView("v-order"), "document.querySelectorAll('#records .line, #records .system').length").toInt(), 2);
    EXPECT_TRUE(Js(panel.FindChatView("v-order"), "document.getElementById('visitorInfo').textContent")
                    .toString()
                    .contains("v-order-static"));
}

TEST_F(ChatPagesPanelTest, AChatShownWhileTheWindowIsBuiltGetsItsPageOnALaterTurnWithWhatCameBefore)
{
    // As while the main window is built: the area and a chat's view are made
    // with their engine views put off.
    UIWebView::PutOffViews(true);
    // PutOffViews() is a static switch, so it has to be on before the panel is constructed for the
    // default view to be put off too.
    Probe<UIChatRecordWidgetPanel> panel;
    panel.resize(500, 400);
    auto early = Item("v-built", 2, 1);
    panel.UpdateObject("ADD_CHATRECORDVIEW", early.get());
    panel.UpdateObject("SELECT_CHATRECORDVIEW", early.get());
    // Switched off before any event loop turn. The views already made still wait afterwards, as
    // checked below, and views made by later tests are not affected.
    UIWebView::PutOffViews(false);
    UIWebView* view = panel.FindChatView("v-built");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel.CurrentView(), view);
    EXPECT_TRUE(view->IsWaiting());
    EXPECT_TRUE(panel.DefaultView()->IsWaiting());

    // A line that comes before the view has its page.
    auto line = TextTo("v-built");
    // The text is changed from the default "hello" so that it can be found again in the document.
    line->SetContent("before the page");
    panel.UpdateObject("DoReceiveVisitorMessage", line.get());

    JsNewChatHelper* page = panel.FindChatPage("v-built");
    TV_TRY_ASSERT_TRUE(page->IsLoaded(), TvTestTime::Scaled(10000));
    EXPECT_FALSE(view->IsWaiting());
    EXPECT_NE(view->EngineView(), nullptr);
    EXPECT_EQ(page->PendingCount(), 0);
    // The line queued before the engine view existed must arrive, and arrive once.
    EXPECT_EQ(Js(view, "document.querySelectorAll('#records .line').length").toInt(), 1);
    EXPECT_TRUE(Js(view, "document.getElementById('records').textContent").toString().contains("before the page"));
    // The empty area's own page is there as well.
    TV_TRY_ASSERT_TRUE(!panel.DefaultView()->DocumentUrl().isEmpty(), TvTestTime::Scaled(10000));
    // Both the chat's view and the default view exist by now, yet the count is 1: the default view
    // is not included.
    EXPECT_EQ(panel.ViewsCreated(), 1);
}

// Adding a chat makes only its page, and the view comes with the first selection. Follows one chat
// through that change while a second one is added and deleted without ever being shown.
TEST_F(ChatPagesPanelTest, AChatsViewIsMadeWhenFirstShownWithTheLinesThatCameBefore)
{
    Probe<UIChatRecordWidgetPanel> panel;
    panel.resize(500, 400);
    auto early = Item("v-early", 2, 1);
    auto other = Item("v-other", 2, 1);
    panel.UpdateObject("ADD_CHATRECORDVIEW", early.get());
    panel.UpdateObject("ADD_CHATRECORDVIEW", other.get());
    auto line = TextTo("v-early");
    line->SetContent("before the view");
    panel.UpdateObject("DoReceiveVisitorMessage", line.get());
    // A waiting line reads as the call the page gets; the same line again is a line of its own.
    EXPECT_TRUE(panel.LastWaiting("v-early").startsWith("JsSetHistoryRecode({")) << panel.LastWaiting("v-early").toStdString();
    EXPECT_TRUE(panel.LastWaiting("v-early").contains("before the view"));
    panel.UpdateObject("DoReceiveVisitorMessage", line.get());
    // Takes a copy of the queue after the second send. The size check below it must be an ASSERT,
    // since the next line reads the last two entries by index.
    const QStringList waitingCalls = panel.FindChatPage("v-early")->PendingScripts();
    ASSERT_GE(waitingCalls.size(), 2);
    EXPECT_EQ(waitingCalls.at(waitingCalls.size() - 2), waitingCalls.last());
    // Two chats have been added and one has received lines, but without a selection there are two
    // pages and no view.
    EXPECT_EQ(panel.ViewsCreated(), 0);
    EXPECT_EQ(panel.PageCount(), 2);

    // A page without a view gets no size calls; it learns the size when shown.
    const int waiting = panel.FindChatPage("v-early")->PendingCount();
    // Compared with the count taken just before, since any call for the new size would lengthen
    // the queue.
    panel.resize(520, 410);
    EXPECT_EQ(panel.FindChatPage("v-early")->PendingCount(), waiting);

    panel.UpdateObject("SELECT_CHATRECORDVIEW", early.get());
    UIWebView* view = panel.FindChatView("v-early");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel.CurrentView(), view);
    EXPECT_EQ(panel.ViewsCreated(), 1);
    EXPECT_EQ(panel.FindChatView("v-other"), nullptr);
    JsNewChatHelper* page = panel.FindChatPage("v-early");
    TV_TRY_ASSERT_TRUE(page->IsLoaded(), TvTestTime::Scaled(10000));
    EXPECT_EQ(page->PendingCount(), 0);
    // Both copies of the line are expected although they share one message id: lines are not
    // merged by id.
    EXPECT_EQ(Js(view, "document.querySelectorAll('#records .line').length").toInt(), 2);
    EXPECT_TRUE(Js(view, "document.getElementById('records').textContent").toString().contains("before the view"));

    // A line once the view is there goes straight in; showing again makes no other view.
    line->SetContent("after the view");
    panel.UpdateObject("DoReceiveVisitorMessage", line.get());
    // Checked without waiting: once the page has loaded, a call no longer passes through the
    // queue. Two earlier lines and this one make 3.
    EXPECT_EQ(Js(view, "document.querySelectorAll('#records .line').length").toInt(), 3);
    panel.UpdateObject("DEFAULT_CHATRECORDVIEW", nullptr);
    panel.UpdateObject("SELECT_CHATRECORDVIEW", early.get());
    // Going to the default view only hides the chat's view, so selecting the chat again brings
    // back the same object and the count stays at 1.
    EXPECT_EQ(panel.ViewsCreated(), 1);
    EXPECT_EQ(panel.CurrentView(), view);

    // A chat that goes before it was ever shown leaves nothing behind.
    panel.UpdateValue("DELETE_CHATRECORDVIEW", "v-other");
    EXPECT_FALSE(panel.HasChatItem("v-other"));
    EXPECT_EQ(panel.PageCount(), 1);
    EXPECT_EQ(panel.ViewsCreated(), 1);
}

// Walks through the rules for which view is current and which is hidden. The two are separate:
// after a deletion the default view is current but still hidden.
TEST_F(ChatPagesPanelTest, SelectionDefaultViewAndDeletion)
{
    Probe<UIChatRecordWidgetPanel> panel;
    auto a = Item("v-a", 2, 2);
    auto never = Item("v-never", 2, 2);
    panel.UpdateObject("ADD_CHATRECORDVIEW", a.get());

    panel.UpdateObject("SELECT_CHATRECORDVIEW", a.get());
    EXPECT_EQ(panel.CurrentView(), panel.FindChatView("v-a"));
    EXPECT_FALSE(panel.FindChatView("v-a")->isHidden());
    EXPECT_TRUE(panel.DefaultView()->isHidden());

    // This chat was never added, so selecting it must leave the view of v-a current instead of
    // falling back to the default view.
    panel.UpdateObject("SELECT_CHATRECORDVIEW", never.get());
    EXPECT_EQ(panel.CurrentView(), panel.FindChatView("v-a"));

    panel.UpdateObject("DEFAULT_CHATRECORDVIEW", nullptr);
    EXPECT_EQ(panel.CurrentView(), panel.DefaultView());
    EXPECT_FALSE(panel.DefaultView()->isHidden());
    EXPECT_TRUE(panel.FindChatView("v-a")->isHidden());

    panel.UpdateObject("SELECT_CHATRECORDVIEW", a.get());
    panel.UpdateValue("DELETE_CHATRECORDVIEW", "v-a");
    // Deleting the shown chat makes the default view current without showing it, so no view is
    // shown at all. A null selection or the default word is what brings it up.
    EXPECT_EQ(panel.ShownViews(), 0);
    EXPECT_FALSE(panel.HasChatItem("v-a"));
    EXPECT_EQ(panel.FindChatPage("v-a"), nullptr);
    EXPECT_EQ(panel.CurrentView(), panel.DefaultView());
    panel.UpdateObject("SELECT_CHATRECORDVIEW", a.get()); // deleted: nothing changes
    EXPECT_EQ(panel.ShownViews(), 0);
    // On this panel a null selection means the default view, unlike selecting an unknown chat,
    // which changes nothing.
    panel.UpdateObject("SELECT_CHATRECORDVIEW", nullptr);
    EXPECT_FALSE(panel.DefaultView()->isHidden());

    panel.UpdateValue("DELETE_CHATRECORDVIEW", "unknown");
    panel.UpdateObject("UNKNOWN_WORD", a.get());
    panel.UpdateObject("ADD_CHATRECORDVIEW", nullptr);
    // The count is of views made over the panel's life, so it stays at 1 although the only chat
    // view has been deleted. The ignored words above must not add to it.
    EXPECT_EQ(panel.ViewsCreated(), 1);
}

// The answer to a record list depends on the list and the message counts. An empty list with both
// counts at 0 reaches the page as an empty list; an empty list with a count of 3 gives a system
// line instead.
TEST_F(ChatPagesPanelTest, RecordListAnswers)
{
    Probe<UIChatRecordWidgetPanel> panel;
    auto monitored = Item("v-mon", 4, 6, "someone-else");
    panel.UpdateObject("ADD_CHATRECORDVIEW", monitored.get());
    // The item carries both the command and its arguments, so each step below changes only the
    // values that matter and sends the same item again.
    monitored->SetValueByKey("UIBaseChatRecordModel_CMD", "GetCurrentChatRecordResult");

    monitored->SetValueByKey("ChatRecordResult", "[]");
    monitored->SetValueByKey("VisitorMsgCount", "0");
    monitored->SetValueByKey("UserMsgCount", "0");
    panel.UpdateObject("UPDATECHATITEM", monitored.get());
    EXPECT_EQ(panel.LastWaiting("v-mon"), "jsCurrentChatRecorder([])");

    monitored->SetValueByKey("VisitorMsgCount", "3");
    panel.UpdateObject("UPDATECHATITEM", monitored.get());
    EXPECT_EQ(panel.LastWaiting("v-mon"),
              "AddSystemInfo(" + BaseJsCommonHelper::JsonText(QStringLiteral("对话已结束,请到对话记录中心查询！")) + ")");

    // The visitor count is still 3 from the step before. A list with entries is passed on all the
    // same, so the count matters only when the list is empty.
    monitored->SetValueByKey("ChatRecordResult", R"([{"from":"a","body":"b"}])");
    panel.UpdateObject("UPDATECHATITEM", monitored.get());
    EXPECT_TRUE(panel.LastWaiting("v-mon").startsWith("jsCurrentChatRecorder([")) << panel.LastWaiting("v-mon").toStdString();

    // An own chat (state 2) with an empty list gets nothing.
    auto own = Item("v-own", 2, 2);
    panel.UpdateObject("ADD_CHATRECORDVIEW", own.get());
    const int before = panel.FindChatPage("v-own")->PendingCount();
    own->SetValueByKey("UIBaseChatRecordModel_CMD", "getcurrentchatrecordresult");
    panel.UpdateObject("UPDATECHATITEM", own.get());
    EXPECT_EQ(panel.FindChatPage("v-own")->PendingCount(), before);
}

// Separates what goes to a single page, such as a message, from what goes to all pages, such as a
// font or the bubble setting.
TEST_F(ChatPagesPanelTest, MessagesFontsAndBubbleReachTheirPages)
{
    Probe<UIChatRecordWidgetPanel> panel;
    auto a = Item("v-a", 2, 1);
    auto b = Item("v-b", 1, 2);
    panel.UpdateObject("ADD_CHATRECORDVIEW", a.get());
    panel.UpdateObject("ADD_CHATRECORDVIEW", b.get());

    // The message is a temporary that ends with this statement, so the panel has to be done with
    // it when UpdateObject() returns.
    panel.UpdateObject("DoReceiveVisitorMessage", TextTo("v-a").get());
    EXPECT_EQ(panel.Waiting("v-a").last(), "JsSetHistoryRecode");
    panel.UpdateObject("SendMsg", TextTo("v-nopage").get()); // no page: dropped

    MFontData visitorFont;
    // Type 2 is the visitor's font: the page calls it leads to name "visitor". Type 3, used
    // further down, must reach no page.
    visitorFont.SetFontType(2);
    visitorFont.SetColor(QColor("#123456"));
    panel.UpdateObject("NOTIFY_FONTCHANGED", &visitorFont);
    for (const char* key : {"v-a", "v-b"}) {
        // Looks at the last two names only, because each page still holds the calls queued when
        // its chat was added.
        EXPECT_EQ(panel.Waiting(key).mid(panel.Waiting(key).size() - 2), QStringList({"JsSetFont", "JsSetFontColor"}));
        EXPECT_EQ(panel.LastWaiting(key), "JsSetFontColor(\"#123456\", \"visitor\")");
    }
    MFontData other;
    other.SetFontType(3);
    const int before = panel.FindChatPage("v-a")->PendingCount();
    panel.UpdateObject("NOTIFY_FONTCHANGED", &other);
    EXPECT_EQ(panel.FindChatPage("v-a")->PendingCount(), before);

    // This test stores no isBubble value, so the expected true is what the panel sends without
    // one.
    panel.UpdateObject("OTHERSETTINGCHANGED", nullptr);
    EXPECT_EQ(panel.LastWaiting("v-b"), "bubbleFlag(true)");

    // A second item object with the same user id. The page is found by that id, not by the pointer
    // given when the chat was added.
    auto autoJoin = Item("v-a", 2, 2);
    panel.UpdateObject("AUTOJOIN_CHATITEM", autoJoin.get());
    EXPECT_TRUE(panel.FindChatPage("v-a")->IsTakeOver());
}

// The stored message style holds for every page from its first line, not
// only for the pages open when a setting is next saved.
TEST_F(ChatPagesPanelTest, ANewPageTakesTheStoredMessageStyle)
{
    for (const char* stored : {"1", "0"}) {
        SCOPED_TRACE(stored);
        // Has to stand before the add, since the bubble call is queued along with the new page.
        // Declared before the panel, it also puts the setting back only after the panel is gone.
        ScopedOtherSetting style("isBubble", stored);
        Probe<UIChatRecordWidgetPanel> panel;
        auto item = Item("v-style", 2, 2);
        panel.UpdateObject("ADD_CHATRECORDVIEW", item.get());
        const bool bubble = QLatin1String(stored) == QLatin1String("1");
        EXPECT_EQ(panel.LastWaiting("v-style"), bubble ? "bubbleFlag(true)" : "bubbleFlag(false)");
        // The chat's view is made when the agent first shows the chat.
        panel.UpdateObject("SELECT_CHATRECORDVIEW", item.get());
        JsNewChatHelper* page = panel.FindChatPage("v-style");
        TV_TRY_ASSERT_TRUE(page->IsLoaded(), TvTestTime::Scaled(10000));
        // Reading the class from the loaded document shows that the queued call took effect:
        // stored "1" gives the class bubble, stored "0" gives none.
        EXPECT_EQ(Js(panel.FindChatView("v-style"), "document.body.className").toString(),
                  bubble ? "bubble" : "");
    }
}

TEST_F(ChatPagesPanelTest, AClosedChatOutsideTheChatListLosesItsPageButKeepsItsView)
{
    Probe<UIChatRecordWidgetPanel> panel;
    auto item = Item("v-close", 2, 2);
    panel.UpdateObject("ADD_CHATRECORDVIEW", item.get());
    panel.UpdateObject("SELECT_CHATRECORDVIEW", item.get());
    item->SetValueByKey("UIBaseChatRecordModel_CMD", "AddSystemInfo");
    item->SetValueByKey("arg", "a line");
    panel.UpdateObject("NOTIFY_JSCHAT", item.get());
    // The chat is selected, but no event loop turn has passed, so its page is not loaded and the
    // call can still be read from the queue.
    EXPECT_EQ(panel.LastWaiting("v-close"), "AddSystemInfo(\"a line\")");

    // Together with the close command below, the value "0" makes the panel drop the page. It stays
    // in force until the end of the test.
    const ScopedOtherSetting dropClosed("noShowVisitor", "0");
    item->SetValueByKey("UIBaseChatRecordModel_CMD", "DoCloseChat");
    item->SetValueByKey("closeType", "2");
    panel.UpdateObject("NOTIFY_JSCHAT", item.get());
    EXPECT_EQ(panel.FindChatPage("v-close"), nullptr);
    // Page and view part ways here: closing takes the page, so no further lines arrive, while the
    // view stays until the chat is deleted.
    EXPECT_NE(panel.FindChatView("v-close"), nullptr);
    panel.UpdateObject("DoReceiveVisitorMessage", TextTo("v-close").get()); // no page: not shown
    panel.UpdateValue("DELETE_CHATRECORDVIEW", "v-close");
    EXPECT_EQ(panel.FindChatView("v-close"), nullptr);
}

TEST_F(ChatPagesPanelTest, TheLogLineCountsViewsCreatedAndPagesAlive)
{
    Probe<UIChatRecordWidgetPanel> panel;
    // One view is made and deleted again before logging, so the two numbers in the log line must
    // differ: 1 created, 0 alive.
    auto a = Item("v-log", 2, 1);
    panel.UpdateObject("ADD_CHATRECORDVIEW", a.get());
    panel.UpdateObject("SELECT_CHATRECORDVIEW", a.get());
    panel.UpdateValue("DELETE_CHATRECORDVIEW", "v-log");
    // The log switch belongs to a shared instance, so it is on just for this one call and off
    // again before the checks, which may fail.
    LogHelper::GetInstance()->SetIsLog(true);
    panel.R_LogTimeOut();
    LogHelper::GetInstance()->SetIsLog(false);
    const QString log = QString::fromUtf8(TestSupport::ReadAll(m_home.Path() + "/appdata/TOVIRAIM/Log/Log_.log"));
    EXPECT_TRUE(log.contains("webviewcount:1,currentcount 0")) << log.toStdString();
}

TEST_F(ChatPagesPanelTest, TheTabFilterFollowsTheBus)
{
    UIChatRecordWidgetPanel panel;
    panel.SetTabType(E_TAB_MONITORCHAT);
    // The second argument is the tab being entered, and it decides the answer: entering the chat
    // list makes this monitor panel not current, entering the monitor tab makes it current.
    emit UISingleton<CommonSignalController>::GetInstance()->S_CurrentTabPageChanged(E_TAB_NONE, E_TAB_CHATLIST);
    EXPECT_FALSE(panel.IsCurrentTab());
    emit UISingleton<CommonSignalController>::GetInstance()->S_CurrentTabPageChanged(E_TAB_CHATLIST,
                                                                                      E_TAB_MONITORCHAT);
    EXPECT_TRUE(panel.IsCurrentTab());
}

// ---- own-chat and monitor filters ----

TEST_F(ChatPagesPanelTest, OwnAndMonitorPanelsSplitTheChatsByAgent)
{
    // Both panels are offered the same three chats. The own panel takes only the chat with the
    // logged-in agent's id; the monitor panel takes the rest, including the one with no agent, so
    // each chat lands in exactly one panel.
    Probe<UIMyChatRecordPanel> own;
    Probe<UIMonitorChatRecordPanel> monitor;
    auto mine = Item("v-mine", 2, 2, kPanelAgentId);
    auto theirs = Item("v-theirs", 4, 6, "colleague-7");
    auto nobody = Item("v-nobody", 4, 6, QString());
    for (MChatItemData* item : {mine.get(), theirs.get(), nobody.get()}) {
        own.UpdateObject("ADD_CHATRECORDVIEW", item);
        monitor.UpdateObject("ADD_CHATRECORDVIEW", item);
    }
    EXPECT_TRUE(own.HasChatItem("v-mine"));
    EXPECT_FALSE(own.HasChatItem("v-theirs"));
    EXPECT_FALSE(own.HasChatItem("v-nobody"));
    EXPECT_FALSE(monitor.HasChatItem("v-mine"));
    EXPECT_TRUE(monitor.HasChatItem("v-theirs"));
    EXPECT_TRUE(monitor.HasChatItem("v-nobody"));

    // Messages of chats without a page are dropped by both.
    own.UpdateObject("DoReceiveVisitorMessage", TextTo("v-theirs").get());
    monitor.UpdateObject("DoReceiveVisitorMessage", TextTo("v-mine").get());
    EXPECT_EQ(own.FindChatPage("v-theirs"), nullptr);

    // A null selection: the own panel keeps its chat, the monitor panel shows its default view.
    own.UpdateObject("SELECT_CHATRECORDVIEW", mine.get());
    monitor.UpdateObject("SELECT_CHATRECORDVIEW", theirs.get());
    own.UpdateObject("SELECT_CHATRECORDVIEW", nullptr);
    monitor.UpdateObject("SELECT_CHATRECORDVIEW", nullptr);
    EXPECT_EQ(own.CurrentView(), own.FindChatView("v-mine"));
    EXPECT_EQ(monitor.CurrentView(), monitor.DefaultView());

    own.UpdateValue("DELETE_CHATRECORDVIEW", "v-mine");
    monitor.UpdateValue("DELETE_CHATRECORDVIEW", "v-theirs");
    EXPECT_FALSE(own.HasChatItem("v-mine"));
    EXPECT_FALSE(monitor.HasChatItem("v-theirs"));
}

TEST_F(ChatPagesPanelTest, OwnPanelTellsALeftPageItIsReadAndPassesUnreadCounts)
{
    Probe<UIMyChatRecordPanel> own;
    own.SetTabType(E_TAB_CHATLIST);
    auto a = Item("v-a", 2, 2);
    auto b = Item("v-b", 2, 2);
    own.UpdateObject("ADD_CHATRECORDVIEW", a.get());
    own.UpdateObject("ADD_CHATRECORDVIEW", b.get());
    own.UpdateObject("SELECT_CHATRECORDVIEW", a.get());
    // Built with the same JSON helper as the expected text further down, so spacing and key order
    // need not be spelled out by hand.
    const QString read = "JsSetUnread(" + BaseJsCommonHelper::JsonObjectText({{"iscurrentwindow", "0"}, {"unreadmsg", "0"}}) + ")";

    own.UpdateObject("SELECT_CHATRECORDVIEW", b.get());
    // The call goes to the page being left, v-a, not to the one being entered. It can be read here
    // because neither page has had a turn to load.
    EXPECT_EQ(own.LastWaiting("v-a"), read);
    EXPECT_EQ(own.CurrentView(), own.FindChatView("v-b"));

    const int before = own.FindChatPage("v-b")->PendingCount();
    own.UpdateObject("DEFAULT_CHATRECORDVIEW", nullptr);
    // Leaving for the default view is not a switch to another chat: the page left behind gets no
    // read call.
    EXPECT_EQ(own.FindChatPage("v-b")->PendingCount(), before);

    // A count that is not a number must reach the page as "0" and not as the raw text.
    b->SetValueByKey("unread_message_number", "abc");
    own.UpdateObject("SETUNREADMESSAGE", b.get());
    EXPECT_EQ(own.LastWaiting("v-b"),
              "JsSetUnread(" + BaseJsCommonHelper::JsonObjectText({{"iscurrentwindow", "1"}, {"unreadmsg", "0"}}) + ")");
    b->SetValueByKey("unread_message_number", "4");
    own.UpdateObject("setunreadmessage", b.get());
    EXPECT_TRUE(own.LastWaiting("v-b").contains("\"unreadmsg\" : \"4\""));
    auto nopage = Item("v-none", 2, 2);
    // This chat was never added, so there is no page to pass the count to and the call must simply
    // do nothing.
    own.UpdateObject("SETUNREADMESSAGE", nopage.get());
}

TEST_F(ChatPagesPanelTest, MonitorPanelShowsEveryRecordListAndKeepsClosedPages)
{
    Probe<UIMonitorChatRecordPanel> monitor;
    auto theirs = Item("v-closed", 4, 6, "colleague-7");
    monitor.UpdateObject("ADD_CHATRECORDVIEW", theirs.get());

    // The key is written in capitals here and in mixed case elsewhere; the command is expected to
    // be found either way.
    theirs->SetValueByKey("UIBASECHATRECORDMODEL_CMD", "GetCurrentChatRecordResult");
    theirs->SetValueByKey("ChatRecordResult", "");
    theirs->SetValueByKey("VisitorMsgCount", "5");
    monitor.UpdateObject("UPDATECHATITEM", theirs.get());
    // An empty result with a visitor count of 5 still reaches the page as an empty list. The
    // general panel answers an empty list and a count above 0 with a system line.
    EXPECT_EQ(monitor.LastWaiting("v-closed"), "jsCurrentChatRecorder([])");

    const ScopedOtherSetting dropClosed("noShowVisitor", "0"); // the own-chat rule would drop the page
    theirs->SetValueByKey("UIBaseChatRecordModel_CMD", "DoCloseChat");
    theirs->SetValueByKey("closeType", "4");
    monitor.UpdateObject("NOTIFY_JSCHAT", theirs.get());
    // An ASSERT because the lines after it need the page: last() on the names of a missing page
    // would read from an empty list.
    ASSERT_NE(monitor.FindChatPage("v-closed"), nullptr);
    monitor.UpdateObject("DoReceiveVisitorMessage", TextTo("v-closed").get());
    EXPECT_EQ(monitor.Waiting("v-closed").last(), "JsSetHistoryRecode");

    monitor.UpdateObject("SETUNREADMESSAGE", theirs.get()); // not a monitor word
    // The last call is still the message from before, which shows that the unread word queued
    // nothing.
    EXPECT_EQ(monitor.Waiting("v-closed").last(), "JsSetHistoryRecode");
}

} // namespace
