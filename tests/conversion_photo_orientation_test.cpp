#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/photo_orientation.hpp"

// Each EXIF orientation turns a 3 x 2 image upright; the expected images are written out by
// hand, rows from the top, from how the tag says the stored rows lie.

namespace {

// A one-channel stand-in: each pixel's single byte names it.
platform::PixelBuffer image(int width, int height, const std::string& pixels) {
    platform::PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.channels = 1;
    buffer.bytes.assign(pixels.begin(), pixels.end());
    return buffer;
}

TEST(PhotoOrientationTest, EachOrientationTurnsThePhotoUpright) {
    // Stored:  a b c
    //          d e f
    const platform::PixelBuffer stored = image(3, 2, "abcdef");
    const struct {
        int orientation;
        int width;
        int height;
        std::string upright;
    } cases[] = {
        {1, 3, 2, "abcdef"}, {2, 3, 2, "cbafed"}, {3, 3, 2, "fedcba"}, {4, 3, 2, "defabc"},
        {5, 2, 3, "adbecf"}, {6, 2, 3, "daebfc"}, {7, 2, 3, "fcebda"}, {8, 2, 3, "cfbead"},
        {0, 3, 2, "abcdef"}, {9, 3, 2, "abcdef"},
    };
    for (const auto& c : cases) {
        const platform::PixelBuffer turned = orientedUpright(stored, c.orientation);
        EXPECT_EQ(turned.width, c.width) << c.orientation;
        EXPECT_EQ(turned.height, c.height) << c.orientation;
        EXPECT_EQ(std::string(turned.bytes.begin(), turned.bytes.end()), c.upright)
            << c.orientation;
    }
}

TEST(PhotoOrientationTest, EveryChannelOfAPixelMovesTogether) {
    platform::PixelBuffer stored;
    stored.width = 2;
    stored.height = 1;
    stored.channels = 4;
    stored.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(orientedUpright(stored, 6).bytes,
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(orientedUpright(stored, 2).bytes,
              (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}

}  // namespace
