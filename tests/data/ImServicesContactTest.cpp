/*
 * Checks the contact service's wait queue and the login and user data it stores. Visitors enter
 * the queue directly or through queue messages, are kept under their view id, and leave through a
 * removal that signals a separate copy. Signal spies show which steps are announced, and lookups
 * by id show what is stored. Ownership differs by route: a record from a lookup or a change signal
 * stays with the service, while the record in the remove signal belongs to whoever receives it.
 */
#include "ImContactService.h"
#include "ImServicesSupport.h"
#include "LogHelper.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using ImServicesSupport::FreshService;
using ImServicesSupport::Map;

namespace {

// The "userId" entry is what GetVisitorViewId returns later, and the queue keeps the visitor under
// that id.
CVisitorInfo ContactVisitor(const QString& viewId, const QString& ip)
{
    CVisitorInfo visitor;
    visitor.SetExtendInfo(Map({{"userId", viewId}, {"visitor_ip", ip}}));
    return visitor;
}

// The vid goes in twice, as the id of the message and as "userId" in its data. With withData false
// no visitor info is attached: enough for a "remove", but not for a "new".
Im_Queue QueueMessage(const QString& action, const QString& vid, const QString& ip, bool withData = true)
{
    Im_Queue queue;
    queue.SetAction(action);
    queue.SetVid(vid);
    if (withData) {
        Im_VisitorInfo data;
        data.AddCommInfo({{"userId", vid}, {"visitor_ip", ip}});
        queue.SetVisitorInfo(data);
    }
    return queue;
}

// Index counts emissions from 0 and must be below the spy's count. The spy recorded only the
// pointer, so the result may be used only while the record itself is alive.
CVisitorInfo* SignalRecord(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(0).value<CVisitorInfo*>();
}

} // namespace

// Three adds of the same id give three signals but a single queue entry, and the signal carries
// the stored record itself rather than a copy.
TEST(ImServicesWaitQueue, AddingAgainReplacesAndAnnouncesTheStoredRecord)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    QSignalSpy changed(service.get(), &ImContactService::S_QueueVisitorChange);

    service->AddQueueVisitor(ContactVisitor("v1", "1.1.1.1"));
    service->AddQueueVisitor(ContactVisitor("v1", "2.2.2.2"));
    // The stored record itself may be handed in again.
    service->AddQueueVisitor(*service->GetWaitQueueInfoById("v1"));

    ASSERT_EQ(changed.count(), 3);
    // Looked up after the last add, because a pointer taken earlier may belong to a replaced
    // record.
    CVisitorInfo* stored = service->GetWaitQueueInfoById("v1");
    EXPECT_EQ(SignalRecord(changed, 2), stored);
    EXPECT_EQ(stored->GetValueByKey("visitor_ip"), "2.2.2.2");
    EXPECT_EQ(service->GetQueueVisitorCount(), 1);
    EXPECT_EQ(service->GetWaitQueueList().keys(), QStringList({"v1"}));
}

TEST(ImServicesWaitQueue, RemovalHandsTheReceiverACopyAndUnknownIdsSignalNothing)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    service->AddQueueVisitor(ContactVisitor("v1", "1.1.1.1"));

    std::unique_ptr<CVisitorInfo> taken;
    bool stillQueuedDuringSignal = false;
    // A connection to a plain lambda is direct, so it runs inside the removal and can see the
    // queue at that moment. As the receiver it takes over the copy, here by putting it into a
    // unique_ptr.
    QObject::connect(service.get(), &ImContactService::S_QueueVisitorRemove, [&](CVisitorInfo* info) {
        taken.reset(info);
        stillQueuedDuringSignal = service->GetWaitQueueInfoById("v1") != nullptr;
    });

    service->RemoveQueueVisitorByVid("unknown");
    EXPECT_EQ(taken, nullptr);

    service->RemoveQueueVisitorByVid("v1");
    ASSERT_NE(taken, nullptr);
    // The entry leaves the queue only after the signal has been delivered, so a receiver can still
    // look the visitor up by id.
    EXPECT_TRUE(stillQueuedDuringSignal);
    // Still readable although the queue entry is gone, because the receiver was given a copy.
    EXPECT_EQ(taken->GetVisitorViewId(), "v1");
    EXPECT_EQ(service->GetWaitQueueInfoById("v1"), nullptr);
    EXPECT_EQ(service->GetQueueVisitorCount(), 0);
}

