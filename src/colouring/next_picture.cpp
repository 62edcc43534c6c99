/*
 * Chooses the next picture to open by comparing loaded images pixel by pixel. pictureFinished
 * rebuilds the palette from the coloured image and holds each tile's progress pixel against its
 * entry, stopping at the first mismatch. nextUnfinishedPicture applies that test to the other
 * loaded pictures in turn.
 */
#include "colouring/next_picture.hpp"

#include <algorithm>

#include "catalogue/create_ui.hpp"
#include "colouring/palette.hpp"

bool pictureFinished(const platform::Texture& coloured, const platform::Texture& progress) {
    const auto pixelAt = [&coloured](int x, int y) { return coloured.getPixel(x, y); };
    const std::vector<platform::Color> palette =
        buildPalette(coloured.width(), coloured.height(), pixelAt);
    for (int x = 0; x < coloured.width(); ++x) {
        for (int y = 0; y < coloured.height(); ++y) {
            const platform::Color c = coloured.getPixel(x, y);
            if (!isTilePixel(c)) {
                continue;
            }
            // buildPalette has seen this same pixel, so some entry lies within the match limit and
            // the index is not -1.
            const int entry = matchPaletteEntry(palette, c);
            if (!matchesWithinTolerance(progress.getPixel(x, y),
                                        palette.at(static_cast<std::size_t>(entry)))) {
                return false;
            }
        }
    }
    return true;
}

std::optional<int> nextUnfinishedPicture(CreateUI& menu, int c, int after) {
    const std::vector<HeldSprite>& coloured = menu.coloredOf(c);
    const std::vector<HeldSprite>& progress = menu.grayOf(c);
    // The two lists may differ in length, so only indexes present in both are searched.
    const int loaded = static_cast<int>(std::min(coloured.size(), progress.size()));
    for (int step = 1; step < loaded; ++step) {
        // With 5 pictures loaded and `after` 3 the order is 4, 0, 1, 2. With none or one loaded
        // the loop body does not run, so there is no division by 0.
        const int n = (after + step) % loaded;
        const auto entry = static_cast<std::size_t>(n);
        if (!coloured[entry] || !progress[entry]) {
            continue;
        }
        if (!pictureFinished(*coloured[entry].sprite()->texture(),
                             *progress[entry].sprite()->texture())) {
            return n;
        }
    }
    return std::nullopt;
}
