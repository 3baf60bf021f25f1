// The stand-in's chat record answers: the messages the service keeps for a
// chat, from the chats held at login, the messages played since and what the
// agent sent.

#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "SessionService.h"
#include "engine/ChatRecordBook.h"

#include "DbImService.h"
#include "ImHistoryService.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

namespace {

QByteArray RecordScenario()
{
    return QByteArrayLiteral(R"({
      "answerDelayMs": 1,
      "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "agent": { "realName": "林晓" } } ],
      "chats": [
        { "chatId": "c9", "vid": "v9", "customerId": "8004", "customerName": "陈梅",
          "visitorMsgCount": "2", "userMsgCount": "1",
          "messages": [
            { "type": "message", "fromUserId": "v9", "msg": "在吗", "time": "2026-12-12 09:00:01" },
            { "type": "message", "fromUserId": "8004", "msg": "在的", "time": "2026-12-12 09:00:05" },
            { "type": "composing", "fromUserId": "v9", "msg": "typing" },
            { "type": "message", "fromUserId": "v9", "msg": "<b>好</b>" } ] },
        { "chatId": "c8", "vid": "v8", "customerId": "8001", "messages": "not a list" }
      ],
      "events": [
        { "name": "c9-writes", "type": "message",
          "data": { "type": "message", "chatId": "c9", "fromUserId": "v9", "msg": "还有一个问题" } },
        { "name": "c9-types", "type": "message",
          "data": { "type": "composing", "chatId": "c9", "fromUserId": "v9", "msg": "还" } },
        { "name": "to-colleague", "type": "message",
          "data": { "type": "message", "chatId": "c9", "fromUserId": "8004", "msg": "内部", "colleagueMessage": "1" } },
        { "name": "c9-ends", "type": "chatClose", "data": { "chatId": "c9", "vid": "v9" } }
      ],
      "answers": { "default": { "code": "200", "reason": "ok", "body": "" } }
    })");
}

class ChatRecordAnswers : public StandInTest
{
protected:
    explicit ChatRecordAnswers(QByteArray scenario = RecordScenario())
        : StandInTest(std::move(scenario))
    {
    }
    void LogIn()
    {
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; },
                                        TvTestTime::Scaled(5000)));
        QSignalSpy chats(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetCurrentChatEnd);
        ASSERT_TRUE(chats.count() == 1 || chats.wait(TvTestTime::Scaled(5000)));
    }
    // The text the service answers for the chat's records.
    QString RecordText(const QString& chatId)
    {
        QSignalSpy answers(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetCurrentChatRecordFinished);
        IProtocolAgent::GetInstance()->GetCurrentChatRecord(chatId);
        if (!answers.wait(TvTestTime::Scaled(5000)))
            return QStringLiteral("<no answer>");
        EXPECT_EQ(answers.at(0).at(3).toString(), chatId);
        return answers.at(0).at(2).toString();
    }
    // "from:body" of each record the service answers for the chat.
    QStringList Records(const QString& chatId)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(RecordText(chatId).toUtf8());
        EXPECT_TRUE(doc.isArray());
        QStringList out;
        for (const QJsonValue& entry : doc.array()) {
            const QJsonObject record = entry.toObject();
            EXPECT_FALSE(record.value(QStringLiteral("time")).toString().isEmpty());
            EXPECT_EQ(record.value(QStringLiteral("msgType")).toString(), QStringLiteral("message"));
            out << record.value(QStringLiteral("sendId")).toString() + QLatin1Char(':')
                    + record.value(QStringLiteral("body")).toString();
        }
        return out;
    }
};

