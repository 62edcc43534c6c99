/*
 * Paints small textures pixel by pixel and wraps each in a sprite one world unit across. Every
 * texture takes the same last step, squareSprite, which has to come after the pixels are set
 * because it applies them. The square and the border are built anew on each call, while the disc
 * is built once and shared.
 */
#include "scenes/scene_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Using the side in pixels as the sprite's scale keeps it one world unit wide at any texture
// resolution.
platform::SpritePtr squareSprite(int side, const std::shared_ptr<platform::Texture>& texture) {
    texture->apply();
    return platform::Sprite::wholeOf(texture, static_cast<float>(side));
}

platform::SpritePtr makeDiscSprite() {
    constexpr int kSide = 64;
    constexpr float kRadius = kSide / 2.0f;
    auto texture = std::make_shared<platform::Texture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The half samples each pixel at its centre: pixels 31 and 32 both lie 0.5 from the
            // middle at 32, so the disc is symmetric.
            const float distance = std::hypot(static_cast<float>(x) + 0.5f - kRadius,
                                              static_cast<float>(y) + 0.5f - kRadius);
            // One pixel of soft edge.
            const float alpha = std::clamp(kRadius - distance, 0.0f, 1.0f);
            texture->setPixel(x, y, {1, 1, 1, alpha});
        }
    }
    return squareSprite(kSide, texture);
}

}  // namespace

platform::SpritePtr whiteSquareSprite() {
    constexpr int kSide = 4;
    auto texture = std::make_shared<platform::Texture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            texture->setPixel(x, y, platform::Color::white());
        }
    }
    return squareSprite(kSide, texture);
}

platform::SpritePtr tileBorderSprite() {
    constexpr int kSide = 12;
    constexpr platform::Color kLine{0.62f, 0.62f, 0.65f, 1};
    // A new texture is all zero bytes: clear.
    auto texture = std::make_shared<platform::Texture>(kSide, kSide);
    // One pass paints all four edges; the corners are set twice in the same colour.
    for (int i = 0; i < kSide; ++i) {
        texture->setPixel(i, 0, kLine);
        texture->setPixel(i, kSide - 1, kLine);
        texture->setPixel(0, i, kLine);
        texture->setPixel(kSide - 1, i, kLine);
    }
    return squareSprite(kSide, texture);
}

platform::SpritePtr discSprite() {
    // Every colour button shows two, and its pixels never change: made once.
    static const platform::SpritePtr disc = makeDiscSprite();
    return disc;
}
