/*
 * Checks the service registry and the shared data holder. The registry hands out one service per
 * accessor, the same pointer each time, and its services outlive Release, so the tests take them
 * over in unique pointers. The holder's copies have lists of their own, but the pointers in them
 * lead to the same records. Registry and holder are both shared by the whole process, so each test
 * leaves them released or cleared for the next one.
 */
#include "Colleague.h"
#include "DbImService.h"
#include "ImChatGroupService.h"
#include "ImColleagueService.h"
#include "ImContactService.h"
#include "ImConversationService.h"
#include "ImHistoryService.h"
#include "ImVisitormonitorService.h"
#include "Tvdata.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The registry never frees its services; the tests do.
struct Taken
{
    std::unique_ptr<ImChatGroupService> chatGroup;
    std::unique_ptr<ImColleagueService> colleague;
    std::unique_ptr<ImContactService> contact;
    std::unique_ptr<ImConversationService> conversation;
    std::unique_ptr<ImHistoryService> history;
    std::unique_ptr<ImVisitormonitorService> monitor;
};

// Use it once per registry: the registry goes on returning the same pointers, so a second Taken
// would free the services twice.
Taken TakeAll(DbImService* registry)
{
    Taken taken;
    taken.chatGroup.reset(registry->ChatGroupService());
    taken.colleague.reset(registry->ColleagueService());
    taken.contact.reset(registry->ContactService());
    taken.conversation.reset(registry->ConversationService());
    taken.history.reset(registry->HistoryService());
    taken.monitor.reset(registry->VisitormonitorService());
    return taken;
}

} // namespace

TEST(ImServicesRegistry, EachAccessorMakesOneServiceOwnedByTheRegistry)
{
    // An earlier test may have left a registry behind, so this one starts from a new one.
    DbImService::Release();
    DbImService* registry = DbImService::GetInstance();
    EXPECT_EQ(registry, DbImService::GetInstance());

    // Lives until the end of the test, so the services are freed after the registry has been
    // released.
    const Taken taken = TakeAll(registry);
    EXPECT_EQ(registry->ChatGroupService(), taken.chatGroup.get());
    EXPECT_EQ(registry->ColleagueService(), taken.colleague.get());
    EXPECT_EQ(registry->ContactService(), taken.contact.get());
    EXPECT_EQ(registry->ConversationService(), taken.conversation.get());
    EXPECT_EQ(registry->HistoryService(), taken.history.get());
    EXPECT_EQ(registry->VisitormonitorService(), taken.monitor.get());

    EXPECT_EQ(taken.chatGroup->GetOwner(), registry);
    EXPECT_EQ(taken.colleague->GetOwner(), registry);
    EXPECT_EQ(taken.contact->GetOwner(), registry);
    EXPECT_EQ(taken.conversation->GetOwner(), registry);
    EXPECT_EQ(taken.history->GetOwner(), registry);
    EXPECT_EQ(taken.monitor->GetOwner(), registry);
    // Without a QObject parent nothing in Qt deletes the service, so the unique_ptr can be its
    // only owner.
    EXPECT_EQ(taken.contact->parent(), nullptr);
    // Keeps later tests from getting a registry that still points to the services freed at the end
    // of this one.
    DbImService::Release();
}

TEST(ImServicesRegistry, ReleaseStartsOverAndLeavesEarlierServicesAlive)
{
    DbImService::Release();
    DbImService::Release(); // without a registry: nothing happens

    DbImService* first = DbImService::GetInstance();
    std::unique_ptr<ImContactService> before(first->ContactService());
    // Gives the earlier service some data, by which the two can be told apart below.
    before->CreateLoginData(LoginData());
    DbImService::Release();

    std::unique_ptr<ImContactService> after(DbImService::GetInstance()->ContactService());
    // This comparison means something because before is still alive; after a delete the same
    // address could have been used again.
    EXPECT_NE(after.get(), before.get());
    EXPECT_EQ(after->GetLoginData(), nullptr);
    // The earlier service still works on its own data.
    EXPECT_NE(before->GetLoginData(), nullptr);
    DbImService::Release();
}

TEST(ImServicesHolder, CopiesShareRecordsButNotLists)
{
    Tvdata* holder = Tvdata::GetInstance();
    ASSERT_EQ(holder, &Tvdata::m_tvdata);
    // The holder is static, so these checks rely on every earlier user having cleaned up, as the
    // end of this test does.
    EXPECT_TRUE(holder->m_colleagueList.isEmpty());
    EXPECT_TRUE(holder->m_table1.isEmpty());

    Colleague colleague;
    holder->m_colleagueList.append(&colleague);
    holder->m_table3.insert("k", "v");

    auto copy = std::make_unique<Tvdata>(*holder);
    copy->m_colleagueList.append(nullptr);
    copy->m_table3.insert("k", "changed");
    // The copy now has two entries and a changed value, while the holder keeps its single entry
    // and "v".
    EXPECT_EQ(holder->m_colleagueList.size(), 1);
    EXPECT_EQ(holder->m_table3.value("k"), "v");
    EXPECT_EQ(copy->m_colleagueList.first(), &colleague);

    Tvdata assigned;
    assigned = *copy;
    // Assignment takes over both entries of the copy, the colleague and the null pointer.
    EXPECT_EQ(assigned.m_colleagueList.size(), 2);
    EXPECT_EQ(assigned.m_table3.value("k"), "changed");

    // Dropping a copy leaves the records alone (the colleague lives on the stack:
    // a delete of it would fail under the sanitizer).
    copy.reset();
    EXPECT_EQ(holder->m_colleagueList.first(), &colleague);

    // The holder outlives this test but the colleague does not, so the list would otherwise keep a
    // dangling pointer.
    holder->m_colleagueList.clear();
    holder->m_table3.clear();
}
