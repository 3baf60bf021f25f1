#include "UIContactTreeRowPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kSlot = 40;

TEST(FurnitureContactTreeRowPool, SlotsComeInBlocksAndFreedOnesAreTakenAgain)
{
    UIContactTreeRowPool pool(kSlot);
    std::vector<void*> slots;
    for (int i = 0; i < UIContactTreeRowPool::SlotsPerBlock; ++i)
        slots.push_back(pool.Take(kSlot));
    EXPECT_EQ(pool.InUse(), UIContactTreeRowPool::SlotsPerBlock);
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(pool.Blocks(), 1);
    }
    slots.push_back(pool.Take(kSlot));
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(pool.Blocks(), 2);
    }

    // Rows that leave make room for the next ones: no block more.
    void* freed = slots[10];
    pool.Give(freed);
    EXPECT_EQ(pool.InUse(), UIContactTreeRowPool::SlotsPerBlock);
    slots[10] = pool.Take(kSlot);
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(slots[10], freed);
        EXPECT_EQ(pool.Blocks(), 2);
    }
    for (void* slot : slots)
        pool.Give(slot);
    EXPECT_EQ(pool.InUse(), 0);
    pool.Give(nullptr);
    EXPECT_EQ(pool.InUse(), 0);
}

TEST(FurnitureContactTreeRowPool, SlotsAreAlignedAndApart)
{
    UIContactTreeRowPool pool(kSlot);
    std::vector<unsigned char*> slots;
    for (int i = 0; i < UIContactTreeRowPool::SlotsPerBlock + 3; ++i) {
        auto* slot = static_cast<unsigned char*>(pool.Take(kSlot));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
        std::memset(slot, i & 0xff, kSlot);
        slots.push_back(slot);
    }
    // Each slot still holds what was written into it: none overlaps another.
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t b = 0; b < kSlot; ++b)
            ASSERT_EQ(slots[i][b], static_cast<unsigned char>(i & 0xff)) << "slot " << i;
    }
    for (unsigned char* slot : slots)
        pool.Give(slot);
}

TEST(FurnitureContactTreeRowPool, ALargerObjectIsRefused)
{
    UIContactTreeRowPool pool(kSlot);
    EXPECT_THROW(pool.Take(kSlot * 4), std::bad_alloc);
    EXPECT_EQ(pool.InUse(), 0);
}

} // namespace
