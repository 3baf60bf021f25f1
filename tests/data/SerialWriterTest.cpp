#include "SerialWriter.h"

#include "TvTestTime.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// The writer thread of the data library: order, a newer job for a waiting
// file, results on the asker's thread, nothing lost at the end.
namespace {

// Holds the writer's thread in its first job until opened, so the jobs queued
// meanwhile are all waiting.
class Gate
{
public:
    SerialWriter::Job Job()
    {
        return [this] {
            std::unique_lock<std::mutex> locker(m_lock);
            m_opened.wait(locker, [this] { return m_open; });
            return true;
        };
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> locker(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

// What the jobs did, in the order the writer's thread ran them.
class Journal
{
public:
    SerialWriter::Job Note(const std::string& what, bool result = true)
    {
        return [this, what, result] {
            std::lock_guard<std::mutex> locker(m_lock);
            m_entries.push_back(what);
            return result;
        };
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> locker(m_lock);
        return m_entries;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_entries;
};

TEST(SerialWriter, JobsRunInOrderAndAWaitingFileTakesTheNewerContent)
{
    SerialWriter writer;
    Gate gate;
    Journal journal;
    QSignalSpy finished(&writer, &SerialWriter::S_Finished);
    std::vector<std::pair<int, bool>> results;
    const auto record = [&results](int which) { return [&results, which](bool ok) { results.push_back({which, ok}); }; };

    writer.Enqueue("gate", gate.Job());
    const quint64 first = writer.Enqueue("one.conf", journal.Note("one: first"), &writer, record(1));
    writer.Enqueue("two.conf", journal.Note("two"), &writer, record(2));
    const quint64 newer = writer.Enqueue("one.conf", journal.Note("one: newer"), &writer, record(3));
    EXPECT_NE(first, newer);
    EXPECT_EQ(writer.Pending(), 3); // the gate's job, one.conf once, two.conf
    gate.Open();
    writer.Drain();

    // one.conf keeps its place in the order and is written once, with the newer content.
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"one: newer", "two"}));
    EXPECT_EQ(writer.Pending(), 0);
    // Results come through the event loop of the asking thread, one per job asked for.
    EXPECT_TRUE(results.empty());
    TV_TRY_ASSERT_EQ(results.size(), 3u, 5000);
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {2, true}}));
    EXPECT_EQ(finished.count(), 4);
}

// A change of a file (it reads the file and adds to it) runs after whatever
// was queued for that file before it, in its own place; a whole write queued
// after the change takes the change's place, never that of a write before it,
// which would then land under the change.
TEST(SerialWriter, AChangeOfAFileKeepsItsPlaceBehindTheWritesBeforeIt)
{
    SerialWriter writer;
    Gate gate;
    Journal journal;
    std::vector<std::pair<int, bool>> results;
    const auto record = [&results](int which) { return [&results, which](bool ok) { results.push_back({which, ok}); }; };
    writer.Enqueue("gate", gate.Job());
    writer.Enqueue("one.conf", journal.Note("one: saved"), &writer, record(1));
    writer.EnqueueChange("one.conf", journal.Note("one: import"), &writer, record(2));
    writer.EnqueueChange("one.conf", journal.Note("one: second import"), &writer, record(3));
    EXPECT_EQ(writer.Pending(), 4);
    writer.Enqueue("one.conf", journal.Note("one: saved again"), &writer, record(4));
    EXPECT_EQ(writer.Pending(), 4);
    gate.Open();
    writer.Drain();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"one: saved", "one: import", "one: saved again"}));
    TV_TRY_ASSERT_EQ(results.size(), 4u, 5000);
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, true}}));
}

TEST(SerialWriter, AFailedOrThrowingJobIsReportedAsNotWritten)
{
    SerialWriter writer;
    Journal journal;
    std::vector<bool> results;
    const auto record = [&results](bool ok) { results.push_back(ok); };
    writer.Enqueue("a.conf", journal.Note("a", false), &writer, record);
    writer.Enqueue("b.conf", [] () -> bool { throw std::runtime_error("disk gone"); }, &writer, record);
    writer.Enqueue("c.conf", journal.Note("c"), &writer, record);
    TV_TRY_ASSERT_EQ(results.size(), 3u, 5000);
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"a", "c"}));
}

// A waited-for job runs after the jobs queued before it and gives its own result.
TEST(SerialWriter, AWaitedJobRunsBehindTheQueuedOnes)
{
    SerialWriter writer;
    Gate gate;
    Journal journal;
    writer.Enqueue("gate", gate.Job());
    writer.Enqueue("other.conf", journal.Note("queued before"));
    // Opened once the waited job is queued behind the others.
    std::thread opener([&] {
        while (writer.Pending() < 3)
            std::this_thread::yield();
        gate.Open();
    });
    EXPECT_FALSE(writer.RunAndWait("file.conf", journal.Note("waited", false)));
    opener.join();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"queued before", "waited"}));
    EXPECT_TRUE(writer.RunAndWait("file.conf", journal.Note("again")));
}

// Queued jobs are finished before the writer goes; a result whose receiver
// has gone reaches nobody.
TEST(SerialWriter, EveryQueuedJobRunsBeforeTheWriterGoesAndGoneReceiversHearNothing)
{
    Journal journal;
    Gate gate;
    bool heard = false;
    {
        SerialWriter writer;
        auto receiver = std::make_unique<QObject>();
        writer.Enqueue("gate", gate.Job());
        for (int i = 0; i < 20; ++i)
            writer.Enqueue(QStringLiteral("file%1.conf").arg(i), journal.Note("job " + std::to_string(i)),
                           receiver.get(), [&heard](bool) { heard = true; });
        receiver.reset();
        gate.Open();
    }
    EXPECT_EQ(journal.Entries().size(), 20u);
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
}

} // namespace
