/*
 * Stores a texture's pixels as a list of distinct colours plus bit-packed indices, and rebuilds
 * the texture from them. The constructor indexes the colours, picks the narrowest index width and
 * packs; toTexture() reverses this with the same width. A width of 0 marks an image kept as raw
 * pixels. Packing and unpacking must agree on the layout: the first pixel of a byte sits in its
 * lowest bits, and rows follow one another without padding.
 */
#include "platform/image/indexed_image.hpp"

#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kMostColours = 256;

// The colours of the pixels in order of first use and each pixel's place among them; none
// when there are more than kMostColours. An open-addressed table of twice the largest palette
// finds a colour in a step or two, however many there are; a run of one colour skips it.
struct Indexed {
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
};

// Puts the first channel in the lowest byte: bytes 10, 20, 30 give 0x1E140A. With three channels
// the top byte stays 0. unpack() takes the channels out with the same shifts.
template <std::size_t Channels>
std::uint32_t colourAt(const std::uint8_t* pixel) {
    std::uint32_t colour = 0;
    for (std::size_t c = 0; c < Channels; ++c) {
        colour |= std::uint32_t{pixel[c]} << (8 * c);
    }
    return colour;
}

template <std::size_t Channels>
std::optional<Indexed> indexColours(const std::vector<std::uint8_t>& pixels) {
    constexpr std::size_t kSlots = 2 * kMostColours;
    // No stored entry can equal this mark, because an entry's low half is an index below 256.
    constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::array<std::uint64_t, kSlots> slots;  // colour in the high half, index in the low
    slots.fill(kEmpty);
    Indexed out;
    out.indices.resize(pixels.size() / Channels);
    // Differs from the first pixel's colour even when the addition wraps to 0, so the first pixel
    // goes through the table and sets lastIndex properly.
    std::uint32_t last = colourAt<Channels>(pixels.data()) + 1;  // no pixel's colour yet
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        const std::uint32_t colour = colourAt<Channels>(pixels.data() + i * Channels);
        if (colour != last) {
            // The product wraps at 32 bits and its top 9 bits choose the starting slot: colour 1
            // starts at slot 316, colour 2 at slot 120.
            std::size_t slot = (colour * 0x9E3779B1u) >> 23;  // 9 bits: 0 to 511
            // Steps past slots taken by other colours, from 511 back to 0. At most 256 of the 512
            // slots are ever filled, so the search reaches the colour or an empty slot.
            while (slots[slot] != kEmpty && (slots[slot] >> 32) != colour) {
                slot = (slot + 1) % kSlots;
            }
            if (slots[slot] == kEmpty) {
                // Tested before adding, so exactly 256 colours still fit and a 257th gives up.
                // Indices therefore stay within a byte.
                if (out.palette.size() == kMostColours) {
                    return std::nullopt;
                }
                slots[slot] = (std::uint64_t{colour} << 32) | out.palette.size();
                out.palette.push_back(colour);
            }
            last = colour;
            lastIndex = static_cast<std::uint8_t>(slots[slot] & 0xFF);
        }
        out.indices[i] = lastIndex;
    }
    return out;
}

// Doubles the width until it can number all the colours, so the result divides a byte evenly: 5
// colours go from 1 to 2 to 4 bits, 17 need 8.
int bitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours) {
        bits *= 2;
    }
    return bits;
}

