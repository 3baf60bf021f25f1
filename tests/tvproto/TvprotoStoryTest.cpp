// Each visitor's own story as the stand-in plays the service: the
// scenario's dates keep their distance from the real login, a chat handed
// over carries the lines said before, each visitor gets the search engine's
// information on him, the robot answers a question once, and an earlier chat
// of the agent answers its lines.
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "SessionService.h"

#include "ConstructionData.h"
#include "DbUiChatRecordService.h"
#include "DbUiChatService.h"
#include "DbUiService.h"
#include "DbUiTrackInfoService.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UITrackInfo.h"

#include "TvTestTime.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>

namespace {

// Local time in whole seconds, used both to read the story's times and to print them, so
// milliseconds are lost on the way to text.
const QString kTextForm = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The held chat's visitor, told apart by the test: the library keeps each
// visit it was told of for the whole process.
QByteArray HeldVisitor(const QByteArray& test)
{
    // Hex keeps a test name with spaces and colons down to the characters 0-9 and a-f, which can
    // stand in the scenario's JSON unescaped. An empty name gives plain "v9-".
    return "v9-" + test.toHex();
}

QByteArray StoryScenario(const QByteArray& loginTime, const QByteArray& test)
{
    // Without a login time the key is left out altogether, not written as empty. The comma belongs
    // to this piece, so the JSON stays valid either way.
    const QByteArray login = loginTime.isEmpty() ? QByteArray() : "\"loginTime\": \"" + loginTime + "\",";
    // The raw string is broken once, to insert the held chat's visitor. The tests lean on some
    // gaps: "x3" has no entry in bcpInfo, only "handed-given" brings its own msgData, and the
    // history of "st4" mixes lines of the chats p4 and p3.
    return "{" + login + R"(
      "answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "agent": { "realName": "林晓" } } ],
      "colleagues": [ { "userId": "8002", "realName": "周宁", "departmentId": "d1", "status": "1" } ],
      "chats": [
        { "chatId": "c9", "vid": ")" + HeldVisitor(test) + R"(", "staticId": "st9", "customerId": "8004", "customerName": "陈梅",
          "chatUrl": "http://help.example.com/faq.html", "createTime": "2026-12-12 09:58:00",
          "messages": [ { "type": "message", "fromUserId": "v9", "msg": "在吗", "time": "2026-12-12 09:58:02" } ] } ],
      "pastChats": [ { "chatId": "p4", "vid": "v4", "staticId": "st4", "createTime": "2026-12-08 11:20:00" } ],
      "visitorHistory": { "st4": [
        { "chatId": "p4", "from": "visitor", "name": "刘先生", "time": "2026-12-08 11:20:30", "msg": "退款多久能到账？" },
        { "chatId": "p4", "from": "customer", "name": "林晓", "time": "2026-12-08 11:21:10", "msg": "原路退回。" },
        { "chatId": "p3", "from": "visitor", "name": "刘先生", "time": "2026-12-01 09:00:00", "msg": "另一次" } ] },
      "cards": { "st9": { "name": "赵先生", "createTime": "2026-12-10 14:00:00", "editTime": "2026-12-12 09:59:00" } },
      "visitorTracks": { "st9": [ { "time": "2026-12-12 09:35:00", "title": "帮助中心", "url": "http://help.example.com/" } ] },
      "bcpInfo": { "x1": { "uid": "u1", "region": "浙江 杭州" }, "x2": { "uid": "u2", "region": "浙江 宁波" } },
      "robot": { "delaySeconds": 0, "fallback": "还在学习中",
                 "replies": [ { "keyword": "退货", "reply": "七天无理由" },
                              { "keyword": "保修", "reply": "保修一年", "pushSeconds": 1 } ] },
      "events": [
        { "name": "handed", "type": "chatTransfer",
          "data": { "chatId": "c5", "vid": "v5", "staticId": "st5", "customerId": "8001", "transferUserId": "8002",
                    "createTime": "2026-12-12 10:04:40",
                    "messages": [ { "type": "message", "fromUserId": "v5", "msg": "你好", "time": "2026-12-12 10:04:42" },
                                  { "type": "message", "fromUserId": "8002", "msg": "转给林晓", "time": "2026-12-12 10:04:50" } ] } },
        { "name": "handed-given", "type": "chatTransfer",
          "data": { "chatId": "c6", "vid": "v6", "customerId": "8001", "msgData": "5b5d" } },
        { "name": "opens-1", "type": "chatOpen", "data": { "chatId": "b1", "vid": "w1", "customerId": "8001", "xst": "x1" } },
        { "name": "opens-2", "type": "chatOpen", "data": { "chatId": "b2", "vid": "w2", "customerId": "8001", "xst": "x2" } },
        { "name": "opens-3", "type": "chatOpen", "data": { "chatId": "b3", "vid": "w3", "customerId": "8001", "xst": "x3" } }
      ],
      "answers": { "default": { "code": "200", "reason": "ok", "body": "" },
                   "GetBaiduBcpInfo": { "code": "200", "reason": "ok", "body": "{\"status\": \"404\"}" } }
    })";
}

