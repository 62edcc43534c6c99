/*
 * Finds, adds and destroys an object's components, held as a run of copies followed by a list of
 * those added. The store keeps only the two counts; the caller passes in the pointers, and add and
 * destroyAdded update the list pointer they are given. No capacity is stored, since roomFor
 * derives it from the count.
 */
#include "platform/core/component_list.hpp"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <string>

#include "platform/core/block_pool.hpp"
#include "platform/core/errors.hpp"

namespace platform {

ComponentPtr ComponentList::operator[](std::size_t index) const {
    if (index >= copiedCount_) {
        return ComponentPtr(added_[index - copiedCount_].get());
    }
    Component* at = copied_;
    for (std::size_t i = 0; i < index; ++i) {
        at = nextCopied(at);
    }
    return ComponentPtr(at);
}

void ComponentStore::destroyAdded(OwnedComponent*& added) {
    // Destroying the owning pointers deletes the components. The count must stay until the room is
    // worked out from it.
    std::destroy(added, added + addedCount_);
    if (added != nullptr) {
        giveBlock(added, roomFor(addedCount_) * sizeof(OwnedComponent));
    }
    added = nullptr;
    addedCount_ = 0;
}

std::size_t ComponentStore::roomFor(std::size_t count) {
    // Counts 1, 3 and 5 give room for 2, 4 and 8.
    return count == 0 ? 0 : std::bit_ceil(std::max<std::size_t>(count, 2));
}

void ComponentStore::noteCopied() {
    if (copiedCount_ == kMaxCount) {
        throwTooMany();
    }
    ++copiedCount_;
}

void ComponentStore::add(OwnedComponent*& added, OwnedComponent component) {
    if (addedCount_ == kMaxCount) {
        throwTooMany();
    }
    const std::size_t room = roomFor(addedCount_);
    // Full at 0, 2, 4, 8 and so on: the third component finds room for 2 and moves the list to
    // room for 4. The components themselves stay where they are.
    if (addedCount_ == room) {
        const std::size_t bigger = roomFor(addedCount_ + 1);
        auto* items = static_cast<OwnedComponent*>(takeBlock(bigger * sizeof(OwnedComponent)));
        std::uninitialized_move(added, added + addedCount_, items);
        std::destroy(added, added + addedCount_);
        giveBlock(added, room * sizeof(OwnedComponent));
        added = items;
    }
    ::new (added + addedCount_) OwnedComponent(std::move(component));
    ++addedCount_;
}

void ComponentStore::destroyCopied(Component* copied) {
    for (std::size_t i = 0; i < copiedCount_; ++i) {
        // Read before the destructor runs, because the step to the next copy comes from this
        // component's own size.
        Component* next = ComponentList::nextCopied(copied);
        copied->~Component();
        copied = next;
    }
    copiedCount_ = 0;
}

void ComponentStore::checkCopiable(std::size_t count) {
    // A copy holds all its components as copied ones, so 200 copied plus 100 added are refused
    // here although each count fits.
    if (count > kMaxCount) {
        throwTooMany();
    }
}

void ComponentStore::throwTooMany() {
    throw IndexOutOfRangeError("more than " + std::to_string(kMaxCount) +
                               " components copied or added on one object");
}

}  // namespace platform
