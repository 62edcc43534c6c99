#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Where an item stands in its EnabledList. A copy starts outside any list.
struct ListPlace {
    // Four bytes: a hit area, on every tile, holds two.
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    ListPlace() = default;
    ListPlace(const ListPlace&) {}
    ListPlace& operator=(const ListPlace&) { return *this; }
    std::uint32_t index = kNone;
};

// Components of one kind that are enabled on active objects, kept by the engine so that
// finding them (the hit area under the pointer, the main camera) does not walk the whole scene
// every frame. Items add themselves when enabled and leave when disabled; order is not kept.
// Each item keeps its place in a member `listed_` (the list is its friend), so an entry is one
// pointer: every tile has a hit area.
template <class T>
class EnabledList {
public:
    void add(T& item) {
        if (item.listed_.index == ListPlace::kNone) {
            item.listed_.index = static_cast<std::uint32_t>(items_.size());
            items_.push_back(&item);
        }
    }
    void remove(T& item) {
        const std::uint32_t index = item.listed_.index;
        if (index == ListPlace::kNone) {
            return;
        }
        items_[index] = items_.back();
        items_[index]->listed_.index = index;
        items_.pop_back();
        item.listed_.index = ListPlace::kNone;
    }
    template <class F>
    void forEach(F&& f) const {
        for (T* item : items_) {
            f(*item);
        }
    }
    bool empty() const { return items_.empty(); }

private:
    std::vector<T*> items_;
};

}  // namespace platform
