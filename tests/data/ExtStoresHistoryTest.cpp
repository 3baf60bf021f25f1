/*
 * Exercises the message history store by itself: messages are added one at a time and read back by
 * chat id and by sender id, in the order they were added. A read without a factory lists the
 * store's own records, while a read with a factory and a type key lists copies that the caller
 * gives back through that factory. The tests also cover unknown ids, the round trip of the fields,
 * how long the store's own records stay the same, and the heap used by a line.
 */
#include "ConstructionData.h"
#include "DbUiHistoryService.h"
#include "UIHistoryInfo.h"

#include <QDateTime>
#include <QList>
#include <QVector>

#include <malloc.h>

#include <gtest/gtest.h>

namespace {

UIHistoryInfo Message(const QString& chatId, const QString& from, const QString& body)
{
    UIHistoryInfo message;
    message.ChatId(chatId);
    message.From(from);
    message.Body(body);
    return message;
}

class ExtStoresHistory : public ::testing::Test
{
protected:
    QStringList Bodies(const QList<UIHistoryInfo*>& messages)
    {
        QStringList bodies;
        for (const UIHistoryInfo* message : messages)
            bodies << message->Body();
        return bodies;
    }
    // Null factory and empty key ask for the store's own records, so the pointers are borrowed:
    // callers must not free them and should fetch them again after adding a message. An unknown id
    // also answers 0, with an empty list.
    QList<UIHistoryInfo*> ByChat(const QString& chatId)
    {
        QList<UIHistoryInfo*> messages;
        EXPECT_EQ(history.GetHistoryListByChatId(chatId, QString(), nullptr, &messages), 0);
        return messages;
    }
    QList<UIHistoryInfo*> BySender(const QString& senderId)
    {
        QList<UIHistoryInfo*> messages;
        EXPECT_EQ(history.GetHistoryListByVid(senderId, QString(), nullptr, &messages), 0);
        return messages;
    }

    // A member, so each test starts with an empty store and shares nothing with the others.
    DbUiHistoryService history{nullptr};
};

TEST_F(ExtStoresHistory, EachMessageIsKeptByChatAndBySender)
{
    history.AddHistoryMessage(Message("c1", "v1", "one"));
    history.AddHistoryMessage(Message("c1", "kf", "two"));
    history.AddHistoryMessage(Message("c2", "v1", "three"));

    EXPECT_EQ(Bodies(ByChat("c1")), (QStringList{"one", "two"}));
    EXPECT_EQ(Bodies(BySender("v1")), (QStringList{"one", "three"}));

    // One record a message: both indexes name the same one.
    EXPECT_EQ(ByChat("c1").first(), BySender("v1").first());
    // Sender v1 has "one" from c1 and "three" from c2, so the last record of v1 must be the very
    // object that c2 lists first.
    EXPECT_EQ(ByChat("c2").first(), BySender("v1").last());
    EXPECT_EQ(ByChat("c1").last(), BySender("kf").first());
}

TEST_F(ExtStoresHistory, CopiesThroughTheFactoryBelongToTheCaller)
{
    history.AddHistoryMessage(Message("c1", "v1", "one"));
    ConstructionData factory;
    QList<UIHistoryInfo*> copies;
    history.GetHistoryListByChatId("c1", "UIHistoryInfo-list", &factory, &copies);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_NE(copies[0], ByChat("c1")[0]);
    EXPECT_EQ(copies[0]->Body(), "one");
    // The key has to be the one the copies were made under. The factory frees them, so they are
    // not deleted here.
    factory.Destroy("UIHistoryInfo-list", &copies);
}

TEST_F(ExtStoresHistory, RecordTests)
{
    history.AddHistoryMessage(Message("c1", "v1", "one"));

    EXPECT_TRUE(history.HasRecordHistoryByChatId("c1", "v1"));
    // Both parts must match: chat c1 exists, but kf has written nothing in it.
    EXPECT_FALSE(history.HasRecordHistoryByChatId("c1", "kf"));
    EXPECT_FALSE(history.HasRecordHistoryByChatId("c9", "v1"));
    EXPECT_TRUE(history.HasRecordHistoryByVid("v1"));
    EXPECT_FALSE(history.HasRecordHistoryByVid("kf"));
}

// The lists are read first on purpose. A lookup that created an empty entry for an unknown id
// would make the two checks after it answer true.
TEST_F(ExtStoresHistory, ReadingAnUnknownIdLeavesNoTrace)
{
    EXPECT_TRUE(BySender("ghost").isEmpty());
    EXPECT_TRUE(ByChat("ghost-chat").isEmpty());
    EXPECT_FALSE(history.HasRecordHistoryByVid("ghost"));
    EXPECT_FALSE(history.HasRecordHistoryByChatId("ghost-chat", ""));
}

// Every field comes back as it went in, through both indexes, as copies and
// as the store's own records, for messages of several kinds and chats.
TEST_F(ExtStoresHistory, EveryFieldComesBackFromBothIndexes)
{
    struct Case
    {
        QString chatId, from, body, recordId;
        EMESSAGETYPE type;
        QDateTime time;
    };
    // Picked for their edges: empty body and record id, a null time, local, UTC and fixed-offset
    // times, a long text that ends in a surrogate pair, and a type given as the bare number 12.
    // Chats and senders are interleaved, so the order within an index is tested too.
    const QVector<Case> cases = {
        {"c1", "v1", "你好，请问有货吗？", "", E_MSG_MESSAGE, QDateTime(QDate(2026, 12, 18), QTime(6, 1, 2, 345))},
        {"c1", "8001", "有的", "r-2", E_MSG_MESSAGE, QDateTime(QDate(2026, 12, 18), QTime(6, 1, 3), Qt::UTC)},
        {"c2", "v1", "photo.png", "r-3", E_MSG_FILE, QDateTime()},
        {"c2", "v2", QString(3000, QChar(0x4e2d)) + "\U0001F600", "", E_MSG_SCREENSHOTS,
         QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 8 * 3600)},
        {"c1", "v1", "", "r-5", EMESSAGETYPE(12), QDateTime::fromMSecsSinceEpoch(1)},
    };
    for (const Case& c : cases) {
        UIHistoryInfo message = Message(c.chatId, c.from, c.body);
        message.RecordId(c.recordId);
        message.Type(c.type);
        message.Time(c.time);
        history.AddHistoryMessage(message);
    }
    const auto expectSame = [](const UIHistoryInfo* got, const Case& c) {
        EXPECT_EQ(got->ChatId(), c.chatId);
        EXPECT_EQ(got->From(), c.from);
        EXPECT_EQ(got->Body(), c.body);
        EXPECT_EQ(got->RecordId(), c.recordId);
        EXPECT_EQ(got->Type(), c.type);
        EXPECT_EQ(got->Time(), c.time);
        // QDateTime compares instants, so midnight at +08:00 equals 16:00 UTC of the day before.
        // The kind of time has to be checked separately.
        EXPECT_EQ(got->Time().timeSpec(), c.time.timeSpec());
    };
    // Works out the answer by a plain scan of the cases, which keeps the order of adding.
    const auto expected = [&](bool byChat, const QString& id) {
        QVector<Case> of;
        for (const Case& c : cases) {
            if ((byChat ? c.chatId : c.from) == id)
                of << c;
        }
        return of;
    };
    for (const bool byChat : {true, false}) {
        // Both indexes are asked for all five ids, so a sender id such as "v1" asked for as a chat
        // must give an empty list. This shows that the two kinds of id are kept apart.
        for (const QString& id : QStringList{"c1", "c2", "v1", "v2", "8001"}) {
            const QVector<Case> want = expected(byChat, id);
            SCOPED_TRACE(qPrintable(QString("%1 %2").arg(byChat ? "chat" : "sender", id)));
            const QList<UIHistoryInfo*> own = byChat ? ByChat(id) : BySender(id);
            ConstructionData factory;
            QList<UIHistoryInfo*> copies;
            if (byChat)
                history.GetHistoryListByChatId(id, "UIHistoryInfo-list", &factory, &copies);
            else
                history.GetHistoryListByVid(id, "UIHistoryInfo-list", &factory, &copies);
            // The sizes are asserted before the loop, which indexes both lists by the expected
            // count.
            ASSERT_EQ(own.size(), want.size());
            ASSERT_EQ(copies.size(), want.size());
            for (int i = 0; i < want.size(); ++i) {
                expectSame(own[i], want[i]);
                expectSame(copies[i], want[i]);
                EXPECT_NE(copies[i], own[i]);
            }
            factory.Destroy("UIHistoryInfo-list", &copies);
        }
    }
}

