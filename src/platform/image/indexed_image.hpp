#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/texture.hpp"

namespace platform {

// A texture's pixels kept small while nobody draws them: each distinct colour once, and per
// pixel the place of its colour in that list, packed as tightly as the number of colours
// allows (1, 2, 4 or 8 bits). An image of more than 256 colours keeps its pixels as they are.
// Either way it is lossless: toTexture() gives back exactly the same pixels, size, format and
// mipmaps flag.
class IndexedImage {
public:
    explicit IndexedImage(const Texture& texture);

    int width() const { return width_; }
    int height() const { return height_; }
    // Bits of an index a pixel: 1, 2, 4 or 8, or 0 when the pixels are kept as they are.
    int bitsPerPixel() const { return bits_; }
    std::size_t paletteSize() const { return palette_.size(); }
    // What it holds: the palette and the packed indices (or the pixels).
    std::size_t bytesHeld() const;

    std::shared_ptr<Texture> toTexture() const;

private:
    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    int bits_ = 0;
    std::vector<std::uint32_t> palette_;  // each colour's channels, first in the lowest byte
    std::vector<std::uint8_t> packed_;
};

}  // namespace platform
