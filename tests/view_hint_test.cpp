/*
 * Exercises the hint that picks an uncoloured tile and brings the camera over it. The tests
 * prepare the state it works from (selected colour, coloured tiles, pan target and zoom) and call
 * FindTile directly instead of clicking its control. The chosen tile and any change of colour can
 * be read as soon as the call returns, while the glide, the zoom and the pulse need frames to play
 * out, so those checks come after a wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/tile_animation.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "platform/ui/button.hpp"
#include "preferences/preferences.hpp"
#include "scenes/colouring_ui.hpp"
#include "view/camera_control.hpp"
#include "view/hint.hpp"
#include "view/pinch_zoom.hpp"

namespace {

// A 40 x 40 picture of blue (colour 1 from its first pixel) with two red tiles (colour 2) in the
// lower-right and upper-left corners, on a 540 x 960 screen.
class HintTest : public ColouringFixture {
protected:
    void SetUp() override {
        // Rows are listed from the top while tile y grows upwards, so the first character of the
        // first row becomes tile (0, 39) and the last of the last row tile (39, 0).
        std::vector<std::string> rows(40, std::string(40, 'b'));
        rows.front().front() = 'r';
        rows.back().back() = 'r';
        openPicture(drawPicture(rows, {{'r', kRed}, {'b', kBlue}}));
    }
    Hint& hint() { return platform::Camera::main()->sceneObject().component<Hint>(); }
    PinchZoom& zoom() { return platform::Camera::main()->sceneObject().component<PinchZoom>(); }
    // The world point in the middle of the band between the colour bar and the control panel.
    platform::Vec3 bandMiddle() {
        // The band's edges are fractions of the screen height, hence the factor 960. The
        // conversion uses the camera as it stands now, so the result changes while the view glides
        // or zooms.
        const PictureBand band = pictureBandFor(540, 960);
        return ui().cam->screenToWorld({270, (band.top + band.bottom) / 2 * 960, 0});
    }
    void expectOverTile(int x, int y) {
        const platform::Vec3 middle = bandMiddle();
        EXPECT_NEAR(middle.x, static_cast<float>(x), 0.1f);
        EXPECT_NEAR(middle.y, static_cast<float>(y), 0.1f);
    }
    // Runs over all tiles once under each colour, so every tile is reached while its own colour is
    // selected, without looking up which one that is.
    void colourEverything() {
        for (const int colour : {1, 2}) {
            ui().Select(colour);
            for (const auto& tile : ui().tiles) {
                tile->Coloring();
            }
        }
    }
    bool controlEnabled() { return hint().control->component<platform::Button>().interactable; }
};

TEST_F(HintTest, WithNoColourItSelectsTheLowestOpenOneGlidesOverItsNearestTileAndPulsesIt) {
    ui().Select(2);
    tileAt(39, 0).Coloring();
    ui().UnSelect();
    // Pan towards the lower-right corner, whose red tile is coloured.
    CameraControl::cam->target = {37, 2, CameraControl::cam->target.z};
    frames(60);
    EXPECT_FALSE(hint().lastTile());

    hint().FindTile();
    EXPECT_EQ(ui().selectedColor, 1) << "blue is the lowest-numbered colour left";
    ASSERT_TRUE(hint().lastTile());
    // Read before any frame runs, so the camera still stands where the hint measured from. Tiles
    // are one unit apart, so the nearest centre is at most half a unit away on either axis.
    const platform::Vec3 middle = bandMiddle();
    EXPECT_NEAR(static_cast<float>(hint().lastTile()->x), middle.x, 0.5f) << "the nearest";
    EXPECT_NEAR(static_cast<float>(hint().lastTile()->y), middle.y, 0.5f);

    ui().Select(2);
    hint().FindTile();
    ASSERT_TRUE(hint().lastTile());
    EXPECT_EQ(hint().lastTile()->x, 0) << "the one red tile left";
    EXPECT_EQ(hint().lastTile()->y, 39);
    frames(3);
    Tile& chosen = tileAt(0, 39);
    EXPECT_GT(chosen.sceneObject().localScale().x, 1) << "it pulses";
    frames(90);
    expectOverTile(0, 39);
    EXPECT_EQ(chosen.sceneObject().localScale().x, 1) << "and settles back";
    ASSERT_TRUE(chosen.sceneObject().getComponent<TileAnimation>());
    EXPECT_FALSE(chosen.sceneObject().getComponent<TileAnimation>()->enabled());
}

TEST_F(HintTest, FarOutItZoomsInThroughThePinchsPathNearInItKeepsTheSize) {
    zoom().zoomTo(150);
    frames(2);
    ASSERT_FALSE(zoom().showsNumbers());
    ui().Select(2);
    hint().FindTile();
    frames(120);
    EXPECT_NEAR(ui().cam->orthographicSize, readableSize(540, 960), 0.02f)
        << "20 tiles across the screen";
    // The orthographic size is half the view's height in units: 17.78 gives 35.56 units of height,
    // and 540/960 of that is 20 tiles of width.
    EXPECT_NEAR(ui().cam->orthographicSize, 10 * 960.0f / 540, 0.02f);
    EXPECT_TRUE(zoom().showsNumbers()) << "the tile view is back, as after a pinch";
    EXPECT_TRUE(ui().tilesParent->activeSelf());
    expectOverTile(hint().lastTile()->x, hint().lastTile()->y);

    // Size 10 is closer in than the readable 17.78, showing about 11 tiles across, so a hint that
    // always set the readable size would zoom out here.
    zoom().zoomTo(10);
    hint().FindTile();
    frames(120);
    EXPECT_FLOAT_EQ(ui().cam->orthographicSize, 10) << "near enough already";
}

TEST_F(HintTest, ACompleteSelectedColourMovesOnAndAFinishedPictureDisablesTheControl) {
    preferencesOf(*engine).set({false, ThemeChoice::light});
    ui().Select(2);
    tileAt(39, 0).Coloring();
    tileAt(0, 39).Coloring();
    // Completing red leaves it selected, so the change to colour 1 below can only come from the
    // hint.
    ASSERT_EQ(ui().selectedColor, 2);
    hint().FindTile();
    EXPECT_EQ(ui().selectedColor, 1);
    frames(1);
    EXPECT_TRUE(controlEnabled());

    colourEverything();
    frames(1);
    EXPECT_FALSE(controlEnabled());
    // Calling FindTile directly bypasses the disabled control, which shows that the hint itself
    // leaves the pan target and the last tile alone when nothing is left to colour.
    const platform::Vec3 target = CameraControl::cam->target;
    const auto before = hint().lastTile();
    hint().FindTile();
    EXPECT_EQ(CameraControl::cam->target, target);
    EXPECT_EQ(hint().lastTile()->x, before->x);
}

}  // namespace
