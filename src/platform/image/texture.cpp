/*
 * Keeps an image as tightly packed bytes with the bottom row first, and converts at its edges: to
 * and from float colours for single pixels, and to and from top-first rows for PNG. Changing
 * pixels and announcing the change are separate steps: setPixel and setPixels leave version()
 * alone, so a caller finishes its edits and then calls apply once, while loadImage does both.
 */
#include "platform/image/texture.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"

namespace platform {

namespace {

// Maps 0 to 0 and 255 to 1; 51 gives 0.2.
float toFloat(std::uint8_t channel) {
    return static_cast<float>(channel) / 255.0f;
}

// Both the constructor and setPixels size their pixels here, so both refuse a side below 1. The
// factors are widened before multiplying, which keeps the product out of int. A 2 x 3 RGBA32
// texture takes 24 bytes.
std::size_t byteCount(int width, int height, int channels) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not positive");
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(channels);
}

// PNG rows run top to bottom, texture rows bottom to top: the same flip serves both ways.
std::vector<std::uint8_t> flipRows(std::span<const std::uint8_t> rows, int width, int height,
                                   int channels) {
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> flipped(rows.size());
    for (int row = 0; row < height; ++row) {
        const auto source = rows.subspan(static_cast<std::size_t>(row) * stride, stride);
        // Row r lands at height - 1 - r: of three rows, 0 goes to 2, 1 stays and 2 goes to 0.
        std::copy(source.begin(), source.end(),
                  flipped.begin() + static_cast<std::ptrdiff_t>(
                                        static_cast<std::size_t>(height - 1 - row) * stride));
    }
    return flipped;
}

}  // namespace

// channels() reads format_, so format_ must stay declared before pixels_: members are initialised
// in the order of their declaration.
Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(width),
      height_(height),
      format_(format),
      mipmaps_(mipmaps),
      pixels_(byteCount(width, height, channels()), 0) {}

std::size_t Texture::offsetOf(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw IndexOutOfRangeError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is outside the " + std::to_string(width_) + " x " +
                                   std::to_string(height_) + " texture");
    }
    // In an RGBA32 texture 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels());
}

Color Texture::getPixel(int x, int y) const {
    const std::uint8_t* pixel = pixels_.data() + offsetOf(x, y);
    // RGB24 has no fourth byte; pixel[3] would be the next pixel's red, or past the end for the
    // last pixel.
    const float alpha = format_ == TextureFormat::RGBA32 ? toFloat(pixel[3]) : 1.0f;
    return {toFloat(pixel[0]), toFloat(pixel[1]), toFloat(pixel[2]), alpha};
}

void Texture::setPixel(int x, int y, Color color) {
    std::uint8_t* pixel = pixels_.data() + offsetOf(x, y);
    pixel[0] = channelByte(color.r);
    pixel[1] = channelByte(color.g);
    pixel[2] = channelByte(color.b);
    if (format_ == TextureFormat::RGBA32) {
        pixel[3] = channelByte(color.a);
    }
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rowsBottomToTop) {
    const std::size_t expected = byteCount(width, height, channels());
    // Checked before any member changes, so a refused call leaves the old image whole.
    if (rowsBottomToTop.size() != expected) {
        throw std::invalid_argument(std::to_string(rowsBottomToTop.size()) + " bytes given for a " +
                                    std::to_string(width) + " x " + std::to_string(height) +
                                    " texture of " + std::to_string(expected));
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rowsBottomToTop);
}

std::vector<std::uint8_t> Texture::encodeToPng(PngEffort effort) const {
    PixelBuffer buffer{width_, height_, channels(), flipRows(pixels_, width_, height_, channels())};
    return encodePng(buffer, effort);
}

void Texture::loadImage(std::span<const std::uint8_t> png) {
    // Decoding and flipping both finish before setPixels touches a member, so a bad PNG changes
    // nothing. Asking for this texture's channel count is what keeps its format.
    PixelBuffer decoded = decodePng(png, channels());
    setPixels(decoded.width, decoded.height,
              flipRows(decoded.bytes, decoded.width, decoded.height, channels()));
    apply();
}

}  // namespace platform
