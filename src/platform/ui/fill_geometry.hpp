#pragma once

#include <vector>

#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// A corner of a filled shape: its position, and where it lies in the unfilled rectangle
// (0..1 from the lower-left corner), which maps it into the sprite.
struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

// Triangles (three vertices each) covering the shown part of `rect` for a fill amount, which is
// clamped to 0..1; nothing for 0. Appended to `out`, which keeps its capacity between frames.
//
// Horizontal: the part from the left edge, amount times the width.
void horizontalFill(Rect rect, float amount, std::vector<FillVertex>& out);
// Radial 360: the sector clockwise from the top centre; the angle is measured in the
// rectangle's own proportions, so a quarter ends at the right edge's middle and an eighth at
// the upper-right corner whatever the rectangle's shape.
void radialFill(Rect rect, float amount, std::vector<FillVertex>& out);

}  // namespace platform