TEST_F(ChatRecordAnswers, AHeldChatAnswersItsMessagesThenThosePlayedAndSent)
{
    LogIn();
    const QStringList held = {QStringLiteral("v9:在吗"), QStringLiteral("8004:在的"), QStringLiteral("v9:<b>好</b>")};
    EXPECT_EQ(Records(QStringLiteral("c9")), held);
    // A chat with unusable messages, and one the service does not know, have none.
    EXPECT_TRUE(Records(QStringLiteral("c8")).isEmpty());
    EXPECT_TRUE(Records(QStringLiteral("c-unknown")).isEmpty());

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-writes")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-types")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("to-colleague")));
    IProtocolAgent::GetInstance()->DoExecSendMsgCmd(QStringLiteral("我来看看"), QString(), QStringLiteral("c9"),
                                                    E_MSG_MESSAGE, E_USER_CUSTOMER, QStringLiteral("r1"));
    IProtocolAgent::GetInstance()->DoExecSendMsgCmd(QString(), QString(), QStringLiteral("c9"), E_MSG_COMPOSING,
                                                    E_USER_CUSTOMER, QStringLiteral("r2"));
    const QStringList later = {QStringLiteral("v9:还有一个问题"), QStringLiteral("8001:我来看看")};
    EXPECT_EQ(Records(QStringLiteral("c9")), held + later);

}

