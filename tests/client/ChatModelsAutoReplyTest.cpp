// Automatic replies of the transcript model: the greeting when a chat
// connects and the two silence timers. The timer settings are one second;
// the model's second is shortened so the tests wait milliseconds.

#include "ChatRecordFixture.h"

#include "CommonSignalController.h"
#include "UIBaseChatTreeModel.h"
#include "UIChatRecordModel.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace ChatModels;

namespace {

// One model second of the reply timers.
const int kSecondMs = TvTestTime::Scaled(40);

// The names tell whose silence is meant: this text goes out when the agent leaves a visitor's
// message unanswered, the next one when the visitor stays quiet after the agent's message or after
// connecting.
const QString kCustomerReply = QStringLiteral("请稍等，马上为您处理");
const QString kVisitorReply = QStringLiteral("您还在吗？");
const QString kGreeting = QStringLiteral("您好，有什么可以帮您？");

// Plays one visitor, "v1" with chat "c1", against the transcript model and reads the commands that
// went out. Greetings and tag messages appear in Texts(), the replies of the silence timers in
// RichTexts(), so a test can tell them apart.
class ChatModelsAutoReplyTest : public ChatRecordFixture
{
protected:
    // Both timers are set to one second, and a model second lasts kSecondMs, so a reply is due
    // after one kSecondMs.
    ChatModelsAutoReplyTest()
        : ChatRecordFixture(QMap<QString, QString>{{QStringLiteral("autoReplyAtConnected"), QStringLiteral("1")},
                                                   {QStringLiteral("replyTimerOfCustomer"), QStringLiteral("1")},
                                                   {QStringLiteral("replyTimerOfVisitor"), QStringLiteral("1")},
                                                   {QStringLiteral("replyMsgOfCustomer"), kCustomerReply},
                                                   {QStringLiteral("replyMsgOfVisitor"), kVisitorReply},
                                                   {QStringLiteral("replyMsgAtConnected"), kGreeting}},
                            kSecondMs)
    {
    }
    void SetUp() override
    {
        ChatRecordFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked for here.
        if (HasFatalFailure())
            return;
        // These ids must match the ones Connect and VisitorWrites use, or their signals would
        // concern another chat.
        m_item.SetBaseInfo(QStringLiteral("v1"), QStringLiteral("s-v1"), QStringLiteral("c1"), QStringLiteral("v1"), 2,
                           E_CHATITEM_CHAT);
    }
    // The chat is stored before its item is announced, because the greeting is decided while the
    // signal is handled: tests read Texts() right after this call, without waiting. The otherInfos
    // reach the model only through the stored chat.
    void Connect(bool isNew, const QMap<QString, QString>& otherInfos = {})
    {
        ChatSeed seed;
        seed.chatId = QStringLiteral("c1");
        seed.vid = QStringLiteral("v1");
        seed.isNew = isNew;
        seed.otherInfos = otherInfos;
        StoreChat(seed);
        m_item.SetNewChat(isNew);
        CommonSignalController::GetInstance()->S_OnAddChatItemData(&m_item);
    }
    // Makes the item the current chat without a greeting.
    void Select() { CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, &m_item); }
    void VisitorWrites(int type = E_MSG_MESSAGE)
    {
        CommonSignalController::GetInstance()->S_ReceiveMessage(
            VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), type, QStringLiteral("hello")));
    }
    // Returns what has been sent so far, oldest first. Nothing is removed by reading, so a later
    // call repeats the earlier texts.
    static QStringList RichTexts()
    {
        QStringList texts;
        for (const TvprotoTesting::Command& c : CommandsNamed(QStringLiteral("DoExecSendRichTextMsgCmd")))
            texts.append(c.Arg(QStringLiteral("text")));
        return texts;
    }
    static QStringList Texts()
    {
        QStringList texts;
        for (const TvprotoTesting::Command& c : CommandsNamed(QStringLiteral("DoExecSendMsgCmd")))
            texts.append(c.Arg(QStringLiteral("text")));
        return texts;
    }
    // Long enough for any one-second timer started so far to have fired.
    static void LetTimersRun() { QTest::qWait(3 * kSecondMs); }

    MChatItemData m_item;
};

TEST_F(ChatModelsAutoReplyTest, GreetingOnConnectThenVisitorSilenceReply)
{
    Connect(true);
    EXPECT_EQ(Texts(), QStringList{kGreeting});
    TV_TRY_ASSERT_EQ(RichTexts(), QStringList{kVisitorReply}, TvTestTime::Scaled(2000));
    // The wait above ends as soon as the reply appears; this further one gives a wrongly restarted
    // timer time to send a second.
    LetTimersRun();
    EXPECT_EQ(RichTexts(), QStringList{kVisitorReply}); // the reply starts no timer
}

TEST_F(ChatModelsAutoReplyTest, TagMessageOrGuideSuppressesTheGreeting)
{
    Connect(true, {{QStringLiteral("tagMessage"), QStringLiteral("来自广告")}, {QStringLiteral("guide"), QStringLiteral("0")}});
    // One entry only: the tag message went out in place of kGreeting, not beside it.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("来自广告")});
}

TEST_F(ChatModelsAutoReplyTest, OldChatGetsNoGreetingButItsTimerStarts)
{
    Connect(false);
    EXPECT_TRUE(Texts().isEmpty());
    TV_TRY_ASSERT_EQ(RichTexts(), QStringList{kVisitorReply}, TvTestTime::Scaled(2000));
}

