/*
 * Lists the active sprite renderers and 3D text labels, and answers which of them may touch a
 * rectangle of the world. refresh relists them when the engine's structure count differs and
 * rereads their placements when something moved; it has to come before near, which never relists.
 * Unless near returns everything, it gathers the grid cells round the rectangle, filing the
 * drawables anew if they moved. Answers are ascending indices into the list and may include
 * drawables outside the rectangle. A new listing voids both placements and grid.
 */
#include "platform/render/internal/world_drawables.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"

namespace platform {

namespace {

// A drawable wider or taller than this part of everything's extent (the picture under its
// tiles) is looked at every time rather than filed in a cell.
constexpr float kLargestFiledPart = 1.0f / 8;
// Grids finer than this many drawables a cell cost more to walk than they save.
constexpr std::size_t kDrawablesPerCell = 4;
// Reached at 128 * 128 * 4 = 65536 filed drawables; beyond that the cells fill up instead of
// multiplying.
constexpr int kMostCellsAcross = 128;
// Drawables under more roots than this are taken to have moved whenever anything has.
constexpr std::size_t kMostRootsWatched = 32;

// Relies on list setting exactly one of the two pointers.
const SceneObject& objectOf(const WorldDrawables::Drawable& drawable) {
    return drawable.sprite != nullptr ? drawable.sprite->sceneObject()
                                      : drawable.label->sceneObject();
}

}  // namespace

void WorldDrawables::refresh(const Engine& engine) {
    if (!listed_ || listedAt_ != engine.structureChangeCount()) {
        list(engine);
    }
    // After list, which clears placed_, so that placements_ is resized and refilled to match the
    // new list.
    place(engine);
}

void WorldDrawables::place(const Engine& engine) {
    // An early return leaves placedAt_ as it was, which stays right: the roots are still compared
    // with the moment the placements were read.
    if (placed_ && unmovedSince(engine, placedAt_)) {
        return;
    }
    placements_.resize(drawables_.size());
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        const SceneObject& object = objectOf(drawables_[i]);
        placements_[i] = {object.position(), object.lossyScale()};
    }
    placed_ = true;
    placedAt_ = engine.changeCount();
}

void WorldDrawables::list(const Engine& engine) {
    drawables_.clear();
    roots_.clear();
    manyRoots_ = false;
    const SceneObject* lastParent = nullptr;
    engine.forEachActive<Component>([&](const Component& component) {
        if (const auto* renderer = componentAs<SpriteRenderer>(component)) {
            drawables_.push_back({renderer, nullptr});
        } else if (const auto* label = componentAs<TextLabel3D>(component)) {
            drawables_.push_back({nullptr, label});
        } else {
            return;
        }
        // Neighbours mostly share a parent (a picture's tiles), whose root is known then.
        const SceneObject& object = component.sceneObject();
        const SceneObject* parent = object.parent().get();
        // A null parent is no match for lastParent: two parentless objects in a row are each their
        // own root.
        if (manyRoots_ || (parent != nullptr && parent == lastParent)) {
            return;
        }
        const SceneObject* root = &object;
        for (const SceneObject* above = parent; above != nullptr; above = above->parent().get()) {
            root = above;
        }
        lastParent = parent;
        if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) {
            roots_.push_back(root);
            // The 33rd distinct root sets this, and later ones are not gathered. roots_ is
            // incomplete from then on, so unmovedSince must test the flag before it relies on the
            // roots.
            manyRoots_ = roots_.size() > kMostRootsWatched;
        }
    });
    everything_.resize(drawables_.size());
    for (std::size_t i = 0; i < everything_.size(); ++i) {
        everything_[i] = static_cast<std::uint32_t>(i);
    }
    listed_ = true;
    ++listings_;
    listedAt_ = engine.structureChangeCount();
    indexed_ = false;
    placed_ = false;
}

// With stamp 100 and the engine at 105, roots last changed at 90 and 100 count as unmoved, while
// one changed at 103 does not. The roots are plain pointers from the last listing.
bool WorldDrawables::unmovedSince(const Engine& engine, std::uint64_t stamp) const {
    if (engine.changeCount() == stamp) {
        return true;
    }
    return !manyRoots_ &&
           std::all_of(roots_.begin(), roots_.end(), [stamp](const SceneObject* root) {
               return root->subtreeChangedAt() <= stamp;
           });
}

bool WorldDrawables::indexStands(const Engine& engine) const {
    return indexed_ && unmovedSince(engine, indexedAt_);
}

