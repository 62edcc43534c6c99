/*
 * Keeps the enabled hit areas in slots and sorts them into square cells, so that a look-up tries
 * only one cell's areas plus the loose and wide ones. Adding or moving an area just marks its slot
 * loose; the sorting waits for bin, which a look-up calls first and which rebuilds the cells as a
 * whole. The lists are not cleaned when an area changes state or leaves, so an entry counts only
 * while its slot's state matches the list it stands in.
 */
#include "platform/core/hit_area_grid.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/hit_area.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {

namespace {

// Loose areas tried one by one before the rest are binned again: a few always, and a share of
// the whole so that a sweep colouring tile after tile bins rarely.
constexpr std::size_t kLooseAllowance = 16;
// With 1600 live areas, 16 + 1600 / 16 = 116 loose entries are tolerated, and the 117th makes the
// next look-up bin again.
constexpr std::size_t kLooseShare = 16;
// An area over more cells than this is tried at every look-up instead.
constexpr long kMostCellsAnArea = 64;
// The grid's sides, in cells, at most.
constexpr int kMostCellsASide = 4096;

}  // namespace

void HitAreaGrid::add(HitArea& area, ListPlace& place) {
    if (place.index != ListPlace::kNone) {
        return;
    }
    std::uint32_t slot = 0;
    if (firstFree_ == kNoSlot) {
        slot = static_cast<std::uint32_t>(areas_.size());
        areas_.emplace_back();
        states_.emplace_back(State::Free);
    } else {
        slot = firstFree_;
        // The link must be read before the area pointer is stored, as both share the same memory.
        firstFree_ = areas_[slot].nextFree;
    }
    areas_[slot].area = &area;
    place.index = slot;
    ++live_;
    makeLoose(slot);
}

void HitAreaGrid::remove(ListPlace& place) {
    if (place.index == ListPlace::kNone) {
        return;
    }
    const std::uint32_t slot = place.index;
    State& state = states_[slot];
    if (state == State::Binned || state == State::Wide) {
        --binned_;
    }
    state = State::Free;
    areas_[slot].nextFree = firstFree_;
    firstFree_ = slot;
    place.index = ListPlace::kNone;
    --live_;
    if (live_ == 0) {
        // Nothing left to find: the bins go, and with them every stale slot they name.
        *this = HitAreaGrid();
    }
}

void HitAreaGrid::moved(ListPlace& place) {
    if (place.index != ListPlace::kNone) {
        makeLoose(place.index);
    }
}

// Walks the whole subtree, since a child's world rectangle follows its parents. With nothing
// binned, the live areas are all loose already and the walk can be skipped.
void HitAreaGrid::objectMoved(const SceneObject& object) {
    if (binned_ == 0) {
        return;
    }
    for (const auto& component : object.components()) {
        if (auto* area = componentAs<HitArea>(*component)) {
            moved(area->gridPlace_);
        }
    }
    for (const ObjectRef& child : object.children()) {
        if (const SceneObject* below = child.get()) {
            objectMoved(*below);
        }
    }
}

void HitAreaGrid::makeLoose(std::uint32_t slot) {
    State& state = states_[slot];
    if (state == State::Loose) {
        return;
    }
    if (state == State::Binned || state == State::Wide) {
        --binned_;
    }
    state = State::Loose;
    if (binnedOnce_) {
        loose_.push_back(slot);
    }
}

