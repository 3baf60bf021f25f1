// The robot model: how it reads the robot service's answers, runs their
// actions on timers, cancels them, and stops the robot on the first take-over;
// the match-rule model's switch.

#include "CardsTestSupport.h"

#include "AIControl.h"
#include "CommonSignalController.h"
#include "IRobotStopper.h"
#include "MChatItemData.h"
#include "UIBaseRobotModel.h"
#include "UICardDataModel.h"
#include "UIMatchRuleModel.h"

#include "IProtocolAgent.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace ChatModels;

namespace {

// One second of the actions' delays, shortened.
constexpr int kUnitMs = 10;
// Only a ceiling for each wait. The longest delay used below is 5 units, so 50 ms at 10 ms a unit,
// far under it.
constexpr int kRobotWaitMs = 10000;

// Compared as a whole with what the model reports, so any change of wording in the model has to be
// made here too.
const QString kCommFailure = QStringLiteral("AI机器人服务通信异常，请人工介入并联系AI客服。");

// The real model with a short time unit and its error reports kept in a list, so a test can count
// the lines and read them back.
class RecordingRobotModel : public UIBaseRobotModel
{
public:
    RecordingRobotModel()
        : UIBaseRobotModel(kUnitMs)
    {
    }
    // The item may be null; that is stored as an empty chat id rather than dropped, so the report
    // still counts.
    void ReportRobotError(MChatItemData* item, const QString& text, const QString& code) override
    {
        errors.append({item ? item->GetChatId() : QString(), text, code});
    }
    struct Error
    {
        QString chatId, text, code;
    };
    // Grows over all answers of a test. Whoever checks the lines of one answer has to clear it
    // before giving that answer.
    QList<Error> errors;
};

// Gives each test one agent with auto reply on and one open chat row: chat "c1" of visitor "v1".
// The tests feed answers in through Answer() and watch the model's signals and the recorded
// commands.
class CardsRobotTest : public AgentFixture
{
protected:
    // The setting goes in through the base constructor, so it is there before SetUp() initialises
    // the model.
    CardsRobotTest()
        : AgentFixture(QMap<QString, QString>{{QStringLiteral("isautoreply"), QStringLiteral("1")}})
    {
    }
    void SetUp() override
    {
        AgentFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function. Without this check
        // the model would be initialised on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The model is initialised before the row is announced, so that it is already listening
        // when the item arrives.
        m_model.Init();
        m_item.SetBaseInfo(QStringLiteral("v1"), QStringLiteral("s-v1"), QStringLiteral("c1"), QStringLiteral("v1"), 2,
                           E_CHATITEM_CHAT);
        m_item.SetValueByKey(QStringLiteral("CustomerID"), kAgent);
        CommonSignalController::GetInstance()->S_OnAddChatItemData(&m_item);
    }
    void TearDown() override
    {
        // The installed stopper and the recorded commands both outlive the fixture. Left in place,
        // they would change what the next test sends and counts.
        IRobotStopper::Install(nullptr);
        TvprotoTesting::ClearCommands();
    }

    // Hands the model an answer directly, with no request before it. Chat, type and the reason
    // "Ok" are fixed; only the outer code and the body vary.
    void Answer(const QString& code, const QString& body)
    {
        m_model.DispatchAutoReplyResult(QStringLiteral("c1"), QStringLiteral("message"), code, QStringLiteral("Ok"),
                                        body);
    }
    // Builds an answer body from (delay, text) pairs. The pair (0, "first") becomes a replyMessage
    // action with delayTime 0, content "first" and id "a-first". The text is put into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    static QString Actions(const QList<QPair<int, QString>>& replies)
    {
        QStringList parts;
        for (const auto& [delay, text] : replies)
            parts.append(QStringLiteral(R"({"delayTime":%1,"actionType":"replyMessage","content":"%2","id":"a-%2"})")
                             .arg(delay)
                             .arg(text));
        return QStringLiteral(R"({"code":200,"Action":[%1]})").arg(parts.join(QLatin1Char(',')));
    }
    // Argument 1 of the reply signal is the text. The list keeps the order of emission, which the
    // order tests rely on.
    static QStringList Replies(const QSignalSpy& spy)
    {
        QStringList texts;
        for (const QList<QVariant>& args : spy)
            texts.append(args.at(1).toString());
        return texts;
    }

