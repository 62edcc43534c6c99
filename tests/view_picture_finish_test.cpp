/*
 * Colours a picture until it is finished and follows the stages after that: the camera glides out,
 * the whole picture shows alone, the rating prompt may come, and then a control may offer the next
 * picture. The fixture colours everything but the red tile and then that tile, so the finish
 * starts at a known moment. Frames run one by one, or through `runFinish`, move the stage on.
 * Tests that need a category or a next picture keep the menu before they open the picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/create_ui.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "platform/image/sprite.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/colouring_ui.hpp"
#include "store/category.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "store/settings_keys.hpp"
#include "view/picture_finish.hpp"
#include "view/picture_framing.hpp"

using Stage = PictureFinish::Stage;

namespace {

// A 40 x 40 picture of blue with one red tile, on a 540 x 960 screen: it opens nearer than
// whole, and colouring the red tile last finishes it.
class PictureFinishTest : public ColouringFixture {
protected:
    // A square picture of `side` tiles, the red one at (20, side - 21).
    void open(bool finished = false, int side = 40) {
        side_ = side;
        std::vector<std::string> rows(static_cast<std::size_t>(side),
                                      std::string(static_cast<std::size_t>(side), 'b'));
        // Rows are listed from the top while tiles count y from the bottom, so row 20 is y = side
        // - 1 - 20: 19 for 40 tiles and 69 for 90. A side below 21 has no such row.
        rows[20][20] = 'r';
        const auto picture = drawPicture(rows, kLegend);
        // A finished picture gets the same drawing again as its progress, so its tiles already
        // hold their colours. Null stands for no progress.
        openPicture(picture, finished ? drawPicture(rows, kLegend) : nullptr);
    }
    void colourAllBut(int colour) {
        // Colour numbers start at 1, one above their index in `colors`. Each tile is asked to
        // colour itself whatever its own colour is, so this relies on tiles of another colour
        // ignoring the call.
        for (int c = 1; c <= static_cast<int>(ui().colors.size()); ++c) {
            if (c != colour) {
                ui().Select(c);
                for (const auto& tile : ui().tiles) {
                    tile->Coloring();
                }
            }
        }
    }
    void colourTheLastTile() {
        const int red = ui().colors[0] == kRed ? 1 : 2;
        colourAllBut(red);
        ui().Select(red);
        tileAt(20, side_ - 21).Coloring();
    }
    float wholeSize() {
        // Asks the same framing function for the size that the glide should end at, with the
        // camera's present z.
        return wholePictureFraming({side_, side_, 540, 960, pictureBandFor(540, 960),
                                    ui().cam->sceneObject().position().z})
            .size;
    }
    // The kept menu of category 1 with pictures 0 (the open one) to 2 loaded, picture 1
    // finished and picture 2 as `secondOpen` says.
    void keepMenuWith(bool secondOpen) {
        CreateUI& menu = keepMenu(1);
        menu.loading_screen = menu.sceneObject().child(1);
        // The buttons whose thumbnails a save refreshes, and the open picture's start image.
        menu.content = engine->createObject("Content", menu.sceneObject().child(0));
        for (int n = 0; n < 3; ++n) {
            platform::ObjectRef button = engine->createObject("Picture", menu.content);
            engine->createObject("Thumbnail", button)->addComponent<platform::UiImage>();
        }
        writeResource(greyImagePath(categoryNumbered(1), 0), *blankProgress(40, 40));
        std::vector<std::string> rows{"rb"};
        for (int n = 0; n < 3; ++n) {
            // Finished means that the grey sprite has the coloured drawing's pixels; open means a
            // blank image of the same 2 x 1 size. With `secondOpen` the three are open, finished,
            // open; without it they are open, finished, finished.
            const bool finished = n == 1 || (n == 2 && !secondOpen);
            menu.coloredOf(1).emplace_back(platform::Sprite::wholeOf(drawPicture(rows, kLegend)));
            menu.grayOf(1).emplace_back(platform::Sprite::wholeOf(
                finished ? drawPicture(rows, kLegend) : blankProgress(2, 1)));
        }
    }
    bool nextShown() { return finish().nextControl->activeSelf(); }

    const Legend kLegend{{'r', kRed}, {'b', kBlue}};
    int side_ = 0;
};

TEST_F(PictureFinishTest, TheLastTileGlidesOutShowsThePictureAloneThenAsks) {
    open();
    ASSERT_LT(ui().cam->orthographicSize, wholeSize() - 1) << "opened nearer than whole";
    colourTheLastTile();
    EXPECT_EQ(finish().stage(), Stage::gliding);
    EXPECT_FALSE(ui().rateUsPanel->activeSelf());
    int glideFrames = 0;
    // The limit of 300 frames turns a glide that does not end into a failed assertion below
    // instead of an endless loop.
    while (finish().stage() == Stage::gliding && glideFrames < 300) {
        frames(1);
        ++glideFrames;
        EXPECT_FALSE(ui().rateUsPanel->activeSelf()) << "not while the view moves";
    }
    ASSERT_EQ(finish().stage(), Stage::showing);
    EXPECT_FLOAT_EQ(ui().cam->orthographicSize, wholeSize());

    // Alone on the screen for its moment, then the prompt over it.
    const double shownAt = engine->time();
    // A frame runs only if the time after it is still short of `kShowSeconds`, so the prompt must
    // be absent in each of them. The two frames after the loop cross that mark with one to spare.
    while (engine->time() + kFrame < shownAt + PictureFinish::kShowSeconds) {
        frames(1);
        ASSERT_FALSE(ui().rateUsPanel->activeSelf()) << engine->time() - shownAt;
    }
    frames(2);
    EXPECT_EQ(finish().stage(), Stage::asking);
    EXPECT_TRUE(ui().rateUsPanel->activeSelf());
    EXPECT_FLOAT_EQ(ui().cam->orthographicSize, wholeSize()) << "the whole picture behind it";
    EXPECT_FALSE(nextShown()) << "not over the prompt";

    // Hiding the panel by hand stands for the player's answer; the stage notices it in the next
    // frame.
    ui().rateUsPanel->setActive(false);
    frames(1);
    EXPECT_EQ(finish().stage(), Stage::done);
    EXPECT_FALSE(nextShown()) << "no category, so no next picture";
}

// Whole, this picture is further out than the detail switch: the glide out switches to the
// whole-picture view and saves the finished picture, as a pinch out would.
TEST_F(PictureFinishTest, AGlideOutPastTheDetailSwitchShowsThePictureWholeAndSavesIt) {
    keepMenuWith(true);
    open(false, 90);
    // The premise of the test: with a whole size of 70 or less the glide would not cross the
    // switch.
    ASSERT_GT(wholeSize(), 70);
    colourTheLastTile();
    EXPECT_FALSE(ui().image->activeSelf());
    runFinish();
    EXPECT_TRUE(ui().image->activeSelf()) << "the whole-picture view";
    const std::vector<std::uint8_t> saved =
        services->files().readAllBytes(saveFilePath(services->files(), categoryNumbered(1), 0));
    const std::optional<ProgressImage> image = decodeProgress(saved, 90, 90);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->texture->getPixel(20, 90 - 21), kRed) << "the last tile is in the save";
}

TEST_F(PictureFinishTest, NextPictureOpensTheNextUnfinishedPictureOfTheCategory) {
    keepMenuWith(true);
    open();
    // Set before the last tile, so that the finish finds the rating given and ends in `done`
    // without a prompt.
    services->settings().setInt(kRateUsSetting, 1);
    colourTheLastTile();
    runFinish();
    frames(1);
    EXPECT_FALSE(ui().rateUsPanel->activeSelf()) << "already rated";
    EXPECT_EQ(finish().stage(), Stage::done);
    EXPECT_EQ(finish().nextPicture(), 2) << "picture 1 is finished";
    ASSERT_TRUE(nextShown());

    tapElement(finish().nextControl);
    frames(2);
    // From here `ui()` and `finish()` belong to the newly opened picture, so its stage is back at
    // the beginning.
    EXPECT_EQ(openPictureOf(*engine).levelNo, 2);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_EQ(ui().tiles.size(), 2u) << "picture 2's grid";
    EXPECT_EQ(finish().stage(), Stage::colouring);
}

TEST_F(PictureFinishTest, WithEveryOtherPictureFinishedThereIsNoNextPicture) {
    keepMenuWith(false);
    open();
    services->settings().setInt(kRateUsSetting, 1);
    colourTheLastTile();
    runFinish();
    frames(1);
    EXPECT_EQ(finish().stage(), Stage::done);
    // Picture 0 is the one just coloured, and 1 and 2 are finished, so no candidate is left.
    EXPECT_EQ(finish().nextPicture(), std::nullopt);
    EXPECT_FALSE(nextShown());
}

TEST_F(PictureFinishTest, APictureOpenedFinishedOffersTheNextAtOnceAndAResetHidesIt) {
    keepMenuWith(true);
    open(true);
    // Taken before the first frame, so that even one step of a glide would show as a difference.
    const float size = ui().cam->orthographicSize;
    frames(1);
    EXPECT_EQ(finish().stage(), Stage::done);
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(ui().rateUsPanel->activeSelf()) << "no prompt for a picture finished before";
    EXPECT_EQ(ui().cam->orthographicSize, size) << "no glide";

    // The reset leaves the picture unfinished, which must undo the `done` stage as well as hide
    // the control.
    ui().Reset();
    frames(3);
    EXPECT_EQ(finish().stage(), Stage::colouring);
    EXPECT_FALSE(nextShown());
}

}  // namespace
