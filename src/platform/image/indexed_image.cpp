#include "platform/image/indexed_image.hpp"

#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kMostColours = 256;

// The colours of the pixels in order of first use and each pixel's place among them; none
// when there are more than kMostColours. An open-addressed table of twice the largest palette
// finds a colour in a step or two, however many there are.
struct Indexed {
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
};

std::optional<Indexed> indexColours(const std::vector<std::uint8_t>& pixels, int channels) {
    constexpr std::size_t kSlots = 2 * kMostColours;
    constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::array<std::uint64_t, kSlots> slots;  // colour in the high half, index in the low
    slots.fill(kEmpty);
    const auto step = static_cast<std::size_t>(channels);
    Indexed out;
    out.indices.reserve(pixels.size() / step);
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    for (std::size_t at = 0; at < pixels.size(); at += step) {
        std::uint32_t colour = 0;
        for (std::size_t c = 0; c < step; ++c) {
            colour |= std::uint32_t{pixels[at + c]} << (8 * c);
        }
        if (out.palette.empty() || colour != last) {
            std::size_t slot = (colour * 0x9E3779B1u) >> 23;  // 9 bits: 0 to 511
            while (slots[slot] != kEmpty && (slots[slot] >> 32) != colour) {
                slot = (slot + 1) % kSlots;
            }
            if (slots[slot] == kEmpty) {
                if (out.palette.size() == kMostColours) {
                    return std::nullopt;
                }
                slots[slot] = (std::uint64_t{colour} << 32) | out.palette.size();
                out.palette.push_back(colour);
            }
            last = colour;
            lastIndex = static_cast<std::uint8_t>(slots[slot] & 0xFF);
        }
        out.indices.push_back(lastIndex);
    }
    return out;
}

int bitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours) {
        bits *= 2;
    }
    return bits;
}

}  // namespace

IndexedImage::IndexedImage(const Texture& texture)
    : width_(texture.width()),
      height_(texture.height()),
      format_(texture.format()),
      mipmaps_(texture.mipmaps()) {
    std::optional<Indexed> indexed = indexColours(texture.pixels(), texture.channels());
    if (!indexed) {
        packed_ = texture.pixels();
        return;
    }
    palette_ = std::move(indexed->palette);
    bits_ = bitsFor(palette_.size());
    const int perByte = 8 / bits_;
    packed_.assign((indexed->indices.size() + static_cast<std::size_t>(perByte) - 1) /
                       static_cast<std::size_t>(perByte),
                   0);
    for (std::size_t i = 0; i < indexed->indices.size(); ++i) {
        const auto shift = static_cast<int>(i % static_cast<std::size_t>(perByte)) * bits_;
        packed_[i / static_cast<std::size_t>(perByte)] |=
            static_cast<std::uint8_t>(indexed->indices[i] << shift);
    }
    packed_.shrink_to_fit();
}

std::size_t IndexedImage::bytesHeld() const {
    return packed_.size() + palette_.size() * sizeof(std::uint32_t);
}

std::shared_ptr<Texture> IndexedImage::toTexture() const {
    auto texture = std::make_shared<Texture>(width_, height_, format_, mipmaps_);
    if (bits_ == 0) {
        texture->setPixels(width_, height_, packed_);
        return texture;
    }
    const auto channels = static_cast<std::size_t>(texture->channels());
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> pixels(count * channels);
    const auto perByte = static_cast<std::size_t>(8 / bits_);
    const unsigned mask = (1u << bits_) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned index = (packed_[i / perByte] >> (static_cast<unsigned>(i % perByte) *
                                                         static_cast<unsigned>(bits_))) &
                               mask;
        const std::uint32_t colour = palette_[index];
        for (std::size_t c = 0; c < channels; ++c) {
            pixels[i * channels + c] = static_cast<std::uint8_t>(colour >> (8 * c));
        }
    }
    texture->setPixels(width_, height_, std::move(pixels));
    return texture;
}

}  // namespace platform
