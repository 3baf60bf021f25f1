#include "SlicedFree.h"

#include "TvTestTime.h"

#include <QElapsedTimer>
#include <QMap>

#include <QStringList>

#include <memory>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

// Freeing a crowd of objects on later turns, a slice at a time.
namespace {

// Counts its own end into the counter it was given.
class Counted : public QObject
{
public:
    explicit Counted(int* freed) : m_freed(freed) {}
    ~Counted() override { ++*m_freed; }

private:
    int* m_freed;
};

} // namespace

TEST(SlicedFree, NothingIsFreedBeforeTheLoopRunsAndEverythingOnceAfter)
{
    SlicedFree freer;
    int freed = 0;
    QList<Counted*> objects;
    for (int i = 0; i < 20000; ++i)
        objects.append(new Counted(&freed));
    freer.Free(objects);
    freer.Free(static_cast<QObject*>(nullptr));
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(freer.PendingCount(), 20000);

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freer.PendingCount() == 0; }));
    EXPECT_EQ(freed, 20000);
}

TEST(SlicedFree, OneTurnFreesOnlyASliceWhenTheRestWouldTakeLonger)
{
    SlicedFree freer;
    int freed = 0;
    // Each object takes a moment to free, so the whole crowd cannot fit one slice.
    class Slow : public Counted
    {
    public:
        using Counted::Counted;
        ~Slow() override
        {
            QElapsedTimer t;
            t.start();
            while (t.nsecsElapsed() < 200000) {
            }
        }
    };
    for (int i = 0; i < 1000; ++i)
        freer.Free(new Slow(&freed));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freed > 0; }));
    EXPECT_LT(freed, 1000);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freer.PendingCount() == 0; }));
    EXPECT_EQ(freed, 1000);
}

TEST(SlicedFree, WhatStillWaitsIsFreedWithTheFreer)
{
    int freed = 0;
    {
        SlicedFree freer;
        for (int i = 0; i < 10; ++i)
            freer.Free(new Counted(&freed));
    }
    EXPECT_EQ(freed, 10);
}

// A large table goes on later turns, every entry once, the table last; one
// still waiting goes with the freer.
TEST(SlicedFree, ATableIsEmptiedAPartAtATime)
{
    int freed = 0;
    auto* table = new QMap<int, std::shared_ptr<Counted>>;
    for (int i = 0; i < 10000; ++i)
        table->insert(i, std::make_shared<Counted>(&freed));
    SlicedFree freer;
    freer.FreeTable(table);
    EXPECT_EQ(freed, 0);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freer.PendingCount() == 0; }));
    EXPECT_EQ(freed, 10000);

    auto* waiting = new QMap<int, std::shared_ptr<Counted>>;
    for (int i = 0; i < 5000; ++i)
        waiting->insert(i, std::make_shared<Counted>(&freed));
    {
        SlicedFree ending;
        ending.FreeTable(waiting);
    }
    EXPECT_EQ(freed, 15000);
}

// A thing freed by a deleter that hands its parts over: each part once, on
// later turns.
TEST(SlicedFree, ADeleterMayHandPartsOver)
{
    struct Node
    {
        QList<Node*> parts;
        int* freed;
        ~Node() { ++*freed; }
    };
    int freed = 0;
    auto* root = new Node{{}, &freed};
    for (int i = 0; i < 100; ++i) {
        auto* part = new Node{{}, &freed};
        for (int j = 0; j < 10; ++j)
            part->parts.append(new Node{{}, &freed});
        root->parts.append(part);
    }
    SlicedFree freer;
    static const SlicedFree::Deleter freeNode = [](SlicedFree* owner, void* thing) {
        auto* node = static_cast<Node*>(thing);
        for (Node* part : std::exchange(node->parts, {}))
            owner->Push(part, freeNode);
        delete node;
    };
    freer.Push(root, freeNode);
    EXPECT_EQ(freed, 0);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return freer.PendingCount() == 0; }));
    EXPECT_EQ(freed, 1 + 100 + 1000);
}

// At the end of the program the event loop is gone: what the deleters hand
// over as the freer ends is freed in the same loop, with no turn asked for
// (a thread without an event loop stands for that end here).
namespace {
QStringList g_warnings;
void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}
} // namespace

TEST(SlicedFree, EndingWithoutAnEventLoopFreesHandedOverPartsAndAsksForNoTurn)
{
    int freed = 0;
    std::thread ending([&] {
        auto* table = new QMap<int, std::shared_ptr<Counted>>;
        for (int i = 0; i < 10000; ++i)
            table->insert(i, std::make_shared<Counted>(&freed));
        auto freer = std::make_unique<SlicedFree>();
        freer->FreeTable(table); // the one turn asked for here cannot start either
        const QtMessageHandler before = qInstallMessageHandler(KeepWarning);
        freer.reset();
        qInstallMessageHandler(before);
    });
    ending.join();
    EXPECT_EQ(freed, 10000);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}