qint64 TextMs(const QString& text)
{
    // The text is read as local time, the same for the story's login and its other times, so
    // subtracting two results gives the distance between them.
    return QDateTime::fromString(text, kTextForm).toMSecsSinceEpoch();
}

// Where a time of the story lands: as far from the login as the story has it.
struct Landing
{
    // Both bounds are milliseconds since the epoch and belong to the range. They are equal when
    // the story has no login time.
    qint64 earliest;
    qint64 latest;
};

// Ties a scenario to the moment of the real login: LogIn() brackets that moment, Expected() moves
// a written time by the story's distance, and Lands() checks what was told against the result.
class StoryService : public StandInTest
{
protected:
    // The same loginTime goes into the scenario and into m_story, so service and test count from
    // one point. The defaults let TEST_F build the fixture without arguments.
    explicit StoryService(const QByteArray& loginTime = "2026-12-12 10:05:00", const QByteArray& test = QByteArray())
        : StandInTest(StoryScenario(loginTime, test))
        , m_story(QString::fromLatin1(loginTime))
    {
    }

    // Must run before Expected() or Lands() when the story has a login time, because it sets the
    // two bounds they count from.
    void LogIn()
    {
        // The login's instant lies between these; texts keep whole seconds.
        m_before = QDateTime::currentMSecsSinceEpoch() - 1000;
        // The spy has to exist before Login(): the chats may be told while the test is still
        // waiting for the online status, and a later spy would miss them.
        QSignalSpy chats(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetCurrentChatEnd);
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; },
                                        TvTestTime::Scaled(5000)));
        // The added second on each side covers the cut to whole seconds. A login at 12:00:00.700
        // may be told as 12:00:00, which is 700 ms early and still within m_before.
        m_after = QDateTime::currentMSecsSinceEpoch() + 1000;
        // wait() only notices signals that come after it starts, so a signal already counted has
        // to be accepted first. Other places here use the same pair of checks.
        ASSERT_TRUE(chats.count() == 1 || chats.wait(TvTestTime::Scaled(5000)));
    }

    // The story's time as the service should tell it.
    Landing Expected(const QString& written) const
    {
        const qint64 at = TextMs(written);
        if (m_story.isEmpty())
            return {at, at};
        // Negative for what happened before the login. With the story's login at 10:05:00, a chat
        // written at 09:58:00 gives -420000 ms and is expected seven minutes before the real
        // login.
        const qint64 distance = at - TextMs(m_story);
        return {m_before + distance, m_after + distance};
    }

    ::testing::AssertionResult Lands(const QString& written, qint64 told) const
    {
        // Returning an AssertionResult instead of asserting here makes a failure show up at the
        // caller's line, with the written and the told time side by side.
        const Landing landing = Expected(written);
        if (told >= landing.earliest && told <= landing.latest)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << written.toStdString() << " told as "
                                             << QDateTime::fromMSecsSinceEpoch(told).toString(kTextForm).toStdString();
    }

    QJsonArray Records(const QString& chatId)
    {
        // The spy is made anew for each request, so the first answer it holds is the one read. The
        // lines are JSON text in the signal's third argument. On a timeout the array is empty,
        // which the callers' checks of size or content turn into a failure.
        QSignalSpy answers(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetCurrentChatRecordFinished);
        IProtocolAgent::GetInstance()->GetCurrentChatRecord(chatId);
        if (!answers.wait(TvTestTime::Scaled(5000)))
            return QJsonArray();
        return QJsonDocument::fromJson(answers.at(0).at(2).toString().toUtf8()).array();
    }

    // The story's own login time as written; empty means that times are not moved.
    QString m_story;
    // These stay 0 until LogIn() has run and enclose the real login afterwards, with a second to
    // spare on both sides.
    qint64 m_before = 0;
    qint64 m_after = 0;
};

