/*
 * Turns a list of tile pixels and their palette assignment into two matching images, one coloured
 * and one grey. Both start as opaque white RGB, so a pixel not listed as a tile stays background.
 * Each palette entry gets one grey, worked out once, and each tile writes its entry's colour and
 * that grey at the same position.
 */
#include "conversion/picture_pair.hpp"

#include <cmath>

#include "conversion/colour_steps.hpp"

namespace {

using platform::Color;

constexpr float kGreyBase = 0.60f;
constexpr float kGreyRange = 0.32f;
// Greys this near their colour in every channel are moved away, with room to spare over the
// game's 0.01.
constexpr float kGreyClearance = 0.012f;
constexpr float kGreyShift = -0.04f;

void put(platform::PixelBuffer& image, std::size_t pixel, Color c) {
    std::uint8_t* out = &image.bytes[pixel * 3];
    out[0] = platform::channelByte(c.r);
    out[1] = platform::channelByte(c.g);
    out[2] = platform::channelByte(c.b);
}

platform::PixelBuffer whiteImage(int width, int height) {
    platform::PixelBuffer image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.bytes.assign(static_cast<std::size_t>(width) * height * 3, 255);
    return image;
}

}  // namespace

// A fully transparent pixel comes out white whatever its RGB bytes hold; black at alpha 128 gives
// about 0.498 in each channel before rounding.
Color overWhite(const std::uint8_t* rgba) {
    const float a = rgba[3] / 255.0f;
    const auto over = [a](std::uint8_t v) { return v / 255.0f * a + (1 - a); };
    return rounded({over(rgba[0]), over(rgba[1]), over(rgba[2]), 1});
}

Color startGrey(Color entry) {
    const float luminance = 0.299f * entry.r + 0.587f * entry.g + 0.114f * entry.b;
    float level = kGreyBase + kGreyRange * luminance;
    const auto near = [&entry](float g) {
        const Color grey = rounded({g, g, g, 1});
        return std::fabs(grey.r - entry.r) < kGreyClearance &&
               std::fabs(grey.g - entry.g) < kGreyClearance &&
               std::fabs(grey.b - entry.b) < kGreyClearance;
    };
    // Only light, nearly neutral entries can land near their own grey. For 0.88 in each channel
    // the level is 0.6 + 0.32 * 0.88 = 0.8816, within 0.012, and moves to 0.8416.
    if (near(level)) {
        level += kGreyShift;
    }
    return rounded({level, level, level, 1});
}

PicturePair paintPicturePair(int width, int height, const std::vector<std::size_t>& tilePixels,
                             const QuantisedColours& quantised) {
    PicturePair picture;
    picture.coloured = whiteImage(width, height);
    picture.grey = whiteImage(width, height);
    picture.palette = quantised.palette;
    picture.tileCount = static_cast<int>(tilePixels.size());
    std::vector<Color> greys;
    greys.reserve(quantised.palette.size());
    for (const Color& entry : quantised.palette) {
        greys.push_back(startGrey(entry));
    }
    for (std::size_t t = 0; t < tilePixels.size(); ++t) {
        // t counts tiles, not image pixels: entryOfPixel must run parallel to tilePixels, and its
        // values must be valid palette indices.
        const int entry = quantised.entryOfPixel[t];
        put(picture.coloured, tilePixels[t], quantised.palette[entry]);
        put(picture.grey, tilePixels[t], greys[entry]);
    }
    return picture;
}
