#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// The rectangle of a UI element in canvas units (the canvas is laid out on a 540 x 960
// reference): anchors and pivot as fractions of the parent's rectangle, a size, and the
// offset of the pivot from the anchor point.
class LayoutRect : public ComponentOf<LayoutRect> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 anchoredPosition;
};

}  // namespace platform