// A chat held at login, its lines, the visitor's earlier pages and card and
// the agent's earlier chats all keep their distance from the login; a chat
// handed over later does too. Without a login time the times stand as written.
class StoryTimes : public StoryService, public ::testing::WithParamInterface<const char*>
{
protected:
    // Each parameter gets its own held visitor through the name "times " plus the login time.
    // GetParam() is static in googletest, so it can be called before the parameter base is built.
    StoryTimes()
        : StoryService(GetParam(), QByteArray("times ") + GetParam())
    {
    }
};

TEST_P(StoryTimes, KeepTheirDistanceFromTheLogin)
{
    DbUiService* stores = DbUiService::GetInstance();
    LogIn();

    QList<UIChatInfo*> held;
    // In the scenario only chat c9 belongs to customer 8004, so exactly one chat is expected.
    stores->ChatService()->GetCustomerNewChatListByCustomerId(QStringLiteral("8004"), QString(), nullptr, &held);
    ASSERT_EQ(held.size(), 1);
    // The store gives the time as a number of milliseconds in a string. Text that is no number
    // becomes 0, which is far outside the range and fails. Record lines and cards carry date text
    // instead and go through TextMs().
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-12 09:58:00"), held.first()->CreateTime().toLongLong()));

    const QJsonArray lines = Records(QStringLiteral("c9"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-12 09:58:02"), TextMs(lines.at(0).toObject().value("time").toString())));

    ConstructionData factory;
    QMap<QString, UIChatInfo*> past;
    // The name given here is given again to Destroy() below, together with the same map. The chats
    // in the map must not be used after that.
    stores->ChatRecordService()->GetChatRecord(QStringLiteral("UICHATINFO-CHATMAP"), &factory, &past);
    ASSERT_TRUE(past.contains(QStringLiteral("p4")));
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-08 11:20:00"), past.value(QStringLiteral("p4"))->CreateTime().toLongLong()));
    factory.Destroy(QStringLiteral("UICHATINFO-CHATMAP"), &past);

    QList<UITrackInfo*> pages;
    // The visitor's id has to be built from the same bytes as in the constructor, or the store is
    // asked about somebody else.
    stores->TrackInfoService()->GetTrackInfoByVid(QString::fromLatin1(HeldVisitor(QByteArray("times ") + GetParam())),
                                                  QStringLiteral("UITRACKINFO-LIST"), &factory, &pages);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-12 09:35:00"), pages.first()->CreateTime().toLongLong()));
    factory.Destroy(QStringLiteral("UITRACKINFO-LIST"), &pages);

    QSignalSpy cards(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetVisitorInfoResult);
    IProtocolAgent::GetInstance()->GetVisitorInfo(QStringLiteral("st9"));
    // Waits for a card that names st9 rather than for the first signal, since the signal may also
    // come for another visitor.
    ASSERT_TRUE(TvTestTime::WaitFor([&] {
        for (const QList<QVariant>& card : cards) {
            if (card.at(0).toString() == QLatin1String("st9"))
                return true;
        }
        return false;
    }, TvTestTime::Scaled(5000)));
    const UICardInfo card = cards.last().at(1).value<UICardInfo>();
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-10 14:00:00"), TextMs(card.CreateTime())));
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-12 09:59:00"), TextMs(card.EditTime())));

    QSignalSpy handed(IProtocolAgent::GetInstance(), &IProtocolAgent::S_CreateTransferChat);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("handed")));
    ASSERT_TRUE(handed.count() == 1 || handed.wait(TvTestTime::Scaled(5000)));
    EXPECT_TRUE(Lands(QStringLiteral("2026-12-12 10:04:40"), handed.at(0).at(0).value<UIChatInfo>().CreateTime().toLongLong()));
    // The second argument is the history as JSON in hex, so it is turned back into bytes before
    // parsing. Latin-1 is enough for hex digits.
    const QJsonArray history = QJsonDocument::fromJson(QByteArray::fromHex(handed.at(0).at(1).toString().toLatin1())).array();
    ASSERT_EQ(history.size(), 2);
    // The handing client writes the time of day only.
    const QString first = history.at(0).toObject().value("time").toString();
    const Landing said = Expected(QStringLiteral("2026-12-12 10:04:42"));
    const QString earliest = QDateTime::fromMSecsSinceEpoch(said.earliest).toString(QStringLiteral("hh:mm:ss"));
    const QString latest = QDateTime::fromMSecsSinceEpoch(said.latest).toString(QStringLiteral("hh:mm:ss"));
    // Times of the form hh:mm:ss have a fixed width with leading zeros, so comparing them as text
    // follows the clock.
    EXPECT_TRUE(first == earliest || first == latest || (first > earliest && first < latest)) << first.toStdString();
}

