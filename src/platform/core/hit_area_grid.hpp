#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/enabled_list.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class HitArea;
class SceneObject;

// The enabled hit areas binned by where they lie in the world, so that finding what lies under
// a finger looks at the few areas near it rather than at every tile of the picture.
//
// An area enters loose: it is tried at every look-up. The bins are made at the first look-up
// and then at a look-up once enough areas are loose, from the world rectangles the areas have then;
// an area whose object (or one above it) moves or scales, or whose centre or size changes, leaves
// its bins and is loose again until the next binning. So a look-up always sees every area where it
// is now, and nothing is binned before the first look-up.
class HitAreaGrid {
public:
    void add(HitArea& area, ListPlace& place);
    void remove(ListPlace& place);
    // The area is no longer where it was binned.
    void moved(ListPlace& place);
    // The object or something below it moved, scaled or changed parent.
    void objectMoved(const SceneObject& object);

    // Calls f(HitArea&) for every area that may contain the world point, each at most once per
    // binning but perhaps also among the loose ones; the caller holds each against the point.
    template <class F>
    void forEachNear(Vec2 world, F&& f) {
        bin();
        for (const std::uint32_t slot : wide_) {
            if (states_[slot] == State::Wide) {
                f(*areas_[slot].area);
            }
        }
        for (const std::uint32_t slot : loose_) {
            if (states_[slot] == State::Loose) {
                f(*areas_[slot].area);
            }
        }
        const long cell = cellAt(world);
        if (cell < 0) {
            return;
        }
        const auto at = static_cast<std::size_t>(cell);
        for (std::uint32_t i = cellStarts_[at]; i < cellStarts_[at + 1]; ++i) {
            const std::uint32_t slot = cellSlots_[i];
            if (states_[slot] == State::Binned) {
                f(*areas_[slot].area);
            }
        }
    }

private:
    enum class State : std::uint8_t { Free, Loose, Binned, Wide };
    struct Bounds {
        float left, bottom, right, top;
    };

    void makeLoose(std::uint32_t slot);
    // Bins every area again when none are binned yet or too many have come loose.
    void bin();
    long cellAt(Vec2 world) const;
    int column(float x) const;
    int row(float y) const;

    // A slot's area, or while the slot is free the next free one: the free slots make a list
    // of their own room, so a picture's teardown, which frees every tile's, takes no more.
    union Entry {
        HitArea* area;
        std::uint32_t nextFree;
    };
    static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);
    // By slot, apart so that a slot takes nine bytes, not sixteen: every tile has an area.
    std::vector<Entry> areas_;
    std::vector<State> states_;
    std::uint32_t firstFree_ = kNoSlot;  // the slot freed last
    // Listed only once the areas have been binned: before that every area is loose and the
    // first look-up bins them all, so a picture's build lists none.
    bool binnedOnce_ = false;
    std::vector<std::uint32_t> loose_;  // may hold a slot twice or one since freed
    std::vector<std::uint32_t> wide_;   // over too many cells or not finite: always tried
    std::size_t live_ = 0;              // slots not Free
    std::size_t binned_ = 0;            // slots Binned or Wide
    // The cells, row by row: cell c holds cellSlots_[cellStarts_[c] .. cellStarts_[c + 1]).
    std::vector<std::uint32_t> cellStarts_;
    std::vector<std::uint32_t> cellSlots_;
    float originX_ = 0;
    float originY_ = 0;
    float cellSide_ = 1;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace platform
