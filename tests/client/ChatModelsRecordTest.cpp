// The chat transcript models: messages waiting for their chat, evaluation
// lines, mobile masking, the agent's own messages on their way to the
// protocol library, and the list-driven edition behaviour.

#include "AgentSessionSupport.h"
#include "ChatRecordFixture.h"

#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "UIBaseChatTreeModel.h"
#include "UIChatRecordModel.h"
#include "MMonitorChatData.h"
#include "UIWSChatRecordModel.h"
#include "UIWSMonitorChatRecordModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace ChatModels;

namespace {

// Drives the chat record models through the signals of the shared CommonSignalController and
// checks what comes out: the notices an attached observer records, the messages still pending for
// a chat, and the commands TvprotoTesting recorded. A test typically announces a chat with an item
// from NewItem, clears the observer so that only later notices count, then triggers the step it is
// about. Messages for a chat without a page are held by chat id, and several tests follow them
// until they are shown, dropped or pushed out by a limit. The controller, the settings service and
// the command record outlive a single test, so models are detached from their observers and
// records cleared.
MChatItemData* NewItem(const QString& vid, const QString& chatId, int itemType = 2,
                       ECHATITEMSTATE state = E_CHATITEM_CHAT)
{
    auto* item = new MChatItemData;
    item->SetBaseInfo(vid, QStringLiteral("s-") + vid, chatId, QStringLiteral("visitor ") + vid, itemType, state);
    return item;
}

// Adds a recording observer to the inherited model for the length of one test. The bounded, mask
// and send suites below derive from this class and so share its setup.
class ChatModelsRecordTest : public ChatRecordFixture
{
protected:
    ChatModelsRecordTest()
        : ChatRecordFixture(QMap<QString, QString>())
    {
    }
    // Messages held per chat come first, then the number of chats that may hold any. Both are
    // plain ints, so swapping them would compile without a word.
    ChatModelsRecordTest(int pendingPerChat, int pendingChats)
        : ChatRecordFixture(QMap<QString, QString>(), UIBaseChatRecordModel::kSecondMs, pendingPerChat, pendingChats)
    {
    }
    void SetUp() override
    {
        ChatRecordFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before going on. GoogleTest runs TearDown even then, which means Detach
        // can be called for an observer that was never attached.
        if (HasFatalFailure())
            return;
        m_model.Attach(&m_observer);
    }
    void TearDown() override
    {
        // The observer is a member of this class and is destroyed before the inherited model, so
        // the model has to let go of it first.
        m_model.Detach(&m_observer);
        ChatRecordFixture::TearDown();
    }

    // Emits the signal as a server message would. The tests check results right after this call
    // without running an event loop, so they depend on the model's slot running before it returns.
    void Receive(const Im_Message& msg) { CommonSignalController::GetInstance()->S_ReceiveMessage(msg); }

    RecordingObserver m_observer;
};

TEST_F(ChatModelsRecordTest, MessagesBeforeTheirChatAreShownInOrderWhenItArrives)
{
    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("first")));
    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("second")));
    // No page exists for c1 yet, so nothing may reach the observer; the messages only show up in
    // the pending count.
    EXPECT_TRUE(m_observer.heard.isEmpty());
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c1")), 2);

    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    // The page has to be announced before the held messages, since they are shown on it. That puts
    // the page at index 0 and the two messages at 1 and 2, in order of arrival.
    ASSERT_EQ(m_observer.Types(), (QStringList{QStringLiteral("ADD_CHATRECORDVIEW"),
                                               QStringLiteral("DoReceiveVisitorMessage"),
                                               QStringLiteral("DoReceiveVisitorMessage")}));
    EXPECT_EQ(m_observer.heard[1].content, QStringLiteral("first"));
    EXPECT_EQ(m_observer.heard[2].content, QStringLiteral("second"));
    EXPECT_EQ(m_observer.heard[2].userId, QStringLiteral("v1"));
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c1")), 0);
}

