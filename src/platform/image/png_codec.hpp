#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace platform {

// Pixels as a PNG file holds them: rows top to bottom, 8 bits a channel, 3 (RGB) or 4 (RGBA).
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> bytes;
};

// PNG bytes that do not decode, or pixels that cannot be encoded.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest width or height, and largest decoded size, that decodePng accepts: far beyond any
// picture of the game, small enough that a forged header cannot exhaust memory.
inline constexpr std::uint32_t kMaxPngSide = 16384;
inline constexpr std::size_t kMaxPngDecodedBytes = std::size_t{256} << 20;

struct PngSize {
    int width = 0;
    int height = 0;
    bool operator==(const PngSize&) const = default;
};

// The size a PNG's header gives, read without decoding a pixel, so a caller that needs one
// size can refuse any other before paying for its pixels. Throws PngError for bytes that do not
// start with a valid PNG header within the limits above.
PngSize readPngSize(std::span<const std::uint8_t> png);

// Decodes any PNG (palette, grey, 16-bit, with or without alpha, tRNS) to 3 or 4 channels.
// Throws PngError with libspng's reason for anything that does not decode; never returns
// undefined pixels.
PixelBuffer decodePng(std::span<const std::uint8_t> png, int channels);

// How hard the encoder works. Compact is libspng's default (every filter tried per row, zlib's
// default level): the small files of saved progress. Fast is for whole screens, written while
// the player waits: no filtering and zlib level 1. On a 1080 x 1728 capture that is about 12 ms
// for 121 KiB, against 100 ms for 93 KiB; filtering by the row above costs 20 ms and saves 6 KiB.
enum class PngEffort { Compact, Fast };

// Encodes RGB or RGBA as a truecolour PNG.
std::vector<std::uint8_t> encodePng(const PixelBuffer& pixels,
                                    PngEffort effort = PngEffort::Compact);

}  // namespace platform
