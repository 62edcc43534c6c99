/*
 * Runs encodePng, decodePng and readPngSize over small images whose bytes can be worked out by
 * hand. Round trips and hand-built PNGs pin the byte layout, the change between 3 and 4 channels
 * and how palette, grey and 16-bit samples become plain bytes. The refusal tests damage a good
 * PNG, or forge a header with a matching checksum so that the claimed size itself is put to the
 * test and not a bad CRC. A refusal has to arrive as PngError, whichever direction it comes from.
 */
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "support/raw_png.hpp"

using platform::decodePng;
using platform::encodePng;
using platform::PixelBuffer;
using platform::PngError;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG whose header claims the given size, with a valid CRC but no image data behind it.
Bytes forgedHeader(std::uint32_t width, std::uint32_t height) {
    // A real 1 x 1 PNG supplies the signature and the chunk framing; the size and the checksum are
    // then overwritten in place.
    Bytes png = encodePng({1, 1, 3, {1, 2, 3}});
    // PNG stores integers with the most significant byte first: 16384 is 0x00004000 and goes down
    // as 0, 0, 0x40, 0.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    };
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, which puts the width
    // at 16 and the height at 20.
    put32(16, width);
    put32(20, height);
    // The IHDR CRC covers the chunk type and its 13 data bytes, from offset 12.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction is unsigned: a low bit of 1 gives all ones and lets the polynomial
            // through, a low bit of 0 gives zero and leaves just the shift.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    // CRC-32 ends with a complement, and its four bytes follow the 13 data bytes: 16 + 13 = 29.
    put32(29, ~crc);
    return png;
}

}  // namespace

TEST(PngCodecTest, TruecolourRoundTripKeepsEveryByteAndRowOrder) {
    for (int channels : {3, 4}) {
        PixelBuffer pixels{3, 2, channels, {}};
        // 13 is odd, so these few values stay distinct after wrapping to a byte, and a swapped
        // row, pixel or channel shows. With four channels the last is 23 * 13 + 7 = 306, stored as
        // 50.
        for (int i = 0; i < 3 * 2 * channels; ++i) {
            pixels.bytes.push_back(static_cast<std::uint8_t>(i * 13 + 7));
        }
        const PixelBuffer decoded = decodePng(encodePng(pixels), channels);
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.channels, channels);
        EXPECT_EQ(decoded.bytes, pixels.bytes) << channels << " channels";
    }
}

TEST(PngCodecTest, ConvertsBetweenRgbAndRgba) {
    const Bytes rgba = encodePng({1, 1, 4, {10, 20, 30, 40}});
    // Alpha is dropped, not multiplied in: the colour stays 10, 20, 30 although its alpha was 40.
    EXPECT_EQ(decodePng(rgba, 3).bytes, (Bytes{10, 20, 30}));
    const Bytes rgb = encodePng({1, 1, 3, {10, 20, 30}});
    EXPECT_EQ(decodePng(rgb, 4).bytes, (Bytes{10, 20, 30, 255}));
}

