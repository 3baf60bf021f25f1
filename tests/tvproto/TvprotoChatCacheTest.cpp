// The conversation store's cache of every chat, kept in step chat by chat as
// chats open, take lines, are handed over and end: after any sequence of the
// service's events it holds what writing the whole list at each change gives.
// Likewise the chat store, whose batches file its own records of unchanged
// chats again: it announces and holds what copying every chat gives.
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "SessionService.h"

#include "DbUiChatService.h"
#include "DbUiChatSignal.h"
#include "DbUiConversationService.h"
#include "DbUiService.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

#include "TvTestTime.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringList>
#include <QVector>

#include <string>
#include <utility>

namespace {

constexpr int kChats = 8;
constexpr int kSteps = 150;
constexpr int kSequences = 6;

QByteArray ChatFields(int n, const char* owner)
{
    return QStringLiteral(R"("chatId": "c%1", "vid": "v%1", "customerId": "%2", "createTime": "2026-12-12 10:%3:00")")
        .arg(n)
        .arg(QLatin1String(owner))
        .arg(n, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

// Each chat can open as the agent's or a colleague's, be handed to the
// agent, take the visitor's and the agent's lines, be ended and its visitor
// leave. Two chats are open at the login, one of them a colleague's.
QByteArray CacheScenario()
{
    QByteArray events;
    for (int n = 1; n <= kChats; ++n) {
        const QByteArray c = QByteArray::number(n);
        events += R"({ "name": "open-own-)" + c + R"(", "type": "chatOpen", "data": { )" + ChatFields(n, "8001") + " } },";
        events += R"({ "name": "open-col-)" + c + R"(", "type": "chatOpen", "data": { )" + ChatFields(n, "8002") + " } },";
        events += R"({ "name": "handed-)" + c + R"(", "type": "chatTransfer", "data": { )" + ChatFields(n, "8001")
                  + R"(, "transferUserId": "8002", "msgData": "5b5d" } },)";
        events += R"({ "name": "line-v-)" + c + R"(", "type": "message", "data": { "type": "message", "chatId": "c)" + c
                  + R"(", "fromUserId": "v)" + c + R"(", "msg": "在吗" } },)";
        events += R"({ "name": "line-a-)" + c + R"(", "type": "message", "data": { "type": "message", "chatId": "c)" + c
                  + R"(", "fromUserId": "8001", "msg": "您好" } },)";
        events += R"({ "name": "close-)" + c + R"(", "type": "chatClose", "data": { "chatId": "c)" + c + R"(", "vid": "v)" + c
                  + R"(" } },)";
        events += R"({ "name": "leave-)" + c + R"(", "type": "visitorLeave", "data": { "vid": "v)" + c + R"(", "chatId": "c)"
                  + c + R"(" } },)";
    }
    events.chop(1);
    return R"({ "answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "agent": { "realName": "林晓" } } ],
      "colleagues": [ { "userId": "8002", "realName": "周宁", "departmentId": "d1", "status": "1" } ],
      "chats": [ { )" + ChatFields(1, "8001") + R"(, "visitorMsgCount": "2" },
                 { )" + ChatFields(2, "8002") + R"( } ],
      "events": [ )" + events + R"( ],
      "answers": { "default": { "code": "200", "reason": "ok", "body": "" } } })";
}

QStringList EventNames()
{
    QStringList names;
    for (int n = 1; n <= kChats; ++n) {
        for (const char* kind : {"open-own-", "open-col-", "handed-", "line-v-", "line-a-", "line-v-", "close-", "leave-"})
            names << QLatin1String(kind) + QString::number(n);
    }
    return names;
}

// What the cache holds, one text per chat in chat-id order.
QStringList CachedChats()
{
    QMap<QString, UIChatInfo*> records;
    DbUiService::GetInstance()->ConversationService()->GetAllCacheChatList("UICHATINFO", nullptr, &records);
    QStringList seen;
    for (const UIChatInfo* chat : records) {
        const UIChatUserInfo* visitor = chat->GetVisitorInfo();
        seen << QStringList{chat->ChatId(), chat->CustomerID(), chat->CustomerName(), chat->CreateTime(),
                            chat->UserMsgCount(), chat->VisitorMsgCount(), chat->TransferUserId(),
                            QString::number(chat->TempChat()), QString::number(chat->NewChat()),
                            visitor ? visitor->UserId() : QStringLiteral("-")}
                    .join(QLatin1Char('|'));
    }
    return seen;
}

