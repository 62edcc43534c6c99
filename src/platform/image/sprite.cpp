/*
 * Builds sprites, each a checked rectangle of a shared texture with a pivot and a scale. The
 * constructor checks nothing and is private, so create is the one gate, and wholeOf passes through
 * it too. The rectangle is held to the texture's size at that moment; resizing the texture later
 * does not change it.
 */
#include "platform/image/sprite.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        throw std::invalid_argument("a sprite needs a texture");
    }
    // Every comparison is false for NaN, so a NaN rectangle is refused as well.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) {
        throw std::invalid_argument("sprite rectangle (" + std::to_string(rect.x) + ", " +
                                    std::to_string(rect.y) + ", " + std::to_string(rect.width) +
                                    ", " + std::to_string(rect.height) + ") is not inside the " +
                                    std::to_string(texture->width()) + " x " +
                                    std::to_string(texture->height()) + " texture");
    }
    // Negated rather than written as <= 0, so that NaN is refused along with zero and negative
    // values.
    if (!(pixelsPerUnit > 0)) {
        throw std::invalid_argument("sprite pixels per unit must be above 0, not " +
                                    std::to_string(pixelsPerUnit));
    }
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Sprite> Sprite::wholeOf(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // A null texture gets a placeholder rectangle, so that create can refuse it with its own
    // message instead of it being dereferenced here.
    const Rect whole = texture ? Rect{0, 0, static_cast<float>(texture->width()),
                                      static_cast<float>(texture->height())}
                               : Rect{};
    return create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

}  // namespace platform
