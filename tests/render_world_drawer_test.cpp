#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/internal/draw_color.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/engine_fixture.hpp"
#include "support/software_world.hpp"

using platform::Color;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
// The camera's size that shows ten pixels a unit: every tile's edges fall on whole pixels.
constexpr float kTenPixelsAUnit = kHeight / 20.0f;
constexpr int kPixelsAUnit = 10;

const Color kBackground{0.2f, 0.4f, 0.7f, 1};
const Color kPaper{0.9f, 0.9f, 0.85f, 1};
const Color kInk{0.3f, 0.1f, 0.1f, 1};
const Color kGlass{1, 1, 1, 0.5f};

// A square of `side` units at (x, y) in the world, in the colour given, at a depth and sorting
// order.
struct Square {
    int x;
    int y;
    int side;
    Color color;
    float z = 0;
    int order = 0;
};

// What a test draws: squares made in this order, and whether drawn into the surface or by SDL.
struct Case {
    const char* what;
    std::vector<Square> squares;
    bool intoSurface;
};

class WorldDrawerFixture : public EngineFixture {
protected:
    WorldDrawerFixture() {
        engine->setScreenSize(kWidth, kHeight);
        auto object = engine->createObject("Main Camera");
        object->setTag("MainCamera");
        object->setPosition({0, 0, -10});
        camera = &object->addComponent<platform::Camera>();
        camera->backgroundColor = kBackground;
        camera->orthographicSize = kTenPixelsAUnit;
        auto texture = std::make_shared<platform::Texture>(4, 4);
        for (int i = 0; i < 16; ++i) {
            texture->setPixel(i % 4, i / 4, Color::white());
        }
        plain = platform::Sprite::create(std::move(texture), {0, 0, 4, 4}, {0, 0}, 4);
    }
    // Made in this order: at one depth and sorting order, drawn in this order.
    void show(const std::vector<Square>& squares) {
        for (const Square& square : squares) {
            auto object = engine->createObject("Square");
            object->setPosition(
                {static_cast<float>(square.x), static_cast<float>(square.y), square.z});
            object->setLocalScale(
                {static_cast<float>(square.side), static_cast<float>(square.side), 1});
            auto& renderer = object->addComponent<platform::SpriteRenderer>();
            renderer.sprite = plain;
            renderer.color = square.color;
            renderer.sortingOrder = square.order;
        }
        frames(1);
    }
    // The world drawn into `screen`, with how many fills its list holds.
    int draw(SoftwareWorld& screen, bool intoSurface) {
        screen.labels.startFrame();
        screen.list.clear();
        platform::Rasteriser& rasteriser =
            intoSurface ? static_cast<platform::Rasteriser&>(screen.bySurface) : screen.bySdl;
        screen.world.draw(*engine, *camera, screen.list, rasteriser.writesPixels());
        rasteriser.draw(screen.list, {});
        SDL_RenderFlush(screen.renderer.get());
        int fills = 0;
        for (const platform::DrawCommand& command : screen.list.commands()) {
            fills += command.kind == platform::DrawCommand::Kind::Fill ? 1 : 0;
        }
        return fills;
    }
    // The squares drawn one by one by SDL, each a rectangle of its own, over the background.
    static void drawEachBySdl(SoftwareWorld& screen, const std::vector<Square>& squares) {
        SDL_Renderer* renderer = screen.renderer.get();
        auto fill = [renderer](const SDL_Rect& rect, Color color) {
            const SDL_Color bytes = platform::toSdlColor(color);
            SDL_SetRenderDrawBlendMode(renderer,
                                       bytes.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, bytes.r, bytes.g, bytes.b, bytes.a);
            SDL_RenderFillRect(renderer, &rect);
        };
        fill({0, 0, kWidth, kHeight}, kBackground);
        for (const Square& square : squares) {
            // The square's lower left corner at (x, y); the screen's y runs down from the middle.
            const int side = square.side * kPixelsAUnit;
            fill({kWidth / 2 + square.x * kPixelsAUnit,
                  kHeight / 2 - square.y * kPixelsAUnit - side, side, side},
                 square.color);
        }
        SDL_RenderFlush(renderer);
    }
    // Fills left once neighbours along a row in one colour are joined: one for each stretch of
    // squares of one colour touching side by side in a row, with the background's.
    static int joinedFills(const std::vector<Square>& squares) {
        int stretches = 0;
        for (const Square& square : squares) {
            bool continues = false;
            for (const Square& left : squares) {
                continues =
                    continues || (left.y == square.y && left.side == square.side &&
                                  left.x + left.side == square.x && left.color == square.color);
            }
            stretches += continues ? 0 : 1;
        }
        return stretches + 1;
    }