    RecordingRobotModel m_model;
    MChatItemData m_item;
};

TEST_F(CardsRobotTest, AnswersThatAreNoActionsBecomeErrorLines)
{
    struct Case
    {
        // The outer code that comes with the answer; the body may hold a "code" of its own, and
        // the two can differ.
        QString code;
        QString body;
        QString line; // empty: no error line
    };
    // An empty body gives a line with the reason passed in, while a body that is not JSON gives
    // the fixed failure text. In that text 503 appears as 10503, but 404 and 1000 stay as they
    // are. A readable body is judged by its own code: 301 gives a line, while 0 and "200" without
    // actions are silent.
    const QList<Case> cases = {
        {QStringLiteral("500"), QString(), QStringLiteral("code:500, reason:Ok, body:")},
        {QStringLiteral("503"), QStringLiteral("<html>busy</html>"), QStringLiteral("code:10503, reason:") + kCommFailure},
        {QStringLiteral("404"), QStringLiteral("not found"), QStringLiteral("code:404, reason:") + kCommFailure},
        {QStringLiteral("1000"), QStringLiteral("{broken"), QStringLiteral("code:1000, reason:") + kCommFailure},
        {QStringLiteral("200"), QStringLiteral(R"({"code":"301","reason":"x"})"),
         QStringLiteral("code:301  reason:AI机器人未学习此话术，请人工介入并联系AI客服补充话术。")},
        {QStringLiteral("200"), QStringLiteral(R"({"code":0,"Action":[]})"), QString()},
        {QStringLiteral("200"), QStringLiteral(R"({"code":"200"})"), QString()},
    };
    for (const Case& c : cases) {
        // Leaves only this case's lines in the list, so the size check below counts one answer.
        m_model.errors.clear();
        Answer(c.code, c.body);
        SCOPED_TRACE(c.body.toStdString());
        if (c.line.isEmpty()) {
            EXPECT_TRUE(m_model.errors.isEmpty());
            continue;
        }
        // Fatal on purpose: first() below must not be called on an empty list.
        ASSERT_EQ(m_model.errors.size(), 1);
        EXPECT_EQ(m_model.errors.first().text, c.line);
        // The code argument is the outer one, untouched: "503" where the text says 10503, and
        // "200" where the text says 301.
        EXPECT_EQ(m_model.errors.first().code, c.code);
        EXPECT_EQ(m_model.errors.first().chatId, QStringLiteral("c1"));
    }
}

TEST_F(CardsRobotTest, ActionsRunInTheirDelayOrder)
{
    // A spy records only what is emitted after it is made, so it has to exist before the answer is
    // given.
    QSignalSpy replies(&m_model, &UIBaseRobotModel::S_SendAutoRobotReplyMessage);
    // Listed as 5, 0, 2 units, so due after 50, 0 and 20 ms. Running them in list order would put
    // "third" first.
    Answer(QStringLiteral("200"), Actions({{5, QStringLiteral("third")}, {0, QStringLiteral("first")},
                                           {2, QStringLiteral("second")}}));
    TV_TRY_ASSERT_EQ(replies.count(), 3, TvTestTime::Scaled(kRobotWaitMs));
    EXPECT_EQ(Replies(replies), (QStringList{"first", "second", "third"}));
    EXPECT_FALSE(replies.first().at(2).toBool()); // not taken over: shown and sent
    EXPECT_EQ(replies.first().at(3).toString(), QStringLiteral("a-first"));
    EXPECT_EQ(m_model.QueuedActionCount(), 0); // none kept once run
}

// An action whose chat's row was closed meanwhile does nothing and is not kept.
TEST_F(CardsRobotTest, AnActionOfAClosedRowGoesWithoutRunning)
{
    QSignalSpy replies(&m_model, &UIBaseRobotModel::S_SendAutoRobotReplyMessage);
    Answer(QStringLiteral("200"), Actions({{1, QStringLiteral("late")}}));
    // The action is queued, not run inside Answer(), which leaves room to close the row before it
    // is due.
    ASSERT_EQ(m_model.QueuedActionCount(), 1);
    CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(QStringLiteral("v1"), QStringLiteral("c1"));
    // Waits until the queue is empty before counting replies, so the zero below is read when no
    // action is left that could still send one.
    TV_TRY_ASSERT_EQ(m_model.QueuedActionCount(), 0, TvTestTime::Scaled(kRobotWaitMs));
    EXPECT_EQ(replies.count(), 0);
}

TEST_F(CardsRobotTest, ANewAnswerCancelsTheActionsStillWaiting)
{
    QSignalSpy replies(&m_model, &UIBaseRobotModel::S_SendAutoRobotReplyMessage);
    // Even "old-now" with delay 0 waits for the event loop, so the next answer can still cancel
    // it.
    Answer(QStringLiteral("200"), Actions({{0, QStringLiteral("old-now")}, {2, QStringLiteral("old-later")}}));
    // The second answer comes before the event loop ran any of the first.
    Answer(QStringLiteral("200"), Actions({{5, QStringLiteral("new")}}));
    // "new" is due last, after 50 ms against 0 and 20 ms. An old action still alive would
    // therefore be seen first, and the text check would fail.
    TV_TRY_ASSERT_EQ(replies.count(), 1, TvTestTime::Scaled(kRobotWaitMs));
    EXPECT_EQ(Replies(replies), QStringList{"new"});
}

TEST_F(CardsRobotTest, AnEmptyAnswerKeepsTheWaitingActions)
{
    QSignalSpy replies(&m_model, &UIBaseRobotModel::S_SendAutoRobotReplyMessage);
    Answer(QStringLiteral("200"), Actions({{1, QStringLiteral("kept")}}));
    // This answer brings no actions to put in place of the waiting one, so the queue stays as it
    // is. Only an answer with actions of its own replaces it, as in the test above.
    Answer(QStringLiteral("502"), QString());
    TV_TRY_ASSERT_EQ(replies.count(), 1, TvTestTime::Scaled(kRobotWaitMs));
    EXPECT_EQ(Replies(replies), QStringList{"kept"});
}

TEST_F(CardsRobotTest, FirstJoinStopsTheRobotLaterJoinsOnlyTag)
{
    // Has to be in place before the first join, because that is the join that sends the stop.
    // TearDown() takes it out again.
    IRobotStopper::Install(AIControl::GetInstance());
    QSignalSpy tags(&m_model, &UIBaseRobotModel::S_SetAutoJoinTag);
    // The same chat is joined twice, first by item and then by id, which must count as one chat.
    // The third id has no row and is ignored, so three calls give two tags.
    m_model.JoinInChat(m_model.GetChatItem(QStringLiteral("v1")));
    m_model.JoinInChatById(QStringLiteral("c1"));
    m_model.JoinInChatById(QStringLiteral("unknown"));
    EXPECT_EQ(tags.count(), 2);
    const QList<TvprotoTesting::Command> stops = CommandsNamed(QStringLiteral("DoSendRobotStopByChatID"));
    // One stop for two joins: the second finds the chat already taken over and only tags it.
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.first().Arg(QStringLiteral("chatId")), QStringLiteral("c1"));
    EXPECT_TRUE(m_model.IsJoinedChat(m_model.GetChatItem(QStringLiteral("v1"))));
}