// A colleague's chat pushed as created is watched, not the agent's own: its
// page gets no own-chat state lines, and without the right to watch no page.
TEST_F(ChatModelsRecordTest, APushedColleaguesChatIsWatchedOnlyWithTheRight)
{
    ChatSeed seed;
    seed.chatId = QStringLiteral("c7");
    seed.vid = QStringLiteral("v7");
    // ChatSeed names the logged-in agent as owner by default; another id here is what makes this a
    // colleague's chat.
    seed.customerId = QStringLiteral("agent2");
    QScopedPointer<UIChatInfo> chat(MakeChat(seed));

    // Neither of these is the right to monitor, so the pushed chat must leave no page and no kept
    // item.
    AgentSession::Grant({QStringLiteral("AcceptChat"), QStringLiteral("TransChat")});
    emit CommonSignalController::GetInstance()->S_CreateTempChat(chat.data());
    EXPECT_TRUE(m_observer.heard.isEmpty());
    EXPECT_EQ(m_model.GetChatItem(QStringLiteral("v7")), nullptr);

    // What arrived before it was watched comes with its records, not twice.
    Receive(VisitorMessage(QStringLiteral("c7"), QStringLiteral("v7"), E_MSG_MESSAGE, QStringLiteral("earlier")));
    AgentSession::Grant({QStringLiteral("MonitorVisitorChat")});
    emit CommonSignalController::GetInstance()->S_CreateTempChat(chat.data());
    const QList<Heard> added = m_observer.OfType(QStringLiteral("ADD_CHATRECORDVIEW"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].chatState, E_CHATITEM_MONITOR);
    EXPECT_TRUE(m_observer.OfType(QStringLiteral("DoReceiveVisitorMessage")).isEmpty());
    // The held message is gone although no notice showed it: for a watched chat it is dropped,
    // where the agent's own chat would replay it.
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c7")), 0);
    m_model.RemoveChatItem(QStringLiteral("v7"));
}

// The model keeps one copy of a visitor's item: a copy replaced by a newer
// one of the same visitor, or removed, is freed once the loop runs again.
TEST_F(ChatModelsRecordTest, ReplacedAndRemovedItemsAreFreed)
{
    // A QPointer turns null when its object is deleted, so this list can tell afterwards which of
    // the model's copies are still alive without touching freed memory.
    QList<QPointer<MChatItemData>> copies;
    for (int n = 0; n < 5; ++n) {
        // The visitor stays v1 while the chat id runs from c0 to c4, so each pass after the first
        // replaces the kept item. The item made here is freed at the end of the pass; the pointer
        // stored below is the model's own copy.
        QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c%1").arg(n)));
        m_model.AddChatItem(item.data());
        copies.append(m_model.GetChatItem(QStringLiteral("v1")));
    }
    // Carries out the deletions queued with deleteLater. No event loop runs in the test, so
    // without this call the replaced copies would still count as alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto live = [&copies] {
        return std::count_if(copies.cbegin(), copies.cend(), [](const QPointer<MChatItemData>& p) { return !p.isNull(); });
    };
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(copies.last().data(), m_model.GetChatItem(QStringLiteral("v1")));
    // The lookup by chat id has to follow the replacement: the newest chat is found and the first
    // one no longer leads to a freed item.
    EXPECT_EQ(m_model.GetChatItemByChatId(QStringLiteral("c4")), copies.last().data());
    EXPECT_EQ(m_model.GetChatItemByChatId(QStringLiteral("c0")), nullptr);

    // Handed its own kept copy, the model copies it before the old one goes.
    m_model.AddChatItem(copies.last().data());
    copies.append(m_model.GetChatItem(QStringLiteral("v1")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Six pointers have been collected by now and one may be alive, so the copy that was handed
    // back in has been replaced and freed as well.
    EXPECT_EQ(live(), 1);
    ASSERT_NE(m_model.GetChatItem(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(m_model.GetChatItem(QStringLiteral("v1"))->GetChatId(), QStringLiteral("c4"));

    m_model.RemoveChatItem(QStringLiteral("v1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(live(), 0);
}

// A model that keeps two messages of one chat.
class ChatModelsRecordBoundedTest : public ChatModelsRecordTest
{
protected:
    // Two messages per chat and one waiting chat are the smallest limits that let the test overrun
    // each of them separately.
    ChatModelsRecordBoundedTest()
        : ChatModelsRecordTest(2, 1)
    {
    }
};

TEST_F(ChatModelsRecordBoundedTest, PendingMessagesOfChatsThatNeverArriveAreBounded)
{
    // Three messages against a limit of two leave two. Only the number is checked, not which of
    // the three was given up.
    for (const char* text : {"a", "b", "c"})
        Receive(VisitorMessage(QStringLiteral("lost"), QStringLiteral("v9"), E_MSG_MESSAGE, QString::fromLatin1(text)));
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("lost")), 2);

    // With room for one waiting chat, a message for c1 pushes out everything held for the first
    // chat: its count falls from 2 to 0 while c1 holds 1.
    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("x")));
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("lost")), 0);
    EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c1")), 1);
}

