/*
 * Checks how a reset takes a partly coloured picture back to its start image. The fixture leaves
 * all reds and one blue coloured, and the tests then call the reset directly or through its
 * prompt. It works in two steps: the progress image and the save file change at once, and the
 * coloured tiles are judged against that image in a later frame. The remaining tests change the
 * start image, block the save file or take away the category to see what each step relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/palette.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "preferences/preferences.hpp"
#include "store/category.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"

namespace {

const platform::Color kGrey = grey8(240);

// Reset() called between frames counts as called in the next one, so its second step runs in
// the frame after that: frames(2).
//
// Picture 0 of category 2 (file number 300): reds on the left, blues on the right. Its grey
// start image shows tile (3, 0) in its colour already.
class ResetTest : public ColouringFixture {
protected:
    // After this, colour 1 has all four tiles. Colour 2 has two of four: (2, 1), which was tapped,
    // and (3, 0), which the start image shows. Tiles (2, 0) and (3, 1) stay open, which the test
    // with the changed start image depends on.
    ResetTest() {
        keepMenu(2);
        start = drawPicture({"rrbb", "rrbb"}, {{'r', kGrey}, {'b', kGrey}});
        start->setPixel(3, 0, kBlue);
        writeResource(greyImagePath(category, 300), *start);
        openPicture(drawPicture({"rrbb", "rrbb"}, {{'r', kRed}, {'b', kBlue}}), copyOf(*start));
        ui().Select(1);
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            tap(x, y);
        }
        ui().Select(2);
        tap(2, 1);
        // Red is selected again after the blue tap, so each test starts from the same selection.
        ui().Select(1);
    }
    // Encoding and decoding gives a texture of its own, so colouring the open picture leaves the
    // start image as it was.
    static std::shared_ptr<platform::Texture> copyOf(const platform::Texture& image) {
        return decodeProgress(image.encodeToPng(), image.width(), image.height())->texture;
    }
    std::filesystem::path saveFile() const {
        return saveFilePath(services->files(), category, 300);
    }
    // Compares with the start image as it is now, including pixels a test has changed since.
    bool holdsStartImage(const platform::Texture& image) const {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (!matchesWithinTolerance(image.getPixel(x, y), start->getPixel(x, y))) {
                    return false;
                }
            }
        }
        return true;
    }
    // Counts lines equal to the text, not lines that merely contain it, so "0" does not match
    // other messages with a zero in them.
    long logLinesOf(const std::string& text) const {
        const std::vector<std::string>& lines = services->log().lines();
        return std::count(lines.begin(), lines.end(), text);
    }

    const Category& category = categoryNumbered(2);
    std::shared_ptr<platform::Texture> start;
};

TEST_F(ResetTest, ColouredTilesGoBackToTheStartImageAndTheCountersFollow) {
    ASSERT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{4, 2}));
    ASSERT_EQ(ui().numOfColorsCompletelyFilled, 1);
    // Red stays selected after its last tile, so the reset shows what it does to a selection.
    preferencesOf(*engine).set({false, ThemeChoice::light});
    // In the second pass the taps fill the reds that the first reset emptied, which shows that a
    // reset picture can be coloured and reset again.
    for (const float size : {30.0f, 60.0f}) {
        SCOPED_TRACE(size);
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            tap(x, y);
        }
        tap(2, 1);  // blue is not selected: stays as it is
        ui().cam->orthographicSize = size;
        ui().Reset();
        frames(2);

        // Blue falls from two to one: (2, 1) is emptied and (3, 0) stays.
        EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{0, 1}));
        EXPECT_EQ(ui().numOfColorsCompletelyFilled, 0);
        EXPECT_FALSE(ui().colorButtons[0]->child(1)->activeSelf());
        EXPECT_FALSE(ui().colorButtons[1]->child(1)->activeSelf());
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {2, 1}}) {
            const Tile& tile = tileAt(x, y);
            EXPECT_FALSE(tile.isColored);
            // Red is still selected, so its emptied tiles take the tint of the selected colour,
            // and the blue one goes back to plain white.
            EXPECT_EQ(tile.rend().color,
                      tile.colorNumber == 1 ? kSelectedTileTint : platform::Color::white());
            // Whatever the zoom, it says again which colour it takes.
            EXPECT_EQ(tile.text().text, std::to_string(tile.colorNumber));
            EXPECT_TRUE(tile.Bodr->activeSelf());
        }
        const Tile& kept = tileAt(3, 0);
        EXPECT_TRUE(kept.isColored) << "the start image shows it in its colour";
        EXPECT_TRUE(matchesWithinTolerance(kept.rend().color, kBlue));
        EXPECT_TRUE(holdsStartImage(progressTexture()));
        EXPECT_EQ(ui().selectedColor, 1) << "the selection stays";
    }
    EXPECT_EQ(logLinesOf("0"), 2) << "the picture number, once per reset";
}

TEST_F(ResetTest, AColourAllOfWhoseTilesTheStartImageShowsKeepsItsMark) {
    start->setPixel(2, 0, kBlue);
    start->setPixel(2, 1, kBlue);
    start->setPixel(3, 1, kBlue);
    // The open picture holds a copy made earlier, so the change reaches the reset only through the
    // rewritten resource.
    writeResource(greyImagePath(category, 300), *start);
    ui().Reset();
    frames(2);
    // The two are (2, 1), which was coloured and matches the new start image, and (3, 0).
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{0, 2}))
        << "only tiles that were coloured are judged again: (2, 0) and (3, 1) were not";
    EXPECT_FALSE(ui().colorButtons[1]->child(1)->activeSelf());
    ui().Select(2);
    // Once these two are coloured, the next reset judges them too and finds them blue in the start
    // image, which makes four of four.
    tap(2, 0);
    tap(3, 1);
    ui().Reset();
    frames(2);
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{0, 4}));
    EXPECT_TRUE(ui().colorButtons[1]->child(1)->activeSelf());
    EXPECT_EQ(ui().numOfColorsCompletelyFilled, 1);
}

TEST_F(ResetTest, TheSaveFileHoldsTheStartImageBeforeTheTilesAreJudged) {
    // No frame runs between this call and the checks below, so they see the first step alone.
    ui().Reset();
    const auto saved = decodeProgress(services->files().readAllBytes(saveFile()), 4, 2);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(holdsStartImage(*saved->texture));
    EXPECT_TRUE(holdsStartImage(progressTexture()));
    // The pixels change inside the sprite already in use, so the picture object and the record go
    // on sharing it.
    EXPECT_EQ(ui().image->component<platform::SpriteRenderer>().sprite,
              Manager::o->picture().grayScaleImage);
    EXPECT_TRUE(tileAt(0, 0).isColored) << "the tiles wait for a later frame";
    frames(2);
    EXPECT_FALSE(tileAt(0, 0).isColored);
}

TEST_F(ResetTest, OnlyConfirmResets) {
    auto element = [&](const std::string& path) { return engine->findByPath("Canvas/" + path); };
    tapElement(element("Controls/Reset"));
    EXPECT_TRUE(ui().resetPrompt->activeSelf());
    tapElement(element("ResetPrompt/Card/Cancel"));
    EXPECT_FALSE(ui().resetPrompt->activeSelf());
    frames(2);
    EXPECT_TRUE(tileAt(0, 0).isColored);
    // The fixture's taps do not save, so a file here could only come from a reset.
    EXPECT_FALSE(std::filesystem::exists(saveFile()));

    tapElement(element("Controls/Reset"));
    tapElement(element("ResetPrompt/Card/Confirm"));
    // The button calls the reset inside a frame of its own, so one more frame is enough where a
    // direct call needs two.
    frames(1);
    EXPECT_FALSE(ui().resetPrompt->activeSelf());
    EXPECT_FALSE(tileAt(0, 0).isColored);
    EXPECT_TRUE(std::filesystem::exists(saveFile()));
}

TEST_F(ResetTest, AResetWhoseFileCannotBeWrittenStillResetsTheScreenAndSaysSo) {
    // A folder with something in it takes the place of the save file, so the progress can neither
    // be written there nor moved over it.
    std::filesystem::create_directories(saveFile() / "kept");
    ui().Reset();
    frames(2);
    EXPECT_TRUE(holdsStartImage(progressTexture())) << "from the grey image in memory";
    EXPECT_FALSE(tileAt(0, 0).isColored);
    EXPECT_TRUE(std::filesystem::exists(saveFile() / "kept"));
    EXPECT_TRUE(CreateUI::o->saveNotice->activeSelf());
    const std::vector<std::string>& lines = services->log().lines();
    // The line has to name the path as well, so the log tells which file failed.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("progress not saved: ") &&
               line.find(saveFile().string()) != std::string::npos;
    }));
}

TEST_F(ResetTest, WithoutACategoryNothingIsWrittenAndTheTilesAreRecounted) {
    openPictureOf(*engine).category = nullptr;
    // Without a category there is no start image to load, so the reset judges the tiles by the
    // progress image as it stands. Only this pixel was put back to grey, so only (0, 0) is
    // emptied: red goes from four to three and blue keeps its two.
    progressTexture().setPixel(0, 0, kGrey);
    ui().Reset();
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_FALSE(tileAt(0, 0).isColored) << "judged against the unchanged progress image";
    EXPECT_TRUE(tileAt(1, 0).isColored);
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{3, 2}));
}

}  // namespace
