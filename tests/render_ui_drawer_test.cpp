#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/internal/ui_drawer.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "platform/ui/button.hpp"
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

// The third frame of a canvas that `build` fills, on a width x height screen. Started at another
// size, the renderer draws with SDL into a texture; started at this size, straight into its
// surface.
platform::PixelBuffer canvasFrame(
    int width, int height, bool startAtThisSize,
    const std::function<void(platform::Engine&, platform::ObjectRef)>& build) {
    const auto folder = makeTempFolder("tilepaint-canvas-frame");
    auto services = servicesForTests(folder);
    platform::Resources resources{TILEPAINT_ASSETS};
    platform::PixelBuffer frame;
    {
        platform::Engine engine(*services, resources);
        engine.setScreenSize(startAtThisSize ? width : width + 20, height);
        auto renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        engine.setScreenSize(width, height);
        auto canvas = engine.createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        build(engine, canvas);
        for (int i = 0; i < 3; ++i) {
            engine.runFrame({}, 1.0 / 60);
        }
        frame = renderer->lastFrame();
    }
    std::filesystem::remove_all(folder);
    return frame;
}

// A text in the middle of a 540 x 960 screen over a panel of one colour, plain or with rounded
// corners far from the text: the same pixels lie under the text either way.
platform::PixelBuffer textOverPanel(bool rounded) {
    return canvasFrame(540, 960, true, [&](platform::Engine& engine, platform::ObjectRef canvas) {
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
    });
}

}  // namespace

namespace {

// See-through images drawn larger and smaller than their texture and tinted (as a colour
// button's ring track is: the disc at half its size, its white made see-through) over stripes of
// four colours. Started at another size, the renderer draws with SDL into a texture; started at
// the screen's, straight into its surface.
platform::PixelBuffer tintedImagesFrame(bool startAtThisSize) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 160;
    return canvasFrame(
        kWidth, kHeight, startAtThisSize,
        [&](platform::Engine& engine, platform::ObjectRef canvas) {
            const auto place = [&](const char* name, platform::Vec2 at, platform::Vec2 size) {
                auto object = engine.createObject(name, canvas);
                auto& rect = object->addComponent<platform::LayoutRect>();
                rect.anchorMin = {0, 0};
                rect.anchorMax = {0, 0};
                rect.pivot = {0, 0};
                rect.anchoredPosition = at;
                rect.size = size;
                return &object->addComponent<platform::UiImage>();
            };
            const platform::Color stripes[] = {
                {0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.7f, 0.3f, 1}, {0.2f, 0.3f, 0.9f, 1}, {1, 1, 1, 1}};
            for (int i = 0; i < 4; ++i) {
                place("Stripe", {static_cast<float>(i * kWidth / 4), 0},
                      {static_cast<float>(kWidth / 4), static_cast<float>(kHeight)})
                    ->color = stripes[i];
            }
            // Every pixel another colour; its alpha clear, solid or between, and the top rows
            // solid.
            constexpr int kSide = 16;
            auto texture = std::make_shared<platform::Texture>(kSide, kSide);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    texture->setPixel(x, y,
                                      {static_cast<float>(x) / kSide, static_cast<float>(y) / kSide,
                                       0.6f, y < 4 ? 1 : static_cast<float>((x + 2 * y) % 5) / 4});
                }
            }
            texture->apply();
            const platform::SpritePtr sprite = platform::Sprite::wholeOf(texture, kSide);
            struct Shown {
                platform::Vec2 at;
                platform::Vec2 size;
                platform::Color tint;
            };
            const Shown shown[] = {
                {{10, 100}, {32, 32}, {1, 1, 1, 0.7f}},       // see-through white, enlarged
                {{60, 110}, {8, 8}, {0.3f, 0.8f, 1, 1}},      // tinted, shrunk
                {{80, 20}, {23, 17}, {1, 0.5f, 0.2f, 0.6f}},  // both, not square
                {{35, 40},
                 {40.5f, 40.5f},
                 {0.2f, 0.4f, 0.9f, 0.45f}},  // across stripes, off pixels
            };
            for (const Shown& image : shown) {
                platform::UiImage* drawn = place("Image", image.at, image.size);
                drawn->sprite = sprite;
                drawn->color = image.tint;
            }
        });
}

}  // namespace