// The service's answer to a chat's post can reach the window before the chat
// does (the chat is held while the window is built): its line waits for the
// chat and shows on its page, never on another chat of the same visitor.
TEST_F(ChatModelsRecordTest, AServiceAnswerThatOvertakesItsChatShowsOnThatChatsPage)
{
    struct Case
    {
        const char* name;
        bool earlierChatKept; // the visitor's earlier chat still has its page
    };
    // The line the model is to build from the answer: code 200, reason ok and body {} fill the
    // three places in this order.
    const QString line = QStringLiteral("对话接口数据---返回码：200，原因：ok， 返回内容：{}");
    auto answer = [](const char* chatId) {
        emit IProtocolAgent::GetInstance()->S_PostHttpChatExtendDataFinished(
            QStringLiteral("200"), QStringLiteral("ok"), QStringLiteral("{}"), QStringLiteral("v1"),
            QString::fromLatin1(chatId));
    };
    // The chat is freed when the lambda returns, so the checks that follow also show that the
    // model does not need the caller's object any longer.
    auto opens = [](const char* chatId) {
        ChatSeed seed;
        seed.chatId = QString::fromLatin1(chatId);
        seed.vid = QStringLiteral("v1");
        QScopedPointer<UIChatInfo> chat(MakeChat(seed));
        emit CommonSignalController::GetInstance()->S_CreateTempChat(chat.data());
    };
    for (const Case& c : {Case{"a new visitor", false}, Case{"a returning visitor", true}}) {
        SCOPED_TRACE(c.name);
        // In the second case v1 already has a page, but for c0. A model that went by the visitor
        // id alone would put the answer for c1 on it.
        if (c.earlierChatKept)
            opens("c0");
        m_observer.Clear();

        answer("c1");
        // Whether or not the visitor has an older page, the line must wait under c1 and be shown
        // nowhere.
        EXPECT_TRUE(m_observer.OfType(QStringLiteral("NOTIFY_JSCHAT")).isEmpty());
        EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c1")), 1);

        opens("c1");
        const QList<Heard> lines = m_observer.OfType(QStringLiteral("NOTIFY_JSCHAT"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].Val(QStringLiteral("arg")), line);
        EXPECT_EQ(lines[0].userId, QStringLiteral("v1"));
        EXPECT_EQ(m_model.GetChatItem(QStringLiteral("v1"))->GetChatId(), QStringLiteral("c1"));
        EXPECT_EQ(m_model.PendingMessageCount(QStringLiteral("c1")), 0);

        // A late answer for the visitor's earlier chat is not a line of this one.
        m_observer.Clear();
        // The reverse of the first step: v1 now has a page for c1, while the answer names c0, so
        // matching the visitor is again not enough.
        answer("c0");
        EXPECT_TRUE(m_observer.OfType(QStringLiteral("NOTIFY_JSCHAT")).isEmpty());
        // The late answer may still be waiting under c0, the chat the second case opens. Dropping
        // it and the kept item lets each case start without leftovers.
        m_model.DropPendingMessages(QStringLiteral("c0"));
        m_model.RemoveChatItem(QStringLiteral("v1"));
    }
}

