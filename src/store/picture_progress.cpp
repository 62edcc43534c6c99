/*
 * Compares two equally sized textures pixel by pixel, the coloured one alone deciding which pixels
 * count, and turns the tallies into a percentage.
 */
#include "store/picture_progress.hpp"

#include <algorithm>

#include "platform/image/texture.hpp"
#include "store/tile_pixels.hpp"

int PictureProgress::percent() const {
    if (coloured <= 0 || tiles <= 0) {
        return 0;
    }
    // Widened before multiplying, as coloured * 100 would overflow a 32-bit int past about 21
    // million. 1 of 300 gives 0, raised to 1 below; 299 of 300 gives 99.
    const long long whole = static_cast<long long>(coloured) * 100 / tiles;
    return static_cast<int>(std::max(1LL, whole));
}

PictureProgress countProgress(const platform::Texture& coloured,
                              const platform::Texture& progress) {
    PictureProgress counted;
    if (coloured.width() != progress.width() || coloured.height() != progress.height()) {
        return counted;
    }
    for (int y = 0; y < coloured.height(); ++y) {
        for (int x = 0; x < coloured.width(); ++x) {
            const platform::Color tile = coloured.getPixel(x, y);
            if (!isTilePixel(tile)) {
                continue;
            }
            ++counted.tiles;
            if (matchesWithinTolerance(progress.getPixel(x, y), tile)) {
                ++counted.coloured;
            }
        }
    }
    return counted;
}
