#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/core/component.hpp"

namespace platform {

// One of an object's components as its list hands it out; it reads like an owning pointer but
// owns nothing.
class ComponentPtr {
public:
    explicit ComponentPtr(Component* component) : component_(component) {}
    Component* get() const { return component_; }
    Component& operator*() const { return *component_; }
    Component* operator->() const { return component_; }

private:
    Component* component_;
};

// The components of an object, in the order they were added: first those copied with the
// object, which lie one after another in its block (each copyBytes() long, so the block holds
// no list of them), then those added since, each in a block of its own.
class ComponentList {
public:
    ComponentList(Component* copied, std::size_t copiedCount, const OwnedComponent* added,
                  std::size_t addedCount)
        : copied_(copied), copiedCount_(copiedCount), added_(added), addedCount_(addedCount) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ComponentPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ComponentPtr;

        Iterator() = default;
        Iterator(const ComponentList* list, std::size_t index, Component* at)
            : list_(list), index_(index), at_(at) {}
        ComponentPtr operator*() const {
            return ComponentPtr(index_ < list_->copiedCount_
                                    ? at_
                                    : list_->added_[index_ - list_->copiedCount_].get());
        }
        Iterator& operator++() {
            if (index_ < list_->copiedCount_) {
                at_ = nextCopied(at_);
            }
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_;
        }

    private:
        const ComponentList* list_ = nullptr;
        std::size_t index_ = 0;
        Component* at_ = nullptr;  // the copied component at index_, while there is one
    };

    Iterator begin() const { return {this, 0, copied_}; }
    Iterator end() const { return {this, size(), nullptr}; }
    std::size_t size() const { return copiedCount_ + addedCount_; }
    bool empty() const { return size() == 0; }
    // Walks the copied ones: an object has a few.
    ComponentPtr operator[](std::size_t index) const;
    ComponentPtr back() const { return (*this)[size() - 1]; }

    // The copied component after this one in the block.
    static Component* nextCopied(Component* component) {
        return reinterpret_cast<Component*>(reinterpret_cast<char*>(component) +
                                            component->copyBytes());
    }

private:
    Component* copied_;
    std::size_t copiedCount_;
    const OwnedComponent* added_;
    std::size_t addedCount_;
};

// What an object keeps of its components: how many were copied into its block, and how many
// were added since. The list of those added, whose room doubles as it fills, is kept where
// the object says (most objects, a picture's tiles, have none): two bytes, so the object that
// holds them fills the two after them.
class ComponentStore {
public:
    ComponentStore() = default;
    ComponentStore(const ComponentStore&) = delete;
    ComponentStore& operator=(const ComponentStore&) = delete;

    ComponentList list(Component* copied, const OwnedComponent* added) const {
        return {copied, copiedCount_, added, addedCount_};
    }
    std::size_t copiedCount() const { return copiedCount_; }
    std::size_t addedCount() const { return addedCount_; }
    std::size_t size() const { return copiedCount_ + addedCount_; }
    // One more copied into the object's block, after the others; before any is added.
    void noteCopied();
    // Into the list of those added, which this may move.
    void add(OwnedComponent*& added, OwnedComponent component);
    // Destroys the copied components, first to last, beginning at the first.
    void destroyCopied(Component* copied);
    // Destroys the added ones, first to last, and gives their list back.
    void destroyAdded(OwnedComponent*& added);

    // More copied or added on one object is refused (IndexOutOfRangeError).
    static constexpr std::size_t kMaxCount = UINT8_MAX;
    // Refuses a copy of an object with more components than a copy can count.
    static void checkCopiable(std::size_t count);

private:
    // The room for count added components: the smallest power of two from 2 that holds them.
    static std::size_t roomFor(std::size_t count);
    [[noreturn]] static void throwTooMany();

    std::uint8_t copiedCount_ = 0;
    std::uint8_t addedCount_ = 0;
};

}  // namespace platform
