#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "catalogue/create_ui.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/routine.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/open_picture.hpp"
#include "support/child_process.hpp"
#include "support/drawn_game_frame.hpp"
#include "support/engine_fixture.hpp"

using platform::Color;
using platform::FrameRenderer;

namespace {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Captures the bottom half of the screen at the end of the frame it was started in.
class Capture : public platform::ComponentOf<Capture> {
public:
    std::shared_ptr<platform::Texture> texture;
    platform::Routine capture() {
        co_await platform::EndOfFrame{};
        auto* renderer = FrameRenderer::current();
        const auto width = static_cast<float>(sceneObject().engine().screenWidth());
        const auto height = static_cast<float>(sceneObject().engine().screenHeight());
        texture = std::make_shared<platform::Texture>(
            static_cast<int>(width), static_cast<int>(height / 2), platform::TextureFormat::RGB24);
        renderer->readScreen(*texture, {0, 0, width, height / 2}, 0, 0);
    }
};

class FrameRendererTest : public EngineFixture {
protected:
    FrameRendererTest() {
        engine->setScreenSize(200, 100);
        renderer = FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS);
        auto camera = engine->createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition({0, 0, -10});
        auto& view = camera->addComponent<platform::Camera>();
        view.orthographicSize = 5;  // 10 pixels a unit
        view.backgroundColor = {1, 0, 0, 1};
    }
    // A square of `side` world units at (x, y, z).
    platform::SpriteRenderer& square(float x, float y, float z, float side, Color color) {
        auto texture = std::make_shared<platform::Texture>(2, 2);
        for (int i = 0; i < 4; ++i) {
            texture->setPixel(i % 2, i / 2, Color::white());
        }
        auto object = engine->createObject("Square");
        object->setPosition({x, y, z});
        object->setLocalScale({side, side, 1});
        auto& made = object->addComponent<platform::SpriteRenderer>();
        made.sprite = platform::Sprite::create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2);
        made.color = color;
        return made;
    }
    // The colour of a pixel of the last frame, x from the left and y from the bottom.
    Color pixel(int x, int y) {
        const platform::PixelBuffer frame = renderer->lastFrame();
        const std::size_t at = (static_cast<std::size_t>(frame.height - 1 - y) * frame.width +
                                static_cast<std::size_t>(x)) *
                               3;
        return {frame.bytes[at] / 255.0f, frame.bytes[at + 1] / 255.0f,
                frame.bytes[at + 2] / 255.0f, 1};
    }

    std::unique_ptr<FrameRenderer> renderer;
};

TEST_F(FrameRendererTest, NearerSpritesCoverFartherOnesAndSortingOrderBreaksTies) {
    square(0, 0, 0, 4, {0, 0, 1, 1});
    square(1, 0, -1, 4, {0, 1, 0, 1});  // nearer the camera: on top
    auto& low = square(-3, 0, 0, 2, {1, 1, 0, 1});
    auto& high = square(-3, 0, 0, 2, {0, 0, 0, 1});
    high.sortingOrder = 1;
    low.sortingOrder = 0;
    frames(1);
    EXPECT_EQ(pixel(5, 50), (Color{1, 0, 0, 1}));    // background
    EXPECT_EQ(pixel(85, 50), (Color{0, 0, 1, 1}));   // blue, left of the green square
    EXPECT_EQ(pixel(105, 50), (Color{0, 1, 0, 1}));  // green over blue
    EXPECT_EQ(pixel(70, 50), (Color{0, 0, 0, 1}));   // the higher sorting order on top
    EXPECT_EQ(renderer->lastFrame().width, 200);
}

TEST_F(FrameRendererTest, NeighbouringTilesLeaveNoGapAtAFractionalZoom) {
    // 10 / 1.37 pixels a unit: tile edges fall between pixels.
    engine->findByPath("Main Camera")->component<platform::Camera>().orthographicSize = 5 * 1.37f;
    for (int x = -8; x <= 8; ++x) {
        square(static_cast<float>(x), 0, 0, 1, {0, 0, 1, 1});
    }
    frames(1);
    for (int column = 45; column < 155; ++column) {
        EXPECT_EQ(pixel(column, 50), (Color{0, 0, 1, 1})) << "a gap at column " << column;
    }
}