void HitAreaGrid::bin() {
    if (binnedOnce_ && loose_.size() <= kLooseAllowance + live_ / kLooseShare) {
        return;
    }
    binnedOnce_ = true;
    std::vector<Bounds> bounds(areas_.size());
    Bounds all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    std::size_t finite = 0;
    wide_.clear();
    for (std::uint32_t slot = 0; slot < areas_.size(); ++slot) {
        State& state = states_[slot];
        if (state == State::Free) {
            continue;
        }
        const HitArea::WorldRect rect = areas_[slot].area->worldRect();
        const Vec2 c = rect.center;
        const Vec2 h = rect.half;
        // A little wider than the area, so rounding in the test against the point never
        // finds it outside its cells.
        const float padX = 1e-5f * (std::fabs(c.x) + h.x) + 1e-6f;
        const float padY = 1e-5f * (std::fabs(c.y) + h.y) + 1e-6f;
        Bounds& b = bounds[slot];
        b = {c.x - h.x - padX, c.y - h.y - padY, c.x + h.x + padX, c.y + h.y + padY};
        // An infinite or NaN bound would spoil the common span and the cell arithmetic, so such an
        // area stays out of both.
        if (!std::isfinite(b.left) || !std::isfinite(b.bottom) || !std::isfinite(b.right) ||
            !std::isfinite(b.top)) {
            state = State::Wide;
            wide_.push_back(slot);
            continue;
        }
        state = State::Binned;
        ++finite;
        all = {std::min(all.left, b.left), std::min(all.bottom, b.bottom),
               std::max(all.right, b.right), std::max(all.top, b.top)};
    }
    loose_.clear();
    // Each live slot is now Binned or Wide; one turned from Binned to Wide further down stays in
    // this count.
    binned_ = live_;
    cellStarts_.clear();
    cellSlots_.clear();
    columns_ = 0;
    rows_ = 0;
    if (finite == 0) {
        return;
    }
    // About one cell an area over the span they cover.
    const float width = all.right - all.left;
    const float height = all.top - all.bottom;
    // For 100 areas over a span of 20 by 5 the side is sqrt(100 / 100) = 1, giving 21 columns and
    // 6 rows.
    cellSide_ = std::sqrt(width * height / static_cast<float>(finite));
    cellSide_ = std::max({cellSide_, width / kMostCellsASide, height / kMostCellsASide});
    // The product of two finite sides can overflow to infinity; a cell then gets the longer side,
    // at least 1. The negated test catches NaN too.
    if (!(cellSide_ > 0) || !std::isfinite(cellSide_)) {
        cellSide_ = std::max({width, height, 1.0f});
    }
    originX_ = all.left;
    originY_ = all.bottom;
    columns_ = std::clamp(static_cast<int>(width / cellSide_) + 1, 1, kMostCellsASide);
    rows_ = std::clamp(static_cast<int>(height / cellSide_) + 1, 1, kMostCellsASide);
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Counted first, then filled: one list for all cells.
    cellStarts_.assign(cells + 1, 0);
    const auto eachCell = [&](std::uint32_t slot, auto&& f) {
        const Bounds& b = bounds[slot];
        for (int r = row(b.bottom); r <= row(b.top); ++r) {
            for (int c = column(b.left); c <= column(b.right); ++c) {
                f(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(c));
            }
        }
    };
    for (std::uint32_t slot = 0; slot < areas_.size(); ++slot) {
        if (states_[slot] != State::Binned) {
            continue;
        }
        const Bounds& b = bounds[slot];
        const long spanned =
            long{row(b.top) - row(b.bottom) + 1} * long{column(b.right) - column(b.left) + 1};
        // An area over 8 by 8 cells is still binned; 9 by 8 makes 72 and goes wide. This is
        // settled before the area is counted, so the filling pass skips it too.
        if (spanned > kMostCellsAnArea) {
            states_[slot] = State::Wide;
            wide_.push_back(slot);
            continue;
        }
        // Counts are stored one place ahead so that the running sum below turns them into starts:
        // counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
        eachCell(slot, [&](std::size_t cell) { ++cellStarts_[cell + 1]; });
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        cellStarts_[cell + 1] += cellStarts_[cell];
    }
    cellSlots_.resize(cellStarts_[cells]);
    // The next place to write in each cell, kept as a copy because cellStarts_ must still hold the
    // starts for look-ups.
    std::vector<std::uint32_t> filled(cellStarts_.begin(), cellStarts_.end() - 1);
    for (std::uint32_t slot = 0; slot < areas_.size(); ++slot) {
        if (states_[slot] == State::Binned) {
            eachCell(slot, [&](std::size_t cell) { cellSlots_[filled[cell]++] = slot; });
        }
    }
}

int HitAreaGrid::column(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - originX_) / cellSide_)), 0, columns_ - 1);
}

int HitAreaGrid::row(float y) const {
    return std::clamp(static_cast<int>(std::floor((y - originY_) / cellSide_)), 0, rows_ - 1);
}

long HitAreaGrid::cellAt(Vec2 world) const {
    // Without cells, cellStarts_ is empty and must not be indexed.
    if (columns_ == 0) {
        return -1;
    }
    const float x = (world.x - originX_) / cellSide_;
    const float y = (world.y - originY_) / cellSide_;
    // Outside the span of every binned area (or not a number): none of them holds the point.
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(columns_) && y < static_cast<float>(rows_))) {
        return -1;
    }
    // The test above also keeps out NaN and huge values, for which the cast to int in row and
    // column would be undefined.
    return long{row(world.y)} * columns_ + column(world.x);
}

}  // namespace platform