// A tinted image drawn at another size than its texture's is scaled once and tinted and blended
// by SDL's own blit straight into the surface: the pixels SDL's renderer draws.
TEST(UiDrawerTest, ATintedScaledImageLooksTheSameDrawnStraightOrBySdl) {
    const platform::PixelBuffer bySdl = tintedImagesFrame(false);
    const platform::PixelBuffer direct = tintedImagesFrame(true);
    ASSERT_EQ(bySdl.bytes.size(), direct.bytes.size());
    EXPECT_TRUE(bySdl.bytes == direct.bytes);
    // Not the stripes alone: the images' blends show.
    std::set<int> shades(bySdl.bytes.begin(), bySdl.bytes.end());
    EXPECT_GT(shades.size(), 30u);
}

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

namespace {

// Panels of the UI on a screen of the reference canvas's size, one canvas unit a pixel.
class UiDrawerRowsTest : public EngineFixture {
protected:
    UiDrawerRowsTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          textures(renderer.get(), platform::PixelOrder::Argb),
          atlas(renderer.get(), std::filesystem::path(TILEPAINT_ASSETS) / "fonts",
                platform::PixelOrder::Argb),
          labels(renderer.get(), atlas),
          drawer(renderer.get(), textures, atlas, labels, nullptr) {
        engine->setScreenSize(540, 960);
        canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
    }
    // A panel along the top (fromTop) or bottom edge, `inset` units from it, `height` high,
    // reaching from `left` (a fraction of the width) to the right edge.
    platform::UiImage& panel(bool fromTop, float inset, float height, float left = 0) {
        auto object = engine->createObject("Panel", canvas);
        auto& rect = object->addComponent<platform::LayoutRect>();
        const float edge = fromTop ? 1.0f : 0.0f;
        rect.anchorMin = {left, edge};
        rect.anchorMax = {1, edge};
        rect.pivot = {0.5f, edge};
        rect.size = {0, height};
        rect.anchoredPosition = {0, fromTop ? -inset : inset};
        return object->addComponent<platform::UiImage>();
    }
    platform::TargetRows rows() { return drawer.layOutFrame(*engine); }

    platform::SdlPtr<SDL_Surface> surface;
    platform::SdlPtr<SDL_Renderer> renderer;
    platform::TextureCache textures;
    platform::GlyphAtlas atlas;
    platform::LabelCache labels;
    platform::UiDrawer drawer;
    platform::ObjectRef canvas;
};

// Opaque plain panels as wide as the screen keep the world out of the rows they fill from the
// top and the bottom edge, panel after panel while they overlap; one that is narrower, see-
// through, rounded or a button's leaves the world its rows, and so do the rows beyond it.
TEST_F(UiDrawerRowsTest, TheWorldShowsInTheRowsNoOpaquePanelAsWideAsTheScreenFillsFromAnEdge) {
    EXPECT_EQ(rows().first, 0);
    EXPECT_EQ(rows().end, 960);
    panel(true, 0, 100.6f);      // rows 0 to 100
    panel(true, 90, 50);         // 90 to 140, overlapping it
    panel(true, 140, 40, 0.1f);  // not as wide as the screen
    panel(true, 180, 40);        // as wide, but not reached from the edge
    panel(false, 0, 200);        // rows 760 to 960
    panel(false, 0, 300).color = {1, 1, 1, 0.5f};
    panel(false, 0, 320).rounded = true;
    auto& pressed = panel(false, 0, 340);
    pressed.sceneObject().addComponent<platform::Button>();
    const platform::TargetRows open = rows();
    EXPECT_EQ(open.first, 140);
    EXPECT_EQ(open.end, 760);
    panel(false, 150, 700);  // rows 110 to 810: with the others, every row
    EXPECT_GE(rows().first, rows().end);
}

}  // namespace
