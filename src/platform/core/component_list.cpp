#include "platform/core/component_list.hpp"

#include <memory>

#include "platform/core/block_pool.hpp"

namespace platform {

ComponentList::~ComponentList() {
    std::destroy(items_, items_ + size_);
    if (!placed_) {
        giveBlock(items_, bytesFor(capacity_));
    }
}

void ComponentList::grow() {
    const std::uint32_t capacity = capacity_ == 0 ? 2 : 2 * capacity_;
    auto* items = static_cast<OwnedComponent*>(takeBlock(bytesFor(capacity)));
    std::uninitialized_move(items_, items_ + size_, items);
    std::destroy(items_, items_ + size_);
    if (!placed_) {
        giveBlock(items_, bytesFor(capacity_));
    }
    items_ = items;
    capacity_ = capacity;
    placed_ = 0;
}

}  // namespace platform