// Rounds the byte count up: 10 indices at 2 bits take 3 bytes, two full ones and one with its
// upper half zero. Indices 1, 2, 3, 0 become 1 + 8 + 48 = 57.
template <int Bits>
std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& indices) {
    constexpr std::size_t kPerByte = 8 / Bits;
    std::vector<std::uint8_t> packed((indices.size() + kPerByte - 1) / kPerByte, 0);
    const std::size_t whole = indices.size() / kPerByte;
    for (std::size_t j = 0; j < whole; ++j) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < kPerByte; ++k) {
            byte |= unsigned{indices[j * kPerByte + k]} << (k * Bits);
        }
        packed[j] = static_cast<std::uint8_t>(byte);
    }
    // Packs the indices left over after the full bytes. When there are none the loop does not run,
    // so packed[whole], which would then lie past the end, is not touched.
    for (std::size_t i = whole * kPerByte; i < indices.size(); ++i) {
        packed[whole] |= static_cast<std::uint8_t>(indices[i] << ((i % kPerByte) * Bits));
    }
    return packed;
}

template <int Bits, std::size_t Channels>
void unpack(const std::vector<std::uint8_t>& packed, const std::vector<std::uint32_t>& palette,
            std::vector<std::uint8_t>& pixels) {
    constexpr std::size_t kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1;
    // The count comes from the output, as the last packed byte may hold unused bits that are not
    // pixels.
    const std::size_t count = pixels.size() / Channels;
    for (std::size_t i = 0; i < count; ++i) {
        // At 2 bits, pixel 5 is read from byte 1, shifted down by 2.
        const std::uint32_t colour =
            palette[(packed[i / kPerByte] >> ((i % kPerByte) * Bits)) & kMask];
        for (std::size_t c = 0; c < Channels; ++c) {
            pixels[i * Channels + c] = static_cast<std::uint8_t>(colour >> (8 * c));
        }
    }
}

template <std::size_t Channels>
void unpackAny(int bits, const std::vector<std::uint8_t>& packed,
               const std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& pixels) {
    switch (bits) {
        case 1:
            unpack<1, Channels>(packed, palette, pixels);
            break;
        case 2:
            unpack<2, Channels>(packed, palette, pixels);
            break;
        case 4:
            unpack<4, Channels>(packed, palette, pixels);
            break;
        default:
            unpack<8, Channels>(packed, palette, pixels);
            break;
    }
}

}  // namespace

IndexedImage::IndexedImage(const Texture& texture)
    : width_(texture.width()),
      height_(texture.height()),
      format_(texture.format()),
      mipmaps_(texture.mipmaps()) {
    std::optional<Indexed> indexed = texture.channels() == 4 ? indexColours<4>(texture.pixels())
                                                             : indexColours<3>(texture.pixels());
    if (!indexed) {
        // bits_ keeps its initial 0 here, which tells toTexture() to hand these bytes back
        // unchanged.
        packed_ = texture.pixels();
        return;
    }
    palette_ = std::move(indexed->palette);
    // Uses the member's size, since the list in `indexed` has just been moved from.
    bits_ = bitsFor(palette_.size());
    switch (bits_) {
        case 1:
            packed_ = pack<1>(indexed->indices);
            break;
        case 2:
            packed_ = pack<2>(indexed->indices);
            break;
        case 4:
            packed_ = pack<4>(indexed->indices);
            break;
        default:
            packed_ = pack<8>(indexed->indices);
            break;
    }
}

// For example, 100 x 100 pixels in 5 colours hold 5000 bytes of indices and 20 of palette.
std::size_t IndexedImage::bytesHeld() const {
    return packed_.size() + palette_.size() * sizeof(std::uint32_t);
}

std::shared_ptr<Texture> IndexedImage::toTexture() const {
    auto texture = std::make_shared<Texture>(width_, height_, format_, mipmaps_);
    if (bits_ == 0) {
        texture->setPixels(width_, height_, packed_);
        return texture;
    }
    // Sized from the new texture, so it matches the channel count that chooses the unpacker below.
    std::vector<std::uint8_t> pixels(texture->pixels().size());
    if (texture->channels() == 4) {
        unpackAny<4>(bits_, packed_, palette_, pixels);
    } else {
        unpackAny<3>(bits_, packed_, palette_, pixels);
    }
    texture->setPixels(width_, height_, std::move(pixels));
    return texture;
}

}  // namespace platform
