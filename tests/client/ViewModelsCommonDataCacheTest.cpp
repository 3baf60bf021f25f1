/*
 * Changes the stores behind a cache of chats and system tips, then looks the same key up again to
 * tell a kept object from a fresh fetch. The cache and the services are shared by the whole
 * process, so each chat test uses chat and visitor ids of its own. An entry leaves the cache by a
 * forced reload, a bus signal or a lookup by visitor. Where the tests follow a dropped object, it
 * lives on until the deferred deletes run, so they watch it through a QPointer.
 */
#include "ClientSingletons.h"
#include "ViewModelsTestSupport.h"

#include "CommonSignalController.h"
#include "DbUiConversationService.h"
#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "TestSupport.h"
#include "UICommonDataModel.h"
#include "UIHistoryInfo.h"
#include "UISystemTipData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

DbUiConversationService* Conversations()
{
    return DbUiService::GetInstance()->ConversationService();
}

UICommonDataModel* Cache()
{
    return UISingleton<UICommonDataModel>::GetInstance();
}

// Puts a chat into the conversation store under the given agent name, so a
// later fetch shows whether the store was asked again.
void StoreCachedChat(const QString& chatId, const QString& viewId, const QString& agentName)
{
    // The marker name travels in CustomerName, the field the tests read back. Storing the same id
    // again under another name makes the store differ from what is cached.
    UIChatInfo* chat = ViewModelsTest::MakeChat(chatId, QStringLiteral("agent"), viewId);
    chat->CustomerName(agentName);
    Conversations()->AddChat(chat);
}

// Returns a bare new object, so each caller settles who keeps it.
UISystemTipData* MakeTip(const QString& type, const QString& voice)
{
    auto* tip = new UISystemTipData;
    tip->SetType(type);
    tip->SetVoiceFileName(voice);
    return tip;
}

