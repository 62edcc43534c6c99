#include "platform/core/block_pool.hpp"

#include <algorithm>
#include <functional>
#include <new>

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Never destroyed, so objects dropped while the program exits still have somewhere to go.
BlockPool& pool() {
    static BlockPool* const instance = new BlockPool;
    return *instance;
}

bool pooled(std::size_t size) {
    return kPooled && size != 0 && size <= BlockPool::kLargest;
}

}  // namespace

BlockPool::~BlockPool() {
    for (void* chunk : chunks_) {
        ::operator delete(chunk);
    }
}

void* BlockPool::take(std::size_t size) {
    const std::size_t sizeClass = classOf(size);
    const std::size_t bytes = sizeClass * kGrain;
    use_.blockBytes += bytes;
    std::vector<void*>& freed = free_[sizeClass];
    std::size_t& sorted = sortedCount_[sizeClass];
    if (freed.size() - sorted > kMergeAfter) {
        const auto middle = freed.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::sort(middle, freed.end(), std::greater<>());
        std::inplace_merge(freed.begin(), middle, freed.end(), std::greater<>());
        sorted = freed.size();
    }
    if (!freed.empty()) {
        void* block = freed.back();
        freed.pop_back();
        sorted = std::min(sorted, freed.size());
        return block;
    }
    if (static_cast<std::size_t>(chunkEnd_ - next_) < bytes) {
        // The rest of the old chunk is left unused: it is smaller than this block.
        chunks_.reserve(chunks_.size() + 1);
        next_ = static_cast<char*>(::operator new(kChunkBytes));
        chunks_.push_back(next_);
        chunkEnd_ = next_ + kChunkBytes;
        use_.chunkBytes += kChunkBytes;
    }
    void* block = next_;
    next_ += bytes;
    return block;
}

void BlockPool::give(void* block, std::size_t size) {
    const std::size_t sizeClass = classOf(size);
    use_.blockBytes -= sizeClass * kGrain;
    free_[sizeClass].push_back(block);
}

void* takeBlock(std::size_t size) {
    return pooled(size) ? pool().take(size) : ::operator new(size);
}

void giveBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (pooled(size)) {
        pool().give(block, size);
    } else {
        ::operator delete(block);
    }
}

BlockPoolUse blockPoolUse() {
    return kPooled ? pool().use() : BlockPoolUse{};
}

}  // namespace platform