TEST_F(CardsRobotTest, AfterTakeOverRepliesGoOutOnlyWhenPushIsOff)
{
    // Joined before the answer arrives, so the reply is marked as taken over; argument 2 is true
    // here and false for a chat nobody joined.
    m_model.JoinInChatById(QStringLiteral("c1"));
    QSignalSpy replies(&m_model, &UIBaseRobotModel::S_SendAutoRobotReplyMessage);
    Answer(QStringLiteral("200"), Actions({{0, QStringLiteral("joined")}}));
    TV_TRY_ASSERT_EQ(replies.count(), 1, TvTestTime::Scaled(kRobotWaitMs));
    EXPECT_TRUE(replies.first().at(2).toBool());

    // With pushrobotmsg at "1" the replies for a joined chat are held back. Other actions still
    // run, which is why a close action can serve as the marker.
    SetOtherSettings({{QStringLiteral("isautoreply"), QStringLiteral("1")},
                      {QStringLiteral("pushrobotmsg"), QStringLiteral("1")}});
    // The close action due after the reply marks when the reply would have gone out.
    QSignalSpy closes(&m_model, &UIBaseRobotModel::S_CloseChat);
    Answer(QStringLiteral("200"),
           QStringLiteral(R"({"code":0,"Action":[{"delayTime":0,"actionType":"replyMessage","content":"dropped"},)"
                          R"({"delayTime":1,"actionType":"closeChat"}]})"));
    TV_TRY_ASSERT_EQ(closes.count(), 1, TvTestTime::Scaled(kRobotWaitMs));
    // Still the one reply from the first answer; "dropped" was due before the close and did not go
    // out.
    EXPECT_EQ(replies.count(), 1);
}

