#pragma once

#include <optional>

#include "conversion/picture_pair.hpp"
#include "platform/image/png_codec.hpp"

// One picture ready for the game, as the photo import makes them too.
using ConvertedPicture = PicturePair;

// The most colours a picture of the set has: 16 keeps its images at 4 bits a pixel.
inline constexpr std::size_t kSetColours = 16;

// Converts an RGBA emoji image; nothing when it would make a poor picture (fewer than 2 colours
// or fewer than 400 tiles).
std::optional<ConvertedPicture> convertPicture(const platform::PixelBuffer& source);
