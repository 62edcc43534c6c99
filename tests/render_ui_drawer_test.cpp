#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "support/drawn_game_frame.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_services.hpp"

namespace {

// The menu's first batch at width x height, scrolled so the view's top edge cuts the first row's
// thumbnails, with a finger held on a picture button (its frame tinted) and the texts left
// out: SDL tints and blends glyphs by its own rounding, the surface gets baked labels. Started
// at another size, the renderer draws with SDL into a texture; started at this size, straight
// into its surface.
platform::PixelBuffer menuFrame(int width, int height, bool startAtThisSize) {
    return drawnGameFrame(width, height, startAtThisSize, {setUpMenuScene, setUpColouringScene},
                          [&](platform::Engine& engine) {
                              for (int i = 0; i < 40; ++i) {
                                  engine.runFrame({}, 1.0 / 60);
                              }
                              platform::ObjectRef content = CreateUI::o->contentOf(1);
                              EXPECT_EQ(content->childCount(), 100u);
                              const platform::Vec3 top = content->position();
                              content->setPosition({top.x, top.y + 37, top.z});
                              engine.forEachActive<platform::UiText>(
                                  [](platform::UiText& text) { text.text.clear(); });
                              platform::InputEvents press;
                              press.touches.push_back({platform::InputEvents::TouchKind::Down,
                                                       1,
                                                       {static_cast<float>(width) / 2,
                                                        static_cast<float>(height) * 0.44f}});
                              engine.runFrame(press, 1.0 / 60);
                              engine.runFrame({}, 1.0 / 60);
                          });
}

}  // namespace

// Drawing the menu straight into the surface writes most pixels once (fills leave out what
// later cards and thumbnails cover; thumbnails and the category buttons' art are copied from
// copies scaled once, corners on the background from kept ones), and the frame is the one SDL
// draws, pixel for pixel: on a screen of the reference size and on one where the cards land on
// fractions of a pixel.
TEST(UiDrawerTest, TheMenuLooksTheSameDrawnStraightOrBySdl) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{720, 1280}}) {
        const platform::PixelBuffer bySdl = menuFrame(width, height, false);
        const platform::PixelBuffer direct = menuFrame(width, height, true);
        ASSERT_EQ(bySdl.bytes.size(), direct.bytes.size());
        std::size_t differing = 0;
        int firstRow = -1;
        for (std::size_t i = 0; i < bySdl.bytes.size(); i += 3) {
            if (bySdl.bytes[i] != direct.bytes[i] || bySdl.bytes[i + 1] != direct.bytes[i + 1] ||
                bySdl.bytes[i + 2] != direct.bytes[i + 2]) {
                firstRow = firstRow < 0 ? static_cast<int>(i / 3 / static_cast<std::size_t>(width))
                                        : firstRow;
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0u) << width << " x " << height << ": the first from the top in row "
                                 << firstRow;
        // Not a blank frame: background, cards, thumbnails and the category buttons all show.
        std::set<int> shades(bySdl.bytes.begin(), bySdl.bytes.end());
        EXPECT_GT(shades.size(), 40u);
    }
}

namespace {

// A text in the middle of a 540 x 960 screen over a panel of one colour, plain or with rounded
// corners far from the text: the same pixels lie under the text either way.
platform::PixelBuffer textOverPanel(bool rounded) {
    const auto folder = makeTempFolder("tilepaint-text-over");
    auto services = servicesForTests(folder);
    platform::Resources resources{TILEPAINT_ASSETS};
    platform::PixelBuffer frame;
    {
        platform::Engine engine(*services, resources);
        engine.setScreenSize(540, 960);
        auto renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        auto canvas = engine.createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        auto panel = engine.createObject("Panel", canvas);
        auto& area = panel->addComponent<platform::LayoutRect>();
        area.anchorMin = {0, 0};
        area.anchorMax = {1, 1};
        area.size = {0, 0};
        auto& fill = panel->addComponent<platform::UiImage>();
        fill.color = {0.3f, 0.55f, 0.8f, 1};
        fill.rounded = rounded;
        fill.cornerRadius = 40;
        auto& text = panel->addComponent<platform::UiText>();
        text.text = "colour by number";
        text.fontSize = 37;
        text.color = {1, 0.95f, 0.5f, 1};
        for (int i = 0; i < 3; ++i) {
            engine.runFrame({}, 1.0 / 60);
        }
        frame = renderer->lastFrame();
    }
    std::filesystem::remove_all(folder);
    return frame;
}

}  // namespace

// A text on a plain fill is blended onto its colour once and copied from then on; on a rounded
// panel it is blended each frame. Both give the same pixels.
TEST(UiDrawerTest, AKeptTextLooksTheSameAsOneBlendedEveryFrame) {
    const platform::PixelBuffer kept = textOverPanel(false);
    const platform::PixelBuffer blended = textOverPanel(true);
    ASSERT_EQ(kept.bytes.size(), blended.bytes.size());
    // The middle band, away from the rounded corners.
    const std::size_t from = 300 * 540 * 3;
    const std::size_t to = 660 * 540 * 3;
    EXPECT_TRUE(std::equal(kept.bytes.begin() + from, kept.bytes.begin() + to,
                           blended.bytes.begin() + from));
    std::set<int> shades(kept.bytes.begin() + from, kept.bytes.begin() + to);
    EXPECT_GT(shades.size(), 20u);  // the glyphs' edges are there
}
