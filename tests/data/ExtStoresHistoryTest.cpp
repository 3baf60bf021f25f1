#include "ConstructionData.h"
#include "DbUiHistoryService.h"
#include "UIHistoryInfo.h"

#include <QList>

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
    factory.Destroy("UIHistoryInfo-list", &copies);
}

TEST_F(ExtStoresHistory, RecordTests)
{
    history.AddHistoryMessage(Message("c1", "v1", "one"));

    EXPECT_TRUE(history.HasRecordHistoryByChatId("c1", "v1"));
    EXPECT_FALSE(history.HasRecordHistoryByChatId("c1", "kf"));
    EXPECT_FALSE(history.HasRecordHistoryByChatId("c9", "v1"));
    EXPECT_TRUE(history.HasRecordHistoryByVid("v1"));
    EXPECT_FALSE(history.HasRecordHistoryByVid("kf"));
}

TEST_F(ExtStoresHistory, ReadingAnUnknownIdLeavesNoTrace)
{
    EXPECT_TRUE(BySender("ghost").isEmpty());
    EXPECT_TRUE(ByChat("ghost-chat").isEmpty());
    EXPECT_FALSE(history.HasRecordHistoryByVid("ghost"));
    EXPECT_FALSE(history.HasRecordHistoryByChatId("ghost-chat", ""));
}

} // namespace