TEST_F(FrameRendererTest, ObjectsOutOfViewCostNoDrawCall) {
    square(0, 0, 0, 2, {0, 0, 1, 1});
    frames(1);
    const long long inView = renderer->drawCalls();
    // Each in a colour of its own, so a drawn one could not join another's fill.
    for (int i = 0; i < 50; ++i) {
        const float shade = static_cast<float>(i) / 50;
        square(30.0f + static_cast<float>(i) * 3, 0, 0, 2, {shade, 1, 0, 1});
        square(0, -20.0f - static_cast<float>(i) * 3, 0, 2, {1, shade, 0, 1});
    }
    frames(1);
    EXPECT_EQ(renderer->drawCalls(), inView);
    EXPECT_EQ(pixel(100, 50), (Color{0, 0, 1, 1}));
}

TEST_F(FrameRendererTest, ABorderUnderItsTileShowsOnlyWhereTheTileLeavesIt) {
    // Large enough that the border is written only around the tile.
    square(0, 0, 0.1f, 6, {0, 1, 0, 1});
    square(0, 0, 0, 5, {0, 0, 1, 1});
    square(-7, 0, 0.1f, 6, {0, 1, 0, 1});
    square(-7, 0, 0, 5, {0, 0, 1, 0.5f});  // see-through: the border stays whole under it
    frames(1);
    struct Case {
        int x;
        int y;
        Color expected;
    };
    const Case cases[] = {
        {100, 50, {0, 0, 1, 1}}, {76, 50, {0, 0, 1, 1}},  {124, 50, {0, 0, 1, 1}},
        {100, 26, {0, 0, 1, 1}}, {100, 74, {0, 0, 1, 1}}, {72, 50, {0, 1, 0, 1}},
        {127, 50, {0, 1, 0, 1}}, {100, 22, {0, 1, 0, 1}}, {100, 77, {0, 1, 0, 1}},
        {72, 22, {0, 1, 0, 1}},  {127, 77, {0, 1, 0, 1}}, {69, 50, {1, 0, 0, 1}},
        {100, 19, {1, 0, 0, 1}}, {131, 80, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
    }
    const Color blended = pixel(30, 50);
    EXPECT_GT(blended.g, 0.4f);
    EXPECT_GT(blended.b, 0.4f);
}

TEST_F(FrameRendererTest, HalfTransparentTilesBlendOverOpaqueOnesInEveryFrameSize) {
    square(0, 0, 0, 4, {0, 0, 1, 1});
    square(0, 0, -1, 2, {1, 1, 1, 0.5f});  // nearer: drawn over the blue one, half through
    // The frame's own size, another one, and back: each way of drawing keeps the picture.
    for (const auto& [width, height] : {std::pair{200, 100}, {120, 90}, {200, 100}}) {
        engine->setScreenSize(width, height);
        frames(1);
        const int cx = width / 2;
        const int cy = height / 2;
        const Color blended = pixel(cx, cy);
        EXPECT_NEAR(blended.r, 0.5f, 0.01f) << width << " x " << height;
        EXPECT_NEAR(blended.b, 1.0f, 0.01f);
        EXPECT_EQ(pixel(cx + 15, cy), (Color{0, 0, 1, 1})) << "opaque blue beside it";
        EXPECT_EQ(pixel(2, 2), (Color{1, 0, 0, 1})) << "background";
    }
}

TEST_F(FrameRendererTest, ReadsTheDrawnScreenIntoATextureAtTheEndOfTheFrame) {
    square(0, -2.5f, 0, 5, {0, 0, 1, 1});  // covers x 75..125 of the bottom half
    auto object = engine->createObject("Capture");
    auto& capture = object->addComponent<Capture>();
    capture.startRoutine(capture.capture());
    frames(1);
    ASSERT_TRUE(capture.texture);
    EXPECT_EQ(capture.texture->getPixel(10, 10), (Color{1, 0, 0, 1}));
    EXPECT_EQ(capture.texture->getPixel(100, 1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(capture.texture->getPixel(100, 49), (Color{0, 0, 1, 1}));

    platform::Texture small(10, 10);
    EXPECT_THROW(renderer->readScreen(small, {190, 90, 20, 20}, 0, 0),
                 platform::IndexOutOfRangeError);
    EXPECT_THROW(renderer->readScreen(small, {0, 0, 10, 10}, 5, 0), platform::IndexOutOfRangeError);
    // Into a corner of a bigger texture, cut to whole pixels.
    platform::Texture corner(20, 20);
    renderer->readScreen(corner, {99.7f, 0.2f, 2.9f, 2.5f}, 18, 18);
    EXPECT_EQ(corner.getPixel(19, 19), (Color{0, 0, 1, 1}));
    EXPECT_EQ(corner.getPixel(17, 17).a, 0);  // untouched
}

TEST_F(FrameRendererTest, TheFrameFollowsTheScreenSize) {
    engine->setScreenSize(120, 90);
    frames(1);
    const platform::PixelBuffer frame = renderer->lastFrame();
    EXPECT_EQ(frame.width, 120);
    EXPECT_EQ(frame.height, 90);
    EXPECT_EQ(pixel(60, 45), (Color{1, 0, 0, 1}));
}

// The surface a page puts on its canvas is the frame itself, pixel for pixel, and no surface is
// offered once the frame is drawn at another size than the renderer's.
TEST_F(FrameRendererTest, TheFrameSurfaceIsTheLastFrameWhileTheScreenKeepsItsSize) {
    square(0, 0, 0, 4, {0, 0, 1, 1});
    square(2, 1, -1, 2, {0, 1, 0, 0.5f});
    frames(1);
    const SDL_Surface* surface = renderer->frameSurface();
    ASSERT_NE(surface, nullptr);
    const platform::PixelBuffer frame = renderer->lastFrame();
    ASSERT_EQ(surface->w, frame.width);
    ASSERT_EQ(surface->h, frame.height);
    int differing = 0;
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* rgb =
                &frame.bytes[(static_cast<std::size_t>(y) * frame.width + x) * 3];
            const std::uint32_t argb = row[x];
            differing += (argb >> 16 & 0xFF) != rgb[0] || (argb >> 8 & 0xFF) != rgb[1] ||
                         (argb & 0xFF) != rgb[2];
        }
    }
    EXPECT_EQ(differing, 0);
    engine->setScreenSize(120, 90);
    frames(1);
    EXPECT_EQ(renderer->frameSurface(), nullptr);
}

TEST_F(FrameRendererTest, UiIsDrawnOverTheWorld) {
    square(0, 0, 0, 100, {0, 0, 1, 1});
    auto canvas = engine->createObject("Canvas");
    canvas->addComponent<platform::Canvas>();
    auto panel = engine->createObject("Panel", canvas);
    auto& rect = panel->addComponent<platform::LayoutRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0.5f, 1};
    rect.size = {0, 0};
    panel->addComponent<platform::UiImage>().color = {0, 1, 0, 1};
    frames(1);
    EXPECT_EQ(pixel(50, 50), (Color{0, 1, 0, 1}));
    EXPECT_EQ(pixel(150, 50), (Color{0, 0, 1, 1}));
}

