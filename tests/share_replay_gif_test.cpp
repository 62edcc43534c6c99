/*
 * Encodes small pictures as replay GIFs, decodes the bytes again and compares the frames with what
 * the replay should show. The encoder takes the start image, the finished picture, the colouring
 * order and a scale. The first frame is the start image, later frames add tiles in order, and the
 * last one holds the finished picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "colouring_fixture.hpp"
#include "share/replay_frames.hpp"
#include "share/replay_gif.hpp"
#include "support/gif_frames.hpp"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// The picture's pixels scaled up as the GIF holds them, top row first.
std::vector<Rgb> scaledUp(const platform::Texture& image, int scale) {
    // Texture rows run from the bottom and GIF rows from the top, so gy counts down. Integer
    // division gives the source pixel: in a picture 2 high at scale 4, gy starts at 7 and 7 / 4 is
    // row 1, the upper one. Stepping by channels() lets textures with more than three bytes a
    // pixel be read too.
    std::vector<Rgb> pixels;
    for (int gy = image.height() * scale - 1; gy >= 0; --gy) {
        for (int gx = 0; gx < image.width() * scale; ++gx) {
            const std::size_t at = (static_cast<std::size_t>(gy / scale) * image.width() +
                                    static_cast<std::size_t>(gx / scale)) *
                                   image.channels();
            pixels.push_back({image.pixels()[at], image.pixels()[at + 1], image.pixels()[at + 2]});
        }
    }
    return pixels;
}

TEST(ReplayGifTest, TheGifStartsFromTheStartImageAddsTheTilesAndEndsOnTheFinishedPicture) {
    const auto finished =
        drawPicture({"rrb", "rbb"}, {{'r', kRed}, {'b', kBlue}}, platform::TextureFormat::RGB24);
    const auto start = drawPicture({"gg.", "ggg"}, {{'g', grey8(200)}});
    start->setPixel(2, 1, kBlue);  // shown by the start image: not in the order
    const std::vector<TileAt> order{{0, 1}, {1, 1}, {0, 0}, {1, 0}, {2, 0}};
    const std::vector<std::uint8_t> bytes = encodeReplayGif(*start, *finished, order, 4);

    const std::optional<GifFrames> gif = decodeGif(bytes);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 12);
    EXPECT_EQ(gif->height, 8);
    ASSERT_EQ(gif->frames.size(), order.size() + 1);
    EXPECT_EQ(gif->frames.front(), scaledUp(replayStartImage(*finished, *start, order), 4));
    EXPECT_EQ(gif->frames.back(), scaledUp(*finished, 4));
    EXPECT_EQ(gif->frames[1][0], (Rgb{204, 26, 26})) << "tile (0, 1), the first of the order";
    // Pixel 4 * 12 starts the GIF's fifth row, the first one of the lower tiles, which must still
    // be grey after one step.
    EXPECT_EQ(gif->frames[1][4 * 12], (Rgb{200, 200, 200})) << "tile (0, 0) comes third";
    EXPECT_EQ(gif->delays.back(), kReplayGifHoldCentiseconds);
    // The hold of the last frame is left out of the sum, as it comes on top of the replay's
    // running time.
    EXPECT_EQ(std::accumulate(gif->delays.begin(), gif->delays.end() - 1, 0),
              kReplayGifCentiseconds);
}

TEST(ReplayGifTest, ALongOrderTakesAFixedNumberOfFramesAndEndsFinished) {
    const int side = 40;
    auto finished = std::make_shared<platform::Texture>(side, side, platform::TextureFormat::RGB24);
    auto start = std::make_shared<platform::Texture>(side, side, platform::TextureFormat::RGB24);
    std::vector<TileAt> order;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            finished->setPixel(x, y, (x + y) % 2 == 0 ? kRed : kBlue);
            start->setPixel(x, y, grey8(220));
            order.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
        }
    }
    const int scale = replayGifScale(side, side);
    EXPECT_EQ(scale, 12);
    const std::optional<GifFrames> gif =
        decodeGif(encodeReplayGif(*start, *finished, order, scale));
    ASSERT_TRUE(gif);
    // The 1600 tiles are spread over kReplayGifSteps frames, and the one more is the start image.
    EXPECT_EQ(gif->frames.size(), static_cast<std::size_t>(kReplayGifSteps + 1));
    EXPECT_EQ(gif->width, side * scale);
    EXPECT_EQ(gif->frames.back(), scaledUp(*finished, scale));
    // 40 * 12 is 480 and 64 * 8 is 512; a side of 1000 still gets scale 1, not 0.
    EXPECT_EQ(replayGifScale(64, 64), 8);
    EXPECT_EQ(replayGifScale(1000, 10), 1);
}

TEST(ReplayGifTest, MoreThan256ColoursIsAClearError) {
    auto finished = std::make_shared<platform::Texture>(20, 20, platform::TextureFormat::RGB24);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            finished->setPixel(x, y, rgb8(x * 10, y * 10, 0));
        }
    }
    // The 400 pixels have 400 different colours, while a GIF colour table holds 256. The order is
    // empty and start and finish are the same texture, so the colours alone cause the error.
    EXPECT_THROW(encodeReplayGif(*finished, *finished, {}, 1), ReplayGifError);
}

}  // namespace
