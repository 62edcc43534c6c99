#pragma once

#include <cmath>

namespace platform {

// std::round, half-way cases away from zero, without the library call it becomes on a plain
// x86-64 build: the world drawer snaps every edge of thousands of sprites and labels a frame.
// Inside int's range the whole part is cut off exactly, and so is what is left of the value;
// anything else (huge, infinite, not a number) goes to std::round itself.
inline float roundedPixel(float value) {
    constexpr float kLargestCut = 2147483520.0f;  // the largest float below 2^31
    if (!(std::fabs(value) <= kLargestCut)) {
        return std::round(value);
    }
    const auto whole = static_cast<float>(static_cast<int>(value));
    const float rest = value - whole;
    if (rest >= 0.5f) {
        return whole + 1;
    }
    if (rest <= -0.5f) {
        return whole - 1;
    }
    return std::copysign(whole, value);  // -0.3 rounds to -0, as std::round has it
}

}  // namespace platform
