#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/image/png_codec.hpp"

namespace platform {

enum class TextureFormat { RGB24, RGBA32 };

// An image held as 8-bit channels, with (0, 0) at the lower-left corner: row 0 is the bottom
// row, as in world and screen coordinates. Float colours are rounded and clamped on the way in.
class Texture {
public:
    // Throws std::invalid_argument for a width or height below 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    int channels() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }

    // Out-of-range coordinates throw IndexOutOfRangeError. RGB24 reads alpha as 1 and drops
    // the alpha it is given.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

    // Rows bottom to top, channels() bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces size and pixels at once (rows bottom to top, channels() bytes a pixel); throws
    // std::invalid_argument, changing nothing, when the byte count does not match the size.
    void setPixels(int width, int height, std::vector<std::uint8_t> rowsBottomToTop);

    // Uploads the pixels: bumps version(), which the renderer watches to upload again.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    std::vector<std::uint8_t> encodeToPng(PngEffort effort = PngEffort::Compact) const;
    // Takes the PNG's size and pixels, keeps this texture's format, and uploads. On failure
    // throws PngError and leaves the texture exactly as it was.
    void loadImage(std::span<const std::uint8_t> png);

private:
    std::size_t offsetOf(int x, int y) const;

    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