TEST_F(ChatModelsRecordTest, EvaluationBecomesOnlyASystemLine)
{
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    m_observer.Clear();

    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_OPINION, QString()));
    // Comparing the whole list also proves that no ordinary visitor message was announced next to
    // the system line.
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("NOTIFY_JSCHAT")});
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("UIBaseChatRecordModel_CMD")), QStringLiteral("AddSystemInfo"));
    // The time comes from the running clock, so only its shape is checked; the sentence after it
    // must match to the last character.
    const QRegularExpression line(QStringLiteral("^\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d 访客已经对你的对话做出了评价！$"));
    EXPECT_TRUE(line.match(m_observer.heard[0].Val(QStringLiteral("arg"))).hasMatch())
        << m_observer.heard[0].Val(QStringLiteral("arg")).toStdString();
}

TEST_F(ChatModelsRecordTest, TypingWithAMobileNumberAsksForTheCard)
{
    SetOtherSettings({{QStringLiteral("automobile"), QStringLiteral("1")}});
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    // The spy has to exist before the typing notice arrives, since it records only what is emitted
    // from then on.
    QSignalSpy card(CommonSignalController::GetInstance(), &CommonSignalController::S_SystemGetCard);
    m_observer.Clear();

    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_COMPOSING,
                           QStringLiteral("my number 13812345678")));
    EXPECT_EQ(m_observer.Types(), QStringList{QStringLiteral("DoReceiveVisitorMessage")});
    ASSERT_EQ(card.size(), 1);
    // The number is expected on its own, cut out of the surrounding text, and argument 3 tells
    // that it was found while the visitor was still typing.
    EXPECT_EQ(card[0][1].toString(), QStringLiteral("13812345678"));
    EXPECT_EQ(card[0][3].toString(), QStringLiteral("composing"));
}

// The first two values after the name are written to the settings as text; the visitor then sends
// one string and the observer must receive the other.
struct MaskCase
{
    const char* name;
    const char* hidden;
    const char* hiddenTime;
    const char* text;
    const char* shown;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChatModelsRecordMaskTest : public ChatModelsRecordTest, public ::testing::WithParamInterface<MaskCase>
{
};

// The settings are in place before the message arrives, and the check is on the content handed to
// the observer, which is what the page would show.
TEST_P(ChatModelsRecordMaskTest, VisitorTextShowsMobileNumbersAsSet)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    config->MobileHidden(QString::fromLatin1(GetParam().hidden));
    config->MobileHiddenTime(QString::fromLatin1(GetParam().hiddenTime));
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    m_observer.Clear();

    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE,
                           QString::fromUtf8(GetParam().text)));
    ASSERT_EQ(m_observer.OfType(QStringLiteral("DoReceiveVisitorMessage")).size(), 1);
    EXPECT_EQ(m_observer.heard.last().content, QString::fromUtf8(GetParam().shown));
}

