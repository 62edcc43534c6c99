#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;
class SceneObject;
class SpriteRenderer;
class TextLabel3D;

// The sprite renderers and 3D labels the world draws, in the engine's object order. The list is
// made again only when the engine's structure changes (objects or components made, destroyed,
// enabled, shown or re-parented), so a steady frame walks no objects. Where each one stands in
// the world is indexed in a coarse grid, made again when anything under the drawables' roots
// has moved (anything at all, when they stand under many roots), so a camera that sees a small
// part of a picture visits only what lies near it. The grid takes each drawable's extent as it
// was when the grid was made: a sprite or text swapped for a larger one is seen in full at the
// next move or change. Each drawable's place in the world (its object's world position and
// scale) is kept the same way, worked out again only when something under the roots has moved.
class WorldDrawables {
public:
    struct Drawable {
        const SpriteRenderer* sprite;  // one of the two
        const TextLabel3D* label;
    };
    struct Placement {
        Vec3 at;
        Vec3 scale;
    };

    void refresh(const Engine& engine);
    const std::vector<Drawable>& all() const { return drawables_; }
    // How many times the list has been made: what is kept by its indices is kept while this
    // stands.
    std::uint64_t listing() const { return listings_; }
    // The indices of all(), in order.
    const std::vector<std::uint32_t>& everything() const { return everything_; }
    // Where each of all() stands now, by the same index.
    const std::vector<Placement>& placements() const { return placements_; }
    // The indices into all() of the drawables that may reach into the world rectangle, in
    // order; every index when the rectangle takes in most of the grid.
    const std::vector<std::uint32_t>& near(const Engine& engine, Rect world);
    // How many drawables the last view showed: while that is most of them, a grid out of date
    // is not made again.
    void noteInView(std::size_t shown) { mostInView_ = 2 * shown > drawables_.size(); }

private:
    struct Bounds {
        float left, bottom, right, top;
    };
    // The cells a view takes in with their neighbours, and whether that is most of the grid.
    struct CellRange {
        int firstColumn = 0;
        int lastColumn = 0;
        int firstRow = 0;
        int lastRow = 0;
        bool most = false;
    };
    CellRange rangeOf(Rect world) const;
    void list(const Engine& engine);
    void place(const Engine& engine);
    void index(const Engine& engine);
    bool indexStands(const Engine& engine) const;
    // Whether nothing under the drawables' roots has moved since the engine's change count was
    // `stamp`.
    bool unmovedSince(const Engine& engine, std::uint64_t stamp) const;

    std::uint64_t listedAt_ = 0;
    std::uint64_t listings_ = 0;
    bool listed_ = false;
    std::vector<Drawable> drawables_;
    std::vector<Placement> placements_;
    bool placed_ = false;  // placements_ holds where the drawables listed now stood then
    std::uint64_t placedAt_ = 0;
    std::vector<const SceneObject*> roots_;
    bool manyRoots_ = false;
    bool indexed_ = false;  // the grid files the drawables listed now, where they are now
    bool mostInView_ = true;
    std::uint64_t indexedAt_ = 0;
    Bounds area_{};
    int columns_ = 0;
    int rows_ = 0;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    std::vector<std::uint32_t> cellStart_;  // each cell's first entry in cellItems_
    std::vector<std::uint32_t> cellItems_;
    std::vector<std::uint32_t> large_;  // too big for a cell, or of unknown extent
    std::vector<Bounds> bounds_;
    std::vector<std::int32_t> cellOf_;
    std::vector<std::uint32_t> everything_;
    std::vector<std::uint32_t> found_;
    std::vector<std::uint64_t> marks_;
};

}  // namespace platform
