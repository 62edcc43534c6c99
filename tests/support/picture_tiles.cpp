/*
 * Loads a bundled picture and scans it column by column, stopping at the first pixel isTilePixel
 * accepts.
 */
#include "support/picture_tiles.hpp"

#include <stdexcept>

#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"

std::pair<int, int> firstTileOf(const std::string& picture) {
    const platform::Resources resources(TILEPAINT_ASSETS);
    const platform::SpritePtr sprite = resources.loadSprite(picture);
    const platform::Texture& image = *sprite->texture();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isTilePixel(image.getPixel(x, y))) {
                return {x, y};
            }
        }
    }
    // Reached only when no pixel is a tile, so callers get a valid position or an exception.
    throw std::runtime_error(picture + " has no tiles");
}
