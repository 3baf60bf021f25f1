// The queue of bytes for a child's input pipe: what goes in comes out in
// order, across blocks and partial writes, and a closed pipe is told apart
// from a full one.
#include "SendQueue.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Corvane::SendQueue;

class SupervisorSendQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_EQ(::pipe2(m_fds, O_NONBLOCK), 0);
        // A small pipe, so the queue outgrows it many times over.
        ::fcntl(m_fds[1], F_SETPIPE_SZ, 4096);
    }
    void TearDown() override
    {
        for (int fd : m_fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    QByteArray ReadAll()
    {
        QByteArray read;
        char buffer[8192];
        ssize_t got = 0;
        while ((got = ::read(m_fds[0], buffer, sizeof buffer)) > 0)
            read.append(buffer, int(got));
        return read;
    }

    int m_fds[2] = {-1, -1};
};

TEST_F(SupervisorSendQueue, BytesLeaveInOrderAcrossBlocksAndPartialWrites)
{
    SendQueue queue;
    QByteArray sent;
    // Pieces of odd sizes, one longer than a block, as lines and their filler lines come.
    for (int i = 0; i < 400; ++i) {
        const QByteArray piece = QByteArray::number(i).repeated(i % 7 == 0 ? 9000 : 37 + i % 200) + '\n';
        queue.Append(piece.constData(), piece.size());
        sent += piece;
    }
    sent += QByteArray(SendQueue::kBlockBytes * 2 + 5, 'x');
    queue.Append(sent.constData() + sent.size() - (SendQueue::kBlockBytes * 2 + 5), SendQueue::kBlockBytes * 2 + 5);
    ASSERT_EQ(queue.Size(), sent.size());

    QByteArray received;
    int partly = 0;
    bool wrote = false;
    SendQueue::Written written = SendQueue::Written::Partly;
    while (written == SendQueue::Written::Partly) {
        written = queue.WriteTo(m_fds[1], &wrote);
        partly += written == SendQueue::Written::Partly ? 1 : 0;
        EXPECT_TRUE(wrote);
        received += ReadAll();
        EXPECT_EQ(queue.Size() + received.size(), sent.size());
    }
    EXPECT_EQ(written, SendQueue::Written::All);
    EXPECT_GT(partly, 10);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(received, sent);

    // Emptied blocks serve again.
    queue.Append("again\n", 6);
    EXPECT_EQ(queue.WriteTo(m_fds[1], &wrote), SendQueue::Written::All);
    EXPECT_EQ(ReadAll(), QByteArray("again\n"));
}

TEST_F(SupervisorSendQueue, AFullPipeWaitsAClosedOneEndsAndClearDrops)
{
    SendQueue queue;
    const QByteArray line(1000, 'a');
    for (int i = 0; i < 20; ++i)
        queue.Append(line.constData(), line.size());
    bool wrote = false;
    EXPECT_EQ(queue.WriteTo(m_fds[1], &wrote), SendQueue::Written::Partly);
    EXPECT_TRUE(wrote);
    const qint64 waiting = queue.Size();
    EXPECT_GT(waiting, 0);
    // Still full: nothing more goes, nothing is lost.
    EXPECT_EQ(queue.WriteTo(m_fds[1], &wrote), SendQueue::Written::Partly);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(queue.Size(), waiting);

    ::close(m_fds[0]);
    m_fds[0] = -1;
    EXPECT_EQ(queue.WriteTo(m_fds[1], &wrote), SendQueue::Written::Closed);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Size(), 0);
}

} // namespace