TEST(PngCodecTest, DecodesPaletteGreyAndSixteenBitImages) {
    spng_plte palette{};
    palette.n_entries = 2;
    palette.entries[0] = {10, 20, 30, 255};
    palette.entries[1] = {40, 50, 60, 255};
    spng_trns transparency{};
    // The second pixel's expected alpha of 7 comes from this table, not from the 255 in its
    // palette entry.
    transparency.n_type3_entries = 2;
    transparency.type3_alpha[0] = 255;
    transparency.type3_alpha[1] = 7;
    const Bytes indexed =
        encodeRaw(pngHeader(2, 1, 8, SPNG_COLOR_TYPE_INDEXED), {0, 1}, &palette, &transparency);
    EXPECT_EQ(decodePng(indexed, 4).bytes, (Bytes{10, 20, 30, 255, 40, 50, 60, 7}));
    EXPECT_EQ(decodePng(indexed, 3).bytes, (Bytes{10, 20, 30, 40, 50, 60}));

    // One-bit grey: the high bits of the byte are the first pixels.
    const Bytes grey1 = encodeRaw(pngHeader(2, 1, 1, SPNG_COLOR_TYPE_GRAYSCALE), {0x40});
    // 0x40 is 01000000 in binary, so the first pixel is 0 and the second is 1, which widens to
    // 255.
    EXPECT_EQ(decodePng(grey1, 3).bytes, (Bytes{0, 0, 0, 255, 255, 255}));

    // 16-bit samples go to memory host-endian; their high byte is what is left.
    const std::uint16_t sample = 0xab12;
    Bytes raw(2);
    std::memcpy(raw.data(), &sample, 2);
    const Bytes grey16 = encodeRaw(pngHeader(1, 1, 16, SPNG_COLOR_TYPE_GRAYSCALE), raw);
    EXPECT_EQ(decodePng(grey16, 4).bytes, (Bytes{0xab, 0xab, 0xab, 255}));
}

TEST(PngCodecTest, RefusesWhatDoesNotDecode) {
    const Bytes good = encodePng({4, 4, 3, Bytes(48, 200)});
    Bytes flipped = good;
    flipped[flipped.size() / 2] ^= 0xff;
    // The cuts follow the end chunk, which is 12 bytes: length, type and CRC with no data. Taking
    // 12 removes exactly that chunk, taking 20 also eats 8 bytes of the chunk before it. The last
    // size, 16000 x 16000 at 4 channels, would need 1,024,000,000 bytes.
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5a)},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"truncated image data", Bytes(good.begin(), good.end() - 20)},
        {"end chunk cut off", Bytes(good.begin(), good.end() - 12)},
        {"corrupted byte", flipped},
        {"forged huge size", forgedHeader(100000, 100000)},
        {"forged size within sides but too many bytes", forgedHeader(16000, 16000)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(decodePng(c.png, 4), PngError) << c.name;
    }
}

TEST(PngCodecTest, ReadsTheSizeFromTheHeaderAlone) {
    EXPECT_EQ(platform::readPngSize(encodePng({5, 3, 4, Bytes(60, 7)})), (platform::PngSize{5, 3}));
    // No pixel behind the header: the size is read all the same, as decoding would refuse it.
    EXPECT_EQ(platform::readPngSize(forgedHeader(16384, 4096)), (platform::PngSize{16384, 4096}));
    EXPECT_THROW(decodePng(forgedHeader(16384, 4096), 3), PngError);
    // A height of 1 does not excuse a width of 100000: each side is limited by itself, also when
    // just the header is read.
    for (const Bytes& bad : {Bytes{}, Bytes(64, 0x5a), forgedHeader(100000, 1)}) {
        EXPECT_THROW(platform::readPngSize(bad), PngError);
    }
}

TEST(PngCodecTest, ErrorNamesLibspngReason) {
    try {
        decodePng(Bytes(64, 0x5a), 3);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "garbage decoded";
    } catch (const PngError& error) {
        EXPECT_NE(std::string(error.what()).find(spng_strerror(SPNG_ESIGNATURE)), std::string::npos)
            << error.what();
    }
}

TEST(PngCodecTest, RefusesPixelsItCannotEncode) {
    // The byte count must match exactly: 2 x 2 x 3 needs 12 and gets 11, 1 x 1 x 4 needs 4 and
    // gets 5.
    const struct {
        const char* name;
        PixelBuffer pixels;
    } cases[] = {
        {"no pixels", {0, 0, 3, {}}},
        {"two channels", {1, 1, 2, {1, 2}}},
        {"too few bytes", {2, 2, 3, Bytes(11)}},
        {"too many bytes", {1, 1, 4, Bytes(5)}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(encodePng(c.pixels), PngError) << c.name;
    }
    // The PNG is good here; it is the requested channel count of 2 that is refused.
    EXPECT_THROW(decodePng(encodePng({1, 1, 3, {1, 2, 3}}), 2), PngError);
}