void WorldDrawables::index(const Engine& engine) {
    place(engine);
    constexpr float kUnknown = NAN;
    bounds_.resize(drawables_.size());
    // Inside out, so the first finite bounds replace it. If there are none, the limits below come
    // out as minus infinity and nothing is filed.
    Bounds whole{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        const Drawable& drawable = drawables_[i];
        const auto [at, scale] = placements_[i];
        Bounds& b = bounds_[i];
        b = {kUnknown, kUnknown, kUnknown, kUnknown};
        if (drawable.sprite != nullptr) {
            if (const Sprite* sprite = drawable.sprite->sprite.get()) {
                const Rect source = sprite->rect();
                const Vec2 pivot = sprite->pivot();
                const float width = source.width / sprite->pixelsPerUnit() * scale.x;
                const float height = source.height / sprite->pixelsPerUnit() * scale.y;
                const float left = at.x - pivot.x * width;
                const float bottom = at.y - pivot.y * height;
                // A negative scale swaps the edges, hence min and max. A width of -4 with pivot
                // 0.5 at x = 10 gives left = 12 and left + width = 8, stored as 8 to 12.
                b = {std::min(left, left + width), std::min(bottom, bottom + height),
                     std::max(left, left + width), std::max(bottom, bottom + height)};
            }
        } else if (!drawable.label->text.empty()) {
            // The same rough reach the drawer culls labels by.
            const float line = drawable.label->characterSize * std::fabs(scale.y);
            // Ten characters at a line height of 0.5 reach 5 to either side.
            const float reach = line * static_cast<float>(drawable.label->text.size());
            b = {at.x - reach, at.y - line, at.x + reach, at.y + line};
        }
        if (std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.bottom) &&
            std::isfinite(b.top)) {
            whole = {std::min(whole.left, b.left), std::min(whole.bottom, b.bottom),
                     std::max(whole.right, b.right), std::max(whole.top, b.top)};
        } else {
            // One infinite edge would make the whole extent infinite and spoil the size limits. As
            // NaN the drawable goes to large_ instead, like one without a sprite or with an empty
            // text.
            b = {kUnknown, kUnknown, kUnknown, kUnknown};
        }
    }
    // Which drawables are filed, and the extent of those.
    const float largestWidth = (whole.right - whole.left) * kLargestFiledPart;
    // In a world 80 by 40, a drawable is filed only if it is at most 10 wide and 5 tall.
    const float largestHeight = (whole.top - whole.bottom) * kLargestFiledPart;
    // Measured again over the filed drawables alone, so a large one doesn't stretch the grid past
    // them.
    area_ = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    float widest = 0;
    float tallest = 0;
    std::size_t filed = 0;
    large_.clear();
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        const Bounds& b = bounds_[i];
        const float width = b.right - b.left;
        const float height = b.top - b.bottom;
        // Unknown extents are NaN, which no comparison passes.
        if (!(width <= largestWidth && height <= largestHeight)) {
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        ++filed;
        widest = std::max(widest, width);
        tallest = std::max(tallest, height);
        area_ = {std::min(area_.left, b.left), std::min(area_.bottom, b.bottom),
                 std::max(area_.right, b.right), std::max(area_.top, b.top)};
    }
    // Cells at least as big as the biggest filed drawable, so one filed by its centre reaches no
    // further than the next cell.
    const auto across = static_cast<int>(std::clamp(
        std::sqrt(static_cast<double>(filed) / kDrawablesPerCell), 1.0, double{kMostCellsAcross}));
    // Extent 100 with a widest drawable of 8 allows 12.5, cut to 12 cells of about 8.3 each.
    // Rounding up would make cells narrower than the drawable and break the one-cell reach that
    // rangeOf counts on.
    auto cellsFor = [across](float extent, float biggest) {
        if (!(biggest > 0)) {
            return across;
        }
        return static_cast<int>(std::clamp(extent / biggest, 1.0f, static_cast<float>(across)));
    };
    // With nothing filed, area_ is still infinite and inside out, so a single empty cell is set
    // rather than computed.
    columns_ = filed == 0 ? 1 : cellsFor(area_.right - area_.left, widest);
    rows_ = filed == 0 ? 1 : cellsFor(area_.top - area_.bottom, tallest);
    // The floor keeps the divisions by cell size valid when all filed drawables have no extent
    // along an axis.
    cellWidth_ = filed == 0 ? 1 : std::max((area_.right - area_.left) / columns_, 1e-6f);
    cellHeight_ = filed == 0 ? 1 : std::max((area_.top - area_.bottom) / rows_, 1e-6f);
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellOf_.assign(drawables_.size(), -1);
    // Each count goes one slot late, so the running sum turns it into starts: counts 2, 0, 3 are
    // stored as 0, 2, 0, 3 and become 0, 2, 2, 5. Cell c then owns the items from cellStart_[c] up
    // to cellStart_[c + 1].
    cellStart_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        const Bounds& b = bounds_[i];
        const float width = b.right - b.left;
        const float height = b.top - b.bottom;
        // Has to be the same test as above: cellItems_ is sized by the number that passed it
        // there.
        if (!(width <= largestWidth && height <= largestHeight)) {
            continue;
        }
        // A centre right on the far edge would land one past the last column, so it is clamped
        // back.
        const int column = std::clamp(
            static_cast<int>(((b.left + b.right) / 2 - area_.left) / cellWidth_), 0, columns_ - 1);
        const int row = std::clamp(
            static_cast<int>(((b.bottom + b.top) / 2 - area_.bottom) / cellHeight_), 0, rows_ - 1);
        cellOf_[i] = row * columns_ + column;
        ++cellStart_[static_cast<std::size_t>(cellOf_[i]) + 1];
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        cellStart_[cell + 1] += cellStart_[cell];
    }
    cellItems_.resize(filed);
    // Borrows found_ for the next free slot of each cell, since cellStart_ must stay intact for
    // near. This overwrites the answer near gave before.
    std::vector<std::uint32_t>& next = found_;
    next.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        if (cellOf_[i] >= 0) {
            cellItems_[next[static_cast<std::size_t>(cellOf_[i])]++] =
                static_cast<std::uint32_t>(i);
        }
    }
    indexed_ = true;
    indexedAt_ = engine.changeCount();
}

