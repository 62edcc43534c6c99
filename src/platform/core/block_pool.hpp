#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

// What a block pool holds, for memory measurements: the bytes of the blocks handed out and not
// given back, and the bytes of the chunks it has taken from the heap for them.
struct BlockPoolUse {
    std::size_t blockBytes = 0;
    std::size_t chunkBytes = 0;
};

// Blocks of up to kLargest bytes, by size rounded up to 16 (so each is aligned as operator
// new's are), cut from large chunks; a block given back is kept for the next of its size. The
// freed blocks are listed apart from them, so taking one reads no cold block, and are handed
// out again lowest address first: objects made together after a scene's objects were dropped
// lie together in memory, as they did when first cut from a chunk, and a frame's walk over them
// touches as few cache lines.
class BlockPool {
public:
    static constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kLargest = 512;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* take(std::size_t size);  // 1 to kLargest bytes
    void give(void* block, std::size_t size);
    BlockPoolUse use() const { return use_; }

private:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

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
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;
BlockPoolUse blockPoolUse();

// For standard containers that hold an object's parts.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(takeBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { giveBlock(block, count * sizeof(T)); }
    friend bool operator==(const BlockAllocator&, const BlockAllocator&) { return true; }
};

}  // namespace platform