// The second message arrives while the first one's timer is pending and must not lead to a reply
// of its own.
TEST_F(ChatModelsAutoReplyTest, TwoVisitorMessagesGetOneAgentSilenceReply)
{
    Select();
    VisitorWrites();
    VisitorWrites();
    TV_TRY_ASSERT_EQ(RichTexts(), QStringList{kCustomerReply}, TvTestTime::Scaled(2000));
    LetTimersRun();
    EXPECT_EQ(RichTexts(), QStringList{kCustomerReply});
    // The text that was sent is also kept on the model's item.
    EXPECT_EQ(m_model.GetChatItem(QStringLiteral("v1"))->GetValueByKey(QStringLiteral("ReplyMsgOfCustomer")),
              kCustomerReply);
}

TEST_F(ChatModelsAutoReplyTest, AgentMessageSwitchesToTheVisitorSilenceTimer)
{
    Select();
    VisitorWrites();
    // Answering must stop the timer the visitor's message started and start the other. If the
    // first kept running, kCustomerReply would turn up in the list as well.
    m_model.SendMessage(QStringLiteral("answer"));
    TV_TRY_ASSERT_EQ(RichTexts(), QStringList{kVisitorReply}, TvTestTime::Scaled(2000));
    LetTimersRun();
    EXPECT_EQ(RichTexts(), QStringList{kVisitorReply});
}

TEST_F(ChatModelsAutoReplyTest, TypingAndEvaluationStartNoTimer)
{
    Select();
    VisitorWrites(E_MSG_COMPOSING);
    VisitorWrites(E_MSG_OPINION);
    LetTimersRun();
    EXPECT_TRUE(RichTexts().isEmpty());
}

// At the close one timer is running and the other has already been stopped; neither may send
// anything afterwards.
TEST_F(ChatModelsAutoReplyTest, ClosingStopsBothTimers)
{
    Select();
    m_model.SendMessage(QStringLiteral("answer")); // visitor-silence timer
    VisitorWrites();                               // agent-silence timer, the other stopped
    CommonSignalController::GetInstance()->S_ReceiveChatCloseMsg(QStringLiteral("c1"), QStringLiteral("v1"),
                                                                 QStringLiteral("1"));
    LetTimersRun();
    EXPECT_TRUE(RichTexts().isEmpty());
}

// A closed row's visitor leaves no timers behind; his next chat gets new ones.
TEST_F(ChatModelsAutoReplyTest, AClosedRowFreesItsTimers)
{
    Connect(true);
    Select();
    m_model.SendMessage(QStringLiteral("answer")); // visitor-silence timer
    VisitorWrites();                               // agent-silence timer
    // A stopped timer still counts: only the agent-silence one is running here, yet the row holds
    // two.
    ASSERT_EQ(m_model.ReplyTimerCount(QStringLiteral("v1")), 2);
    CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(QStringLiteral("v1"), QStringLiteral("c1"));
    EXPECT_EQ(m_model.ReplyTimerCount(QStringLiteral("v1")), 0);
    // Carries out pending deletions now, so the visitor's next chat starts after the old objects
    // are gone.
    TestSupport::RunDeferredDeletes();

    // Replies sent earlier stay in the record, so the final check compares against this count and
    // expects exactly one more.
    const int replied = RichTexts().count(kCustomerReply);
    Connect(true);
    Select();
    VisitorWrites();
    EXPECT_EQ(m_model.ReplyTimerCount(QStringLiteral("v1")), 2);
    LetTimersRun();
    EXPECT_EQ(RichTexts().count(kCustomerReply), replied + 1);
}

TEST_F(ChatModelsAutoReplyTest, TimerSettingThatIsNoNumberTakesItsDefault)
{
    // "soon" cannot be read as a number, so the default of sixty seconds applies. LetTimersRun
    // waits for three, and a value taken as 0 or 1 would have produced a reply by then.
    SetOtherSettings({{QStringLiteral("autoReplyAtConnected"), QStringLiteral("1")},
                      {QStringLiteral("replyTimerOfCustomer"), QStringLiteral("soon")},
                      {QStringLiteral("replyMsgOfCustomer"), kCustomerReply}});
    Select();
    VisitorWrites();
    LetTimersRun(); // sixty model seconds are far away
    EXPECT_TRUE(RichTexts().isEmpty());
}

// With autoReplyAtConnected at "0" the silence timers are off too, although replyTimerOfCustomer
// is still "1".
TEST_F(ChatModelsAutoReplyTest, SwitchedOffSendsOnlyTheTagMessage)
{
    SetOtherSettings({{QStringLiteral("autoReplyAtConnected"), QStringLiteral("0")},
                      {QStringLiteral("replyTimerOfCustomer"), QStringLiteral("1")},
                      {QStringLiteral("replyMsgOfCustomer"), kCustomerReply},
                      {QStringLiteral("replyMsgAtConnected"), kGreeting}});
    // The chat is not new, so the tag message is shown to depend neither on that nor on the
    // switch.
    Connect(false, {{QStringLiteral("tagMessage"), QStringLiteral("来自广告")}});
    VisitorWrites();
    LetTimersRun();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("来自广告")});
    EXPECT_TRUE(RichTexts().isEmpty());
}

} // namespace