// The second login lies before all the story's times, so they land in the future: 09:58:00 comes
// some 529 days after the login. The third lies after all of them, and the empty one checks that
// times stay as written.
INSTANTIATE_TEST_SUITE_P(Logins, StoryTimes,
                         ::testing::Values("2026-12-12 10:05:00", "2025-06-30 23:59:50", "2030-01-01 00:00:00", ""));

TEST_F(StoryService, AHandedOverChatCarriesWhatWasSaidAsTheHandingClientSendsIt)
{
    LogIn();
    QSignalSpy handed(IProtocolAgent::GetInstance(), &IProtocolAgent::S_CreateTransferChat);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("handed")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("handed-given")));
    // Both transfers are awaited because the checks below read them by place: the first with a
    // history made from its messages, the second with the history it was given.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return handed.count() == 2; }, TvTestTime::Scaled(5000)));

    const QJsonArray history = QJsonDocument::fromJson(QByteArray::fromHex(handed.at(0).at(1).toString().toLatin1())).array();
    QStringList lines;
    for (const QJsonValue& entry : history) {
        const QJsonObject line = entry.toObject();
        EXPECT_EQ(line.value("chatid").toString(), QStringLiteral("c5"));
        EXPECT_EQ(line.value("type").toString(), QStringLiteral("message"));
        EXPECT_EQ(line.value("time").toString().size(), 8);
        // Joining sender and text lets one comparison check the count, the order, the senders and
        // the words.
        lines << line.value("from").toString() + QLatin1Char(':') + line.value("body").toString();
    }
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), "v5:你好|8002:转给林晓");
    // They are the chat's record too; a history the scenario gives stands as it is.
    EXPECT_EQ(Records(QStringLiteral("c5")).size(), 2);
    EXPECT_EQ(handed.at(1).at(1).toString(), QStringLiteral("5b5d"));
}

TEST_F(StoryService, EachVisitorGetsTheSearchEnginesInformationOnHim)
{
    LogIn();
    // The xst of each chat leads to the visitor's entry in bcpInfo. It is found for x1 and x2 and
    // missing for x3.
    for (const char* name : {"opens-1", "opens-2", "opens-3"})
        ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(name)));
    const struct
    {
        const char* chatId;
        // Compared as exact text. An answer made from an entry is compact with its keys sorted,
        // region before uid although the scenario has them the other way round; the scenario's own
        // body keeps its space after the colon.
        const char* expected;
    } cases[] = {{"b1", R"({"client":{"region":"浙江 杭州","uid":"u1"},"status":"200"})"},
                 {"b2", R"({"client":{"region":"浙江 宁波","uid":"u2"},"status":"200"})"},
                 // Without his own, the service's answer as the scenario gives it.
                 {"b3", R"({"status": "404"})"},
                 {"b-none", R"({"status": "404"})"}};
    for (const auto& c : cases) {
        // A fresh spy for each case, so that the first answer belongs to the chat just asked
        // about.
        QSignalSpy answers(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetBaiduBcpInfoFinished);
        IProtocolAgent::GetInstance()->GetBaiduBcpInfo(QLatin1String(c.chatId));
        ASSERT_TRUE(answers.wait(TvTestTime::Scaled(5000))) << c.chatId;
        EXPECT_EQ(answers.at(0).at(0).toString(), QLatin1String(c.chatId));
        EXPECT_EQ(answers.at(0).at(3).toString().toStdString(), c.expected) << c.chatId;
    }
}