// Lines of every kind of text, sent in a seeded order: the answer is the
// records as a JSON writer puts them, each line's text whole, before and
// after the chat ends; the protocol side's history lets the ended chat go.
TEST_F(ChatRecordAnswers, TheRecordsAnswerEveryLineWholeAlsoAfterTheChatEnded)
{
    const unsigned seed = TestSupport::RandomSeed();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    LogIn();
    const QStringList pieces = {QStringLiteral("好"), QStringLiteral("\"\""), QStringLiteral("\\"),
                                QStringLiteral("\n"), QString(QChar(0x2028)), QStringLiteral("<b>"),
                                QStringLiteral("😀"), QStringLiteral("a b"), QString(QChar(0x1)),
                                QStringLiteral("&amp;")};
    QStringList expected = {QStringLiteral("v9:在吗"), QStringLiteral("8004:在的"), QStringLiteral("v9:<b>好</b>")};
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-writes")));
    expected << QStringLiteral("v9:还有一个问题");
    for (int i = 0; i < 40; ++i) {
        QString text;
        for (int n = 1 + random.bounded(6); n > 0; --n)
            text += pieces.at(random.bounded(pieces.size()));
        IProtocolAgent::GetInstance()->DoExecSendMsgCmd(text, QString(), QStringLiteral("c9"), E_MSG_MESSAGE,
                                                        E_USER_CUSTOMER, QStringLiteral("s%1").arg(i));
        expected << QStringLiteral("8001:") + text;
    }
    // A pasted document, longer than the pieces the record is written in:
    // pairs and escapes across their borders come out as the writer puts them.
    QString document = QString(16 * 1024 - 1, QLatin1Char('a')) + QStringLiteral("😀");
    while (document.size() < 40000)
        document += pieces.at(random.bounded(pieces.size()));
    IProtocolAgent::GetInstance()->DoExecSendMsgCmd(document, QString(), QStringLiteral("c9"), E_MSG_MESSAGE,
                                                    E_USER_CUSTOMER, QStringLiteral("s-long"));
    expected << QStringLiteral("8001:") + document;
    EXPECT_FALSE(DbImService::GetInstance()->HistoryService()->GetHistoryListByChatId(QStringLiteral("c9")).isEmpty());
    const auto answersWhole = [&] {
        const QString text = RecordText(QStringLiteral("c9"));
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        ASSERT_TRUE(doc.isArray()) << qPrintable(text.left(200));
        EXPECT_EQ(text, QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
        EXPECT_EQ(Records(QStringLiteral("c9")), expected);
    };
    answersWhole();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-ends")));
    answersWhole();
    ImHistoryService* history = DbImService::GetInstance()->HistoryService();
    EXPECT_TRUE(history->GetHistoryListByChatId(QStringLiteral("c9")).isEmpty());
    EXPECT_FALSE(history->HasRecordHistoryByVid(QStringLiteral("v9")));
}

// A shift of chats: more end than the service keeps ended ones, and as many
// again after; one chat stays open all along and one ends early and opens again.
const int kShiftChats = ChatRecordBook::kKeptEndedChats + 10;
const int kScenarioChats = kShiftChats + ChatRecordBook::kKeptEndedChats;

QString ShiftChat(int n)
{
    return QStringLiteral("k%1").arg(n);
}

QByteArray ShiftScenario()
{
    QJsonArray events;
    const auto chatEvents = [&events](const QString& chatId, const QString& vid) {
        events.append(QJsonObject{{"name", "open-" + chatId},
                                  {"type", "chatOpen"},
                                  {"data", QJsonObject{{"chatId", chatId}, {"vid", vid}, {"customerId", "8001"}}}});
        events.append(QJsonObject{
            {"name", "line-" + chatId},
            {"type", "message"},
            {"data", QJsonObject{{"type", "message"}, {"chatId", chatId}, {"fromUserId", vid}, {"msg", "问 " + chatId}}}});
        events.append(QJsonObject{
            {"name", "end-" + chatId}, {"type", "chatClose"}, {"data", QJsonObject{{"chatId", chatId}, {"vid", vid}}}});
    };
    for (int n = 0; n < kScenarioChats; ++n)
        chatEvents(ShiftChat(n), QStringLiteral("v%1").arg(n));
    chatEvents(QStringLiteral("open-all-day"), QStringLiteral("va"));
    chatEvents(QStringLiteral("back"), QStringLiteral("vb"));
    QJsonObject scenario{{"answerDelayMs", 1},
                         {"loginDelayMs", 1},
                         {"accounts", QJsonArray{QJsonObject{{"id", "8001"}, {"password", "right"}}}},
                         {"events", events},
                         {"answers", QJsonObject{{"default", QJsonObject{{"code", "200"}, {"reason", "ok"}, {"body", ""}}}}}};
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

class ChatRecordsOverAShift : public ChatRecordAnswers
{
protected:
    ChatRecordsOverAShift()
        : ChatRecordAnswers(ShiftScenario())
    {
    }
};

// Over a shift the service keeps the records of its open chats and of the
// latest ended ones only: those of chats that ended long ago go, a chat
// open all along and one opened again keep theirs.
TEST_F(ChatRecordsOverAShift, AnEndedChatsRecordsGoOnceEnoughOthersEndedAfterIt)
{
    LogIn();
    for (const char* event : {"open-open-all-day", "line-open-all-day", "open-back", "line-back", "end-back"})
        ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(event)));
    const auto played = [](int n) {
        for (const char* step : {"open-", "line-", "end-"})
            ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(step) + ShiftChat(n)));
    };
    // Fewer ended than kept: every ended chat answers its line.
    for (int n = 0; n < ChatRecordBook::kKeptEndedChats / 2; ++n)
        played(n);
    EXPECT_EQ(Records(QStringLiteral("back")), QStringList{QStringLiteral("vb:问 back")});
    EXPECT_EQ(Records(ShiftChat(0)), QStringList{QStringLiteral("v0:问 k0")});
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("open-back")));
    for (int n = ChatRecordBook::kKeptEndedChats / 2; n < kShiftChats; ++n)
        played(n);
    // Beyond the kept ones the earliest ended chats went, the latest stay.
    const int forgotten = kShiftChats - ChatRecordBook::kKeptEndedChats;
    for (int n : {0, 1, forgotten - 1})
        EXPECT_TRUE(Records(ShiftChat(n)).isEmpty()) << n;
    for (int n : {forgotten, forgotten + 1, kShiftChats / 2, kShiftChats - 1})
        EXPECT_EQ(Records(ShiftChat(n)), QStringList{QStringLiteral("v%1:问 %2").arg(n).arg(ShiftChat(n))}) << n;
    EXPECT_EQ(Records(QStringLiteral("open-all-day")), QStringList{QStringLiteral("va:问 open-all-day")});
    EXPECT_EQ(Records(QStringLiteral("back")), QStringList{QStringLiteral("vb:问 back")});
    // Ended again, it counts from its second end.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("end-back")));
    for (int n = kShiftChats; n < kScenarioChats - 1; ++n)
        played(n);
    EXPECT_EQ(Records(QStringLiteral("back")), QStringList{QStringLiteral("vb:问 back")});
    played(kScenarioChats - 1);
    EXPECT_TRUE(Records(QStringLiteral("back")).isEmpty());
    EXPECT_EQ(Records(QStringLiteral("open-all-day")), QStringList{QStringLiteral("va:问 open-all-day")});
}

} // namespace