TEST(FrameRendererAssetsTest, AMissingFontOrUiImageIsNamedBeforeAnythingIsDrawn) {
    const auto assets = makeTempFolder("tilepaint-assets");
    std::filesystem::copy(TILEPAINT_ASSETS "/fonts", assets / "fonts");
    std::filesystem::copy(TILEPAINT_ASSETS "/ui", assets / "ui");
    for (const char* missing : {"fonts/DejaVuSans-Bold.ttf", "ui/disc.png"}) {
        const auto file = assets / missing;
        const auto kept = readBytes(file);
        std::filesystem::remove(file);
        try {
            FrameRenderer::checkAssets(assets);
            ADD_FAILURE() << missing << " was not missed";
        } catch (const platform::MissingResourceError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(kept.data()),
                   static_cast<std::streamsize>(kept.size()));
    }
    FrameRenderer::checkAssets(assets);
    std::filesystem::remove_all(assets);
}

// The menu, drawn headless by the real program after a tap on the animals category, matches
// the checked-in picture: in 99.5 % of the pixels every channel is within 8 levels of 255 (the
// rest is room for glyph edges rasterised a little differently by another FreeType).
TEST(HeadlessScreenshotTest, TheMenuLooksAsExpected) {
    const auto folder = makeTempFolder("tilepaint-screenshot");
    const auto shot = folder / "menu.png";
    std::string errors;
    const int code = runToEnd(
        {"--headless", "--data-dir", (folder / "data").string(), "--script", "-"},
        "seconds 1\nclick Menu/Catalogue/Categories/Animals\nframes 2\nseconds 1\nscreenshot " +
            shot.string() + "\n",
        &errors);
    ASSERT_EQ(code, 0) << errors;
    const platform::PixelBuffer actual = platform::decodePng(readBytes(shot), 3);
    const platform::PixelBuffer expected =
        platform::decodePng(readBytes(TILEPAINT_TEST_DATA "/menu_scene.png"), 3);
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.bytes.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(actual.bytes[i + c] - expected.bytes[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    const std::size_t pixels = actual.bytes.size() / 3;
    EXPECT_LE(differing, pixels / 200) << differing << " of " << pixels << " pixels differ";
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The first picture of the catalogue opened from the menu and zoomed in off centre, so tiles,
// borders and numbers are drawn large and cut by the screen's edges; the frame drawn with the
// screen at `width` x `height`. Started at another size, the renderer draws with SDL into a
// texture; started at this size, straight into its surface.
platform::PixelBuffer zoomedPictureFrame(int width, int height, bool startAtThisSize) {
    const auto menuOpeningTheFirstPicture = [](platform::Engine& scene) {
        setUpMenuScene(scene);
        openFromMenu(scene, {1, 0});
    };
    return drawnGameFrame(width, height, startAtThisSize,
                          {menuOpeningTheFirstPicture, setUpColouringScene},
                          [](platform::Engine& engine) {
                              for (int i = 0; i < 60; ++i) {
                                  engine.runFrame({}, 1.0 / 60);
                              }
                              EXPECT_EQ(engine.activeSceneIndex(), kColouringSceneIndex);
                              auto camera = engine.findByPath("Main Camera");
                              camera->setPosition({20.3f, 37.6f, -10});
                              camera->component<platform::Camera>().orthographicSize = 6.3f;
                              engine.runFrame({}, 1.0 / 60);
                          });
}

}  // namespace

// Drawing straight into the surface is only a faster way to the same picture: a zoomed-in
// colouring frame matches the one SDL's renderer draws. Tiles, borders and numbers match pixel
// for pixel; the UI's texts are blended once from a baked copy instead of glyph by glyph
// through SDL's tint, which rounds some edge pixels of their glyphs by a level or two.
TEST(ZoomedScreenshotTest, AZoomedInPictureLooksTheSameDrawnStraightOrBySdl) {
    const platform::PixelBuffer bySdl = zoomedPictureFrame(360, 640, false);
    const platform::PixelBuffer direct = zoomedPictureFrame(360, 640, true);
    ASSERT_EQ(bySdl.bytes.size(), direct.bytes.size());
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < bySdl.bytes.size(); i += 3) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(bySdl.bytes[i + c] - direct.bytes[i + c]));
        }
        differing += most > 0;
        largest = std::max(largest, most);
    }
    const std::size_t pixels = bySdl.bytes.size() / 3;
    EXPECT_LE(largest, 2);
    EXPECT_LE(differing, pixels / 100) << differing << " of " << pixels << " pixels differ";
    // Not a blank frame: the tiles' grey and the numbers' ink are both there.
    std::set<int> shades(bySdl.bytes.begin(), bySdl.bytes.end());
    EXPECT_GT(shades.size(), 20u);
}
