#pragma once

#include <memory>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace platform {

class Sprite;

// Draws a sprite in the world at its object's position and scale, multiplied by a tint.
// Farther objects (greater z) are drawn first; equal z by sorting order.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    static constexpr bool kPerFrame = false;
    // First, in the four bytes the component's own fields leave free: a tile has two of these.
    int sortingOrder = 0;
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
};

}  // namespace platform
