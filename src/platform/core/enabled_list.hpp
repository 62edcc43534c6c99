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
template <class T>
class EnabledList {
public:
    void add(T& item, ListPlace& place) {
        if (place.index == ListPlace::kNone) {
            place.index = static_cast<std::uint32_t>(items_.size());
            items_.push_back({&item, &place});
        }
    }
    void remove(ListPlace& place) {
        if (place.index == ListPlace::kNone) {
            return;
        }
        items_[place.index] = items_.back();
        items_[place.index].place->index = place.index;
        items_.pop_back();
        place.index = ListPlace::kNone;
    }
    template <class F>
    void forEach(F&& f) const {
        for (const Entry& entry : items_) {
            f(*entry.item);
        }
    }
    bool empty() const { return items_.empty(); }

private:
    struct Entry {
        T* item;
        ListPlace* place;
    };
    std::vector<Entry> items_;
};

}  // namespace platform
