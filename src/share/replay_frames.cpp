/*
 * Holds the pixel and timing sums of a replay. A caller starts from replayStartImage and moves
 * forward with revealTiles, which leaves apply() to the caller.
 */
#include "share/replay_frames.hpp"

#include <algorithm>
#include <cmath>

platform::Texture replayStartImage(const platform::Texture& finished,
                                   const platform::Texture& start, std::span<const TileAt> order) {
    platform::Texture image = finished;
    for (const TileAt tile : order) {
        image.setPixel(tile.x, tile.y, start.getPixel(tile.x, tile.y));
    }
    image.apply();
    return image;
}

std::size_t tilesShownAt(double seconds, double total, std::size_t count) {
    // For times from 0 up, this also keeps a total of 0 away from the division below.
    if (seconds >= total) {
        return count;
    }
    const double share = std::max(seconds, 0.0) / total;
    // Rounds down, so a tile shows only once its time has fully come: 50.4 tiles due means 50.
    return std::min(count,
                    static_cast<std::size_t>(std::floor(share * static_cast<double>(count))));
}

void revealTiles(platform::Texture& image, const platform::Texture& finished,
                 std::span<const TileAt> order, std::size_t from, std::size_t to) {
    // The end is exclusive, so one call's `to` serves as the next call's `from`; it must not
    // exceed the order's size.
    for (std::size_t i = from; i < to; ++i) {
        const TileAt tile = order[i];
        image.setPixel(tile.x, tile.y, finished.getPixel(tile.x, tile.y));
    }
}
