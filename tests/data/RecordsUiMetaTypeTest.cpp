/*
 * Sends the four UI record types through Qt's type system: lookup by name, by-value arguments of
 * queued signals, and storage in a QVariant. RecordEmitter only supplies the signals, and its
 * receivers write into local strings. The queued and variant tests destroy the source records
 * before reading the result, so a copy that still leaned on its source would show up.
 */
#include "CommInfo.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QCoreApplication>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordEmitter : public QObject
{
    Q_OBJECT

signals:
    // The records travel by value, so a queued connection must copy each argument into the posted
    // event.
    void S_Chat(UIChatInfo chat);
    void S_Visitor(UIVisitorInfo visitor);
    void S_Wait(UIWaitVisitorInfo entry);
    void S_Card(UICardInfo card);
};

TEST(RecordsUiMetaType, RecordsAreRegistered)
{
    // Qt finds the argument types of a queued signal by name at run time; a name it does not know
    // comes back as UnknownType.
    for (const char* name : {"UIChatInfo", "UIVisitorInfo", "UIWaitVisitorInfo", "UICardInfo"})
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
}

TEST(RecordsUiMetaType, QueuedSignalsDeliverIndependentCopies)
{
    RecordEmitter emitter;
    QString chatName, visitorCard, waitId, cardName;
    QObject::connect(&emitter, &RecordEmitter::S_Chat, &emitter,
                     [&](UIChatInfo chat) { chatName = chat.GetDisplayName(); },
                     Qt::QueuedConnection);
    QObject::connect(&emitter, &RecordEmitter::S_Visitor, &emitter,
                     [&](UIVisitorInfo row) {
                         visitorCard = row.CardInfo() ? row.CardInfo()->Name() : QString();
                     },
                     Qt::QueuedConnection);
    QObject::connect(&emitter, &RecordEmitter::S_Wait, &emitter,
                     [&](UIWaitVisitorInfo entry) { waitId = entry.UserId(); },
                     Qt::QueuedConnection);
    QObject::connect(&emitter, &RecordEmitter::S_Card, &emitter,
                     [&](UICardInfo card) { cardName = card.Name(); }, Qt::QueuedConnection);

    {
        UICardInfo card;
        card.Name("Li");
        // The chat gets no name of its own: the "Li" expected later can only come from its
        // visitor's card.
        UIChatInfo chat;
        auto* visitor = new UIChatUserInfo;
        visitor->UserType(E_USER_VISITOR);
        visitor->UserId("v1");
        visitor->CardInfo(&card);
        chat.AddChatUser(visitor);
        UIVisitorInfo row;
        row.CardInfo(&card);
        UIWaitVisitorInfo entry;
        entry.UserId("u1");
        emit emitter.S_Chat(chat);
        emit emitter.S_Visitor(row);
        emit emitter.S_Wait(entry);
        emit emitter.S_Card(card);
    } // the sources are gone before delivery

    // No event loop runs here, so the four posted calls wait until this line delivers them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chatName, "Li");
    EXPECT_EQ(visitorCard, "Li");
    EXPECT_EQ(waitId, "u1");
    EXPECT_EQ(cardName, "Li");
}

TEST(RecordsUiMetaType, VariantHoldsADeepCopy)
{
    auto chat = std::make_unique<UIChatInfo>();
    chat->ChatId("c1");
    auto* user = new UIChatUserInfo;
    user->UserId("a1");
    chat->AddChatUser(user);
    const QVariant value = QVariant::fromValue(*chat);
    chat.reset();
    const UIChatInfo back = value.value<UIChatInfo>();
    EXPECT_EQ(back.ChatId(), "c1");
    // Finding "a1" after the source chat is gone shows that the users inside the chat were copied
    // too.
    ASSERT_NE(back.GetChatUserInfoByVid("a1"), nullptr);
}

} // namespace

#include "RecordsUiMetaTypeTest.moc"
