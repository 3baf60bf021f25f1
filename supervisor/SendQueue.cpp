/*
 * Copies bytes in at the back of a chain of blocks and writes them out from the front. WriteTo
 * offers the blocks to writev and gives the count that went to Consume, which drops finished
 * blocks. m_size stays the sum of the block sizes less m_headAt; nothing here locks.
 */
#include "SendQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/uio.h>

namespace Corvane {

namespace {
constexpr size_t kKeptSpares = 16;
constexpr int kBlocksPerWrite = 64;
} // namespace

SendQueue::Block SendQueue::TakeBlock()
{
    if (m_spares.empty())
        return Block{std::unique_ptr<char[]>(new char[size_t(kBlockBytes)]), 0}; // left uninitialised: always written before sent
    Block block = std::move(m_spares.back());
    m_spares.pop_back();
    block.size = 0;
    return block;
}

void SendQueue::Append(const char* data, int size)
{
    m_size += size;
    while (size > 0) {
        if (m_blocks.empty() || m_blocks.back().size == kBlockBytes)
            m_blocks.push_back(TakeBlock());
        Block& last = m_blocks.back();
        const int taken = std::min(size, kBlockBytes - last.size);
        std::memcpy(last.data.get() + last.size, data, size_t(taken));
        last.size += taken;
        data += taken;
        size -= taken;
    }
}

void SendQueue::Consume(qint64 bytes)
{
    // bytes must not exceed m_size, or the loop would reach front() on an empty deque.
    m_size -= bytes;
    while (bytes > 0) {
        Block& first = m_blocks.front();
        const qint64 left = first.size - m_headAt;
        // With 5536 bytes left in the first block, consuming 10000 drops it and sets m_headAt to
        // 4464 in the next.
        if (bytes < left) {
            m_headAt += int(bytes);
            return;
        }
        bytes -= left;
        m_headAt = 0;
        if (m_spares.size() < kKeptSpares)
            m_spares.push_back(std::move(first));
        m_blocks.pop_front();
    }
}

void SendQueue::Clear()
{
    Consume(m_size);
}

SendQueue::Written SendQueue::WriteTo(int fd, bool* wrote)
{
    *wrote = false;
    iovec parts[kBlocksPerWrite];
    while (m_size > 0) {
        int count = 0;
        for (auto it = m_blocks.begin(); it != m_blocks.end() && count < kBlocksPerWrite; ++it, ++count) {
            // Only the first block can be partly written.
            const int skip = count == 0 ? m_headAt : 0;
            parts[count].iov_base = it->data.get() + skip;
            parts[count].iov_len = size_t(it->size - skip);
        }
        const ssize_t written = ::writev(fd, parts, count);
        if (written > 0) {
            Consume(written);
            *wrote = true;
        } else if (written < 0 && errno == EAGAIN) {
            return Written::Partly;
        } else if (written == 0 || errno != EINTR) {
            // EINTR gets past this test and the loop tries again; after any other error what is
            // left stays queued.
            return Written::Closed;
        }
    }
    return Written::All;
}

} // namespace Corvane
