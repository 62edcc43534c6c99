#include "colouring/palette.hpp"

#include <cmath>

namespace {

constexpr float kBackgroundLimit = 0.075f;
constexpr float kMatchLimit = 0.2f;
constexpr float kRestoreTolerance = 0.01f;

}  // namespace

bool isTilePixel(platform::Color c) {
    const float dr = 1 - c.r;
    const float dg = 1 - c.g;
    const float db = 1 - c.b;
    return dr * dr + dg * dg + db * db > kBackgroundLimit;
}

float paletteDistance(platform::Color a, platform::Color b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db + da * da;
}

int matchPaletteEntry(const std::vector<platform::Color>& palette, platform::Color c) {
    float best = kMatchLimit;
    int index = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float distance = paletteDistance(palette[i], c);
        if (distance < best) {
            best = distance;
            index = static_cast<int>(i);
        }
    }
    return index;
}

bool matchesWithinTolerance(platform::Color a, platform::Color b) {
    return std::fabs(a.r - b.r) < kRestoreTolerance && std::fabs(a.g - b.g) < kRestoreTolerance &&
           std::fabs(a.b - b.b) < kRestoreTolerance && std::fabs(a.a - b.a) < kRestoreTolerance;
}

std::vector<platform::Color> buildPalette(
    int width, int height, const std::function<platform::Color(int x, int y)>& pixelAt) {
    std::vector<platform::Color> palette;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const platform::Color c = pixelAt(x, y);
            if (isTilePixel(c) && matchPaletteEntry(palette, c) < 0) {
                palette.push_back(c);
            }
        }
    }
    return palette;
}
