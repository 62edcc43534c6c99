#include "picture_conversion.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "colouring/palette.hpp"
#include "conversion/colour_quantiser.hpp"
#include "conversion/colour_steps.hpp"

namespace {

using platform::Color;

constexpr int kMinTiles = 400;
constexpr std::size_t kMinColours = 2;
// Source alpha from which a pixel belongs to the motif even where it is white.
constexpr float kMotifAlpha = 0.5f;
// Squared distance from white that white parts of a motif are darkened to: a light grey just past
// the game's background limit of 0.075.
constexpr float kWhitePartTarget = 0.095f;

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

    const QuantisedColours quantised = quantiseColours(tileColours, kSetColours);
    if (quantised.palette.size() < kMinColours) {
        return std::nullopt;
    }

    return paintPicturePair(source.width, source.height, tilePixels, quantised);
}
