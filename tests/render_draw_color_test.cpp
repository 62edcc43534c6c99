#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/render/internal/draw_color.hpp"

namespace {

// What a channel must come to: the value clamped to [0, 1], times 255, halves rounded up.
int expectedChannel(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255));
}

TEST(DrawColorTest, ChannelsRoundAsTheNearestByteOverEveryKindOfValue) {
    // Every 127th float from 0 to 1 (halves and their neighbours among them), then the edges.
    for (std::uint32_t bits = 0; bits <= std::bit_cast<std::uint32_t>(1.0f); bits += 127) {
        const float value = std::bit_cast<float>(bits);
        ASSERT_EQ(platform::toSdlColor({value, 0, 0, 0}).r, expectedChannel(value)) << value;
    }
    for (int byte = 0; byte < 255; ++byte) {
        const float half = (static_cast<float>(byte) + 0.5f) / 255;
        for (const float value : {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f)}) {
            ASSERT_EQ(platform::toSdlColor({0, value, 0, 0}).g, expectedChannel(value)) << value;
        }
    }
    const float edges[] = {-0.0f,
                           -1e-30f,
                           -5.0f,
                           1.0f,
                           std::nextafter(1.0f, 0.0f),
                           1.5f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float value : edges) {
        const SDL_Color made = platform::toSdlColor({value, value, value, value});
        EXPECT_EQ(made.r, expectedChannel(value)) << value;
        EXPECT_EQ(made.a, expectedChannel(value)) << value;
    }
}

}  // namespace

// A colour packed into a pixel lies in memory as SDL's format of the order says (alpha always
// the top byte), and reads back as itself.
TEST(DrawColorTest, APackedPixelHoldsItsBytesInTheFramesOrderAndReadsBack) {
    using platform::PixelOrder;
    const SDL_Color color{200, 90, 17, 128};
    const struct {
        PixelOrder order;
        std::array<std::uint8_t, 4> bytes;  // in memory, first to last
    } cases[] = {
        {PixelOrder::Argb, {17, 90, 200, 128}},
        {PixelOrder::Abgr, {200, 90, 17, 128}},
    };
    for (const auto& c : cases) {
        const std::uint32_t pixel = platform::packedPixel(color, c.order);
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &pixel, sizeof pixel);
        EXPECT_EQ(bytes, c.bytes) << static_cast<int>(c.order);
        // SDL's own packing into a surface of the order's format agrees.
        SDL_PixelFormat* format = SDL_AllocFormat(platform::sdlFormatOf(c.order));
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(SDL_MapRGBA(format, color.r, color.g, color.b, color.a), pixel);
        SDL_FreeFormat(format);
        const SDL_Color back = platform::colorOfPixel(pixel, c.order);
        EXPECT_EQ((std::array{back.r, back.g, back.b, back.a}),
                  (std::array{color.r, color.g, color.b, color.a}));
    }
}
