// Finding an item by its chat id through the kept index answers what a walk
// through the owner's items in their order answers, through seeded runs of
// items added anywhere, removed, replaced, and given other chat ids in every way an
// item's chat id can change, several items sharing a chat id among them.
#include "MChatIdIndex.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"

#include "TestSupport.h"

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QStringList kChatIds = {QString(), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                              QStringLiteral("c4"), QStringLiteral("c5")};

template <typename Items>
MChatItemData* Walk(const QString& chatId, const Items& items)
{
    for (MChatItemData* item : items) {
        if (item->GetChatId() == chatId)
            return item;
    }
    return nullptr;
}

// Gives an item another chat id by one of the item's own ways.
void ChangeChatId(MChatItemData* item, const QString& chatId, int how)
{
    switch (how) {
    case 0:
        item->SetChatId(chatId);
        break;
    case 1:
        item->SetBaseInfo(item->GetUserId(), item->GetStaticId(), chatId, item->GetName(), item->GetItemType(),
                          item->GetChatState());
        break;
    default: {
        MMonitorChatData row;
        row.SetUserId(item->GetUserId());
        row.SetChatId(chatId);
        item->CopyFromMonitorChatData(row);
        break;
    }
    }
}

// An owner keeping its items in a list in any order, like the chat lists.
struct ListOwner
{
    QList<MChatItemData*> items;
    void Insert(MChatItemData* item, int at) { items.insert(at % (items.size() + 1), item); }
    MChatItemData* Take(int at)
    {
        return items.isEmpty() ? nullptr : items.takeAt(at % items.size());
    }
};

// An owner keeping its items under their user ids, like the chat page models.
struct MapOwner
{
    QMap<QString, MChatItemData*> items;
    void Insert(MChatItemData* item, int) { items.insert(item->GetUserId(), item); }
    MChatItemData* Take(int at)
    {
        if (items.isEmpty())
            return nullptr;
        return items.take((items.begin() + at % items.size()).key());
    }
};

template <typename Owner>
void PlaySeededRun(unsigned seed)
{
    QRandomGenerator random(seed);
    std::vector<std::unique_ptr<MChatItemData>> made;
    Owner owner;
    MChatIdIndex index;
    int next = 0;
    for (int step = 0; step < 3000; ++step) {
        const int what = random.bounded(10);
        QString did;
        if (what < 4 || owner.items.isEmpty()) {
            made.push_back(std::make_unique<MChatItemData>());
            MChatItemData* item = made.back().get();
            item->SetUserId(QStringLiteral("u%1").arg(next++));
            item->SetChatId(kChatIds.at(random.bounded(kChatIds.size())));
            owner.Insert(item, random.bounded(1000));
            index.Added(item);
            did = QStringLiteral("add ") + item->GetUserId();
        } else if (what < 5) {
            // A chat's item replaced by a new one for the same chat, as the
            // models do for each chat they hear of again.
            MChatItemData* old = owner.Take(random.bounded(1000));
            index.Removed(old);
            made.push_back(std::make_unique<MChatItemData>());
            MChatItemData* item = made.back().get();
            item->SetUserId(old->GetUserId());
            item->SetChatId(old->GetChatId());
            owner.Insert(item, random.bounded(1000));
            index.Added(item);
            did = QStringLiteral("replace ") + item->GetUserId();
        } else if (what < 6) {
            MChatItemData* item = owner.Take(random.bounded(1000));
            index.Removed(item);
            did = QStringLiteral("remove ") + item->GetUserId();
            // Half of the items let go of live on for a while, as with a
            // deferred delete, and still change.
            if (random.bounded(2) == 0)
                ChangeChatId(item, kChatIds.at(random.bounded(kChatIds.size())), random.bounded(3));
        } else {
            // Any made item, the owner's or one it let go of.
            MChatItemData* item = made.at(random.bounded(int(made.size()))).get();
            const int how = random.bounded(3);
            ChangeChatId(item, kChatIds.at(random.bounded(kChatIds.size())), how);
            did = QStringLiteral("change %1 way %2").arg(item->GetUserId()).arg(how);
        }
        // Look-ups between changes, not after every one: a rebuild must
        // also follow several changes heard in a row.
        if (random.bounded(3) != 0)
            continue;
        for (const QString& chatId : kChatIds + QStringList{QStringLiteral("none")}) {
            ASSERT_EQ(index.Find(chatId, owner.items), Walk(chatId, owner.items))
                << "seed " << seed << ", step " << step << " (" << did.toStdString() << "), chat id '"
                << chatId.toStdString() << "'";
        }
    }
}

TEST(ChatModelsChatIdIndexTest, AnswersAsAWalkThroughAListInItsOrderWould)
{
    for (int run = 0; run < 20; ++run) {
        const unsigned seed = TestSupport::RandomSeed() + unsigned(run);
        PlaySeededRun<ListOwner>(seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(ChatModelsChatIdIndexTest, AnswersAsAWalkThroughItemsUnderTheirUserIdsWould)
{
    for (int run = 0; run < 20; ++run) {
        const unsigned seed = TestSupport::RandomSeed() + unsigned(run);
        PlaySeededRun<MapOwner>(seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(ChatModelsChatIdIndexTest, AnItemDeletedWhileHeldIsNotAnswered)
{
    QList<MChatItemData*> items;
    MChatIdIndex index;
    auto* first = new MChatItemData;
    first->SetChatId(QStringLiteral("c1"));
    auto second = std::make_unique<MChatItemData>();
    second->SetChatId(QStringLiteral("c1"));
    items << first << second.get();
    index.Added(first);
    index.Added(second.get());
    ASSERT_EQ(index.Find(QStringLiteral("c1"), items), first);
    items.removeOne(first);
    delete first;
    EXPECT_EQ(index.Find(QStringLiteral("c1"), items), second.get());
}

} // namespace
