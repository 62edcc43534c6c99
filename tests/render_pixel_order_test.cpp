#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "colouring/game_ui.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/open_picture.hpp"
#include "scenes/vibration_panel.hpp"
#include "support/drawn_game_frame.hpp"
#include "view/pinch_zoom.hpp"

using platform::PixelOrder;

namespace {

void runFrames(platform::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        engine.runFrame({}, 1.0 / 60);
    }
}

void menuOpeningTheFirstPicture(platform::Engine& scene) {
    setUpMenuScene(scene);
    openFromMenu(scene, {1, 0});
}

// The menu's first batch with its texts, thumbnails and rounded cards, a finger held on a
// picture button so its frame is tinted.
void pressAPicture(platform::Engine& engine) {
    runFrames(engine, 40);
    platform::InputEvents press;
    press.touches.push_back({platform::InputEvents::TouchKind::Down,
                             1,
                             {static_cast<float>(engine.screenWidth()) / 2,
                              static_cast<float>(engine.screenHeight()) * 0.44f}});
    engine.runFrame(press, 1.0 / 60);
    engine.runFrame({}, 1.0 / 60);
}

// The first picture opened and the camera moved to `at` with half the view `size` tall: near,
// tiles, borders and numbers cut by the screen's edges; far, the whole picture under its fade.
std::function<void(platform::Engine&)> viewThePicture(platform::Vec3 at, float size, bool faded) {
    return [=](platform::Engine& engine) {
        runFrames(engine, 60);
        ASSERT_EQ(engine.activeSceneIndex(), kColouringSceneIndex);
        auto camera = engine.findByPath("Main Camera");
        camera->setPosition(at);
        camera->component<PinchZoom>().zoomTo(size);
        runFrames(engine, 3);
        if (faded) {
            const float fade = GameUi::o->FadingAnimation->color.a;
            EXPECT_GT(fade, 0);
            EXPECT_LT(fade, 1);
        }
    };
}

// The immediate-mode GUI's panel (coloured buttons, a slider, bold labels) over the menu.
void showTheGuiPanel(platform::Engine& engine) {
    runFrames(engine, 20);
    showVibrationTest(engine);
    runFrames(engine, 3);
}

// How many pixels of the surface differ from the frame read back, the surface's bytes taken
// in `order`: red, green, blue at bytes 0, 1, 2 for Abgr, at 2, 1, 0 for Argb.
std::size_t surfaceMismatches(const DrawnGameFrame& frame, PixelOrder order) {
    const std::size_t red = order == PixelOrder::Abgr ? 0 : 2;
    const std::size_t blue = 2 - red;
    std::size_t differing = 0;
    for (std::size_t pixel = 0; pixel * 3 < frame.read.bytes.size(); ++pixel) {
        const std::uint8_t* read = frame.read.bytes.data() + pixel * 3;
        const std::uint8_t* held = frame.surface.data() + pixel * 4;
        differing += held[red] != read[0] || held[1] != read[1] || held[blue] != read[2];
    }
    return differing;
}

}  // namespace

// The browser's frames are drawn in the canvas's byte order and the desktop's in SDL's ARGB
// words; the order is only how the pixels lie in memory. Every scene, drawn straight into the
// surface or by SDL into a texture, reads back the same bytes in both orders, and a surface
// holds each pixel's colour in its own order, so the page can put it on the canvas as it is.
TEST(PixelOrderTest, EverySceneDrawsTheSamePixelsInEitherOrder) {
    const struct {
        std::string name;
        bool startAtThisSize;
        platform::SceneSetup menu;
        std::function<void(platform::Engine&)> play;
    } cases[] = {
        {"the menu with a picture pressed", true, setUpMenuScene, pressAPicture},
        {"the menu drawn by SDL", false, setUpMenuScene, pressAPicture},
        {"a zoomed-in picture", true, menuOpeningTheFirstPicture,
         viewThePicture({20.3f, 37.6f, -10}, 6.3f, false)},
        {"a zoomed-in picture drawn by SDL", false, menuOpeningTheFirstPicture,
         viewThePicture({20.3f, 37.6f, -10}, 6.3f, false)},
        {"the whole picture faded", true, menuOpeningTheFirstPicture,
         viewThePicture({31.5f, 31.5f, -10}, 57, true)},
        {"the GUI's panel over the menu", true, setUpMenuScene, showTheGuiPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnGameFrame argb = drawnGameFrameInOrder(
            540, 960, c.startAtThisSize, PixelOrder::Argb, {c.menu, setUpColouringScene}, c.play);
        const DrawnGameFrame abgr = drawnGameFrameInOrder(
            540, 960, c.startAtThisSize, PixelOrder::Abgr, {c.menu, setUpColouringScene}, c.play);
        ASSERT_EQ(argb.read.bytes.size(), std::size_t{540} * 960 * 3);
        EXPECT_TRUE(argb.read.bytes == abgr.read.bytes);
        // Not a blank frame: the scene's colours show.
        const std::set<int> shades(argb.read.bytes.begin(), argb.read.bytes.end());
        EXPECT_GT(shades.size(), 20u);
        if (c.startAtThisSize) {
            ASSERT_EQ(abgr.surface.size(), std::size_t{540} * 960 * 4);
            EXPECT_EQ(surfaceMismatches(argb, PixelOrder::Argb), 0u);
            EXPECT_EQ(surfaceMismatches(abgr, PixelOrder::Abgr), 0u);
        } else {
            EXPECT_TRUE(abgr.surface.empty());
        }
    }
}
