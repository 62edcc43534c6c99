/*
 * Reads and writes PNGs in memory through libspng. Both readers open the data with openPng(),
 * which sets the limits before the header is parsed; decodePng() then also bounds the decoded size
 * before it allocates. encodePng() checks the pixel buffer against its stated size before it
 * creates an encoder. Contexts and output buffers are held by owning pointers, so the PngError
 * thrown at a failed step releases them.
 */
#include "platform/image/png_codec.hpp"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform {

namespace {

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Ancillary chunks (text, ICC profiles) are never needed; these caps keep them from costing
// more than a picture would.
constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;
// One chunk may take up to 16 MiB and all the stored chunks together 64 MiB.
constexpr std::size_t kMaxChunkCacheBytes = std::size_t{64} << 20;

void check(int result, const char* step) {
    if (result != SPNG_OK) {
        throw PngError(std::string("PNG ") + step + " failed: " + spng_strerror(result));
    }
}

// Flags of 0 make a decoder, SPNG_CTX_ENCODER an encoder.
Context makeContext(int flags) {
    Context context(spng_ctx_new(flags));
    if (!context) {
        throw PngError("PNG context could not be created: out of memory");
    }
    return context;
}

// Callers treat whatever is not 4 as RGB, so other counts have to be refused first.
void requireChannels(int channels) {
    if (channels != 3 && channels != 4) {
        throw PngError("PNG pixels need 3 or 4 channels, not " + std::to_string(channels));
    }
}

// A decoder over the bytes, with their header read.
Context openPng(std::span<const std::uint8_t> png, spng_ihdr& header) {
    if (png.empty()) {
        throw PngError("PNG decode failed: no data");
    }
    Context context = makeContext(0);
    // Set before the header is read, so a side above 16384 already fails at the header step.
    check(spng_set_image_limits(context.get(), kMaxPngSide, kMaxPngSide), "limits");
    check(spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkCacheBytes), "limits");
    // libspng reads from the caller's bytes without copying them, so they must outlive the
    // context. Both callers finish with the context before they return.
    check(spng_set_png_buffer(context.get(), png.data(), png.size()), "decode");
    check(spng_get_ihdr(context.get(), &header), "header");
    return context;
}

}  // namespace

PngSize readPngSize(std::span<const std::uint8_t> png) {
    spng_ihdr header{};
    // The returned context is freed at the end of this statement; the header is a plain copy and
    // stays valid.
    openPng(png, header);
    // The limits in openPng() keep both sides within 16384, so they fit an int.
    return {static_cast<int>(header.width), static_cast<int>(header.height)};
}

PixelBuffer decodePng(std::span<const std::uint8_t> png, int channels) {
    requireChannels(channels);
    spng_ihdr header{};
    const Context context = openPng(png, header);
    const int format = channels == 4 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    std::size_t size = 0;
    check(spng_decoded_image_size(context.get(), format, &size), "decode");
    // Two allowed sides can still make too large a picture: 16384 x 16384 in RGBA is 1 GiB and is
    // refused, while 8192 x 8192 is exactly 256 MiB and passes.
    if (size > kMaxPngDecodedBytes) {
        throw PngError("PNG decode failed: " + std::to_string(header.width) + " x " +
                       std::to_string(header.height) + " pixels is too large");
    }

    PixelBuffer pixels;
    pixels.width = static_cast<int>(header.width);
    pixels.height = static_cast<int>(header.height);
    pixels.channels = channels;
    pixels.bytes.resize(size);
    // Transparency is applied only where there is an alpha channel to carry it.
    const int flags = channels == 4 ? SPNG_DECODE_TRNS : 0;
    // Writes straight into the sized buffer. If this or the next step fails, the throw discards
    // the buffer, so no partly decoded picture reaches the caller.
    check(spng_decode_image(context.get(), pixels.bytes.data(), size, format, flags), "decode");
    // Reading on to the end chunk catches a file cut short after its last image byte.
    check(spng_decode_chunks(context.get()), "decode");
    return pixels;
}

std::vector<std::uint8_t> encodePng(const PixelBuffer& pixels, PngEffort effort) {
    requireChannels(pixels.channels);
    // Zero and negative sides are caught first, then the same side limit applies as for decoding.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        static_cast<std::uint32_t>(pixels.width) > kMaxPngSide ||
        static_cast<std::uint32_t>(pixels.height) > kMaxPngSide) {
        throw PngError("PNG encode failed: cannot encode " + std::to_string(pixels.width) + " x " +
                       std::to_string(pixels.height) + " pixels");
    }
    const std::size_t expected = static_cast<std::size_t>(pixels.width) *
                                 static_cast<std::size_t>(pixels.height) *
                                 static_cast<std::size_t>(pixels.channels);
    // Rows carry no padding, so a 2 x 2 RGB picture must come with exactly 12 bytes.
    if (pixels.bytes.size() != expected) {
        throw PngError("PNG encode failed: " + std::to_string(pixels.bytes.size()) +
                       " bytes given for " + std::to_string(expected));
    }

    Context context = makeContext(SPNG_CTX_ENCODER);
    check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1), "encode");
    // The effort changes only the row filter and the zlib level; both choices are lossless. The
    // options have to be set before encoding starts.
    if (effort == PngEffort::Fast) {
        // Screen captures: large, and wanted at once; size matters little.
        check(spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE),
              "encode");
        check(spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1), "encode");
    } else {
        // Pictures are small and flat: one filter and quick compression keep saves fast while
        // the files stay close in size to the thorough settings.
        check(spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB),
              "encode");
        check(spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 3), "encode");
    }
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(pixels.width);
    header.height = static_cast<std::uint32_t>(pixels.height);
    // Depth and colour type must describe the bytes exactly as they lie in the buffer, because
    // SPNG_FMT_PNG below passes them on without conversion.
    header.bit_depth = 8;
    header.color_type =
        pixels.channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    check(spng_set_ihdr(context.get(), &header), "encode");
    // Finalizing writes the end chunk too, so the output is a complete file.
    check(spng_encode_image(context.get(), pixels.bytes.data(), pixels.bytes.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE),
          "encode");

    std::size_t length = 0;
    int error = SPNG_OK;
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &length, &error), &std::free);
    // The error is checked before the null test, so libspng's reason is reported when it gives
    // one.
    check(error, "encode");
    if (!buffer) {
        throw PngError("PNG encode failed: no output");
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    // Copied out because the encoder's buffer is freed on return.
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

}  // namespace platform
