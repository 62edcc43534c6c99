#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/camera.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "scenes/colouring_scene.hpp"
#include "support/engine_fixture.hpp"
#include "support/pixel_boxes.hpp"

using platform::Color;

namespace {

// One white tile of one world unit with a black number of the game's size on it, on a red
// ground, at a place that puts its edges between pixels.
class InkCentredLabelTest : public EngineFixture {
protected:
    static constexpr int kSide = 400;

    InkCentredLabelTest() {
        engine->setScreenSize(kSide, kSide);
        renderer = platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS);
        auto cameraObject = engine->createObject("Main Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->setPosition({0, 0, -10});
        camera = &cameraObject->addComponent<platform::Camera>();
        camera->backgroundColor = {1, 0, 0, 1};

        auto white = std::make_shared<platform::Texture>(1, 1);
        white->setPixel(0, 0, Color::white());
        auto tile = engine->createObject("Tile");
        tile->setPosition(kTileAt);
        auto& square = tile->addComponent<platform::SpriteRenderer>();
        square.sprite = platform::Sprite::create(white, {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
        auto number = engine->createObject("Number");
        number->setPosition({kTileAt.x, kTileAt.y, -0.1f});
        label = &number->addComponent<platform::TextLabel3D>();
        label->characterSize = kTileNumberSize;
        label->color = Color::black();
        label->centreInk = true;
        label->inkSquare = 1;
    }

    // Draws the tile `pixels` screen pixels wide with `text` on it and finds the tile (whatever
    // is not the red ground) and its number's ink.
    void draw(const std::string& text, float pixels) {
        label->text = text;
        camera->orthographicSize = static_cast<float>(kSide) / (2 * pixels);
        frames(1);
        frame = renderer->lastFrame();
        const PixelBox screen{0, 0, kSide - 1, kSide - 1};
        tile = boxOf(frame, screen,
                     [](const std::uint8_t* p) { return !(p[0] > 200 && p[1] < 60 && p[2] < 60); });
        ink = boxOf(frame, tile, isNumberInk);
    }

    static constexpr platform::Vec3 kTileAt{0.37f, -0.21f, 0};
    std::unique_ptr<platform::FrameRenderer> renderer;
    platform::Camera* camera = nullptr;
    platform::TextLabel3D* label = nullptr;
    platform::PixelBuffer frame;
    PixelBox tile;
    PixelBox ink;
};

// Every figure and two-digit number, from the smallest tile whose digits can be told apart to
// one a third of the screen wide: the ink is within a pixel of the tile's middle both ways, the
// digits stand at least 0.4 of the tile high and two digits leave a margin on each side.
TEST_F(InkCentredLabelTest, ANumberSitsInTheMiddleOfItsTileAtEverySize) {
    for (const std::string text : {"1", "2", "4", "7", "8", "10", "11", "16", "40"}) {
        for (const float pixels : {14.0f, 19.5f, 27.0f, 36.0f, 54.0f, 81.3f, 128.0f}) {
            SCOPED_TRACE(testing::Message() << "\"" << text << "\" on " << pixels << " pixels");
            draw(text, pixels);
            ASSERT_FALSE(tile.empty());
            ASSERT_FALSE(ink.empty());
            EXPECT_NEAR(static_cast<float>(tile.width()), pixels, 1);
            EXPECT_LE(std::fabs(ink.middleX() - tile.middleX()), 1);
            EXPECT_LE(std::fabs(ink.middleY() - tile.middleY()), 1);
            EXPECT_GE(static_cast<float>(ink.height()), 0.4f * pixels);
            EXPECT_GE(ink.left - tile.left, static_cast<int>(0.05f * pixels)) << "a margin";
            EXPECT_GE(tile.right - ink.right, static_cast<int>(0.05f * pixels));
        }
    }
}

// Centred by its advance and line instead, a "1" stands off the middle by more than a pixel on a
// large tile: the ink is what the eye sees.
TEST_F(InkCentredLabelTest, CentredByItsAdvanceALargeOneStandsOffTheMiddle) {
    label->centreInk = false;
    draw("1", 128);
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(std::fabs(ink.middleX() - tile.middleX()) + std::fabs(ink.middleY() - tile.middleY()),
              1);
}

}  // namespace