// The store's own records stay the same records until the next message
// comes, and are right after it.
TEST_F(ExtStoresHistory, OwnRecordsHoldUntilTheNextMessage)
{
    history.AddHistoryMessage(Message("c1", "v1", "one"));
    const QList<UIHistoryInfo*> first = ByChat("c1");
    // Compares pointers, not texts: reading again, even through the other index, must not make new
    // records.
    EXPECT_EQ(ByChat("c1"), first);
    EXPECT_EQ(BySender("v1"), first);
    history.AddHistoryMessage(Message("c1", "v1", "two"));
    // The lists are fetched anew; the pointers in first are not used once a message has been
    // added.
    EXPECT_EQ(Bodies(ByChat("c1")), (QStringList{"one", "two"}));
    EXPECT_EQ(Bodies(BySender("v1")), (QStringList{"one", "two"}));
}

// A shift's lines are kept for the whole run: each costs the heap little more
// than its text (with a record object for each, a line cost some 250 bytes).
TEST_F(ExtStoresHistory, AMessageCostsLittleMoreThanItsText)
{
    const QString body = QStringLiteral("请问这个还有货吗？");
    // Makes one new chat and one new visitor per number, with five lines each, so the cost of ids
    // and index entries is spread over five lines.
    const auto add = [&](int from, int to) {
        for (int chat = from; chat < to; ++chat) {
            const QString chatId = QStringLiteral("k%1").arg(chat);
            const QString visitorId = QStringLiteral("q%1").arg(chat);
            for (int line = 0; line < 5; ++line) {
                UIHistoryInfo message = Message(chatId, visitorId, body);
                message.Time(QDateTime::currentDateTime());
                history.AddHistoryMessage(message);
            }
        }
    };
    // A first round of 100 chats takes the one-time allocations out of the measurement.
    add(0, 100);
    // Bytes in use as counted by glibc's malloc, so this test depends on that allocator.
    const size_t before = mallinfo2().uordblks;
    const int chats = 2000;
    add(100, 100 + chats);
    // The counts are made signed before subtracting, so a shrinking heap gives a negative number
    // and not a huge one. The divisor is 2000 * 5 = 10000 lines, which puts the limit at about 1.6
    // MB in total.
    const double perLine = double(qint64(mallinfo2().uordblks) - qint64(before)) / (chats * 5);
    // Per line: its place in both indexes; per chat the ids and two index entries.
    EXPECT_LT(perLine, 160) << perLine << " bytes a line";
    // The second round covers k100 to k2099, so k2000 is one of its chats. Finding its five lines
    // shows that the measured messages were really kept.
    EXPECT_EQ(ByChat(QStringLiteral("k%1").arg(chats)).size(), 5);
}

} // namespace
