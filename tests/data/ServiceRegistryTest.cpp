/*
 * Checks how the registry hands out its service facades, how BaseLazyFree delays deletion, and how
 * a facade locks calls to its store. Small counter classes stand in for a real store and facade: a
 * call enters the facade, runs on the store under the lock, and the store's change signal goes out
 * after the lock is released. Timers are fired by hand, so no test waits for real time.
 */
#include "DbUiChatService.h"
#include "DbUiChatServiceImpl.h"
#include "DbUiFacade.h"
#include "DbUiService.h"
#include "DbUiStoreBase.h"
#include "DbUiVisitorService.h"
#include "DbUiVisitorServiceImpl.h"
#include "BaseLazyFree.h"
#include "TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

TEST(ServiceRegistry, OneRegistryAndOneFacadePerDomain)
{
    DbUiService* registry = DbUiService::GetInstance();
    EXPECT_EQ(registry, DbUiService::GetInstance());
    EXPECT_EQ(registry->ChatService(), registry->ChatService());
    EXPECT_EQ(registry->VisitorService()->StoreImpl()->Owner(), registry);
    // The chat store reaches no other facade.
    EXPECT_EQ(registry->ChatService()->StoreImpl()->Owner(), nullptr);
}

TEST(ServiceRegistry, ReleaseStartsOverWithNewFacades)
{
    DbUiChatService* before = DbUiService::GetInstance()->ChatService();
    DbUiService::Release();
    DbUiChatService* after = DbUiService::GetInstance()->ChatService();
    // The addresses can only be compared because the old facade is not freed; pointers fetched
    // before the release therefore stay usable.
    EXPECT_NE(before, after);
    EXPECT_NE(before->StoreImpl(), nullptr); // the old one stays alive
}

TEST(BaseLazyFree, DeletesAtTheSecondTick)
{
    BaseLazyFree lazy;
    QPointer<QObject> first = new QObject;
    lazy.LazyFree(first);
    // The first tick only marks the object as aged; the next one deletes it. "second" is queued
    // after that tick, so it outlives "first" by one tick.
    ASSERT_EQ(TestSupport::FireTimers(&lazy), 1);
    EXPECT_FALSE(first.isNull());

    QPointer<QObject> second = new QObject;
    lazy.LazyFree(second);
    ASSERT_EQ(TestSupport::FireTimers(&lazy), 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
    ASSERT_EQ(TestSupport::FireTimers(&lazy), 1);
    EXPECT_TRUE(second.isNull());
}

TEST(BaseLazyFree, ObjectsQueuedBetweenTwoTicksGoTogether)
{
    BaseLazyFree lazy;
    QPointer<QObject> a = new QObject;
    QPointer<QObject> b = new QObject;
    lazy.LazyFree(a);
    lazy.LazyFree(b);
    ASSERT_EQ(TestSupport::FireTimers(&lazy), 1);
    // After one tick both objects have aged, although they were queued by separate calls.
    EXPECT_EQ(lazy.AgedCount(), 2);
    ASSERT_EQ(TestSupport::FireTimers(&lazy), 1);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

namespace {

class CounterSignal : public QObject
{
    Q_OBJECT
signals:
    void S_Changed(int value);
};

class CounterStore : public DbUiStoreBase
{
public:
    explicit CounterStore(DbUiService* owner)
        : DbUiStoreBase(owner)
    {
    }
    void Set(int value)
    {
        m_value = value;
        // The signal is handed over as a function instead of being emitted here, since Set runs
        // under the facade's lock. The value is captured by copy, so receivers get the value of
        // this call.
        Announce([this, value] { emit m_signal.S_Changed(value); });
    }
    int Value() const { return m_value; }
    CounterSignal m_signal;

private:
    int m_value = 0;
};

class CounterFacade : public DbUiFacade<CounterStore>
{
public:
    CounterFacade()
        : DbUiFacade<CounterStore>(nullptr)
    {
    }
    void Set(int value)
    {
        Locked([value](CounterStore* s) { s->Set(value); });
    }
    int Value()
    {
        return Locked([](CounterStore* s) { return s->Value(); });
    }
};

} // namespace

TEST(FacadeLock, DirectReceiverMayCallBackIntoTheFacade)
{
    CounterFacade facade;
    int seen = -1;
    // A direct connection runs the receiver inside Set, on the same thread, before Set returns.
    QObject::connect(&facade.StoreImpl()->m_signal, &CounterSignal::S_Changed, &facade.StoreImpl()->m_signal, [&](int) {
        seen = facade.Value(); // would deadlock if emitted under the lock
    }, Qt::DirectConnection);
    facade.Set(7);
    EXPECT_EQ(seen, 7);
}

TEST(FacadeLock, CallFromAnotherThreadAnnouncesOnce)
{
    CounterFacade facade;
    QSignalSpy spy(&facade.StoreImpl()->m_signal, &CounterSignal::S_Changed);
    QThread worker;
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    // Blocks until Set has finished on the worker thread. The thread is then stopped before the
    // spy is read and before the context object is destroyed.
    QMetaObject::invokeMethod(&context, [&] { facade.Set(3); }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
}

#include "DbUiVisitorServiceImpl.h"
#include "ServiceRegistryTest.moc"
