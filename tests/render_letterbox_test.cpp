#include "platform/render/letterbox.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Case {
    int drawnWidth;
    int drawnHeight;
    int outputWidth;
    int outputHeight;
    SDL_Rect shown;
};

// Portrait frames on landscape and square outputs, larger and smaller ones, odd sizes.
constexpr Case kCases[] = {
    {900, 600, 900, 600, {0, 0, 900, 600}},       // the output's own size: as it is
    {540, 960, 900, 600, {281, 0, 338, 600}},     // portrait on landscape: bars left and right
    {1920, 1080, 960, 1000, {0, 230, 960, 540}},  // wide on square: bars above and below
    {540, 960, 1080, 1920, {0, 0, 1080, 1920}},   // twice as large, same shape: no bars
    {1000, 1000, 901, 600, {150, 0, 600, 600}},   // odd spare pixels go to the right
    {0, 0, 640, 480, {0, 0, 640, 480}},           // nothing drawn yet
};

TEST(LetterboxTest, AFrameIsScaledEvenlyAndCentred) {
    for (const Case& c : kCases) {
        const SDL_Rect shown =
            platform::letterboxed(c.drawnWidth, c.drawnHeight, c.outputWidth, c.outputHeight);
        const auto label = ::testing::Message() << c.drawnWidth << "x" << c.drawnHeight << " on "
                                                << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(shown.x, c.shown.x) << label;
        EXPECT_EQ(shown.y, c.shown.y) << label;
        EXPECT_EQ(shown.w, c.shown.w) << label;
        EXPECT_EQ(shown.h, c.shown.h) << label;
        if (c.drawnWidth > 0) {
            // The same scale both ways, to within the rounding of one pixel.
            const double across = static_cast<double>(shown.w) / c.drawnWidth;
            const double down = static_cast<double>(shown.h) / c.drawnHeight;
            EXPECT_NEAR(across, down, 1.0 / std::min(c.drawnWidth, c.drawnHeight)) << label;
        }
    }
}

}  // namespace