WorldDrawables::CellRange WorldDrawables::rangeOf(Rect world) const {
    // A cell's drawables reach at most one cell beyond it.
    auto cellAt = [](float offset, float cell, int cells) {
        // Clamped before the cast, as a far-off view could exceed int. The limits leave room for
        // the widening by one: a view far to the left ends at column -1 and one far to the right
        // begins at columns_, both empty ranges.
        return static_cast<int>(
            std::clamp(std::floor(offset / cell), -2.0f, static_cast<float>(cells) + 1));
    };
    CellRange range;
    // With cells 10 wide, a view from 25 to 35 past the left edge covers columns 2 to 3 and is
    // widened to 1 to 4.
    range.firstColumn = std::max(cellAt(world.x - area_.left, cellWidth_, columns_) - 1, 0);
    range.lastColumn = std::min(
        cellAt(world.x + world.width - area_.left, cellWidth_, columns_) + 1, columns_ - 1);
    range.firstRow = std::max(cellAt(world.y - area_.bottom, cellHeight_, rows_) - 1, 0);
    range.lastRow =
        std::min(cellAt(world.y + world.height - area_.bottom, cellHeight_, rows_) + 1, rows_ - 1);
    const long long seen =
        static_cast<long long>(std::max(range.lastColumn - range.firstColumn + 1, 0)) *
        std::max(range.lastRow - range.firstRow + 1, 0);
    // Of 100 cells, 51 count as most and 50 do not.
    range.most = seen * 2 > static_cast<long long>(columns_) * rows_;
    return range;
}

// The result refers to a member, either everything_ or found_, so it holds only until the next
// call or relisting.
const std::vector<std::uint32_t>& WorldDrawables::near(const Engine& engine, Rect world) {
    if (!(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.width) &&
          std::isfinite(world.height))) {
        return everything_;
    }
    // Everything is right for any view, so while most of the world was in the last view a grid
    // is not worth making: a picture seen whole makes none when it opens or while tiles pulse.
    if (!indexStands(engine)) {
        // Asked only when the grid is stale; one that still stands is used whatever this says.
        if (mostInView_) {
            return everything_;
        }
        index(engine);
    }
    const CellRange range = rangeOf(world);
    if (range.most) {
        return everything_;
    }
    const int firstColumn = range.firstColumn;
    const int lastColumn = range.lastColumn;
    const int firstRow = range.firstRow;
    const int lastRow = range.lastRow;
    // Marked in a bit set and read back in order: cheaper than sorting the cells' lists.
    marks_.assign((drawables_.size() + 63) / 64, 0);
    // Drawable 70 is bit 6 of word 1. Marking one twice does no harm, so the order of the cells
    // doesn't matter.
    auto mark = [this](std::uint32_t i) { marks_[i / 64] |= std::uint64_t{1} << (i % 64); };
    for (const std::uint32_t i : large_) {
        mark(i);
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto cell = static_cast<std::size_t>(row * columns_);
        // Cells of a row lie next to each other in cellItems_, so one run covers all the columns.
        // For an empty column range both ends are the same start, and nothing is marked.
        for (std::uint32_t at = cellStart_[cell + static_cast<std::size_t>(firstColumn)];
             at < cellStart_[cell + static_cast<std::size_t>(lastColumn) + 1]; ++at) {
            mark(cellItems_[at]);
        }
    }
    found_.clear();
    for (std::size_t word = 0; word < marks_.size(); ++word) {
        // Takes the lowest set bit and clears it each time round: bits 2 and 6 of word 1 give 66,
        // then 70.
        for (std::uint64_t bits = marks_[word]; bits != 0; bits &= bits - 1) {
            found_.push_back(static_cast<std::uint32_t>(word * 64) +
                             static_cast<std::uint32_t>(std::countr_zero(bits)));
        }
    }
    return found_;
}

}  // namespace platform
