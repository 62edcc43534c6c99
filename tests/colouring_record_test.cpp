/*
 * Follows the order in which tiles are coloured from the tap to the file, back into a reopened
 * picture, and on to the replay and the exported GIF. The order is stored in a file of its own
 * beside the saved progress, so the two can disagree. The tests damage or remove the order file to
 * check that a replay is offered only when the order accounts for the coloured tiles. Half of the
 * checks depend on time and step the engine by frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "colouring/palette.hpp"
#include "colouring/progress_save.hpp"
#include "colouring_fixture.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "share/notice_path.hpp"
#include "share/picture_replay.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "support/gif_frames.hpp"

namespace {

const platform::Color kGrey = grey8(240);

// Picture 0 of category 2 (file number 300): two reds and a blue above a red, a blue and a
// blue; its grey start image shows tile (2, 0) in its colour already.
class ColouringRecordTest : public ColouringFixture {
protected:
    // Writes the start image before any test opens a picture, because a reset reads it from the
    // resource. Tile (2, 0) is blue there, so it counts as coloured without ever entering the
    // order.
    ColouringRecordTest() {
        keepMenu(2);
        start = drawPicture({"rrb", "rbb"}, {{'r', kGrey}, {'b', kGrey}});
        start->setPixel(2, 0, kBlue);
        writeResource(greyImagePath(category, 300), *start);
    }
    void open(std::shared_ptr<platform::Texture> progress) {
        openPicture(drawPicture({"rrb", "rbb"}, {{'r', kRed}, {'b', kBlue}}), std::move(progress));
    }
    // Opens a copy, since taps write into the open progress image and would otherwise colour the
    // start image too.
    void openFromStart() { open(copyOf(*start)); }
    // Needs a save() first. The size passed, 3 by 2, has to be that of the picture.
    void openFromSaveFile() {
        open(decodeProgress(
                 services->files().readAllBytes(saveFilePath(services->files(), category, 300)), 3,
                 2)
                 ->texture);
    }
    static std::shared_ptr<platform::Texture> copyOf(const platform::Texture& image) {
        return decodeProgress(image.encodeToPng(), image.width(), image.height())->texture;
    }
    // Colours every tile the start image does not show, in this order.
    void colourAll() {
        // Red is colour 1 because the scan begins at (0, 0), which is red.
        ui().Select(1);
        for (const auto& [x, y] : kReds) {
            tap(x, y);
        }
        ui().Select(2);
        for (const auto& [x, y] : kBlues) {
            tap(x, y);
        }
    }
    void save() { saveOpenPicture(*engine, progressTexture(), DecodeFrom::WrittenBytes); }
    std::filesystem::path orderFile() const {
        return colouringOrderPath(services->files(), category, 300);
    }
    // Empty when the bytes are no valid order, which differs from a valid order holding no tiles.
    std::optional<std::vector<TileAt>> orderOnDisk() const {
        return decodeColouringOrder(services->files().readAllBytes(orderFile()), 3, 2);
    }
    PictureReplay& replay() { return ui().sceneObject().component<PictureReplay>(); }
    long logLinesWith(const std::string& words) const {
        const std::vector<std::string>& lines = services->log().lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(words) != std::string::npos;
        });
    }

    static constexpr std::pair<int, int> kReds[] = {{0, 1}, {1, 1}, {0, 0}};
    static constexpr std::pair<int, int> kBlues[] = {{2, 1}, {1, 0}};
    // The reds followed by the blues, as colourAll() taps them. The three lists have to be changed
    // together. There are five entries for six tiles, as (2, 0) is never tapped.
    const std::vector<TileAt> kColoured{{0, 1}, {1, 1}, {0, 0}, {2, 1}, {1, 0}};
    // Initialised before the constructor body runs, which already needs it for the path of the
    // grey image.
    const Category& category = categoryNumbered(2);
    std::shared_ptr<platform::Texture> start;
};

TEST_F(ColouringRecordTest, ASaveKeepsTheOrderAndTheReopenedPictureCanBeReplayed) {
    openFromStart();
    colourAll();
    frames(1);
    EXPECT_TRUE(replay().available());
    save();
    EXPECT_EQ(orderOnDisk(), kColoured);

    openFromSaveFile();
    EXPECT_EQ(openPictureOf(*engine).order(), kColoured);
    frames(1);
    EXPECT_TRUE(replay().available());
    // The controls take the progress bar's place once it has filled (a second for all of it).
    EXPECT_FALSE(replay().card->activeSelf());
    // A little over a second, enough for the bar to fill.
    frames(70);
    EXPECT_TRUE(replay().card->activeSelf());
    EXPECT_FALSE(replay().bar->sceneObject().activeSelf());
}

TEST_F(ColouringRecordTest, APartlyColouredPictureIsNoReplayAndItsOrderGoesOn) {
    openFromStart();
    ui().Select(1);
    tap(0, 1);
    save();
    openFromSaveFile();
    ui().Select(1);
    tap(1, 1);
    EXPECT_FALSE(replay().available());
    save();
    // The tile from the first session comes first and the new one is added behind it, so reopening
    // carries the order on instead of starting a new one.
    EXPECT_EQ(orderOnDisk(), (std::vector<TileAt>{{0, 1}, {1, 1}}));
}

TEST_F(ColouringRecordTest, AResetClearsTheOrder) {
    openFromStart();
    colourAll();
    save();
    frames(70);
    ASSERT_TRUE(replay().card->activeSelf());
    ui().Reset();
    frames(2);
    // The file is still there and readable, but lists no tiles.
    EXPECT_EQ(orderOnDisk(), std::vector<TileAt>{});
    EXPECT_FALSE(replay().available());
    EXPECT_FALSE(replay().card->activeSelf());
    EXPECT_TRUE(replay().bar->sceneObject().activeSelf());
}

TEST_F(ColouringRecordTest, ACorruptOrderFileMeansNoReplayWithOneLogLineUntilAReset) {
    openFromStart();
    colourAll();
    save();
    const std::string junk = "not an order";
    // Only the order is damaged. The progress file stays intact, so the picture reopens with its
    // tiles coloured but no order to explain them.
    services->files().writeAllBytes(
        orderFile(), {reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()});
    openFromSaveFile();
    frames(1);
    EXPECT_FALSE(replay().available());
    EXPECT_EQ(logLinesWith("colouring order " + orderFile().string()), 1);
    save();
    EXPECT_FALSE(orderOnDisk()) << "the partial order is not written over the file";

    // A reset empties the tiles and begins a new order, so colouring everything again gives a
    // complete one.
    ui().Reset();
    frames(2);
    colourAll();
    frames(1);
    EXPECT_TRUE(replay().available());
}

TEST_F(ColouringRecordTest, AMissingOrderUnderColouredTilesMeansNoReplay) {
    openFromStart();
    colourAll();
    save();
    std::filesystem::remove(orderFile());
    openFromSaveFile();
    frames(1);
    EXPECT_FALSE(replay().available());
    // A missing file is an ordinary case and is not logged, unlike one that cannot be read.
    EXPECT_EQ(logLinesWith("colouring order"), 0);
}

TEST_F(ColouringRecordTest, TheReplayShowsTheTilesInOrderAndLeavesTheProgressAlone) {
    openFromStart();
    colourAll();
    // A copy of the pixels, to compare with after the replay has run.
    const std::vector<std::uint8_t> progress = progressTexture().pixels();
    replay().Replay();
    EXPECT_TRUE(replay().playing());
    ASSERT_TRUE(replay().stage->activeSelf());
    // Refers to the texture the replay paints, so the later checks read its state at that moment.
    const platform::Texture& shown =
        *replay().stage->component<platform::SpriteRenderer>().sprite->texture();
    EXPECT_TRUE(matchesWithinTolerance(shown.getPixel(2, 0), kBlue)) << "shown from the start";
    EXPECT_TRUE(matchesWithinTolerance(shown.getPixel(0, 1), kGrey));
    // Five tiles in five seconds: a little over two seconds shows the first two.
    frames(130);
    EXPECT_TRUE(matchesWithinTolerance(shown.getPixel(0, 1), kRed));
    EXPECT_TRUE(matchesWithinTolerance(shown.getPixel(1, 1), kRed));
    EXPECT_TRUE(matchesWithinTolerance(shown.getPixel(0, 0), kGrey));
    // Five seconds and half a second's look at the finished picture.
    frames(210);
    EXPECT_FALSE(replay().playing());
    EXPECT_FALSE(replay().stage->activeSelf());
    EXPECT_EQ(progressTexture().pixels(), progress);
}

TEST_F(ColouringRecordTest, AResetEndsAReplayUnderWay) {
    openFromStart();
    colourAll();
    replay().Replay();
    // Half a second in, well before the replay would end by itself.
    frames(30);
    ui().Reset();
    frames(2);
    EXPECT_FALSE(replay().playing());
    EXPECT_FALSE(replay().stage->activeSelf());
}

TEST_F(ColouringRecordTest, TheExportEndsOnTheFinishedPictureAndSaysWhere) {
    openFromStart();
    colourAll();
    replay().Export();
    const std::filesystem::path gifFile = dataFolder / "300-replay.gif";
    ASSERT_EQ(replay().lastExport(), gifFile);
    EXPECT_EQ(replay().message->text, "Replay saved to " + pathForNotice(gifFile));
    EXPECT_TRUE(replay().message->sceneObject().activeSelf());
    const std::optional<GifFrames> gif =
        decodeGif(services->files().readAllBytes(gifFile, std::size_t{16} << 20));
    ASSERT_TRUE(gif);
    // One frame more than there are tiles in the order: five tiles give six frames.
    ASSERT_EQ(gif->frames.size(), kColoured.size() + 1);
    const int scale = gif->width / 3;
    EXPECT_EQ(scale, 170);
    const platform::Texture& finished = progressTexture();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // GIF rows run from the top while picture rows run from the bottom, hence 1 - y. It
            // reads the top left pixel of each tile's block: at scale 170 the frame is 510 wide,
            // and tile (2, 0) starts at 170 * 510 + 340 = 87040.
            const auto shown =
                gif->frames
                    .back()[static_cast<std::size_t>(((1 - y) * scale) * gif->width + x * scale)];
            EXPECT_TRUE(
                matchesWithinTolerance(rgb8(shown[0], shown[1], shown[2]), finished.getPixel(x, y)))
                << x << ", " << y;
        }
    }
    frames(250);
    EXPECT_FALSE(replay().message->sceneObject().activeSelf()) << "the notice hides itself";
}

}  // namespace
