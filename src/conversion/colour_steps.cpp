/*
 * Colour arithmetic on channels from 0 to 1, with white as the reference point.
 */
#include "conversion/colour_steps.hpp"

#include <cmath>

platform::Color rounded(platform::Color c) {
    return {platform::channelByte(c.r) / 255.0f, platform::channelByte(c.g) / 255.0f,
            platform::channelByte(c.b) / 255.0f, 1};
}

float squaredFromWhite(platform::Color c) {
    return (1 - c.r) * (1 - c.r) + (1 - c.g) * (1 - c.g) + (1 - c.b) * (1 - c.b);
}

platform::Color darkenedTo(platform::Color c, float target) {
    const float squared = squaredFromWhite(c);
    if (squared >= target) {
        return c;
    }
    // With v = white - c: |v + k (1, 1, 1)|² = target, solved for the positive k.
    const float sum = 3 - c.r - c.g - c.b;
    // White with target 0.03 has sum 0, so k = sqrt(0.09) / 3 = 0.1 and each channel becomes 0.9.
    const float k = (-sum + std::sqrt(sum * sum - 3 * (squared - target))) / 3;
    return {c.r - k, c.g - k, c.b - k, c.a};
}
