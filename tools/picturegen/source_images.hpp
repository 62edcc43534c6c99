#pragma once

#include "emoji_catalogue.hpp"
#include "platform/image/png_codec.hpp"

// The size of every source picture: the PNG sets' own, at which the SVG set is drawn too.
inline constexpr int kSourceSize = 64;

// Loads one motif's image from one set as 64 x 64 RGBA. Throws std::runtime_error naming the
// file when it is missing, does not decode or has another size.
platform::PixelBuffer loadSourceImage(const SourceFolders& folders, const Motif& motif,
                                      SourceSet set);
