#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/color.hpp"

namespace platform {

// A float colour as SDL's 8-bit channels, clamped.
inline SDL_Color toSdlColor(Color color) {
    auto channel = [](float value) {
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// The product of two 8-bit colours, as a texture's colour tinted.
inline SDL_Color multiply(SDL_Color a, SDL_Color b) {
    auto channel = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
