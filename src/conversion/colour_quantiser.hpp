#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/color.hpp"

// Reduces a picture's tile colours to a palette the game reads back unchanged: every pair of
// entries is at least 0.21 apart in the game's weighted metric (its match limit is 0.2), so each
// tile keeps its own entry and the game's scan finds exactly these colours.
struct QuantisedColours {
    std::vector<platform::Color> palette;  // colours rounded to 8-bit steps, opaque
    std::vector<int> entryOfPixel;         // palette index of each input pixel
};

// The most colours the quantiser starts from, and so the most it can give.
inline constexpr std::size_t kMostQuantisedColours = 24;

// pixels: the tile pixels of one picture, opaque, none of them background. The palette has at
// most maxColours entries (and never more than kMostQuantisedColours).
QuantisedColours quantiseColours(const std::vector<platform::Color>& pixels,
                                 std::size_t maxColours);
