/*
 * Hands out equally sized slots from a free list whose links lie inside the unused slots. Take
 * pops the head, calling AddBlock when the list is empty, and Give pushes, so the slot freed last
 * is reused first.
 */
#include "UIContactTreeRowPool.h"

#include "UIContactTreeRowItem.h"

#include <new>

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);

std::size_t SlotSizeFor(std::size_t size)
{
    // A free slot holds the pointer to the next one, so it can't be smaller than a pointer.
    const std::size_t atLeast = size < sizeof(void*) ? sizeof(void*) : size;
    // Rounded up so that each slot in a block stays aligned: with an alignment of 16, a size of 40
    // gives (40 + 15) / 16 * 16 = 48.
    return (atLeast + kAlign - 1) / kAlign * kAlign;
}
} // namespace

UIContactTreeRowPool::UIContactTreeRowPool(std::size_t slotSize)
    : m_slotSize(SlotSizeFor(slotSize))
{
}

UIContactTreeRowPool::~UIContactTreeRowPool()
{
    for (unsigned char* block : m_blocks)
        ::operator delete(block);
}

UIContactTreeRowPool& UIContactTreeRowPool::Rows()
{
    static auto* pool = new UIContactTreeRowPool(sizeof(UIContactTreeRowItem));
    return *pool;
}

void UIContactTreeRowPool::AddBlock()
{
    auto* block = static_cast<unsigned char*>(::operator new(m_slotSize * SlotsPerBlock));
    m_blocks.push_back(block);
    // Threaded last first, so the block's slots go out in address order.
    for (int i = SlotsPerBlock - 1; i >= 0; --i) {
        auto* slot = reinterpret_cast<Slot*>(block + std::size_t(i) * m_slotSize);
        slot->next = m_free;
        m_free = slot;
    }
}

void* UIContactTreeRowPool::Take(std::size_t size)
{
    if (size > m_slotSize)
        throw std::bad_alloc();
    ++m_inUse;
    if (!UsesBlocks)
        return ::operator new(m_slotSize);
    if (!m_free)
        AddBlock();
    Slot* slot = m_free;
    m_free = slot->next;
    return slot;
}

void UIContactTreeRowPool::Give(void* slot)
{
    if (!slot)
        return;
    --m_inUse;
    if (!UsesBlocks) {
        ::operator delete(slot);
        return;
    }
    auto* freed = static_cast<Slot*>(slot);
    freed->next = m_free;
    m_free = freed;
}