TEST_F(CardsRobotTest, VisitorMessagesGoToTheRobotUnlessSwitchedOff)
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_ReceiveMessage(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE,
                                         QStringLiteral("hello")));
    // A composing event carries text still being typed. It must not lead to a question, or the
    // robot would answer half a sentence.
    bus->S_ReceiveMessage(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_COMPOSING,
                                         QStringLiteral("hel")));
    QList<TvprotoTesting::Command> asks = CommandsNamed(QStringLiteral("GetAutoReplyMessage"));
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(asks.first().Arg(QStringLiteral("type")), QStringLiteral("message"));
    EXPECT_EQ(asks.first().Arg(QStringLiteral("content")), QStringLiteral("hello"));

    // Switched off while the model is running, so the setting has to be looked at for each message
    // and not just once at Init().
    SetOtherSettings({{QStringLiteral("isautoreply"), QStringLiteral("0")}});
    bus->S_ReceiveMessage(VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE,
                                         QStringLiteral("again")));
    // The commands were not cleared in between: the one found is still the question about "hello".
    EXPECT_EQ(CommandsNamed(QStringLiteral("GetAutoReplyMessage")).size(), 1);
}

// Lines of a chat the robot has no item of yet wait for the item; a chat
// whose row is closed first lets them go, and a later item of the same chat
// id gets none of them.
TEST_F(CardsRobotTest, LinesWaitingForAChatGoWithItsClosedRow)
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    struct Case
    {
        const char* name;
        bool closedFirst;
        int asks;
    };
    // Both cases send the same line before the item exists. Only the close in between decides
    // whether it is asked once or not at all.
    const QList<Case> cases = {{"item comes", false, 1}, {"row closed first", true, 0}};
    for (const Case& c : cases) {
        TvprotoTesting::ClearCommands();
        // The flag becomes 0 or 1, giving "c-0" and "c-1", so the second case cannot find anything
        // left over from the first.
        const QString chatId = QStringLiteral("c-%1").arg(c.closedFirst);
        bus->S_ReceiveMessage(VisitorMessage(chatId, QStringLiteral("v2"), E_MSG_MESSAGE, QStringLiteral("hello")));
        // Without an item the line is only held, so nothing has been asked yet.
        EXPECT_TRUE(CommandsNamed(QStringLiteral("GetAutoReplyMessage")).isEmpty()) << c.name;
        if (c.closedFirst)
            bus->S_OnChatItemCloseClicked(QStringLiteral("v2"), chatId);
        MChatItemData item;
        item.SetBaseInfo(QStringLiteral("v2"), QStringLiteral("s-v2"), chatId, QStringLiteral("v2"), 2, E_CHATITEM_CHAT);
        item.SetValueByKey(QStringLiteral("CustomerID"), kAgent);
        bus->S_OnAddChatItemData(&item);
        EXPECT_EQ(CommandsNamed(QStringLiteral("GetAutoReplyMessage")).size(), c.asks) << c.name;
        // The item lives on the stack of this loop round, so it is withdrawn on the bus before it
        // is destroyed.
        bus->S_OnRemoveChatItemData(&item);
    }
}