QString ChatText(const UIChatInfo& chat)
{
    const UIChatUserInfo* visitor = chat.GetVisitorInfo();
    return QStringList{chat.ChatId(), chat.CustomerID(), chat.CustomerName(), chat.CreateTime(),
                       chat.UserMsgCount(), chat.VisitorMsgCount(), chat.TransferUserId(),
                       QString::number(chat.TempChat()), QString::number(chat.NewChat()),
                       QString::number(chat.Flash()), visitor ? visitor->UserId() : QStringLiteral("-")}
        .join(QLatin1Char('|'));
}

// What the chat store holds: its batch in order, each agent's chats and
// the agents' ids.
QStringList StoredChats()
{
    DbUiChatService* store = DbUiService::GetInstance()->ChatService();
    QList<UIChatInfo*> records;
    store->GetChatListData(QString(), nullptr, &records);
    QStringList seen;
    for (const UIChatInfo* chat : records)
        seen << ChatText(*chat);
    const QStringList agents = store->GetChatCustomerIdList();
    seen << QStringLiteral("agents ") + agents.join(QLatin1Char(','));
    QMap<QString, QStringList> perAgent;
    store->Enum(
        [](void* context, const QString& customerId, const QList<UIChatInfo*>& chats) {
            QStringList& ids = (*static_cast<QMap<QString, QStringList>*>(context))[customerId];
            for (const UIChatInfo* chat : chats)
                ids << chat->ChatId();
        },
        &perAgent);
    for (auto it = perAgent.cbegin(); it != perAgent.cend(); ++it)
        seen << it.key() + QLatin1Char(':') + it.value().join(QLatin1Char(','));
    return seen;
}

// The chat store's announcements, in the order they went out.
class StoreAnnouncements
{
public:
    StoreAnnouncements()
    {
        DbUiChatSignal* signal = DbUiService::GetInstance()->ChatService()->Signal();
        QObject::connect(signal, &DbUiChatSignal::S_AddChat, &m_context,
                         [this](UIChatInfo info) { texts << QStringLiteral("add ") + ChatText(info); });
        QObject::connect(signal, &DbUiChatSignal::S_UpdateChat, &m_context,
                         [this](UIChatInfo info) { texts << QStringLiteral("upd ") + ChatText(info); });
        QObject::connect(signal, &DbUiChatSignal::S_DelChat, &m_context, [this](QString chatId, QString viewId) {
            texts << QStringLiteral("del %1|%2").arg(chatId, viewId);
        });
    }
    QStringList Take() { return std::exchange(texts, QStringList()); }

private:
    QStringList texts;
    QObject m_context;
};

class ChatCache : public StandInTest
{
protected:
    ChatCache()
        : StandInTest(CacheScenario())
    {
    }

    struct Played
    {
        QStringList steps;             // what each step did
        QVector<QStringList> caches;   // the cache after it
        QVector<QStringList> told;     // what the chat store announced in it
        QVector<QStringList> stored;   // what the chat store held after it
    };

    void Read(Played* played, StoreAnnouncements* announced)
    {
        played->caches << CachedChats();
        played->told << announced->Take();
        played->stored << StoredChats();
    }

    // One seeded sequence of steps from a fresh login, the stores read after each.
    Played Play(unsigned seed, bool whole, bool everyChatCopied = false)
    {
        Played played;
        TvprotoTesting::Reset();
        QString error;
        EXPECT_TRUE(TvprotoTesting::LoadScenario(CacheScenario(), &error)) << error.toStdString();
        TvprotoTesting::SetWholeChatCache(whole);
        TvprotoTesting::SetEveryChatCopied(everyChatCopied);
        // The chat store outlives a sequence: each starts from an empty batch.
        DbUiChatService* store = DbUiService::GetInstance()->ChatService();
        store->ClearNewInfo();
        store->AddNewInfoEnd();
        StoreAnnouncements announced;
        QSignalSpy chats(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetCurrentChatEnd);
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        EXPECT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; },
                                        TvTestTime::Scaled(5000)));
        EXPECT_TRUE(chats.count() == 1 || chats.wait(TvTestTime::Scaled(5000)));
        played.steps << QStringLiteral("login");
        Read(&played, &announced);

        const QStringList names = EventNames();
        QRandomGenerator random(seed);
        for (int step = 0; step < kSteps; ++step) {
            const int kind = random.bounded(10);
            if (kind == 0) {
                TvprotoTesting::AnswerChatList();
                played.steps << QStringLiteral("a list answer");
            } else if (kind <= 3) {
                // Events due together: one list after the last of them.
                QStringList together;
                for (int i = 1 + random.bounded(5); i > 0; --i)
                    together << names.at(random.bounded(names.size()));
                EXPECT_TRUE(TvprotoTesting::FireEventsTogether(together));
                played.steps << QStringLiteral("together ") + together.join(QLatin1Char(' '));
            } else if (kind == 9 && random.bounded(3) == 0) {
                // Written by another than the stand-in: the next change writes it whole.
                DbUiService::GetInstance()->ConversationService()->ClearAllCacheChatList();
                played.steps << QStringLiteral("the cache cleared by another");
            } else {
                const QString name = names.at(random.bounded(names.size()));
                EXPECT_TRUE(TvprotoTesting::FireEvent(name));
                played.steps << name;
            }
            Read(&played, &announced);
        }
        return played;
    }
};