TEST(ViewModelsCommonDataCache, ChatIsFetchedOnceAndReloadedOnRequest)
{
    StoreCachedChat(QStringLiteral("cache-c1"), QStringLiteral("cache-v1"), QStringLiteral("first"));
    UIChatInfo* first = Cache()->GetChatByChatId(QStringLiteral("cache-c1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CustomerName(), QStringLiteral("first"));

    StoreCachedChat(QStringLiteral("cache-c1"), QStringLiteral("cache-v1"), QStringLiteral("second"));
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-c1")), first); // no second fetch
    EXPECT_EQ(Cache()->GetChatInfoByChatId(QStringLiteral("cache-c1")), first);

    // A QPointer turns null when its object is destroyed, so it can be checked after the deletes,
    // when the raw pointer must no longer be followed.
    QPointer<UIChatInfo> old(first);
    UIChatInfo* fresh = Cache()->GetChatByChatId(QStringLiteral("cache-c1"), true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CustomerName(), QStringLiteral("second"));
    EXPECT_FALSE(old.isNull()) << "released while the caller may still hold it";
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(old.isNull());
}

TEST(ViewModelsCommonDataCache, BusChangeDropsTheCachedChat)
{
    StoreCachedChat(QStringLiteral("cache-c2"), QStringLiteral("cache-v2"), QStringLiteral("before"));
    UIChatInfo* cached = Cache()->GetChatByChatId(QStringLiteral("cache-c2"));
    ASSERT_NE(cached, nullptr);
    QPointer<UIChatInfo> old(cached);
    // Changed after the chat was cached and before any signal, so reading "after" below proves
    // that the signal caused a new fetch.
    StoreCachedChat(QStringLiteral("cache-c2"), QStringLiteral("cache-v2"), QStringLiteral("after"));

    // Only the chat id is filled in, and that is enough for the cache to find the entry to drop.
    UIChatInfo announced;
    announced.ChatId(QStringLiteral("cache-c2"));
    emit Bus()->S_UpdateChat(announced);
    emit Bus()->S_UpdateChat(announced); // a second delivery finds nothing left
    UIChatInfo* next = Cache()->GetChatByChatId(QStringLiteral("cache-c2"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->CustomerName(), QStringLiteral("after"));
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(old.isNull());

    // The cache holds "after" at this point; had the delete signal left it there, the last lookup
    // would not give "third".
    emit Bus()->S_DelChat(QStringLiteral("cache-c2"), QStringLiteral("cache-v2"));
    StoreCachedChat(QStringLiteral("cache-c2"), QStringLiteral("cache-v2"), QStringLiteral("third"));
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-c2"))->CustomerName(), QStringLiteral("third"));
}

TEST(ViewModelsCommonDataCache, LookupByVisitorRefilesTheChat)
{
    StoreCachedChat(QStringLiteral("cache-c3"), QStringLiteral("cache-v3"), QStringLiteral("one"));
    UIChatInfo* byId = Cache()->GetChatByChatId(QStringLiteral("cache-c3"));
    ASSERT_NE(byId, nullptr);
    // A lookup by visitor fetches anew even though the chat is cached, and its object takes the
    // place of the earlier one under the chat id. The old pointer is only compared from here on.
    UIChatInfo* byVid = Cache()->GetChatByVid(QStringLiteral("cache-v3"));
    ASSERT_NE(byVid, nullptr);
    EXPECT_NE(byVid, byId);
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-c3")), byVid);
}

TEST(ViewModelsCommonDataCache, ReloadOfAVanishedChatKeepsTheStaleRecord)
{
    StoreCachedChat(QStringLiteral("cache-c4"), QStringLiteral("cache-v4"), QStringLiteral("kept"));
    UIChatInfo* cached = Cache()->GetChatByChatId(QStringLiteral("cache-c4"));
    ASSERT_NE(cached, nullptr);
    // With the store emptied, a forced reload finds nothing and returns null, yet the old record
    // stays for plain lookups.
    Conversations()->ClearChatList();
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-c4"), true), nullptr);
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-c4")), cached);
    EXPECT_EQ(Cache()->GetChatByChatId(QStringLiteral("cache-unknown")), nullptr);
}

TEST(ViewModelsCommonDataCache, AgentTipWinsAfterASettingsChange)
{
    TestSupport::ScopedHome home;
    DbUiService::GetInstance()->SystemConfigService()->DefaultSystemTipList(
        {MakeTip(QStringLiteral("cache-tip"), QStringLiteral("system.wav"))});
    UISystemTipData* tip = Cache()->GetSystemTipByKey(QStringLiteral("cache-tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetVoiceFileName(), QStringLiteral("system.wav"));
    EXPECT_EQ(Cache()->GetSystemTipByKey(QStringLiteral("cache-tip")), tip);
    EXPECT_EQ(Cache()->GetSystemTipByKey(QStringLiteral("cache-no-such-tip")), nullptr);

    // Both lists now have an entry for this key. The pointer handed over stays valid until the
    // test ends, after the list has been emptied again.
    std::unique_ptr<UISystemTipData> own(MakeTip(QStringLiteral("cache-tip"), QStringLiteral("mine.wav")));
    DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList(QList<UISystemTipData*>{own.get()});
    EXPECT_EQ(Cache()->GetSystemTipByKey(QStringLiteral("cache-tip")), tip); // cached until a change

    QPointer<UISystemTipData> held(tip);
    // The signal only drops the cached tip; the next lookup chooses between mine.wav and
    // system.wav, and the agent's own wins.
    emit Bus()->S_OtherSettingChanged();
    EXPECT_FALSE(held.isNull()) << "a caller may still hold the tip in this turn";
    UISystemTipData* fresh = Cache()->GetSystemTipByKey(QStringLiteral("cache-tip"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetVoiceFileName(), QStringLiteral("mine.wav"));
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(held.isNull());

    emit Bus()->S_MessageTipSettingChanged();
    TestSupport::RunDeferredDeletes();
    // The lists belong to shared services, so they are emptied for later tests, and before the
    // agent's tip is destroyed at the end of the scope.
    DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList(QList<UISystemTipData*>{});
    DbUiService::GetInstance()->SystemConfigService()->DefaultSystemTipList(QList<UISystemTipData*>{});
}

TEST(ViewModelsCommonDataCache, FreedListsAreEmpty)
{
    UIHistoryInfo message;
    message.ChatId(QStringLiteral("cache-h1"));
    message.From(QStringLiteral("cache-hv"));
    DbUiService::GetInstance()->HistoryService()->AddHistoryMessage(message);
    QList<UIHistoryInfo*> history = Cache()->GetHistoryListByChatId(QStringLiteral("cache-h1"));
    ASSERT_EQ(history.size(), 1);
    // Takes the address of the list so that it can empty the caller's own copy: one entry before,
    // none after.
    Cache()->FreeHistoryList(&history);
    EXPECT_TRUE(history.isEmpty());

    QList<UIChatInfo*> none;
    // An empty list is accepted as well and stays empty.
    Cache()->FreeChatInfoList(&none);
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
