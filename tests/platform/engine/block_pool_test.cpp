// The pool behind objects, components and Bullet's memory: blocks of a size never overlap, come
// back in constant time, and a size whose blocks are all back starts again from its first slab.
// The game's shared pool hands blocks to the heap in the checked build, so its logic is tried
// here on a pool of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/BlockPool.hpp"

using engine::BlockPool;

namespace {

struct Taken {
    unsigned char* p;
    size_t bytes;
};

TEST(BlockPoolTest, BlocksOfEverySizeKeepTheirContentsAndAlignment) {
    BlockPool pool;
    std::vector<Taken> taken;
    // Enough of each size to need several slabs and the slabs several regions, sizes across the
    // steps and past the largest.
    const size_t sizes[] = {1, 15, 16, 17, 48, 100, 256, 1000, BlockPool::kLargest, BlockPool::kLargest + 1,
                            0};
    for (int round = 0; round < 1500; ++round)
        for (size_t bytes : sizes) {
            auto* p = static_cast<unsigned char*>(pool.Allocate(bytes));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % BlockPool::kGranule, 0u) << bytes;
            std::memset(p, static_cast<int>(taken.size() & 0xff), bytes);
            taken.push_back({p, bytes});
        }
    // Free every other block, take as many again, then check that nothing was overwritten.
    for (size_t i = 0; i < taken.size(); i += 2) pool.Free(taken[i].p, taken[i].bytes);
    std::vector<Taken> kept, again;
    for (size_t i = 1; i < taken.size(); i += 2) kept.push_back(taken[i]);
    for (size_t i = 0; i < taken.size(); i += 2) {
        auto* p = static_cast<unsigned char*>(pool.Allocate(taken[i].bytes));
        std::memset(p, 0xA5, taken[i].bytes);
        again.push_back({p, taken[i].bytes});
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const unsigned char want = static_cast<unsigned char>((2 * i + 1) & 0xff);
        EXPECT_TRUE(
            std::all_of(kept[i].p, kept[i].p + kept[i].bytes, [&](unsigned char c) { return c == want; }))
            << "block " << i << " of " << kept[i].bytes << " bytes";
    }
    for (const Taken& t : kept) pool.Free(t.p, t.bytes);
    for (const Taken& t : again) pool.Free(t.p, t.bytes);
}

TEST(BlockPoolTest, ASizeWhoseBlocksAreAllBackStartsAgainInOrder) {
    BlockPool pool;
    std::vector<void*> first;
    for (int i = 0; i < 1000; ++i) first.push_back(pool.Allocate(40));
    // Given back in a scattered order, as an unloading scene does.
    for (size_t i = 0; i < first.size(); i += 3) pool.Free(first[i], 40);
    for (size_t i = 1; i < first.size(); i += 3) pool.Free(first[i], 40);
    for (size_t i = 2; i < first.size(); i += 3) pool.Free(first[i], 40);
    for (void* want : first) EXPECT_EQ(pool.Allocate(40), want);
    // While some are out, a freed block is the next one handed out.
    pool.Free(first[500], 40);
    EXPECT_EQ(pool.Allocate(40), first[500]);
    for (void* p : first) pool.Free(p, 40);
}

}  // namespace
