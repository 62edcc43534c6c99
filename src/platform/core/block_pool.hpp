#pragma once

#include <cstddef>

namespace platform {

// Memory for scene objects, their components and their component lists. A picture makes and
// drops some twelve thousand objects at once; through malloc each block costs tens of
// nanoseconds, from a list of freed blocks of its size a few. Blocks of up to 512 bytes come
// from large chunks that are kept for reuse for the whole run; larger ones go to the heap.
// Only the engine's one thread makes and destroys objects. Sanitizer builds take every block
// from the heap, so a use after free is still caught.
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;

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
