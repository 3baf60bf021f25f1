#pragma once

#include <cstddef>
#include <vector>

// Memory for the contact tree's row items: slots of one size taken from
// blocks of SlotsPerBlock, a freed slot taken again before a new block is
// made. A crowd of visitors then costs the same per row however long the
// tree has been coming and going, without a heap header per row. Blocks are
// kept for the process's life. Under AddressSanitizer each slot is a plain
// allocation, so the sanitizer still sees every row's use.
class UIContactTreeRowPool
{
public:
    static constexpr int SlotsPerBlock = 1024;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool UsesBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool UsesBlocks = false;
#else
    static constexpr bool UsesBlocks = true;
#endif
#else
    static constexpr bool UsesBlocks = true;
#endif

    explicit UIContactTreeRowPool(std::size_t slotSize);
    ~UIContactTreeRowPool();
    UIContactTreeRowPool(const UIContactTreeRowPool&) = delete;
    UIContactTreeRowPool& operator=(const UIContactTreeRowPool&) = delete;

    // The pool of the row items, never freed: a tree may be torn down late.
    static UIContactTreeRowPool& Rows();

    void* Take(std::size_t size);
    void Give(void* slot);

    // Slots handed out and not given back.
    int InUse() const { return m_inUse; }
    // Blocks made so far.
    int Blocks() const { return int(m_blocks.size()); }

private:
    union Slot
    {
        Slot* next;
    };
    void AddBlock();

    const std::size_t m_slotSize;
    std::vector<unsigned char*> m_blocks;
    Slot* m_free = nullptr;
    int m_inUse = 0;
};
