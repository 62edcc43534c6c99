#include "picture_conversion.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "colour_quantiser.hpp"
#include "colour_steps.hpp"
#include "colouring/palette.hpp"

namespace {

using platform::Color;

constexpr int kMinTiles = 400;
constexpr std::size_t kMinColours = 2;
// Source alpha from which a pixel belongs to the motif even where it is white.
constexpr float kMotifAlpha = 0.5f;
// Squared distance from white that white parts of a motif are darkened to: a light grey just past
// the game's background limit of 0.075.
constexpr float kWhitePartTarget = 0.095f;
constexpr float kGreyBase = 0.60f;
constexpr float kGreyRange = 0.32f;
// Greys this near their colour in every channel are moved away, with room to spare over the
// game's 0.01.
constexpr float kGreyClearance = 0.012f;
constexpr float kGreyShift = -0.04f;

Color overWhite(const std::uint8_t* rgba) {
    const float a = rgba[3] / 255.0f;
    const auto over = [a](std::uint8_t v) { return v / 255.0f * a + (1 - a); };
    return rounded({over(rgba[0]), over(rgba[1]), over(rgba[2]), 1});
}

void put(platform::PixelBuffer& image, std::size_t pixel, Color c) {
    std::uint8_t* out = &image.bytes[pixel * 3];
    out[0] = toByte(c.r);
    out[1] = toByte(c.g);
    out[2] = toByte(c.b);
}

platform::PixelBuffer whiteImage(int width, int height) {
    platform::PixelBuffer image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.bytes.assign(static_cast<std::size_t>(width) * height * 3, 255);
    return image;
}

// The light grey a tile of colour `entry` shows before it is coloured: never within the game's
// restore tolerance of the colour itself.
Color startGrey(Color entry) {
    const float luminance = 0.299f * entry.r + 0.587f * entry.g + 0.114f * entry.b;
    float level = kGreyBase + kGreyRange * luminance;
    const auto near = [&entry](float g) {
        const Color grey = rounded({g, g, g, 1});
        return std::fabs(grey.r - entry.r) < kGreyClearance &&
               std::fabs(grey.g - entry.g) < kGreyClearance &&
               std::fabs(grey.b - entry.b) < kGreyClearance;
    };
    if (near(level)) {
        level += kGreyShift;
    }
    return rounded({level, level, level, 1});
}

}  // namespace

std::optional<ConvertedPicture> convertPicture(const platform::PixelBuffer& source) {
    if (source.channels != 4) {
        throw std::invalid_argument("convertPicture needs RGBA pixels");
    }
    const std::size_t pixelCount = static_cast<std::size_t>(source.width) * source.height;
    std::vector<std::size_t> tilePixels;
    std::vector<Color> tileColours;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t* rgba = &source.bytes[i * 4];
        const Color c = overWhite(rgba);
        if (isTilePixel(c)) {
            tileColours.push_back(c);
        } else if (rgba[3] / 255.0f >= kMotifAlpha) {
            tileColours.push_back(rounded(darkenedTo(c, kWhitePartTarget)));
        } else {
            continue;
        }
        tilePixels.push_back(i);
    }
    if (tilePixels.size() < static_cast<std::size_t>(kMinTiles)) {
        return std::nullopt;
    }

    const QuantisedColours quantised = quantiseColours(tileColours);
    if (quantised.palette.size() < kMinColours) {
        return std::nullopt;
    }

    ConvertedPicture picture;
    picture.coloured = whiteImage(source.width, source.height);
    picture.grey = whiteImage(source.width, source.height);
    picture.palette = quantised.palette;
    picture.tileCount = static_cast<int>(tilePixels.size());
    std::vector<Color> greys;
    for (const Color& entry : quantised.palette) {
        greys.push_back(startGrey(entry));
    }
    for (std::size_t t = 0; t < tilePixels.size(); ++t) {
        const int entry = quantised.entryOfPixel[t];
        put(picture.coloured, tilePixels[t], quantised.palette[entry]);
        put(picture.grey, tilePixels[t], greys[entry]);
    }
    return picture;
}
