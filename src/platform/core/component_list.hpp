#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/core/component.hpp"

namespace platform {

// The components of an object, in the order they were added. A copied object knows how many it
// gets and keeps the list in its own block (placeIn); a list that grows past that, or that was
// never placed, moves to a block of the pool of its own.
class ComponentList {
public:
    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList();

    const OwnedComponent* begin() const { return items_; }
    const OwnedComponent* end() const { return items_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const OwnedComponent& operator[](std::size_t index) const { return items_[index]; }
    const OwnedComponent& back() const { return items_[size_ - 1]; }

    void push_back(OwnedComponent component) {
        if (size_ == capacity_) {
            grow();
        }
        ::new (items_ + size_) OwnedComponent(std::move(component));
        ++size_;
    }
    // Room for count components at place (aligned for them), which outlives the list. Only for
    // an empty list that has no room yet.
    void placeIn(void* place, std::size_t count) {
        items_ = static_cast<OwnedComponent*>(place);
        capacity_ = static_cast<std::uint32_t>(count);
        placed_ = 1;
    }
    static constexpr std::size_t bytesFor(std::size_t count) {
        return count * sizeof(OwnedComponent);
    }

private:
    void grow();

    OwnedComponent* items_ = nullptr;
    std::uint32_t size_ = 0;
    // Beside the count in eight bytes, so the list and so every object is 8 bytes smaller.
    std::uint32_t capacity_ : 31 = 0;
    std::uint32_t placed_ : 1 = 0;  // the room is the object's, not a block of the list's own
};

}  // namespace platform
