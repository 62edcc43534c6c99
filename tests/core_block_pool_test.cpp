#include "platform/core/block_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

using platform::BlockPool;

TEST(BlockPoolTest, BlocksAreAlignedApartAndReusedBySize) {
    BlockPool pool;
    // Enough blocks of mixed sizes to fill several chunks.
    std::vector<std::pair<void*, std::size_t>> taken;
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::size_t size = 1 + (i * 37) % BlockPool::kLargest;
        void* block = pool.take(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockPool::kGrain, 0u);
        std::memset(block, static_cast<int>(i & 0xff), size);
        taken.emplace_back(block, size);
    }
    // No block overlaps another: each still holds the bytes written into it.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(taken[i].first);
        ASSERT_EQ(bytes[0], i & 0xff);
        ASSERT_EQ(bytes[taken[i].second - 1], i & 0xff);
    }
    const std::size_t chunks = pool.use().chunkBytes;
    EXPECT_GT(pool.use().blockBytes, 0u);

    std::set<void*> freed;
    for (const auto& [block, size] : taken) {
        pool.give(block, size);
        freed.insert(block);
    }
    EXPECT_EQ(pool.use().blockBytes, 0u);
    // Taking the same sizes again reuses the freed blocks: no new chunk, no new address.
    for (const auto& [block, size] : taken) {
        EXPECT_EQ(freed.count(pool.take(size)), 1u);
    }
    EXPECT_EQ(pool.use().chunkBytes, chunks);
}

TEST(BlockPoolTest, SizesWithinOneGrainShareTheirFreedBlocks) {
    BlockPool pool;
    void* small = pool.take(3);
    pool.give(small, 3);
    EXPECT_EQ(pool.take(BlockPool::kGrain), small);
    EXPECT_NE(pool.take(BlockPool::kGrain + 1), small) << "a byte more is the next size class";
}

TEST(BlockPoolTest, FreedBlocksComeBackLowestAddressFirst) {
    // Sorted in at the next take, or when the pool is settled after a scene is dropped.
    for (const bool settled : {false, true}) {
        BlockPool pool;
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) {
            blocks.push_back(pool.take(48));
        }
        // Given back out of order, as a scene's objects are dropped parent list by parent list.
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            pool.give(blocks[i], 48);
        }
        for (std::size_t i = 1; i < blocks.size(); i += 2) {
            pool.give(blocks[i], 48);
        }
        if (settled) {
            pool.settle();
        }
        std::vector<void*> again;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            again.push_back(pool.take(48));
        }
        std::vector<void*> ascending = blocks;
        std::sort(ascending.begin(), ascending.end(), std::less<>());
        EXPECT_EQ(again, ascending) << (settled ? "settled" : "at the take");
    }
}

}  // namespace
