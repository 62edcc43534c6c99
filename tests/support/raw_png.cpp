/*
 * Encodes PNG bytes through libspng from a header and pixel data already in that header's layout,
 * with an optional palette and transparency. pngHeader fills in the header that encodeRaw takes.
 */
#include "support/raw_png.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

std::vector<std::uint8_t> encodeRaw(spng_ihdr header, const std::vector<std::uint8_t>& raw,
                                    const spng_plte* palette, const spng_trns* transparency) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER),
                                                                &spng_ctx_free);
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // The header goes in first, because libspng checks the palette and transparency against it.
    spng_set_ihdr(context.get(), &header);
    if (palette) {
        spng_set_plte(context.get(), const_cast<spng_plte*>(palette));
    }
    if (transparency) {
        spng_set_trns(context.get(), const_cast<spng_trns*>(transparency));
    }
    // A failure is recorded in the running test without stopping it, so the code goes on to ask
    // for the buffer.
    EXPECT_EQ(spng_encode_image(context.get(), raw.data(), raw.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE),
              0);
    std::size_t length = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &length, &error), &std::free);
    // With no buffer the test is marked failed and the caller gets an empty vector, so it must
    // cope with one.
    if (!buffer) {
        ADD_FAILURE() << "libspng wrote no PNG: " << spng_strerror(error);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

spng_ihdr pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                    std::uint8_t colourType, bool interlaced) {
    // Zeroing leaves the compression and filter methods at 0, the only values PNG defines.
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = depth;
    ihdr.color_type = colourType;
    ihdr.interlace_method = interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
    return ihdr;
}
