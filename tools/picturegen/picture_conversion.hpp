#pragma once

#include <optional>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/image/png_codec.hpp"

// One picture ready for the game: the coloured reference image (background pure white, every
// tile exactly its palette colour) and the grey start image, both opaque RGB of the same size.
struct ConvertedPicture {
    platform::PixelBuffer coloured;
    platform::PixelBuffer grey;
    std::vector<platform::Color> palette;
    int tileCount = 0;
};

// Converts an RGBA emoji image; nothing when it would make a poor picture (fewer than 2 colours
// or fewer than 400 tiles).
std::optional<ConvertedPicture> convertPicture(const platform::PixelBuffer& source);
