#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// What a block pool holds, for memory measurements: the bytes of the blocks handed out and not
// given back, and the bytes of the chunks it has taken from the heap for them.
struct BlockPoolUse {
    std::size_t blockBytes = 0;
    std::size_t chunkBytes = 0;
};

// Blocks of up to kLargest bytes, by size rounded up to 8, cut from large chunks: what they
// hold (objects, components and their lists) needs no more alignment than 8, which every
// component holds to when it is made (ComponentOf), and a tile's three blocks are smaller
// than on operator new's 16; a block given back is kept for the next of its size. The
// freed blocks are listed apart from them, so taking one reads no cold block, and are handed
// out again lowest address first: objects made together after a scene's objects were dropped
// lie together in memory, as they did when first cut from a chunk, and a frame's walk over them
// touches as few cache lines.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kLargest = 512;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // A size rounded up to whole grains: what a block of it takes.
    static constexpr std::size_t rounded(std::size_t size) { return classOf(size) * kGrain; }

    // 1 to kLargest bytes. Inline while a freed block is ready: a picture takes thousands.
    void* take(std::size_t size) {
        const std::size_t sizeClass = classOf(size);
        std::vector<void*>& freed = free_[sizeClass];
        std::size_t& sorted = sortedCount_[sizeClass];
        if (freed.size() - sorted > kMergeAfter) {
            merge(sizeClass);
        }
        if (freed.empty()) {
            return cut(sizeClass);
        }
        use_.blockBytes += sizeClass * kGrain;
        void* block = freed.back();
        freed.pop_back();
        sorted = std::min(sorted, freed.size());
        return block;
    }
    // Sorts in what was given back since the last merge, wherever there is much of it: the
    // engine calls it once a scene's worth is dropped, so the next picture's build takes its
    // blocks without sorting them first.
    void settle();
    void give(void* block, std::size_t size) {
        const std::size_t sizeClass = classOf(size);
        use_.blockBytes -= sizeClass * kGrain;
        free_[sizeClass].push_back(block);
    }
    BlockPoolUse use() const { return use_; }

private:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
    // Sorts the blocks given back since the last merge into the front part.
    void merge(std::size_t sizeClass);
    // A new block from the current chunk, or from a new one.
    void* cut(std::size_t sizeClass);

    // Freed blocks of each size: a front part kept highest address first, so that its back is
    // the lowest, and the blocks given back since, merged into it once there are many of them
    // (a dropped scene's), so a few freed at a time cost no sort.
    static constexpr std::size_t kMergeAfter = 64;
    std::array<std::vector<void*>, kLargest / kGrain + 1> free_;
    std::array<std::size_t, kLargest / kGrain + 1> sortedCount_{};
    std::vector<void*> chunks_;
    char* next_ = nullptr;
    char* chunkEnd_ = nullptr;
    BlockPoolUse use_;
};

// Memory for scene objects, their components and their component lists, from one pool for the
// whole run. A picture makes and drops some twelve thousand objects at once: through malloc
// each block costs tens of nanoseconds, from the pool a few. Larger blocks go to the heap.
// Only the engine's one thread makes and destroys objects. Sanitizer builds take every block
// from the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBlocksPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kBlocksPooled = false;
#else
inline constexpr bool kBlocksPooled = true;
#endif
#else
inline constexpr bool kBlocksPooled = true;
#endif

// Never destroyed, so objects dropped while the program exits still have somewhere to go.
inline BlockPool& sharedBlockPool() {
    static BlockPool* const instance = new BlockPool;
    return *instance;
}

inline bool pooledBlock(std::size_t size) {
    return kBlocksPooled && size != 0 && size <= BlockPool::kLargest;
}

inline void* takeBlock(std::size_t size) {
    return pooledBlock(size) ? sharedBlockPool().take(size) : ::operator new(size);
}

inline void giveBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (pooledBlock(size)) {
        sharedBlockPool().give(block, size);
    } else {
        ::operator delete(block);
    }
}

inline void settleBlockPool() {
    if (kBlocksPooled) {
        sharedBlockPool().settle();
    }
}

inline BlockPoolUse blockPoolUse() {
    return kBlocksPooled ? sharedBlockPool().use() : BlockPoolUse{};
}

}  // namespace platform