// The robot's card actions reach the card of the chat's visitor: "setCard"
// fills it without saving, "saveCard" saves it as the robot's card, and a
// save before any card was made saves nothing.
TEST_F(CardsRobotTest, SetCardFillsTheVisitorsCardAndSaveCardSavesIt)
{
    Cards::ScopedCardSaver saver;
    UICardDataModel cards;
    cards.Init();
    // Reads the recorded commands anew at each call. They are never cleared in this test, so the
    // sizes are totals.
    const auto saves = [] { return CommandsNamed(QStringLiteral("SaveVisitorInfo")); };
    QSignalSpy closes(&m_model, &UIBaseRobotModel::S_CloseChat);
    // Gives one answer and returns once its actions have run, or false after the time limit. The
    // count is taken before the answer because the spy adds up the closes of all runs.
    const auto run = [&](const QString& actions) {
        // A close action due last marks when the ones before it have run.
        const int closed = closes.count();
        Answer(QStringLiteral("200"), QStringLiteral(R"({"code":0,"Action":[%1,{"delayTime":1,"actionType":"closeChat"}]})")
                                          .arg(actions));
        return TvTestTime::WaitFor([&] { return closes.count() > closed; }, TvTestTime::Scaled(kRobotWaitMs));
    };

    // No card exists yet. The save must neither send anything nor create an empty card.
    ASSERT_TRUE(run(QStringLiteral(R"({"delayTime":0,"actionType":"saveCard"})")));
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_EQ(cards.GetCachedCard(QStringLiteral("s-v1")), nullptr);

    // The content is a comma-separated list of name=value parts. The empty part between two
    // commas, "qq" without a value and "a=b=c" with two equals signs are skipped without harming
    // their neighbours; $LOCALTIME is replaced by the current time.
    ASSERT_TRUE(run(QStringLiteral(
        R"({"delayTime":0,"actionType":"setCard","content":"name=王先生,,mobile=13900001111,note=$LOCALTIME,qq,a=b=c"})")));
    MUICardInfoData* card = cards.GetCachedCard(QStringLiteral("s-v1"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("name")), QStringLiteral("王先生"));
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("mobile")), QStringLiteral("13900001111"));
    const QString note = card->GetInfoByKey(QStringLiteral("note"));
    // The moment itself cannot be known beforehand, so only the form is checked, as in 2020-01-31
    // 09:05:00.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")).match(note).hasMatch())
        << note.toStdString();
    // An unset key reads as an empty string, so this shows that no value was stored, not whether
    // the key exists.
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("qq")), QString());
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("a")), QString());
    EXPECT_TRUE(saves().isEmpty());

    ASSERT_TRUE(run(QStringLiteral(R"({"delayTime":0,"actionType":"saveCard"})")));
    ASSERT_EQ(saves().size(), 1);
    const TvprotoTesting::Command save = saves().first();
    EXPECT_EQ(save.Arg(QStringLiteral("firstFlag")), QStringLiteral("1"));
    EXPECT_EQ(save.Arg(QStringLiteral("robotFlag")), QStringLiteral("1"));
    EXPECT_EQ(save.Arg(QStringLiteral("isNew")), QStringLiteral("0"));
    // The form travels as a URL query, so the values are fully decoded before they are compared
    // with plain text.
    const QUrlQuery form(save.Arg(QStringLiteral("form")));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("王先生"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("mobile"), QUrl::FullyDecoded), QStringLiteral("13900001111"));
    // Equals the value read from the card earlier: the time is fixed when the card is filled, not
    // when it is saved.
    EXPECT_EQ(form.queryItemValue(QStringLiteral("note"), QUrl::FullyDecoded), note);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("robotcard")), QStringLiteral("1"));
}

// Sets up the match-rule model without any chat. Each test sets the switch first and then starts
// chat "c7" itself, since the rules are asked for when a chat is created.
class CardsMatchRuleTest : public AgentFixture
{
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_model.Init();
    }
    void TearDown() override
    {
        // The chat made by StartChat() would otherwise stay known to later tests.
        ForgetChats({QStringLiteral("c7")});
        TvprotoTesting::ClearCommands();
    }
    void StartChat()
    {
        ChatSeed seed;
        seed.chatId = QStringLiteral("c7");
        seed.vid = QStringLiteral("v7");
        // "location" clashes on purpose with a field the model composes itself; "siteId" has no
        // rival and should pass through unchanged.
        seed.otherInfos = {{QStringLiteral("location"), QStringLiteral("visitor's own")},
                           {QStringLiteral("siteId"), QStringLiteral("9")}};
        UIChatInfo* chat = MakeChat(seed);
        CommonSignalController::GetInstance()->S_CreateTransferChat(chat, QString());
        // The test owns the chat info and frees it as soon as the signal returns, so no receiver
        // may keep the pointer.
        delete chat;
    }

    UIMatchRuleModel m_model;
};

