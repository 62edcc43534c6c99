/*
 * Does the pool's rarer work: take() turns to merge() when many freed blocks are unsorted and to
 * cut() when none is left.
 */
#include "platform/core/block_pool.hpp"

#include <algorithm>
#include <functional>
#include <new>

namespace platform {

// Chunks go back whole, so no block may be used after this.
BlockPool::~BlockPool() {
    for (void* chunk : chunks_) {
        ::operator delete(chunk);
    }
}

void BlockPool::merge(std::size_t sizeClass) {
    std::vector<void*>& freed = free_[sizeClass];
    // Only the tail is sorted: with 1000 blocks in order and 70 new, the sort handles 70.
    const auto middle = freed.begin() + static_cast<std::ptrdiff_t>(sortedCount_[sizeClass]);
    std::sort(middle, freed.end(), std::greater<>());
    std::inplace_merge(freed.begin(), middle, freed.end(), std::greater<>());
    sortedCount_[sizeClass] = freed.size();
}

void BlockPool::settle() {
    for (std::size_t sizeClass = 0; sizeClass < free_.size(); ++sizeClass) {
        if (free_[sizeClass].size() - sortedCount_[sizeClass] > kMergeAfter) {
            merge(sizeClass);
        }
    }
}

void* BlockPool::cut(std::size_t sizeClass) {
    const std::size_t bytes = sizeClass * kGrain;
    use_.blockBytes += bytes;
    // Both pointers start null, so the first call finds 0 bytes left and takes a chunk.
    if (static_cast<std::size_t>(chunkEnd_ - next_) < bytes) {
        // The rest of the old chunk is left unused: it is smaller than this block.
        chunks_.reserve(chunks_.size() + 1);
        next_ = static_cast<char*>(::operator new(kChunkBytes));
        // Room was reserved before the allocation, so this cannot throw and lose the chunk.
        chunks_.push_back(next_);
        chunkEnd_ = next_ + kChunkBytes;
        use_.chunkBytes += kChunkBytes;
    }
    void* block = next_;
    next_ += bytes;
    return block;
}

}  // namespace platform
