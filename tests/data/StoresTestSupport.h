#pragma once

// Helpers shared by the store tests: chats built from a few fields, a
// factory that counts its calls, and lookups that answer from the test.

#include "ConstructionData.h"
#include "CrossStoreLookups.h"
#include "DbUiCacheService.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICardInfo.h"
#include "UIContactInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorDispname.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace StoresTest {

struct ChatSeed
{
    QString chatId;
    QString customerId;
    QString viewId; // empty: no visitor participant
    QString createTime = QStringLiteral("100");
    QString visitorMsgCount = QStringLiteral("0");
    QString city = QStringLiteral("A");
    QString staticId;
    bool tempChat = false;
};

inline ChatSeed SeedOf(const QString& chatId, const QString& customerId, const QString& viewId)
{
    ChatSeed seed;
    seed.chatId = chatId;
    seed.customerId = customerId;
    seed.viewId = viewId;
    return seed;
}

inline UIChatInfo* MakeChat(const ChatSeed& seed)
{
    auto* chat = new UIChatInfo;
    chat->ChatId(seed.chatId);
    chat->CustomerID(seed.customerId);
    chat->CreateTime(seed.createTime);
    chat->VisitorMsgCount(seed.visitorMsgCount);
    chat->UserMsgCount(QStringLiteral("0"));
    chat->Visitor_location_city(seed.city);
    chat->TempChat(seed.tempChat);
    if (!seed.viewId.isEmpty()) {
        auto* visitor = new UIChatUserInfo;
        visitor->UserType(E_USER_VISITOR);
        visitor->UserId(seed.viewId);
        visitor->StaticId(seed.staticId.isEmpty() ? seed.viewId + QStringLiteral("-s") : seed.staticId);
        chat->AddChatUser(visitor);
    }
    return chat;
}

// Counts what a getter asks of the factory; the work is the real factory's.
class CountingFactory : public ConstructionData
{
public:
    void* Create(const QString& typeKey, void* source) override
    {
        ++creates;
        return ConstructionData::Create(typeKey, source);
    }
    int AddItem(const QString& typeKey, void* item, void* container) override
    {
        ++addItems;
        return ConstructionData::AddItem(typeKey, item, container);
    }
    int Destroy(const QString& typeKey, void* object) override
    {
        ++destroys;
        return ConstructionData::Destroy(typeKey, object);
    }
    int creates = 0;
    int addItems = 0;
    int destroys = 0;
};

// Answers from records the test keeps; everything else is unknown.
class FakeLookups : public CrossStoreLookups
{
public:
    FakeLookups()
        : CrossStoreLookups(nullptr)
    {
    }
    QString CurrentUserId() override { return agent ? agent->UserId() : QString(); }
    UIUserInfo* LoggedInAgent() override { return agent.get(); }
    UIContactInfo* Colleague(const QString& id) override { return colleagues.value(id).get(); }
    UIVisitorInfo* Visitor(const QString& id) override { return visitors.value(id).get(); }
    UICardInfo* VisitorCard(const QString& id) override { return cards.value(id).get(); }
    UIChatInfo* Chat(const QString& id) override { return chats.value(id).get(); }
    UIWaitVisitorInfo* WaitingVisitor(const QString& id) override { return waiting.value(id).get(); }
    bool VisitorHasChat(const QString& vid) override { return chatting.contains(vid); }

    std::shared_ptr<UIUserInfo> agent;
    QHash<QString, std::shared_ptr<UIContactInfo>> colleagues;
    QHash<QString, std::shared_ptr<UIVisitorInfo>> visitors;
    QHash<QString, std::shared_ptr<UICardInfo>> cards;
    QHash<QString, std::shared_ptr<UIChatInfo>> chats;
    QHash<QString, std::shared_ptr<UIWaitVisitorInfo>> waiting;
    QSet<QString> chatting; // visitors with a chat
};

// A display name the cache keeps for the visitor vid (uid, chatId).
inline void Cache(DbUiCacheService& cache, const QString& vid, const QString& uid, const QString& chatId,
                  const QString& name)
{
    UIVisitorDispname entry;
    entry.Vid(vid);
    entry.Uid(uid);
    entry.ChatId(chatId);
    entry.Name(name);
    cache.AddVisitorDispname(&entry);
}

// Records the stores released with deleteLater go now.
inline void FlushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace StoresTest
