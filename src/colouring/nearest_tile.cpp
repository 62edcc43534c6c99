/*
 * Finds the closest tile still to colour in one pass over the list. It compares squared distances
 * in x and y, which rank the tiles as true distances would without a square root.
 */
#include "colouring/nearest_tile.hpp"

#include <limits>

#include "colouring/tile.hpp"

const Tile* nearestUncolouredTile(std::span<const platform::Ref<Tile>> tiles, int colour,
                                  platform::Vec3 from) {
    const Tile* nearest = nullptr;
    float nearestSquared = std::numeric_limits<float>::infinity();
    for (const platform::Ref<Tile>& ref : tiles) {
        const Tile* tile = ref.get();
        if (tile == nullptr || tile->isColored || tile->colorNumber != colour) {
            continue;
        }
        const float dx = static_cast<float>(tile->x) - from.x;
        const float dy = static_cast<float>(tile->y) - from.y;
        const float squared = dx * dx + dy * dy;
        // Strictly less, so the earlier of two equally near tiles stays: from (0, 0), a tile at
        // (3, 4) gives 25 and a later one at (5, 0) does not replace it.
        if (squared < nearestSquared) {
            nearest = tile;
            nearestSquared = squared;
        }
    }
    return nearest;
}
