/*
 * Checks that platform::roundedPixel gives what std::round gives, bit for bit. Both tests pass
 * their values to one helper, which takes the library's result as the expected one: first a list
 * of picked edge cases, then each half within a range with its neighbours, then a sweep over float
 * bit patterns.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/render/internal/whole_pixel.hpp"

namespace {

// The same float, bit for bit: a sign of zero or a different rounding of a half shows.
void expectRoundsAsTheLibrary(float value) {
    const float expected = std::round(value);
    const float actual = platform::roundedPixel(value);
    // NaN has many bit patterns, so here it is enough that both results are NaN.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << value;
        return;
    }
    // Comparing as floats would let 0.0f pass for -0.0f, which is what std::round gives for -0.3f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
        << value << " came to " << actual << " instead of " << expected;
}

TEST(WholePixelTest, EdgesRoundAsStdRoundDoesAtHalvesZerosAndTheEndsOfTheRange) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float cases[] = {0.0f,
                           -0.0f,
                           0.3f,
                           -0.3f,
                           0.5f,
                           -0.5f,
                           std::nextafter(0.5f, 0.0f),  // 0.49999997, which x + 0.5 rounds up
                           -std::nextafter(0.5f, 0.0f),
                           1.5f,
                           -1.5f,
                           2.5f,
                           -2.5f,
                           1079.5f,
                           -17.49f,
                           8388607.5f,  // the last float with a half
                           8388608.0f,
                           16777217.0f,
                           2147483520.0f,
                           -2147483520.0f,
                           2147483648.0f,  // past int's range
                           -3e9f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           kInfinity,
                           -kInfinity,
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float value : cases) {
        expectRoundsAsTheLibrary(value);
    }
}

TEST(WholePixelTest, EveryHalfAndItsNeighboursOverAScreenRoundAsStdRound) {
    for (int pixel = -4096; pixel <= 4096; ++pixel) {
        // Exact in a float at this size, so the value is a true half.
        const float half = static_cast<float>(pixel) + 0.5f;
        // Around 2.5 the three values round to 3, 2 and 3; around -2.5 to -3, -3 and -2, as halves
        // go away from zero.
        for (const float value : {half, std::nextafter(half, -1e9f), std::nextafter(half, 1e9f)}) {
            expectRoundsAsTheLibrary(value);
        }
    }
    // A spread of floats of every size and sign: every 65,537th bit pattern.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65537) {
        // The step repeats the upper 16 bits in the lower, so each sign and exponent comes up,
        // NaNs included. The last pattern is 0xFFFFFFFF itself; a 32-bit counter would wrap there
        // and never end the loop.
        expectRoundsAsTheLibrary(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
}

}  // namespace
