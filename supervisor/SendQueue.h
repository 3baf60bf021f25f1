#pragma once

#include <QtGlobal>

#include <deque>
#include <memory>
#include <vector>

// Bytes waiting for a child's input pipe, kept in blocks: appending never
// moves what is already queued (no growing buffer to reallocate and copy
// again), written blocks are reused, and a write hands the pipe several
// blocks at once.
namespace Corvane {

class SendQueue
{
public:
    static constexpr int kBlockBytes = 1 << 16;

    void Append(const char* data, int size);
    qint64 Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }
    // Drops what is queued.
    void Clear();

    enum class Written { All, Partly, Closed };
    // Writes to the descriptor (non-blocking) as much as it takes:
    // everything, part of it (the descriptor takes no more for now) or
    // nothing more ever (it is closed or failed). wrote tells whether any
    // byte went.
    Written WriteTo(int fd, bool* wrote);

private:
    struct Block
    {
        std::unique_ptr<char[]> data;
        int size = 0;
    };
    Block TakeBlock();
    void Consume(qint64 bytes);

    std::deque<Block> m_blocks;
    int m_headAt = 0; // bytes of the first block already written
    qint64 m_size = 0;
    // Blocks kept for reuse, up to a megabyte.
    std::vector<Block> m_spares;
};

} // namespace Corvane