// Masking keeps the first three and last four digits, so 13812345678 becomes 138****5678, and it
// applies to repeated numbers too. It is expected with hidden at 1 and the time at 0; a time of 30
// lets the number through. Case names become part of the test name, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , ChatModelsRecordMaskTest,
    ::testing::Values(
        MaskCase{"every_number_masked", "1", "0", "call 13812345678 or 13812345678, else 13998765432",
                 "call 138****5678 or 138****5678, else 139****5432"},
        MaskCase{"hiding_off", "0", "0", "call 13812345678", "call 13812345678"},
        MaskCase{"hiding_timed", "1", "30", "call 13812345678", "call 13812345678"},
        MaskCase{"no_number", "1", "0", "hello", "hello"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// What the visitor searched for is his own text: the chat's line of search
// details hides a mobile number in his search words and keyword when the
// company hides numbers.
TEST_F(ChatModelsRecordTest, SearchDetailsHideMobileNumbersInWhatTheVisitorSearched)
{
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    const QString body = QStringLiteral(R"({"status": "200", "client": {"uid": "bd_1", "query": "13912345678 退货",
        "keyword": "15800001111", "channel": "PC"}})");
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    // With the time at 0 the hidden switch alone decides, as in the mask cases above, so the loop
    // needs to change just that one setting.
    config->MobileHiddenTime(QStringLiteral("0"));
    for (const auto& [hidden, query, keyword] :
         {std::tuple<const char*, const char*, const char*>{"1", "搜索词：139****5678 退货", "关键字：158****1111"},
          {"0", "搜索词：13912345678 退货", "关键字：15800001111"}}) {
        SCOPED_TRACE(hidden);
        config->MobileHidden(QString::fromLatin1(hidden));
        m_observer.Clear();
        // The slot is called by its name as text. Renaming it or changing its four strings still
        // compiles, and would only show at run time as a missing line.
        QMetaObject::invokeMethod(&m_model, "R_GetBaiduBcpInfoFinished", Q_ARG(QString, QStringLiteral("c1")),
                                  Q_ARG(QString, QStringLiteral("200")), Q_ARG(QString, QString()),
                                  Q_ARG(QString, body));
        const QList<Heard> lines = m_observer.OfType(QStringLiteral("NOTIFY_JSCHAT"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.at(0).Val(QStringLiteral("UIBaseChatRecordModel_CMD")), QStringLiteral("AddSystemInfo"));
        const QString line = lines.at(0).Val(QStringLiteral("arg"));
        // The line holds other search details as well, so each labelled part is looked for inside
        // it instead of comparing the whole text.
        EXPECT_TRUE(line.contains(QString::fromUtf8(query))) << line.toStdString();
        EXPECT_TRUE(line.contains(QString::fromUtf8(keyword))) << line.toStdString();
    }
    config->MobileHidden(QStringLiteral("0"));
}

TEST_F(ChatModelsRecordTest, OwnMessageIsShownAndSentWithTheChatsRecorderId)
{
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    // This signal both keeps the chat and makes it the current one. SendMessage takes only the
    // text, so it needs a selected chat to know where to send.
    CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item.data());
    // The recorder id reaches the model only with this visitor message; the reply below must carry
    // the same rec-7 although the caller never passes it.
    Receive(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("hi"),
                           QStringLiteral("rec-7")));
    m_observer.Clear();

    m_model.SendMessage(QStringLiteral("hello"));
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("SendMsg")});
    EXPECT_EQ(m_observer.heard[0].content, QStringLiteral("hello"));
    const QList<TvprotoTesting::Command> sent = CommandsNamed(QStringLiteral("DoExecSendMsgCmd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Arg(QStringLiteral("text")), QStringLiteral("hello"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("chatId")), QStringLiteral("c1"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("userType")), QStringLiteral("2"));
    EXPECT_EQ(sent[0].Arg(QStringLiteral("recorderId")), QStringLiteral("rec-7"));
}

// Item type, state and chat id together decide whether a message may go out; the last field is the
// expected outcome.
struct SendCase
{
    const char* name;
    int itemType;
    ECHATITEMSTATE state;
    const char* chatId;
    bool sent;
};

void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChatModelsRecordSendTest : public ChatModelsRecordTest, public ::testing::WithParamInterface<SendCase>
{
};

TEST_P(ChatModelsRecordSendTest, OnlyChatsThatCanTakeAMessageGetOne)
{
    QScopedPointer<MChatItemData> item(
        NewItem(QStringLiteral("u1"), QString::fromLatin1(GetParam().chatId), GetParam().itemType, GetParam().state));
    CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item.data());
    m_observer.Clear();

    m_model.SendMessage(QStringLiteral("hello"));
    // The page and the command record are checked against the same answer, so a message can
    // neither be shown without being sent nor sent without being shown.
    EXPECT_EQ(m_observer.OfType(QStringLiteral("SendMsg")).size(), GetParam().sent ? 1 : 0);
    EXPECT_EQ(CommandsNamed(QStringLiteral("DoExecSendMsgCmd")).size(), GetParam().sent ? 1 : 0);
}