    platform::Camera* camera = nullptr;
    std::shared_ptr<platform::Sprite> plain;
    const std::filesystem::path fonts = std::filesystem::path(TILEPAINT_ASSETS) / "fonts";
};

class WorldDrawerTest : public WorldDrawerFixture, public ::testing::WithParamInterface<Case> {};

// A picture's tiles, made column by column from the bottom as the game makes them: rows of
// paper broken by ink, a stretch of half-clear glass, and a tile missing at the top of one
// column and at the foot of another.
std::vector<Square> pictureTiles(bool columnByColumn) {
    std::vector<Square> tiles;
    auto colorAt = [](int x, int y) {
        if (y == 1 && x >= -2 && x <= 1) {
            return kGlass;
        }
        return (x == 0 && y == -1) || (x == 2 && y != 1) ? kInk : kPaper;
    };
    for (int outer = -4; outer < 4; ++outer) {
        for (int inner = -4; inner < 4; ++inner) {
            const int x = columnByColumn ? outer : inner;
            const int y = columnByColumn ? inner : outer;
            if ((x == -1 && y == 3) || (x == 1 && y == -4)) {
                continue;
            }
            tiles.push_back({x, y, 1, colorAt(x, y)});
        }
    }
    return tiles;
}

TEST_P(WorldDrawerTest, NeighbouringFillsOfOneColourJoinIntoRowsAndDrawTheSamePixels) {
    const Case& test = GetParam();
    show(test.squares);
    SoftwareWorld drawn(kWidth, kHeight, fonts);
    SoftwareWorld expected(kWidth, kHeight, fonts);
    const int fills = draw(drawn, test.intoSurface);
    drawEachBySdl(expected, test.squares);
    EXPECT_EQ(fills, joinedFills(test.squares));
    EXPECT_EQ(firstDifference(drawn, expected), "");
}

// A picture whose shape leaves its corners clear: each column starts and ends at a row of its
// own.
std::vector<Square> diamondTiles() {
    std::vector<Square> tiles;
    for (int x = -4; x <= 4; ++x) {
        for (int y = -4; y <= 4; ++y) {
            if (std::abs(x) + std::abs(y) <= 4) {
                tiles.push_back({x, y, 1, y == 0 ? kInk : kPaper});
            }
        }
    }
    return tiles;
}

std::vector<Case> cases() {
    const Case shapes[] = {
        {"PictureColumnByColumn", pictureTiles(true), true},
        {"PictureRowByRow", pictureTiles(false), true},
        {"APictureWithAShape", diamondTiles(), true},
        // Joined, the half-clear squares' shared column would be blended once instead of twice.
        {"OverlappingHalfClearSquaresOfOneColour",
         {{-6, -2, 2, kGlass}, {-5, -2, 2, kGlass}, {-3, -2, 2, kGlass}},
         true},
        {"AColumnComingBackOverItself",
         {{3, -3, 1, kPaper}, {3, -2, 1, kPaper}, {3, -3, 1, kGlass}, {4, -3, 1, kGlass}},
         true},
    };
    std::vector<Case> all;
    for (const Case& shape : shapes) {
        for (const bool intoSurface : {true, false}) {
            all.push_back({shape.what, shape.squares, intoSurface});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorldDrawerTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what) +
                                    (info.param.intoSurface ? "IntoTheSurface" : "BySdl");
                         });

