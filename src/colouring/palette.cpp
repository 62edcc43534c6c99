#include "colouring/palette.hpp"

#include <algorithm>

namespace {

constexpr float kMatchLimit = 0.2f;

}  // namespace

float paletteDistance(platform::Color a, platform::Color b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db + da * da;
}

int matchPaletteEntry(const std::vector<platform::Color>& palette, platform::Color c) {
    // Every pixel of a picture is held against the palette: the distances of a run of entries
    // are worked out first, in a loop the compiler turns into vector arithmetic, and searched
    // after, with the same sums as paletteDistance and the first of equals winning. No distance
    // is below 0, so once an entry is the pixel's very colour (most pixels of a flat-coloured
    // picture) no later one can win.
    constexpr std::size_t kRun = 8;
    float distances[kRun];
    float best = kMatchLimit;
    int index = -1;
    for (std::size_t start = 0; start < palette.size() && best > 0; start += kRun) {
        const std::size_t count = std::min(kRun, palette.size() - start);
        const platform::Color* entries = palette.data() + start;
        for (std::size_t i = 0; i < count; ++i) {
            distances[i] = paletteDistance(entries[i], c);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (distances[i] < best) {
                best = distances[i];
                index = static_cast<int>(start + i);
            }
        }
    }
    return index;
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