// A visitor chat needs a chat id and must not be closed: an empty id or the closed state each
// stops the message on its own. A monitored chat still takes one.
INSTANTIATE_TEST_SUITE_P(
    , ChatModelsRecordSendTest,
    ::testing::Values(SendCase{"colleague", 1, E_CHATITEM_CHAT, "u1", true},
                      SendCase{"visitor_chat", 2, E_CHATITEM_CHAT, "c1", true},
                      SendCase{"visitor_without_chat_id", 2, E_CHATITEM_CHAT, "", false},
                      SendCase{"closed_chat", 2, E_CHATITEM_CLOSED, "c1", false},
                      SendCase{"monitored_chat", 4, E_CHATITEM_MONITOR, "c1", true}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(ChatModelsRecordTest, SelectionOfUnkeptChatShowsDefaultViewUnlessItComesFromSelectChange)
{
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    // This signal does not make the model keep an unknown item, so the observer is told to show
    // the default view instead of a new page.
    CommonSignalController::GetInstance()->S_OnSelectedChatItemData(item.data());
    EXPECT_EQ(m_observer.Types(), QStringList{QStringLiteral("DEFAULT_CHATRECORDVIEW")});

    m_observer.Clear();
    // The same item through the other signal is added first and then selected; a page has to exist
    // before it can be brought forward.
    CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item.data());
    EXPECT_EQ(m_observer.Types(),
              (QStringList{QStringLiteral("ADD_CHATRECORDVIEW"), QStringLiteral("SELECT_CHATRECORDVIEW")}));

    m_observer.Clear();
    CommonSignalController::GetInstance()->S_RemoveChatItem(QStringLiteral("v1"));
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("DELETE_CHATRECORDVIEW")});
    // The removal notice comes in the value form and carries the visitor id, not the chat id, so a
    // page has to be found by visitor.
    EXPECT_EQ(m_observer.heard[0].value, QStringLiteral("v1"));
    EXPECT_FALSE(m_model.HasChatItem(QStringLiteral("v1")));
}

TEST(ChatModelsRecordWSTest, UnreadCountReachesTheChatPage)
{
    // Declared before the model so that it is destroyed after it; the temporary home then lasts as
    // long as anything that may use it.
    TestSupport::ScopedHome home;
    UIWSChatRecordModel model;
    model.Init();
    RecordingObserver observer;
    model.Attach(&observer);
    QScopedPointer<MChatItemData> item(NewItem(QStringLiteral("v1"), QStringLiteral("c1")));
    CommonSignalController::GetInstance()->S_OnChatItemUnreadNumber(item.data(), 3);
    EXPECT_TRUE(observer.heard.isEmpty()); // not kept yet

    CommonSignalController::GetInstance()->S_OnAddChatItemData(item.data());
    observer.Clear();
    // Zero must be passed on like any other count, otherwise a page would go on showing an old
    // number after the messages were read.
    CommonSignalController::GetInstance()->S_OnChatItemUnreadNumber(item.data(), 0);
    ASSERT_EQ(observer.Types(), QStringList{QStringLiteral("SETUNREADMESSAGE")});
    EXPECT_EQ(observer.heard[0].Val(QStringLiteral("unread_message_number")), QStringLiteral("0"));
    model.Detach(&observer);
}

