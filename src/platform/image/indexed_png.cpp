/*
 * Builds a palette and one index per pixel from an RGB image, packs the indices into PNG rows and
 * has libspng write them to memory. The palette must be complete before packing, because its size
 * decides the bits per pixel. Failures at any step end in a PngError.
 */
#include "platform/image/indexed_png.hpp"

#include <spng.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kCompressionLevel = 9;

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// The step names the part that failed, ahead of libspng's own reason.
void check(int error, const char* step) {
    if (error != 0) {
        throw platform::PngError(std::string("indexed PNG ") + step + ": " + spng_strerror(error));
    }
}

// Indexed PNGs allow only these four depths, so 3 colours take 2 bits and 17 take 8.
int bitsFor(std::size_t entries) {
    if (entries <= 2) {
        return 1;
    }
    if (entries <= 4) {
        return 2;
    }
    return entries <= 16 ? 4 : 8;
}

}  // namespace

namespace platform {

std::vector<std::uint8_t> encodeIndexedPng(const PixelBuffer& rgb) {
    // Both sides are known to be positive before they are multiplied, so the casts to an unsigned
    // size cannot turn a negative side into a huge one.
    if (rgb.channels != 3 || rgb.width <= 0 || rgb.height <= 0 ||
        rgb.bytes.size() != static_cast<std::size_t>(rgb.width) * rgb.height * 3) {
        throw platform::PngError("indexed PNG: needs a non-empty RGB image");
    }
    const std::size_t pixelCount = static_cast<std::size_t>(rgb.width) * rgb.height;
    spng_plte palette{};
    std::map<std::uint32_t, std::uint8_t> indexOfColour;
    std::vector<std::uint8_t> indices(pixelCount);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t* p = &rgb.bytes[i * 3];
        // The key serves only for lookup; palette order comes from first appearance, not from the
        // map's sorting.
        const std::uint32_t key = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        auto found = indexOfColour.find(key);
        if (found == indexOfColour.end()) {
            // Stopping here keeps the index below 256, so its cast to a byte loses nothing.
            if (palette.n_entries == 256) {
                throw platform::PngError("indexed PNG: more than 256 colours");
            }
            palette.entries[palette.n_entries] = {p[0], p[1], p[2], 255};
            // Takes the count before it grows, so the first colour gets index 0.
            found = indexOfColour.emplace(key, static_cast<std::uint8_t>(palette.n_entries)).first;
            ++palette.n_entries;
        }
        indices[i] = found->second;
    }

    const int bits = bitsFor(palette.n_entries);
    // Each row starts on a fresh byte: 5 pixels at 2 bits need 10 bits, hence 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(rgb.width) * bits + 7) / 8;
    std::vector<std::uint8_t> packed(rowBytes * rgb.height, 0);
    for (int y = 0; y < rgb.height; ++y) {
        for (int x = 0; x < rgb.width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            // PNG puts the leftmost pixel in a byte's highest bits. At 2 bits, x = 5 starts at bit
            // 10, so it goes into byte 1 shifted up by 4.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            packed[y * rowBytes + bit / 8] |= static_cast<std::uint8_t>(
                indices[static_cast<std::size_t>(y) * rgb.width + x] << shift);
        }
    }

    // Owned from the start, so a throw from any check below still frees the encoder.
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        throw platform::PngError("indexed PNG: cannot create an encoder");
    }
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    // Filters rarely help palette images; leaving them out keeps files small and decoding fast.
    check(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING), "filter");
    check(spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel), "compression");
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(rgb.width);
    header.height = static_cast<std::uint32_t>(rgb.height);
    header.bit_depth = static_cast<std::uint8_t>(bits);
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    check(spng_set_ihdr(ctx.get(), &header), "header");
    check(spng_set_plte(ctx.get(), &palette), "palette");
    // SPNG_FMT_PNG means the rows are already in the header's layout, so depth, row size and
    // packing must agree.
    check(spng_encode_image(ctx.get(), packed.data(), packed.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE),
          "image");
    std::size_t length = 0;
    int error = 0;
    // libspng hands over a malloc'd buffer that the caller must free.
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(ctx.get(), &length, &error), &std::free);
    check(error, "output");
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return {bytes, bytes + length};
}

}  // namespace platform
