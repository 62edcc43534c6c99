/*
 * Reduces a decoded photo to one pixel per tile and paints a picture from a limited set of
 * colours. A large photo is first brought down to the working size, then scaled to the tile grid.
 * Pixels are laid over white, those that do not count as tiles are dropped, and the remaining
 * colours are quantised before painting.
 */
#include "conversion/picture_from_photo.hpp"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "colouring/palette.hpp"
#include "conversion/photo_error.hpp"

bool isOfferedDetail(int detail) {
    return std::find(kOfferedDetails.begin(), kOfferedDetails.end(), detail) !=
           kOfferedDetails.end();
}

std::string detailRefusal(int detail) {
    std::string offered;
    for (const int d : kOfferedDetails) {
        // Testing for the empty string first keeps a single offer free of " or "; offers of 10, 20
        // and 30 would read "10, 20 or 30".
        offered += (offered.empty()               ? ""
                    : d == kOfferedDetails.back() ? " or "
                                                  : ", ") +
                   std::to_string(d);
    }
    return "a picture has " + offered + " tiles on its long side, not " + std::to_string(detail);
}

// Keeps the proportions: 4000 x 3000 at detail 40 gives 40 x 30. A strip of 10000 x 100 would
// round to 0 on its short side, so at least 1 is kept. The longer side must be above zero, as it
// is the divisor.
PictureSize pictureSizeFor(int photoWidth, int photoHeight, int detail) {
    const int longSide = std::max(photoWidth, photoHeight);
    const int shortSide = std::min(photoWidth, photoHeight);
    const int scaled = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(shortSide) * detail / longSide)));
    return photoWidth >= photoHeight ? PictureSize{detail, scaled} : PictureSize{scaled, detail};
}

namespace {

// A wrong buffer is a caller's mistake and not a bad photo, hence std::invalid_argument instead of
// PhotoError.
void requireRgba(const platform::PixelBuffer& photo) {
    if (photo.channels != 4 || photo.width <= 0 || photo.height <= 0 ||
        photo.bytes.size() != static_cast<std::size_t>(photo.width) * photo.height * 4) {
        throw std::invalid_argument("a photo is made into a picture from a whole RGBA image");
    }
}

// The box filter averages each tile's area; in linear light, with colours weighted by their
// alpha, so a dark edge or a transparent border does not bleed into its neighbours.
std::vector<std::uint8_t> scaled(const platform::PixelBuffer& photo, PictureSize size) {
    constexpr int kAlphaChannel = 3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size.width) * size.height * 4);
    // The zero strides tell stb that rows are packed, and the zero flags that the colours are not
    // premultiplied by alpha.
    if (stbir_resize_uint8_generic(photo.bytes.data(), photo.width, photo.height, 0, out.data(),
                                   size.width, size.height, 0, 4, kAlphaChannel, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_SRGB,
                                   nullptr) == 0) {
        throw PhotoError("The image could not be scaled down");
    }
    return out;
}

}  // namespace

platform::PixelBuffer workingCopy(const platform::PixelBuffer& photo) {
    requireRgba(photo);
    if (std::max(photo.width, photo.height) <= kWorkingSide) {
        return photo;
    }
    const PictureSize size = pictureSizeFor(photo.width, photo.height, kWorkingSide);
    return {size.width, size.height, 4, scaled(photo, size)};
}

PicturePair makePictureFromPhoto(const platform::PixelBuffer& photo, int detail) {
    if (!isOfferedDetail(detail)) {
        throw std::invalid_argument(detailRefusal(detail));
    }
    requireRgba(photo);
    if (std::max(photo.width, photo.height) > kWorkingSide) {
        // Recurses once at most: the working copy's long side is exactly kWorkingSide, so the
        // second call passes this test.
        return makePictureFromPhoto(workingCopy(photo), detail);
    }
    const PictureSize size = pictureSizeFor(photo.width, photo.height, detail);
    const std::vector<std::uint8_t> tiles = scaled(photo, size);

    // The two lists run in step: entry k of one is the tile's index, row by row, and entry k of
    // the other its colour.
    std::vector<std::size_t> tilePixels;
    std::vector<platform::Color> tileColours;
    for (std::size_t i = 0; i < tiles.size() / 4; ++i) {
        const platform::Color c = overWhite(&tiles[i * 4]);
        if (isTilePixel(c)) {
            tilePixels.push_back(i);
            tileColours.push_back(c);
        }
    }
    // A photo whose pixels all fail isTilePixel stops here, before quantising an empty list.
    if (tilePixels.empty()) {
        throw PhotoError("This image has nothing to colour");
    }
    return paintPicturePair(size.width, size.height, tilePixels,
                            quantiseColours(tileColours, kPhotoColours));
}
