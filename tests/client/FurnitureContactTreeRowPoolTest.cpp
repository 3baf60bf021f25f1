/*
 * Exercises the row pool with 40-byte slots, without any tree. The tests take slots and give them
 * back while watching InUse and Blocks, then check alignment, overlap and the refusal of an
 * oversized request. Expectations on block counts and on getting the same address back apply only
 * where UsesBlocks is set.
 */
#include "UIContactTreeRowPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

namespace {

// A multiple of 8 but not of 16, so where max_align_t needs 16 bytes, slots laid end to end at
// this size would fail the alignment check.
constexpr std::size_t kSlot = 40;

TEST(FurnitureContactTreeRowPool, SlotsComeInBlocksAndFreedOnesAreTakenAgain)
{
    UIContactTreeRowPool pool(kSlot);
    std::vector<void*> taken;
    for (int i = 0; i < UIContactTreeRowPool::SlotsPerBlock; ++i)
        taken.push_back(pool.Take(kSlot));
    EXPECT_EQ(pool.InUse(), UIContactTreeRowPool::SlotsPerBlock);
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(pool.Blocks(), 1);
    }
    taken.push_back(pool.Take(kSlot));
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(pool.Blocks(), 2);
    }

    // Rows that leave make room for the next ones: no block more.
    void* freed = taken[10];
    pool.Give(freed);
    EXPECT_EQ(pool.InUse(), UIContactTreeRowPool::SlotsPerBlock);
    taken[10] = pool.Take(kSlot);
    if (UIContactTreeRowPool::UsesBlocks) {
        EXPECT_EQ(taken[10], freed);
        EXPECT_EQ(pool.Blocks(), 2);
    }
    for (void* slot : taken)
        pool.Give(slot);
    EXPECT_EQ(pool.InUse(), 0);
    pool.Give(nullptr);
    EXPECT_EQ(pool.InUse(), 0);
}

TEST(FurnitureContactTreeRowPool, SlotsAreAlignedAndApart)
{
    UIContactTreeRowPool pool(kSlot);
    std::vector<unsigned char*> taken;
    for (int i = 0; i < UIContactTreeRowPool::SlotsPerBlock + 3; ++i) {
        auto* slot = static_cast<unsigned char*>(pool.Take(kSlot));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
        // The fill byte repeats after 256 slots, so the comparison below masks its index the same
        // way.
        std::memset(slot, i & 0xff, kSlot);
        taken.push_back(slot);
    }
    // Each slot still holds what was written into it: none overlaps another.
    for (size_t i = 0; i < taken.size(); ++i) {
        for (size_t b = 0; b < kSlot; ++b)
            ASSERT_EQ(taken[i][b], static_cast<unsigned char>(i & 0xff)) << "slot " << i;
    }
    for (unsigned char* slot : taken)
        pool.Give(slot);
}

TEST(FurnitureContactTreeRowPool, ALargerObjectIsRefused)
{
    UIContactTreeRowPool pool(kSlot);
    // The refused request asks for 160 bytes, and it must not count as a slot in use.
    EXPECT_THROW(pool.Take(kSlot * 4), std::bad_alloc);
    EXPECT_EQ(pool.InUse(), 0);
}

} // namespace
