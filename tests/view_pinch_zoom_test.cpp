/*
 * Plays finger touches frame by frame and checks what they do to the camera: its size or field of
 * view, the switch at size 70 between tiles and whole picture, the save made on the way out, and
 * the alpha of the white overlay. A pinch takes three frames, for down, move and up, because the
 * zoom follows the change in finger distance between frames. Tests often write the camera's size
 * directly to start from a known number. The flag behind `showsNumbers` starts false, so tests of
 * the switch first pass through `tileViewAt`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/palette.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "view/pinch_zoom.hpp"

namespace {

using platform::InputEvents;
using TouchKind = platform::InputEvents::TouchKind;

// A 4 x 2 picture of category 1, picture 0, opened from a kept menu.
class PinchZoomTest : public ColouringFixture {
protected:
    // Category 0 opens the picture with no kept menu, and so with no category to save under.
    // Otherwise the menu has to exist before the picture opens.
    void open(int category = 1) {
        if (category != 0) {
            keepMenu(category);
        }
        openPicture(drawPicture({"rrbb", "rrbb"}, {{'r', kRed}, {'b', kBlue}}));
    }
    PinchZoom& zoom() { return camera().sceneObject().component<PinchZoom>(); }
    platform::Camera& camera() { return *platform::Camera::main(); }
    std::filesystem::path saveFile() const {
        return saveFilePath(services->files(), categoryNumbered(1), 0);
    }
    // Two fingers go down `from` pixels apart about the screen's middle, move to `to` apart in
    // the next frame and lift in the one after: the size changes by (from - to) / 2. The fingers
    // of a zoom request (the desktop's) scale it by from / to instead.
    void pinch(float from, float to, bool zoomRequest = false) {
        // The fingers sit evenly on both sides of x = 270. For `pinch(200, 180)` they go from 170
        // and 370 to 180 and 360, and the size grows by 10.
        InputEvents down;
        down.touches.push_back({TouchKind::Down, 1, {270 - from / 2, 480}, zoomRequest});
        down.touches.push_back({TouchKind::Down, 2, {270 + from / 2, 480}, zoomRequest});
        frame(down);
        InputEvents move;
        move.touches.push_back({TouchKind::Move, 1, {270 - to / 2, 480}, zoomRequest});
        move.touches.push_back({TouchKind::Move, 2, {270 + to / 2, 480}, zoomRequest});
        frame(move);
        // Lifting both fingers ends the pinch, so the next one measures from its own starting
        // distance.
        InputEvents up;
        up.touches.push_back({TouchKind::Up, 1, {}});
        up.touches.push_back({TouchKind::Up, 2, {}});
        frame(up);
    }
    // Starts from the tile view at `size`: the first pinch below the detail size switches to it.
    void tileViewAt(float size) {
        // Equal distances leave the size as it is but still count as a pinch, which is enough to
        // switch the view while the size is below 70. A failed assertion here leaves only this
        // helper, not the test that called it.
        pinch(200, 200);
        ASSERT_TRUE(zoom().showsNumbers());
        camera().orthographicSize = size;
    }
    bool wholePictureShows() {
        return ui().image->activeSelf() && !ui().tilesParent->activeSelf() &&
               !ui().linedTiles->activeSelf() && !ui().numberParent->activeSelf();
    }
    // Counts whole log lines equal to this text; one is written at each switch to the tile view.
    long switchLines() const {
        const std::vector<std::string>& lines = services->log().lines();
        return std::count(lines.begin(), lines.end(), "zoooooommmmm");
    }
};

TEST_F(PinchZoomTest, ThePinchIsClampedToItsEnds) {
    open();
    // The change is (500 - 20) / 2 = 240, more than the whole range from 5 to 200, so it reaches
    // the far end from any size within it. The pinch back gives 200 - 240 = -40, held at 5.
    pinch(500, 20);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 200);
    pinch(20, 500);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    // 5 + 10 = 15 shows that the part cut off by the clamp is not remembered.
    pinch(200, 180);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 15) << "from the clamped end the pinch moves on";
}

// The desktop's zoom scales the size by the ratio of its fingers' distances, the same factor
// at every size and clamped at the limits, while real fingers keep their rule of pixels.
TEST_F(PinchZoomTest, AZoomRequestScalesTheSizeByTheRatioOfItsFingersDistances) {
    open();
    struct Case {
        float size;
        float from;
        float to;
        bool zoomRequest;
        float after;
    };
    // Zoom requests multiply by from / to: 20 * 250 / 200 = 25, while 180 * 100 / 50 = 360 is held
    // at 200 and 6 * 100 / 200 = 3 at 5. Touches add (from - to) / 2, here -10 each time: 60
    // becomes 50, and 10 becomes 0, held at 5.
    for (const Case c :
         {Case{10, 200, 220, true, 10 / 1.1f}, Case{60, 200, 220, true, 60 / 1.1f},
          Case{150, 200, 220, true, 150 / 1.1f}, Case{20, 200, 250, true, 20 / 1.25f},
          Case{20, 250, 200, true, 25}, Case{180, 100, 50, true, 200}, Case{6, 100, 200, true, 5},
          Case{10, 200, 220, false, 5}, Case{60, 200, 220, false, 50},
          Case{150, 200, 220, false, 140}}) {
        SCOPED_TRACE(testing::Message() << c.size << (c.zoomRequest ? " asked" : " touched"));
        // Each case sets its own start, so none depends on the result of the one before.
        camera().orthographicSize = c.size;
        pinch(c.from, c.to, c.zoomRequest);
        EXPECT_NEAR(camera().orthographicSize, c.after, 1e-4f);
    }
    // One real finger and one asked for: a touch pinch, by its pixels.
    camera().orthographicSize = 60;
    InputEvents down;
    down.touches.push_back({TouchKind::Down, 1, {170, 480}, true});
    down.touches.push_back({TouchKind::Down, 2, {370, 480}});
    frame(down);
    InputEvents move;
    // Only the second finger moves, taking the distance from 200 to 220. By pixels that is 60 - 10
    // = 50; by ratio it would be about 54.5.
    move.touches.push_back({TouchKind::Move, 2, {390, 480}});
    frame(move);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 50);
}

TEST_F(PinchZoomTest, ZoomingOutPastTheDetailSizeSavesAndShowsTheWholePicture) {
    open();
    EXPECT_FALSE(zoom().showsNumbers()) << "the flag starts false whatever the scene shows";
    tileViewAt(69);
    EXPECT_EQ(switchLines(), 1) << "the first zoom switches to the tile view even though it shows";
    // Marks the live image, so that the save and the whole-picture sprite can be told from the
    // untouched start.
    progressTexture().setPixel(0, 0, kRed);

    // 69 + (200 - 198) / 2 is exactly 70, and the switch needs a size above it.
    pinch(200, 198);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 70);
    EXPECT_TRUE(zoom().showsNumbers()) << "exactly 70 switches nothing";
    EXPECT_FALSE(std::filesystem::exists(saveFile()));

    // Adds only 0.01, the smallest step past the boundary that this test takes.
    pinch(200, 199.98f);
    EXPECT_GT(camera().orthographicSize, 70);
    EXPECT_FALSE(zoom().showsNumbers());
    EXPECT_TRUE(wholePictureShows());
    ASSERT_TRUE(std::filesystem::exists(saveFile()));
    const auto saved = decodeProgress(services->files().readAllBytes(saveFile()), 4, 2);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(matchesWithinTolerance(saved->texture->getPixel(0, 0), kRed));
    // The whole-picture sprite is a decoded copy; the tiles go on painting the live image.
    const platform::SpritePtr& shown = ui().image->component<platform::SpriteRenderer>().sprite;
    EXPECT_NE(shown, Manager::o->picture().grayScaleImage);
    EXPECT_TRUE(matchesWithinTolerance(shown->texture()->getPixel(0, 0), kRed));

    // Takes 5 off about 70.01, which is below 70 again and brings all three tile layers back.
    pinch(200, 210);
    EXPECT_LT(camera().orthographicSize, 70);
    EXPECT_TRUE(zoom().showsNumbers());
    EXPECT_TRUE(ui().tilesParent->activeSelf() && ui().linedTiles->activeSelf() &&
                ui().numberParent->activeSelf() && !ui().image->activeSelf());
    EXPECT_EQ(switchLines(), 2) << "one line per switch to the tile view";
}

TEST_F(PinchZoomTest, WithoutACategoryZoomingOutKeepsTheTileViewAndWritesNothing) {
    open(0);
    tileViewAt(69);
    // 69 + 150 is held at 200, far past the switch, yet the view stays because there is no
    // category.
    pinch(400, 100);
    EXPECT_GT(camera().orthographicSize, 70);
    EXPECT_TRUE(zoom().showsNumbers());
    EXPECT_TRUE(ui().tilesParent->activeSelf());
    const std::vector<std::string> files = services->files().listDataFolder();
    EXPECT_TRUE(std::none_of(files.begin(), files.end(),
                             [](const std::string& name) { return name.ends_with(".png"); }));
}

TEST_F(PinchZoomTest, AZoomOutWhoseSaveFailsStillShowsTheWholePictureAndSaysSo) {
    open();
    // A folder with something in it stands where the save file belongs, so a file can neither be
    // written there nor take its place by a plain rename or remove.
    std::filesystem::create_directories(saveFile() / "kept");
    tileViewAt(69);
    progressTexture().setPixel(0, 0, kRed);
    // Ends at 69 + 5 = 74, so the switch happens and the save is tried.
    pinch(200, 190);
    EXPECT_TRUE(wholePictureShows()) << "the picture comes from the bytes in memory";
    const platform::SpritePtr& shown = ui().image->component<platform::SpriteRenderer>().sprite;
    EXPECT_TRUE(matchesWithinTolerance(shown->texture()->getPixel(0, 0), kRed));
    EXPECT_TRUE(std::filesystem::exists(saveFile() / "kept"));
    EXPECT_TRUE(CreateUI::o->saveNotice->activeSelf());
    const std::vector<std::string>& lines = services->log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("progress not saved: ");
    }));
}

TEST_F(PinchZoomTest, TheFadeFollowsTheSizeEveryFrame) {
    open();
    struct Case {
        float size;
        float alpha;
    };
    // Two lines meet at 70 with a jump. Above it the alpha is (80 - size) * 0.035, so 75 gives
    // 0.175; from 70 down it is 1 - (70 - size) * 0.066, so 60 gives 0.34. It is not held at 0:
    // size 5 gives -3.29.
    for (const Case c : {Case{79, 0.035f}, Case{75, 0.175f}, Case{70.01f, 0.3497f}, Case{70, 1},
                         Case{65, 0.67f}, Case{60, 0.34f}, Case{55, 0.01f}, Case{5, -3.29f}}) {
        SCOPED_TRACE(c.size);
        camera().orthographicSize = c.size;
        frames(1);
        EXPECT_NEAR(zoom().fade().a, c.alpha, 1e-3);
        EXPECT_EQ(ui().FadingAnimation->color, zoom().fade());
        EXPECT_EQ(zoom().fade().r + zoom().fade().g + zoom().fade().b, 3) << "always white";
    }
    // From 80 on the overlay keeps what it had, also when one pinch crosses 80.
    camera().orthographicSize = 75;
    frames(1);
    // The size is still 75 in the frame where the fingers go down, which gives 0.175. The move
    // ends at 85, where the alpha is no longer updated.
    pinch(200, 180);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 85);
    EXPECT_NEAR(ui().FadingAnimation->color.a, 0.175f, 1e-4);
}

TEST_F(PinchZoomTest, OneOrThreeFingersOnlyFade) {
    open();
    const float start = camera().orthographicSize;
    for (const int fingers : {1, 3}) {
        SCOPED_TRACE(fingers);
        InputEvents down;
        InputEvents move;
        for (int f = 0; f < fingers; ++f) {
            const float x = 100 + 150 * static_cast<float>(f);
            down.touches.push_back({TouchKind::Down, f + 1, {x, 480}});
            // With three fingers they move by 0, 40 and 80, so the gap between each pair changes
            // and would zoom if two of them were taken for a pinch. A single finger stays where it
            // is.
            move.touches.push_back({TouchKind::Move, f + 1, {x + 40 * static_cast<float>(f), 480}});
        }
        frame(down);
        // Set between the two frames, so the alpha checked below must come from the move frame.
        camera().orthographicSize = 75;
        frame(move);
        EXPECT_FLOAT_EQ(camera().orthographicSize, 75);
        EXPECT_NEAR(zoom().fade().a, 0.175f, 1e-4);
        EXPECT_FALSE(zoom().showsNumbers());
        InputEvents up;
        for (int f = 0; f < fingers; ++f) {
            up.touches.push_back({TouchKind::Up, f + 1, {}});
        }
        frame(up);
        camera().orthographicSize = start;
    }
}

TEST_F(PinchZoomTest, APerspectiveCameraZoomsItsFieldOfViewWithinItsLimits) {
    open();
    // From here the pinch works on the field of view, with limits of 0.1 and 179.9 in place of 5
    // and 200.
    camera().orthographic = false;
    camera().fieldOfView = 60;
    pinch(200, 180);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 70);
    EXPECT_FALSE(zoom().showsNumbers()) << "no detail switch";
    pinch(500, 20);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 179.9f);
    pinch(20, 500);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 0.1f);
}

TEST_F(PinchZoomTest, FingersWhoseDistancePassesAFloatZoomNothingAndTheSizeStaysANumber) {
    open();
    const float start = camera().orthographicSize;
    // Two fingers at the far ends of the float range: their distance is past what it holds.
    InputEvents down;
    down.touches.push_back({TouchKind::Down, 1, {-3e38f, 480}});
    down.touches.push_back({TouchKind::Down, 2, {3e38f, 480}});
    frame(down);
    // Each distance, from 4e38 to 6.8e38, is above the largest float, about 3.4e38, and so becomes
    // infinite. Infinity minus infinity is not a number, and a size that took it in could not
    // recover by adding or scaling.
    for (const float x : {3.4e38f, 1e38f, 3.4e38f}) {
        InputEvents move;
        move.touches.push_back({TouchKind::Move, 2, {x, 480}});
        frame(move);
        EXPECT_FLOAT_EQ(camera().orthographicSize, start) << x;
    }
    InputEvents up;
    up.touches.push_back({TouchKind::Up, 1, {}});
    up.touches.push_back({TouchKind::Up, 2, {}});
    frame(up);
    // NaN compares false with both limits, so a plain clamp would let it through.
    zoom().zoomTo(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(camera().orthographicSize, start) << "no number is no size";
    pinch(200, 180);
    EXPECT_FLOAT_EQ(camera().orthographicSize, start + 10) << "the next pinch zooms as ever";
}

}  // namespace
