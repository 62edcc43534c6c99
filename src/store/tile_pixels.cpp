/*
 * Judges pixels by fixed limits on their float channels.
 */
#include "store/tile_pixels.hpp"

#include <cmath>

namespace {

constexpr float kBackgroundLimit = 0.075f;
constexpr float kRestoreTolerance = 0.01f;

}  // namespace

bool isTilePixel(platform::Color c) {
    const float dr = 1 - c.r;
    const float dg = 1 - c.g;
    const float db = 1 - c.b;
    // Grey 0.85 gives 3 * 0.0225 = 0.0675, background; grey 0.84 gives 3 * 0.0256 = 0.0768, a
    // tile.
    return dr * dr + dg * dg + db * db > kBackgroundLimit;
}

bool matchesWithinTolerance(platform::Color a, platform::Color b) {
    return std::fabs(a.r - b.r) < kRestoreTolerance && std::fabs(a.g - b.g) < kRestoreTolerance &&
           std::fabs(a.b - b.b) < kRestoreTolerance && std::fabs(a.a - b.a) < kRestoreTolerance;
}
