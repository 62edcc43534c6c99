#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversion/colour_quantiser.hpp"
#include "platform/core/color.hpp"
#include "platform/image/png_codec.hpp"

// How any image becomes a picture of the game, shared by the picture-set generator and the
// photo import: the coloured reference image (background pure white, every tile exactly its
// palette colour) and the grey start image, both opaque RGB of the same size.
struct PicturePair {
    platform::PixelBuffer coloured;
    platform::PixelBuffer grey;
    std::vector<platform::Color> palette;
    int tileCount = 0;
};

// An RGBA pixel put on white, rounded to 8-bit steps.
platform::Color overWhite(const std::uint8_t* rgba);

// The light grey a tile of colour `entry` shows before it is coloured: never within the game's
// restore tolerance of the colour itself.
platform::Color startGrey(platform::Color entry);

// The pair of a width x height picture whose tiles are the pixels tilePixels (indices in scan
// order, top row first), quantised pixel t to entry quantised.entryOfPixel[t]; every other pixel
// is background.
PicturePair paintPicturePair(int width, int height, const std::vector<std::size_t>& tilePixels,
                             const QuantisedColours& quantised);