// The robot's answers to the visitor's questions in a chat: the reply of
// the keyword, the fallback, or nothing in the answer and the reply pushed.
QStringList AnswerReplies(const QString& body)
{
    // A body without an Action array gives an empty list, which the callers join to an empty
    // string. That is how an answer without a reply looks.
    QStringList replies;
    for (const QJsonValue& action : QJsonDocument::fromJson(body.toUtf8()).object().value("Action").toArray())
        replies << action.toObject().value("content").toString();
    return replies;
}

TEST_F(StoryService, TheRobotAnswersAQuestionOnceAtOnceOrPushedLater)
{
    LogIn();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens-1")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens-2")));
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QSignalSpy answers(agent, &IProtocolAgent::S_GetAutoReplyMessageFinished);
    QSignalSpy pushed(agent, &IProtocolAgent::S_ReceiveAIMessage);
    // One spy serves all questions, so each call waits for the count to grow and reads the newest
    // answer. The check is an EXPECT because a googletest ASSERT cannot stand in a lambda that
    // returns a value.
    const auto ask = [&](const char* chatId, const char* vid, const QString& question) {
        const int before = answers.count();
        agent->GetAutoReplyMessage(QStringLiteral("message"), QLatin1String(vid), QLatin1String(chatId), question, {});
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return answers.count() > before; }, TvTestTime::Scaled(5000)));
        return AnswerReplies(answers.last().at(2).toString()).join(QLatin1Char('|')).toStdString();
    };

    EXPECT_EQ(ask("b1", "w1", QStringLiteral("退货怎么办")), "七天无理由");
    EXPECT_EQ(ask("b1", "w1", QStringLiteral("在吗")), "还在学习中");
    // The slower answer: none in the answer, the reply pushed once.
    EXPECT_EQ(ask("b1", "w1", QStringLiteral("耳机保修多久")), "");
    ASSERT_TRUE(pushed.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(pushed.at(0).at(1).toString(), QStringLiteral("b1"));
    EXPECT_EQ(AnswerReplies(pushed.at(0).at(2).toString()).join(QLatin1Char('|')).toStdString(), "保修一年");

    // Taken over before the push is due: nothing comes. The other chat's
    // push, asked later with the same delay, comes after it would have.
    EXPECT_EQ(ask("b1", "w1", QStringLiteral("保修呢")), "");
    // Has to come within the second that pushSeconds gives the reply for b1, otherwise that push
    // would already be out.
    agent->DoSendRobotStopByChatID(QStringLiteral("b1"));
    EXPECT_EQ(ask("b2", "w2", QStringLiteral("保修呢")), "");
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return pushed.count() >= 2; }, TvTestTime::Scaled(10000)));
    // The two are the earlier push to b1 and the one to b2. Had the stopped push still come, it
    // would have been due before that of b2 and taken its place.
    EXPECT_EQ(pushed.count(), 2);
    EXPECT_EQ(pushed.at(1).at(1).toString(), QStringLiteral("b2"));
}

TEST_F(StoryService, AnEarlierChatOfTheAgentAnswersItsLines)
{
    LogIn();
    QStringList lines;
    for (const QJsonValue& entry : Records(QStringLiteral("p4"))) {
        const QJsonObject record = entry.toObject();
        lines << record.value("sendId").toString() + QLatin1Char(':') + record.value("body").toString();
    }
    // The visitor's line carries his vid and the agent's line the id of the account logged in,
    // though the scenario only says "visitor" and "customer". The line of p3 shares the same
    // visitor's history and must not appear.
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), "v4:退款多久能到账？|8001:原路退回。");
}

} // namespace
