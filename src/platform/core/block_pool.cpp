#include "platform/core/block_pool.hpp"

#include <array>
#include <new>
#include <vector>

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

// Sizes rounded up to 16 bytes, which also keeps every block aligned as operator new's are.
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kChunkBytes = 64 * 1024;

class BlockPool {
public:
    void* take(std::size_t size) {
        const std::size_t sizeClass = classOf(size);
        // The freed blocks are listed apart from them: popping one reads no cold block.
        std::vector<void*>& freed = free_[sizeClass];
        if (!freed.empty()) {
            void* block = freed.back();
            freed.pop_back();
            return block;
        }
        const std::size_t bytes = sizeClass * kGrain;
        if (static_cast<std::size_t>(chunkEnd_ - next_) < bytes) {
            // The rest of the old chunk is left unused: it is smaller than this block.
            next_ = static_cast<char*>(::operator new(kChunkBytes));
            chunkEnd_ = next_ + kChunkBytes;
        }
        void* block = next_;
        next_ += bytes;
        return block;
    }
    void give(void* block, std::size_t size) { free_[classOf(size)].push_back(block); }

private:
    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

    std::array<std::vector<void*>, kLargestPooled / kGrain + 1> free_;
    char* next_ = nullptr;
    char* chunkEnd_ = nullptr;
};

// Never destroyed: objects of static engines may be dropped after every other static is gone.
BlockPool& pool() {
    static BlockPool* const instance = new BlockPool;
    return *instance;
}

bool pooled(std::size_t size) {
    return kPooled && size != 0 && size <= kLargestPooled;
}

}  // namespace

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

}  // namespace platform
