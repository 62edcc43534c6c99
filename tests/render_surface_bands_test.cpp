/*
 * Compares the engine's own surface drawing with SDL's, pixel by pixel, on one scene of tiles,
 * numbers and see-through sprites. Each drawing fills its surface with a known pattern, records
 * the world into a draw list and hands that list to its rasteriser. One test compares whole frames
 * at several zooms and viewports; the other limits the rows and expects the pattern to survive
 * outside them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/sdl_rasteriser.hpp"
#include "platform/render/internal/surface_rasteriser.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/internal/world_drawer.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "support/engine_fixture.hpp"
#include "support/software_world.hpp"

using platform::Color;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

// The world drawn by one software renderer through either rasteriser: SDL's own drawing, or
// the engine's writes straight into its surface, which draws in bands.
struct Drawing : SoftwareWorld {
    // The base is built first, so the pointer can refer to a rasteriser it already holds. The cast
    // gives both branches of the conditional one common pointer type.
    Drawing(bool intoSurface, const std::filesystem::path& fonts)
        : SoftwareWorld(kWidth, kHeight, fonts),
          rasteriser(intoSurface ? static_cast<platform::Rasteriser*>(&bySurface) : &bySdl) {}
    // Starts from a surface of varied pixels, so what the camera does not cover shows too.
    void draw(const platform::Engine& engine, const platform::Camera& camera,
              platform::TargetRows needed = {}) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t value = startPixel(x, y);
                // Rows are found by the surface's pitch, which may be wider than four bytes a
                // pixel.
                std::memcpy(
                    static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                    &value, 4);
            }
        }
        labels.startFrame();
        const platform::Rect view = camera.pixelRect();
        // The camera's rectangle counts up from the bottom and SDL's rows count down from the top.
        // A view at y 26 and 120 tall starts at row 200 - 26 - 120 = 54.
        const SDL_Rect area{static_cast<int>(view.x),
                            static_cast<int>(static_cast<float>(kHeight) - view.y - view.height),
                            static_cast<int>(view.width), static_cast<int>(view.height)};
        // The list is reused between frames, so it is emptied first, and the clip goes in before
        // the world's drawing that it has to bound.
        list.clear();
        list.clip(area);
        world.draw(engine, camera, list, rasteriser->writesPixels());
        rasteriser->draw(list, needed);
        // SDL may queue its drawing; without the flush the surface could be compared before the
        // queued commands reach it.
        SDL_RenderFlush(renderer.get());
    }
    // Depends on the position alone, so a test can work out again what an untouched pixel must
    // hold. The unsigned products wrap around, which is well defined.
    static std::uint32_t startPixel(int x, int y) {
        return static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u);
    }

    // Points into this same object and owns nothing.
    platform::Rasteriser* rasteriser;
};

// A small picture: border tiles under tiles under their numbers, a see-through tile and a
// textured sprite with every kind of alpha, at positions that fall across the bands' edges.
class SurfaceBandsTest : public EngineFixture {
protected:
    // Builds 11 x 7 cells, each a border, a tile and a number. The camera stands at z -10, so a
    // smaller z is nearer: borders at 0.1, tiles at 0, numbers at -0.1 and the patterned sprites
    // at -0.5 in front. Spacings of 1.05 and 1.1 leave gaps between the unit-wide borders where
    // the background shows.
    SurfaceBandsTest() {
        engine->setScreenSize(kWidth, kHeight);
        auto object = engine->createObject("Main Camera");
        object->setTag("MainCamera");
        object->setPosition({0.3f, 0.2f, -10});
        camera = &object->addComponent<platform::Camera>();
        camera->backgroundColor = {0.2f, 0.4f, 0.7f, 1};
        const auto plain = sprite(plainTexture(), 4);
        const auto patterned = sprite(patternTexture(), 3);
        for (int y = -3; y <= 3; ++y) {
            for (int x = -5; x <= 5; ++x) {
                const platform::Vec3 at{static_cast<float>(x) * 1.05f, static_cast<float>(y) * 1.1f,
                                        0};
                add(plain, {at.x, at.y, 0.1f}, 1, {0.6f, 0.6f, 0.6f, 1});
                // At 0.9 of the border's size a tile leaves 0.05 of it showing on each side. Where
                // x + y is a multiple of four, negative ones included, the tile is half
                // transparent and the border shows through.
                add(plain, at, 0.9f,
                    (x + y) % 4 == 0 ? Color{1, 1, 1, 0.5f} : Color{0.9f, 0.8f, 0.7f, 1});
                auto number = engine->createObject("Number");
                number->setPosition({at.x, at.y, -0.1f});
                auto& label = number->addComponent<platform::TextLabel3D>();
                // Gives each cell its own number, from 0 at (-5, -3) to 76 at (5, 3), so a label
                // drawn in the wrong cell changes pixels.
                label.text = std::to_string((x + 5) * 7 + y + 3);
                label.characterSize = 0.5f;
                label.color = {0.1f, 0.1f, 0.3f, 1};
            }
        }
        add(patterned, {-1.4f, 0.6f, -0.5f}, 1.7f, Color::white());
        add(patterned, {2.2f, -1.3f, -0.5f}, 2.3f, {1, 0.5f, 0.8f, 0.7f});
        frames(1);
    }
    static std::shared_ptr<platform::Texture> plainTexture() {
        auto texture = std::make_shared<platform::Texture>(4, 4);
        for (int i = 0; i < 16; ++i) {
            texture->setPixel(i % 4, i / 4, Color::white());
        }
        return texture;
    }
    static std::shared_ptr<platform::Texture> patternTexture() {
        auto texture = std::make_shared<platform::Texture>(3, 3);
        for (int i = 0; i < 9; ++i) {
            // Column 0 is transparent, column 1 opaque and column 2 partly so, while red and green
            // change with each pixel, so a swapped or shifted one shows.
            const float alpha = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 0.35f;
            texture->setPixel(i % 3, i / 3, {0.1f * i, 1 - 0.1f * i, 0.5f, alpha});
        }
        return texture;
    }
    static std::shared_ptr<platform::Sprite> sprite(std::shared_ptr<platform::Texture> texture,
                                                    float pixelsPerUnit) {
        // Read before the texture is moved away below. The sprite takes the whole texture around
        // its middle, so 4 pixels at 4 per unit make it one unit wide.
        const auto side = static_cast<float>(texture->width());
        return platform::Sprite::create(std::move(texture), {0, 0, side, side}, {0.5f, 0.5f},
                                        pixelsPerUnit);
    }
    void add(const std::shared_ptr<platform::Sprite>& shown, platform::Vec3 at, float scale,
             Color color) {
        auto object = engine->createObject("Sprite");
        object->setPosition(at);
        object->setLocalScale({scale, scale, 1});
        auto& renderer = object->addComponent<platform::SpriteRenderer>();
        renderer.sprite = shown;
        renderer.color = color;
    }

    // Set by the constructor; the component belongs to its engine object, so nothing here frees
    // it.
    platform::Camera* camera = nullptr;
    const std::filesystem::path fonts = std::filesystem::path(TILEPAINT_ASSETS) / "fonts";
};

TEST_F(SurfaceBandsTest, ABandedFrameMatchesSdlsOwnDrawingPixelForPixel) {
    struct View {
        const char* what;
        float size;
        platform::Rect viewport;
    };
    const View views[] = {
        {"the whole picture", 4.6f, {0, 0, 1, 1}},
        {"zoomed in, tiles leaving the screen", 1.37f, {0, 0, 1, 1}},
        {"in part of the screen", 3.1f, {0.1f, 0.13f, 0.75f, 0.6f}},
    };
    // Both drawings outlive the loop, so each later view also meets caches filled at the earlier
    // sizes.
    Drawing bySdl(false, fonts);
    Drawing inBands(true, fonts);
    for (const View& view : views) {
        camera->orthographicSize = view.size;
        camera->viewport = view.viewport;
        // Twice: the second frame draws from what the caches kept.
        for (int frame = 0; frame < 2; ++frame) {
            bySdl.draw(*engine, *camera);
            inBands.draw(*engine, *camera);
            ASSERT_EQ(firstDifference(bySdl, inBands), "") << view.what << ", frame " << frame;
        }
    }
}

// Rows a frame leaves to what is drawn after the world (the UI's panels) keep their pixels; the
// rows between them are drawn exactly as a whole frame draws them, scaled copies across the
// limits included.
TEST_F(SurfaceBandsTest, RowsLeftToLaterDrawingKeepTheirPixelsAndTheRestMatchSdl) {
    camera->orthographicSize = 1.37f;
    Drawing bySdl(false, fonts);
    Drawing inBands(true, fonts);
    // Limits inside the surface, from its top, past its bottom (400 of 200 rows) and an empty
    // range that must draw nothing.
    for (const platform::TargetRows needed :
         {platform::TargetRows{37, 151}, platform::TargetRows{0, 64}, platform::TargetRows{96, 400},
          platform::TargetRows{50, 50}}) {
        // SDL draws the whole frame each time, as the reference for the rows that are needed.
        bySdl.draw(*engine, *camera);
        inBands.draw(*engine, *camera, needed);
        for (int y = 0; y < kHeight; ++y) {
            // The end row is not drawn: 37 to 151 covers rows 37 to 150, 114 in all.
            const bool drawn = y >= needed.first && y < needed.end;
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t expected =
                    drawn ? bySdl.pixel(x, y) : Drawing::startPixel(x, y);
                ASSERT_EQ(inBands.pixel(x, y), expected)
                    << x << "," << y << " with rows " << needed.first << " to " << needed.end;
            }
        }
    }
}

}  // namespace
