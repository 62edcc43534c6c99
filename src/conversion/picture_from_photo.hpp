#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "conversion/picture_pair.hpp"
#include "platform/image/png_codec.hpp"

// The sizes of picture a photo can become, as tiles on its long side, and the one taken when
// none is chosen.
inline constexpr std::array<int, 5> kOfferedDetails{32, 48, 64, 96, 128};
inline constexpr int kDefaultDetail = 64;
// A photo keeps more of its colours than an emoji of the set.
inline constexpr std::size_t kPhotoColours = 24;

bool isOfferedDetail(int detail);
// Why a detail not offered is refused, naming those that are.
std::string detailRefusal(int detail);

// The picture's size in tiles: `detail` on the photo's long side, the short side in proportion
// (at least 1).
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};
PictureSize pictureSizeFor(int photoWidth, int photoHeight, int detail);

// The longest side worth keeping of a photo on its way to a picture: four pixels a tile at the
// largest detail.
inline constexpr int kWorkingSide = 4 * kOfferedDetails.back();

// The RGBA photo scaled down as makePictureFromPhoto scales it (areas averaged in linear light,
// colours weighted by alpha) to kWorkingSide on its long side, or a copy when it is no larger.
// makePictureFromPhoto takes every photo this way first, so a copy made once gives each detail's
// preview exactly as the photo itself would, without scaling the whole photo for each.
platform::PixelBuffer workingCopy(const platform::PixelBuffer& photo);

// The RGBA photo (rows top to bottom) made into a picture: scaled to pictureSizeFor by
// averaging areas with gamma-correct weights, put on white, near-white pixels made background
// (as the game's tile rule has it), the rest reduced to at most kPhotoColours colours; the
// images exactly as the built-in pictures' are. Throws PhotoError "This image has nothing to
// colour" when no tile is left, and std::invalid_argument for a detail not offered or an image
// that is not RGBA.
PicturePair makePictureFromPhoto(const platform::PixelBuffer& photo, int detail);