TEST_F(ChatCache, ChatByChatHoldsWhatTheWholeListGives)
{
    const unsigned first = TestSupport::RandomSeed();
    for (unsigned seed = first; seed < first + kSequences; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Played reference = Play(seed, true);
        const Played kept = Play(seed, false);
        ASSERT_EQ(kept.steps, reference.steps);
        bool opened = false;
        for (int i = 0; i < kept.caches.size(); ++i) {
            ASSERT_EQ(kept.caches.at(i).join(QLatin1Char('\n')).toStdString(),
                      reference.caches.at(i).join(QLatin1Char('\n')).toStdString())
                << "after step " << i << ": " << kept.steps.at(i).toStdString();
            opened = opened || kept.caches.at(i).size() > 2;
        }
        // The sequence did reach the cache beyond the login's chats.
        EXPECT_TRUE(opened);
    }
}

} // namespace

namespace {

TEST_F(ChatCache, TheChatStoreToldAndHoldsWhatCopyingEveryChatGives)
{
    const unsigned first = TestSupport::RandomSeed();
    for (unsigned seed = first; seed < first + kSequences; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Played reference = Play(seed, false, true);
        const Played kept = Play(seed, false, false);
        ASSERT_EQ(kept.steps, reference.steps);
        bool ended = false;
        for (int i = 0; i < kept.told.size(); ++i) {
            const std::string after = "after step " + std::to_string(i) + ": " + kept.steps.at(i).toStdString();
            ASSERT_EQ(kept.told.at(i).join(QLatin1Char('\n')).toStdString(),
                      reference.told.at(i).join(QLatin1Char('\n')).toStdString())
                << after;
            ASSERT_EQ(kept.stored.at(i).join(QLatin1Char('\n')).toStdString(),
                      reference.stored.at(i).join(QLatin1Char('\n')).toStdString())
                << after;
            ended = ended || kept.told.at(i).join(QLatin1Char('\n')).contains(QLatin1String("del "));
        }
        // The sequence did end chats that batches then left out.
        EXPECT_TRUE(ended);
    }
}

} // namespace

namespace {

// Chats end in any order while others stay open: each later line still
// counts on its own chat, however many ended before it.
TEST_F(ChatCache, ALineCountsOnItsChatAfterOthersEnded)
{
    const unsigned first = TestSupport::RandomSeed();
    for (unsigned seed = first; seed < first + kSequences; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TvprotoTesting::Reset();
        QString error;
        ASSERT_TRUE(TvprotoTesting::LoadScenario(CacheScenario(), &error)) << error.toStdString();
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; },
                                        TvTestTime::Scaled(5000)));
        QRandomGenerator random(seed);
        QMap<int, int> lines; // open chat to the visitor's lines it took
        for (int n = 3; n <= kChats; ++n) {
            ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("open-own-%1").arg(n)));
            lines.insert(n, 0);
        }
        while (!lines.isEmpty()) {
            const int n = lines.keys().at(random.bounded(lines.size()));
            if (random.bounded(3) == 0) {
                ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("close-%1").arg(n)));
                lines.remove(n);
            } else {
                ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("line-v-%1").arg(n)));
                ++lines[n];
            }
            TvprotoTesting::AnswerChatList();
            QMap<QString, UIChatInfo*> records;
            DbUiService::GetInstance()->ConversationService()->GetAllCacheChatList("UICHATINFO", nullptr, &records);
            for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
                const UIChatInfo* chat = records.value(QStringLiteral("c%1").arg(it.key()));
                ASSERT_NE(chat, nullptr) << "c" << it.key();
                EXPECT_EQ(chat->VisitorMsgCount().toInt(), it.value()) << "c" << it.key();
            }
        }
    }
}

} // namespace
