#include "store/picture_progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/texture.hpp"

namespace {

using platform::Color;
using platform::Texture;
using platform::TextureFormat;

Color bytes(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

struct PercentCase {
    std::string name;
    PictureProgress progress;
    int percent;
    bool started;
    bool finished;
};

class PictureProgressPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PictureProgressPercentTest, RoundsDownButNeverHidesAStart) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(c.progress.percent(), c.percent);
    EXPECT_EQ(c.progress.started(), c.started);
    EXPECT_EQ(c.progress.finished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureProgressPercentTest,
    ::testing::Values(PercentCase{"New", {4096, 0}, 0, false, false},
                      PercentCase{"FiveTilesOfThousands", {3276, 5}, 1, true, false},
                      PercentCase{"JustUnderAThird", {300, 99}, 33, true, false},
                      PercentCase{"OneTileLeft", {3276, 3275}, 99, true, false},
                      PercentCase{"Finished", {3276, 3276}, 100, true, true},
                      PercentCase{"NoTilesAtAll", {0, 0}, 0, false, false},
                      // 65,536 tiles of a 256 x 256 picture times 100 needs no more than an int,
                      // but the count must not wrap for the largest pictures either.
                      PercentCase{"LargestPicture", {65536, 65535}, 99, true, false}),
    [](const auto& info) { return info.param.name; });

// A 4 x 2 picture: two tiles of one colour, one of another, a white pixel and a near-white one
// (no tiles), and three more tiles.
struct Picture {
    Texture coloured{4, 2, TextureFormat::RGBA32};
    Texture grey{4, 2, TextureFormat::RGB24, true};
};

Picture smallPicture() {
    Picture picture;
    const std::vector<Color> colours{bytes(200, 30, 30),   bytes(200, 30, 30),   bytes(20, 90, 200),
                                     Color::white(),       bytes(250, 250, 250), bytes(0, 0, 0),
                                     bytes(120, 120, 120), bytes(10, 160, 40)};
    for (int i = 0; i < 8; ++i) {
        const Color c = colours[static_cast<std::size_t>(i)];
        picture.coloured.setPixel(i % 4, i / 4, c);
        // The start image: tiles light grey, the rest as in the picture.
        picture.grey.setPixel(i % 4, i / 4, i == 3 || i == 4 ? c : bytes(225, 225, 225));
    }
    return picture;
}

TEST(PictureProgressTest, CountsTheTilesTheProgressImageShowsInTheirColour) {
    Picture picture = smallPicture();
    EXPECT_EQ(countProgress(picture.coloured, picture.grey), (PictureProgress{6, 0}));

    // Two of its tiles coloured, one of them off by 2 of 255 steps, which the colouring scene
    // still takes for its colour; one painted 3 steps off, which it does not.
    picture.grey.setPixel(0, 0, bytes(200, 30, 30));
    picture.grey.setPixel(2, 0, bytes(22, 88, 200));
    picture.grey.setPixel(1, 1, bytes(3, 0, 0));
    EXPECT_EQ(countProgress(picture.coloured, picture.grey), (PictureProgress{6, 2}));

    for (int i = 0; i < 8; ++i) {
        picture.grey.setPixel(i % 4, i / 4, picture.coloured.getPixel(i % 4, i / 4));
    }
    const PictureProgress done = countProgress(picture.coloured, picture.grey);
    EXPECT_EQ(done, (PictureProgress{6, 6}));
    EXPECT_TRUE(done.finished());
}

TEST(PictureProgressTest, AProgressImageOfAnotherSizeCountsNothing) {
    const Picture picture = smallPicture();
    const Texture other(2, 4, TextureFormat::RGB24);
    EXPECT_EQ(countProgress(picture.coloured, other), (PictureProgress{}));
}

}  // namespace
