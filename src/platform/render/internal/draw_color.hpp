#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/core/color.hpp"
#include "platform/image/pixel_order.hpp"

namespace platform {

// A float colour as SDL's 8-bit channels, clamped, halves rounded up. Worked out without a
// call to the maths library, which showed in frames of thousands of coloured items.
inline SDL_Color toSdlColor(Color color) {
    auto channel = [](float value) -> Uint8 {
        if (!(value > 0)) {  // NaN too
            return 0;
        }
        if (value >= 1) {
            return 255;
        }
        const float scaled = value * 255;
        const int whole = static_cast<int>(scaled);
        // Exact: a float less its whole part loses no bits.
        return static_cast<Uint8>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// The product of two 8-bit colours, as a texture's colour tinted.
inline SDL_Color multiply(SDL_Color a, SDL_Color b) {
    auto channel = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// A colour with its channels named as the engine packs a pixel, from the top byte down: alpha,
// then the channels of bits 16, 8 and 0, so red and blue change places in an Abgr frame. Given
// what it made it gives the colour back, so it also turns a pixel unpacked that way into its
// colour.
constexpr SDL_Color inPackingOrder(SDL_Color color, PixelOrder order) {
    return order == PixelOrder::Abgr ? SDL_Color{color.b, color.g, color.r, color.a} : color;
}

// A colour as one pixel of a frame of the given order.
constexpr std::uint32_t packedPixel(SDL_Color color, PixelOrder order) {
    const SDL_Color packed = inPackingOrder(color, order);
    return std::uint32_t{packed.a} << 24 | std::uint32_t{packed.r} << 16 |
           std::uint32_t{packed.g} << 8 | packed.b;
}

// The colour of one pixel of a frame of the given order.
constexpr SDL_Color colorOfPixel(std::uint32_t pixel, PixelOrder order) {
    return inPackingOrder({static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
                           static_cast<Uint8>(pixel), static_cast<Uint8>(pixel >> 24)},
                          order);
}

inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
