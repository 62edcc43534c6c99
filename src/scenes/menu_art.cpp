#include "scenes/menu_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/color.hpp"
#include "platform/image/texture.hpp"
#include "scenes/night_look.hpp"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 200;
constexpr float kRadius = 44;
constexpr float kRim = 7;

// Coral, amber, green, blue and violet: one per category, in order, Mine last.
constexpr std::array<platform::Color, 5> kCategoryColours{{
    {0.98f, 0.50f, 0.45f, 1},
    {0.99f, 0.72f, 0.30f, 1},
    {0.45f, 0.80f, 0.50f, 1},
    {0.40f, 0.65f, 0.98f, 1},
    {0.72f, 0.55f, 0.95f, 1},
}};

// Signed distance from (x, y) to the edge of the rounded rectangle filling the texture:
// negative inside.
float roundedDistance(float x, float y) {
    const float halfW = kWidth / 2.0f;
    const float halfH = kHeight / 2.0f;
    const float qx = std::fabs(x - halfW) - (halfW - kRadius);
    const float qy = std::fabs(y - halfH) - (halfH - kRadius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - kRadius;
}

platform::Color mix(platform::Color a, platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// One button picture; coverage from the distance gives smooth edges at any scale. A button not
// current has a rim of its colour around an inside of the colour mixed into `ground`: pale by
// day, dark at night.
platform::SpritePtr drawTile(platform::Color colour, bool current,
                             platform::Color ground = platform::Color::white()) {
    const platform::Color pale = mix(colour, ground, 0.82f);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float d =
                roundedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            platform::Color c = colour;
            if (!current) {
                // A rim of the category's colour around a pale inside.
                c = mix(pale, colour, std::clamp(d + kRim + 0.5f, 0.0f, 1.0f));
            } else {
                // A soft light towards the top edge.
                c = mix(colour, platform::Color::white(),
                        0.18f * static_cast<float>(y) / static_cast<float>(kHeight));
            }
            const std::size_t at = static_cast<std::size_t>((y * kWidth + x) * 4);
            pixels[at] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            pixels[at + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            pixels[at + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            pixels[at + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    auto texture = std::make_shared<platform::Texture>(kWidth, kHeight);
    texture->setPixels(kWidth, kHeight, std::move(pixels));
    texture->apply();
    return platform::Sprite::wholeOf(texture);
}

}  // namespace

const std::vector<platform::SpritePtr>& categoryButtonArt() {
    // Drawn once a run: every return to the menu sets up the scene again.
    static const std::vector<platform::SpritePtr> art = [] {
        std::vector<platform::SpritePtr> drawn;
        for (const platform::Color& colour : kCategoryColours) {
            drawn.push_back(drawTile(colour, true));
            drawn.push_back(drawTile(colour, false));
        }
        return drawn;
    }();
    return art;
}

const std::vector<platform::SpritePtr>& nightCategoryButtonArt() {
    static const std::vector<platform::SpritePtr> art = [] {
        const std::vector<platform::SpritePtr>& day = categoryButtonArt();
        std::vector<platform::SpritePtr> drawn;
        for (std::size_t b = 0; b < kCategoryColours.size(); ++b) {
            drawn.push_back(day[2 * b]);
            drawn.push_back(drawTile(kCategoryColours[b], false, kNightPanel));
        }
        return drawn;
    }();
    return art;
}
