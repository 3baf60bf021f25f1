/*
 * Checks the signals of the chat and visitor stores: null records are not announced, and a visitor
 * record reaches its receivers as a copy. A small subclass of the visitor service announces a
 * change inside a locked call and then alters the record, which shows both when the copy is taken
 * and that the signal leaves after the lock is released. The last test announces from a worker
 * thread and receives in the test's own.
 */
#include "DbUiChatSignalImpl.h"
#include "DbUiVisitorService.h"
#include "DbUiVisitorServiceImpl.h"
#include "DbUiVisitorSignalImpl.h"
#include "StoresTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

TEST(StoresSignal, NullRecordsEmitNothing)
{
    DbUiChatSignalImpl chats;
    DbUiVisitorSignalImpl visitors;
    QSignalSpy added(&chats, &DbUiChatSignal::S_AddChat);
    QSignalSpy updated(&chats, &DbUiChatSignal::S_UpdateChat);
    QSignalSpy visitorAdded(&visitors, &DbUiVisitorSignal::S_AddVisitor);
    QSignalSpy visitorUpdated(&visitors, &DbUiVisitorSignal::S_UpdateVisitor);
    chats.EmitAddChat(nullptr);
    chats.EmitUpdateChat(nullptr);
    visitors.EmitAddVisitor(nullptr);
    visitors.EmitUpdateVisitor(nullptr);
    EXPECT_EQ(added.count() + updated.count() + visitorAdded.count() + visitorUpdated.count(), 0);

    // An empty second argument does not hold the signal back; it is passed on as it is.
    QSignalSpy deleted(&chats, &DbUiChatSignal::S_DelChat);
    chats.EmitDelChat("c1", "");
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toString(), "c1");
    EXPECT_EQ(deleted.at(0).at(1).toString(), "");
}

// The visitor store's writers announce inside a locked call, as this one does.
class VisitorFacade : public DbUiVisitorService
{
public:
    VisitorFacade()
        : DbUiVisitorService(nullptr)
    {
    }
    void ChangeUnderLock(UIVisitorInfo* visitor)
    {
        Locked([visitor](DbUiVisitorServiceImpl* s) {
            s->AnnounceUpdateVisitor(visitor);
            // Still under the lock, but after the announcement: a receiver given the live record
            // would see this text instead of "Wang".
            visitor->VisitorName("changed after the announcement");
        });
    }
    bool IsLocked() { return m_lock.IsHeldByCurrentThread(); }
};

TEST(StoresSignal, VisitorReceiversGetTheRecordAsAnnouncedAfterTheLock)
{
    VisitorFacade facade;
    UIVisitorInfo stored;
    stored.Vid("v1");
    stored.VisitorName("Wang");
    QString seenName;
    // Starts as true, so a signal that never arrives fails the check too.
    bool lockedDuringEmission = true;
    QObject context;
    // A direct connection runs the receiver in the emitting thread, which is the one IsLocked asks
    // about.
    QObject::connect(
        facade.Signal(), &DbUiVisitorSignal::S_UpdateVisitor, &context,
        [&](UIVisitorInfo info) {
            seenName = info.VisitorName();
            lockedDuringEmission = facade.IsLocked();
            info.VisitorName("touched by the receiver");
        },
        Qt::DirectConnection);
    facade.ChangeUnderLock(&stored);
    EXPECT_EQ(seenName, "Wang");
    EXPECT_FALSE(lockedDuringEmission);
    EXPECT_EQ(stored.VisitorName(), "changed after the announcement");
}

TEST(StoresSignal, ReceiverInAnotherThreadGetsTheRecordQueued)
{
    VisitorFacade facade;
    QString seenVid;
    QObject receiver; // lives in this thread
    // Emitted from the worker, the call is queued to the receiver's thread. It has to carry a
    // copy, because the worker's visitor is gone by the time it is delivered.
    QObject::connect(facade.Signal(), &DbUiVisitorSignal::S_AddVisitor, &receiver,
                     [&](UIVisitorInfo info) { seenVid = info.Vid(); });
    QThread worker;
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    // Blocks this thread until the lambda is done, so no queued event can run here in between.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            UIVisitorInfo visitor;
            visitor.Vid("v9");
            facade.StoreImpl()->AnnounceAddVisitor(&visitor);
        },
        Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    EXPECT_TRUE(seenVid.isEmpty()); // not delivered inside the worker's call
    QCoreApplication::processEvents();
    EXPECT_EQ(seenVid, "v9");
}

} // namespace
