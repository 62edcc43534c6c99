#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// RGBA, four floats from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    friend bool operator==(Color, Color) = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

// A channel as an 8-bit image stores it: clamped to 0..1 and rounded; NaN is 0.
inline std::uint8_t channelByte(float channel) {
    // Written so that NaN lands on 0 rather than reaching lround.
    if (!(channel > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::fmin(channel, 1.0f) * 255.0f));
}

}  // namespace platform