TEST_F(CardsMatchRuleTest, RulesAreOffUnlessSwitchedOn)
{
    // A missing value and "0" both mean off.
    for (const QString& value : {QString(), QStringLiteral("0")}) {
        SetOtherSettings({{QStringLiteral("isMatchRule"), value}});
        StartChat();
        EXPECT_TRUE(CommandsNamed(QStringLiteral("GetMatchRuleAction")).isEmpty()) << value.toStdString();
    }
    // Any check for exactly "1" would fail here: "yes" switches the rules on as well.
    SetOtherSettings({{QStringLiteral("isMatchRule"), QStringLiteral("yes")}});
    StartChat();
    const QList<TvprotoTesting::Command> asks = CommandsNamed(QStringLiteral("GetMatchRuleAction"));
    // Nothing was cleared since the loop, so this one question also confirms that the two earlier
    // starts asked nothing.
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(asks.first().Arg(QStringLiteral("type")), QStringLiteral("create"));
    EXPECT_EQ(asks.first().Arg(QStringLiteral("vid")), QStringLiteral("v7"));
    EXPECT_EQ(asks.first().Arg(QStringLiteral("chatId")), QStringLiteral("c7"));
    // Searched as plain text, so the blanks around the colon in the expected pieces matter.
    const QString features = asks.first().Arg(QStringLiteral("features"));
    // The composed place replaces the visitor's own "location".
    EXPECT_TRUE(features.contains(QStringLiteral("\"location\" : \"__\""))) << features.toStdString();
    EXPECT_TRUE(features.contains(QStringLiteral("\"siteId\" : \"9\"")));
}

TEST_F(CardsMatchRuleTest, AnswerActionsRunThroughTheRobotBase)
{
    SetOtherSettings({{QStringLiteral("isMatchRule"), QStringLiteral("1")}});
    StartChat();
    QSignalSpy cards(&m_model, &UIBaseRobotModel::S_SetChatCard);
    // Plays the service's answer. The last three arguments tie it to the chat, so they must match
    // the type, visitor and chat id of the question StartChat() caused.
    emit IProtocolAgent::GetInstance()->S_GetGetMatchRuleActionFinished(
        QStringLiteral("200"), QStringLiteral("Ok"),
        QStringLiteral(R"({"code":0,"Action":[{"delayTime":0,"actionType":"setCard","content":"name=VIP"}]})"),
        QStringLiteral("create"), QStringLiteral("v7"), QStringLiteral("c7"));
    TV_TRY_ASSERT_EQ(cards.count(), 1, TvTestTime::Scaled(kRobotWaitMs));
    // The signal carries the content as one unparsed text; splitting it into fields is left to the
    // receiver.
    EXPECT_EQ(cards.first().at(1).toString(), QStringLiteral("name=VIP"));
}

// A rule's card actions fill and save the new chat's card like the robot's.
TEST_F(CardsMatchRuleTest, CardActionsFillAndSaveTheChatsCard)
{
    Cards::ScopedCardSaver saver;
    UICardDataModel cards;
    cards.Init();
    SetOtherSettings({{QStringLiteral("isMatchRule"), QStringLiteral("1")}});
    StartChat();
    // Both actions have delay 0, so they must run in the order listed. If the save ran first,
    // there would be no card to save.
    emit IProtocolAgent::GetInstance()->S_GetGetMatchRuleActionFinished(
        QStringLiteral("200"), QStringLiteral("Ok"),
        QStringLiteral(R"({"code":0,"Action":[{"delayTime":0,"actionType":"setCard","content":"name=VIP,ntag=7"},)"
                       R"({"delayTime":0,"actionType":"saveCard"}]})"),
        QStringLiteral("create"), QStringLiteral("v7"), QStringLiteral("c7"));
    TV_TRY_ASSERT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 1, TvTestTime::Scaled(kRobotWaitMs));
    const TvprotoTesting::Command save = CommandsNamed(QStringLiteral("SaveVisitorInfo")).first();
    EXPECT_EQ(save.Arg(QStringLiteral("robotFlag")), QStringLiteral("1"));
    EXPECT_EQ(save.Arg(QStringLiteral("viewId")), QStringLiteral("v7"));
    const QUrlQuery form(save.Arg(QStringLiteral("form")));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("name")), QStringLiteral("VIP"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("ntag")), QStringLiteral("7"));
    // The card is cached under "s-v7", while the save names the visitor as "v7"; the two ids are
    // not interchangeable.
    ASSERT_TRUE(cards.GetCachedCard(QStringLiteral("s-v7")));
    EXPECT_EQ(cards.GetCachedCard(QStringLiteral("s-v7"))->GetInfoByKey(QStringLiteral("name")), QStringLiteral("VIP"));
}

} // namespace
