#pragma once

#include <memory>

#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"
#include "platform/image/texture.hpp"

namespace platform {

// A rectangle of a texture (in its pixels) drawn as one picture. The pivot is relative to the
// rectangle: (0, 0) its lower-left corner, (0.5, 0.5) its centre, (1, 1) its upper-right corner.
class Sprite {
public:
    // Throws std::invalid_argument for no texture, a rectangle that is empty or reaches outside
    // the texture, or pixelsPerUnit not above 0.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                          float pixelsPerUnit = 100);
    // The whole texture, pivot at its centre (throws as create does).
    static std::shared_ptr<Sprite> wholeOf(std::shared_ptr<Texture> texture,
                                           float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit);

    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