TEST(ChatModelsRecordMonitorTest, WatchedChatRecordsAreAskedForOnlyWhenFirstOpened)
{
    TestSupport::ScopedHome home;
    // The command record is shared by the whole process; clearing it makes the count of one below
    // belong to this test alone.
    TvprotoTesting::ClearCommands();
    UIWSMonitorChatRecordModel model;
    model.Init();
    RecordingObserver observer;
    model.Attach(&observer);
    MMonitorChatData row;
    row.SetUserId(QStringLiteral("v5"));
    row.SetChatId(QStringLiteral("c5"));
    row.SetCustomerId(QStringLiteral("agent2"));

    CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&row);
    // The second click selects the page again but must not add it or ask for the records a second
    // time: one add, two selects, one command.
    CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&row);
    EXPECT_EQ(observer.Types(), (QStringList{QStringLiteral("ADD_CHATRECORDVIEW"), QStringLiteral("SELECT_CHATRECORDVIEW"),
                                             QStringLiteral("SELECT_CHATRECORDVIEW")}));
    const QList<TvprotoTesting::Command> asked = CommandsNamed(QStringLiteral("GetCurrentChatRecord"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Arg(QStringLiteral("chatId")), QStringLiteral("c5"));
    ASSERT_NE(model.GetCurrentChatItem(), nullptr);
    EXPECT_EQ(model.GetCurrentChatItem()->GetChatState(), E_CHATITEM_MONITOR);

    observer.Clear();
    // The chat id comes first and the visitor id second. Since the ended chat is the current one,
    // the default view has to follow the deletion and no current item may remain.
    CommonSignalController::GetInstance()->S_DelChat(QStringLiteral("c5"), QStringLiteral("v5"));
    EXPECT_EQ(observer.Types(),
              (QStringList{QStringLiteral("DELETE_CHATRECORDVIEW"), QStringLiteral("DEFAULT_CHATRECORDVIEW")}));
    EXPECT_EQ(model.GetCurrentChatItem(), nullptr);
    model.Detach(&observer);
    TvprotoTesting::ClearCommands();
}

// Every line of the agent's own chats reaches the watching model too, which
// holds them for a click on the chat that may come; chats that end in a
// seeded order take theirs along, the others keep theirs.
TEST(ChatModelsRecordMonitorTest, LinesWaitingForAClickGoWhenTheirChatEnds)
{
    // The seed is part of any failure message, so a failing order of chats can be traced back to
    // it.
    const unsigned seed = TestSupport::RandomSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    TestSupport::ScopedHome home;
    UIWSMonitorChatRecordModel model;
    model.Init();
    QMap<QString, int> lines;
    for (int i = 0; i < 200; ++i) {
        // Gives 0 to 19, and chat and visitor share the number: k7 belongs to q7. Two hundred
        // lines over twenty chats make about ten each, and the exact counts checked later hold
        // only while the model's limits stay above that.
        const int n = random.bounded(20);
        const QString chat = QStringLiteral("k%1").arg(n);
        CommonSignalController::GetInstance()->S_ReceiveMessage(
            VisitorMessage(chat, QStringLiteral("q%1").arg(n), E_MSG_MESSAGE, QStringLiteral("line %1").arg(i)));
        ++lines[chat];
    }
    // Only chats that received at least one line are in the map, so a number that was never drawn
    // is not ended either.
    QStringList chats = lines.keys();
    while (!chats.isEmpty()) {
        const QString ended = chats.takeAt(random.bounded(chats.size()));
        // Rebuilds the visitor id from the chat id by dropping its first letter: k7 becomes 7 and
        // then q7.
        CommonSignalController::GetInstance()->S_DelChat(ended, QStringLiteral("q") + ended.mid(1));
        lines.remove(ended);
        EXPECT_EQ(model.PendingMessageCount(ended), 0) << qPrintable(ended);
        // Checking every chat still open after each ending catches a removal that takes too much,
        // not just one that takes too little.
        for (const QString& open : qAsConst(chats))
            EXPECT_EQ(model.PendingMessageCount(open), lines.value(open)) << qPrintable(open);
        // Stops at the first wrong count, since the same error would otherwise be reported again
        // for each chat that ends later.
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