// Sprites of one texture share what the drawer works out for it; a texture that only sprites out
// of view show is neither uploaded nor kept.
TEST_F(WorldDrawerFixture, OnlyTexturesOfSpritesInViewAreUploaded) {
    show({{-2, 0, 1, kPaper}, {0, 0, 1, kInk}});
    auto texture = std::make_shared<platform::Texture>(4, 4);
    auto far = engine->createObject("Far");
    far->setPosition({500, 0, 0});
    far->addComponent<platform::SpriteRenderer>().sprite =
        platform::Sprite::create(texture, {0, 0, 4, 4}, {0, 0}, 4);
    frames(1);
    for (const bool intoSurface : {true, false}) {
        SCOPED_TRACE(intoSurface ? "into the surface" : "by SDL");
        SoftwareWorld drawn(kWidth, kHeight, fonts);
        draw(drawn, intoSurface);
        EXPECT_EQ(drawn.textures.size(), 1u);
    }
}

// Half-clear squares of many colours over one another, made in one order and drawn by depth
// (farther first) and sorting order: what shows where they overlap tells the order they
// were blended in.
struct LayeredCase {
    const char* what;
    std::vector<Square> squares;
};

class WorldDrawerLayersTest : public WorldDrawerFixture,
                              public ::testing::WithParamInterface<LayeredCase> {};

TEST_P(WorldDrawerLayersTest, FartherLayersComeFirstAndALayerKeepsTheOrderItsSquaresCameIn) {
    const std::vector<Square>& squares = GetParam().squares;
    show(squares);
    std::vector<Square> inOrder = squares;
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const Square& a, const Square& b) {
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
    for (const bool intoSurface : {true, false}) {
        SCOPED_TRACE(intoSurface ? "into the surface" : "by SDL");
        SoftwareWorld drawn(kWidth, kHeight, fonts);
        SoftwareWorld expected(kWidth, kHeight, fonts);
        draw(drawn, intoSurface);
        drawEachBySdl(expected, inOrder);
        EXPECT_EQ(firstDifference(drawn, expected), "");
    }
}

// `count` squares four units wide, each a unit right of the last and a row up after every ten,
// in colours of their own, at the depths and sorting orders `layerOf` gives each by its index.
template <class LayerOf>
std::vector<Square> overlapping(int count, LayerOf layerOf) {
    std::vector<Square> squares;
    for (int i = 0; i < count; ++i) {
        const float hue = static_cast<float>(i) / static_cast<float>(count);
        const auto [z, order] = layerOf(i);
        squares.push_back({-9 + i % 10, -4 + i / 10, 4,
                           Color{hue, 1 - hue, static_cast<float>(i % 3) / 2, 0.5f}, z, order});
    }
    return squares;
}

std::vector<LayeredCase> layeredCases() {
    return {
        // A picture's tiles, borders and numbers: three layers met in turn.
        {"ThreeLayersInTurn", overlapping(30,
                                          [](int i) {
                                              return std::pair{0.0f, (i * 2) % 3};
                                          })},
        {"DepthsBeforeSortingOrders",
         overlapping(24,
                     [](int i) {
                         return std::pair{static_cast<float>(i % 4) - 1, -(i % 3)};
                     })},
        // More layers than are looked for one by one, met out of order and again.
        {"ManyLayers", overlapping(60,
                                   [](int i) {
                                       return std::pair{static_cast<float>((i * 7) % 20), 0};
                                   })},
        // Minus zero is the same depth as zero: the sorting order alone decides.
        {"BothZeros", overlapping(12,
                                  [](int i) {
                                      return std::pair{i % 2 == 0 ? -0.0f : 0.0f, (i * 5) % 4};
                                  })},
    };
}

INSTANTIATE_TEST_SUITE_P(Layers, WorldDrawerLayersTest, ::testing::ValuesIn(layeredCases()),
                         [](const ::testing::TestParamInfo<LayeredCase>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