// Nobody is connected to the remove signal here, so the service has to free the copy itself. The
// count below cannot show that.
TEST(ImServicesWaitQueue, RemovalWithoutReceiverLeaksNothing)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    service->AddQueueVisitor(ContactVisitor("v1", "1.1.1.1"));
    service->RemoveQueueVisitorByVid("v1"); // the sanitizer build reports a lost copy
    EXPECT_EQ(service->GetQueueVisitorCount(), 0);
}

// Each step builds on the one before: the first "new" adds and signals, the second changes only
// the address, an unknown action does nothing, and "remove" empties the queue.
TEST(ImServicesWaitQueue, QueueMessagesAddUpdateQuietlyAndRemove)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    QSignalSpy changed(service.get(), &ImContactService::S_QueueVisitorChange);
    QSignalSpy removed(service.get(), &ImContactService::S_QueueVisitorRemove);

    service->WaitQueueVisitorChanged(QueueMessage("new", "v1", "1.1.1.1"));
    ASSERT_EQ(changed.count(), 1);
    CVisitorInfo* stored = service->GetWaitQueueInfoById("v1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetValueByKey("visitor_ip"), "1.1.1.1");

    // A visitor already queued: the record is updated in place, without a signal.
    service->WaitQueueVisitorChanged(QueueMessage("new", "v1", "3.3.3.3"));
    EXPECT_EQ(changed.count(), 1);
    // The address is the same as before the update, which is why stored can still be read in the
    // next steps.
    EXPECT_EQ(service->GetWaitQueueInfoById("v1"), stored);
    EXPECT_EQ(stored->GetValueByKey("visitor_ip"), "3.3.3.3");

    // This message carries full data too, so the unchanged address proves that the action alone
    // decides.
    service->WaitQueueVisitorChanged(QueueMessage("other", "v1", "4.4.4.4"));
    EXPECT_EQ(stored->GetValueByKey("visitor_ip"), "3.3.3.3");

    service->WaitQueueVisitorChanged(QueueMessage("remove", "v1", QString(), false));
    ASSERT_EQ(removed.count(), 1);
    delete SignalRecord(removed, 0); // the spy is a receiver: it takes the copy
    EXPECT_EQ(service->GetQueueVisitorCount(), 0);
}

// Two messages without data are sent, one to an empty queue and one while v1 is waiting. Each is
// logged, hence the count of two, and the complete message between them logs nothing.
TEST(ImServicesWaitQueue, NewMessageWithoutVisitorDataIsLoggedAndIgnored)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    QSignalSpy changed(service.get(), &ImContactService::S_QueueVisitorChange);
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);

    service->WaitQueueVisitorChanged(QueueMessage("new", "v1", QString(), false));
    EXPECT_EQ(service->GetQueueVisitorCount(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Nor does it wipe a queued visitor's data.
    service->WaitQueueVisitorChanged(QueueMessage("new", "v1", "1.1.1.1"));
    service->WaitQueueVisitorChanged(QueueMessage("new", "v1", QString(), false));
    EXPECT_EQ(service->GetWaitQueueInfoById("v1")->GetValueByKey("visitor_ip"), "1.1.1.1");
    EXPECT_EQ(log.count(), 2);
}

TEST(ImServicesAgent, LoginDataAndUserInfoAreOwnCopies)
{
    FreshService<ImContactService> service(&DbImService::ContactService);
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);
    EXPECT_EQ(service->GetLoginData(), nullptr);
    EXPECT_EQ(service->GetUserInfo(), nullptr);
    // Both getters returned null, but only one log entry was written.
    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.first().at(0).toString().contains(QString::fromUtf8("获取用户信息失败！！！")));

    LoginData login;
    login.UserName("agent1");
    login.UserState(2);
    service->CreateLoginData(login);
    login.UserName("changed");
    login.UserName("agent2");
    service->CreateLoginData(login); // replaces (and frees) the earlier copy
    ASSERT_NE(service->GetLoginData(), nullptr);
    EXPECT_EQ(service->GetLoginData()->UserName(), "agent2");
    EXPECT_EQ(service->GetLoginData()->UserState(), 2);

    UserInfo user;
    user.AddCommInfo({{"userName", "agent2"}, {"realName", "Li"}});
    service->CreateUserInfo(user);
    ASSERT_NE(service->GetUserInfo(), nullptr);
    // With both names given, the display name is the realName "Li", not the userName "agent2".
    EXPECT_EQ(service->GetUserInfo()->GetDisplayName(), "Li");

    service->AddQueueVisitor(ContactVisitor("v1", "1.1.1.1"));
    // Clear covers the login copy as well as the queue, so GetLoginData is null again, as it was
    // before the first login.
    service->Clear();
    EXPECT_EQ(service->GetLoginData(), nullptr);
    EXPECT_EQ(service->GetQueueVisitorCount(), 0);
}
