#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// The rectangle of a UI element in canvas units (the canvas is laid out on a 540 x 960
// reference): anchors and pivot as fractions of the parent's rectangle, a size, and the
// offset of the pivot from the anchor point.
//
// Size: along an axis whose two anchors are equal, `size` is the element's size; where the
// anchors differ, the element spans that part of the parent plus `size` (so {0, 0} with anchors
// 0 and 1 fills the parent). rect() gives the laid-out result.
//
// Position: the object's local position is the pivot's place relative to the parent's pivot, in
// the parent's units, as for any scene object. The layout (every frame, before the pointer and
// before drawing) keeps it and anchoredPosition in step: when code has moved the object
// (set its local or world position) since the last layout, anchoredPosition is recomputed from
// where it now stands; otherwise the object is placed from anchoredPosition. So either may be
// set; when both change in the same frame the local position wins. A copy from a template
// keeps the position it is given.
class LayoutRect : public ComponentOf<LayoutRect> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    // The rectangle children are laid out in: its size and pivot in the parent's own units.
    struct Frame {
        Vec2 size;
        Vec2 pivot;
    };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 anchoredPosition;

    enum class Edge { Left, Right, Bottom, Top };

    // The laid-out size in the element's own units.
    Vec2 rectSize() const;
    // The size it takes in a parent of this size.
    Vec2 sizeIn(Vec2 parentSize) const;
    // The laid-out rectangle in the element's own units, relative to its pivot: x, y is the
    // lower-left corner.
    Rect rect() const;

    // Places the element against an edge of its parent: both anchors of that axis move to the
    // edge, the element is `extent` long along the axis and `inset` away from the edge. Takes
    // effect at once.
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float extent);

    // Writes the local position from the layout (see the class comment). Called by the layout
    // pass from the canvas down; exposed so code can place an element without waiting a frame.
    void applyLayout();
    // The same, in a parent frame the caller already knows (the layout pass, from the canvas
    // down).
    void applyLayout(const Frame& parent);

private:
    friend class UiLayoutPass;
    // Where the element and everything below it reached at its last layout, relative to its
    // position, in its own units; a copy starts without one.
    struct Reach {
        Reach() = default;
        Reach(const Reach&) {}
        Reach& operator=(const Reach&) { return *this; }
        bool known = false;
        Rect area;
        std::uint64_t at = 0;  // the branch's change stamp then
        Vec2 size;             // the element's size then
    };

    // The anchor point in the parent's units, relative to the parent's pivot.
    Vec2 anchorReference(const Frame& parent) const;
    Vec2 parentSize() const;

    Vec3 laidOutPosition_;  // the local position the last layout wrote
    Reach reach_;
};

}  // namespace platform
