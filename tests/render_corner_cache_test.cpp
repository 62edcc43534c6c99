#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resource_file.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/render/internal/corner_cache.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/geometry_batch.hpp"
#include "platform/render/internal/sdl_rasteriser.hpp"
#include "platform/render/internal/surface_rasteriser.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "support/surface_difference.hpp"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The UI's disc as the frame renderer loads it.
platform::SdlPtr<SDL_Texture> loadDisc(SDL_Renderer* renderer) {
    const platform::PixelBuffer disc = platform::decodePng(
        platform::readResourceFile(std::filesystem::path(TILEPAINT_ASSETS) / "ui/disc.png",
                                   "UI image"),
        4);
    platform::SdlPtr<SDL_Texture> texture(SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, disc.width, disc.height));
    SDL_UpdateTexture(texture.get(), nullptr, disc.bytes.data(), disc.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// One surface on which SDL's renderer draws corners of the disc, one on which the surface
// rasteriser blits them scaled from the cache, both over the same varied background (every
// pixel another colour).
class CornerCacheTest : public ::testing::Test {
protected:
    CornerCacheTest()
        : bySdl(background()),
          direct(background()),
          sdlRenderer(SDL_CreateSoftwareRenderer(bySdl.get())),
          directRenderer(SDL_CreateSoftwareRenderer(direct.get())),
          sdlDisc(loadDisc(sdlRenderer.get())),
          directDisc(loadDisc(directRenderer.get())),
          sdlBatch(sdlRenderer.get()),
          directBatch(directRenderer.get()),
          sdl(sdlRenderer.get(), sdlBatch),
          surface(directRenderer.get(), direct.get(), directBatch),
          corners(directRenderer.get(), directDisc.get(), platform::PixelOrder::Argb) {}

    static platform::SdlPtr<SDL_Surface> background() {
        platform::SdlPtr<SDL_Surface> surface(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kWidth; ++x) {
                row[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 13 % 256) << 16 |
                         static_cast<std::uint32_t>(y * 29 % 256) << 8 |
                         static_cast<std::uint32_t>((x * 7 + y * 5) % 256);
            }
        }
        return surface;
    }
    // The corner as the UI drawer records it: the disc's part for SDL's renderer, the scaled
    // copy for the surface.
    void add(const SDL_Rect& at, const platform::UvRect& uv, SDL_Color color) {
        const SDL_FRect target{static_cast<float>(at.x), static_cast<float>(at.y),
                               static_cast<float>(at.w), static_cast<float>(at.h)};
        sdlList.copy(sdlDisc.get(), target, uv, color, false);
        const platform::CornerCache::Scaled* scaled = corners.scaled(at.w, at.h, uv);
        ASSERT_NE(scaled, nullptr);
        directList.blit(scaled->pixels.get(), directDisc.get(), target, uv, color, &scaled->parts);
    }
    // A corner on a plain colour, as the UI drawer records it: the disc's part over the colour
    // for SDL's renderer, the kept corner for the surface.
    void addOnPlain(const SDL_Rect& at, const platform::UvRect& uv, SDL_Color color,
                    SDL_Color below) {
        const SDL_FRect target{static_cast<float>(at.x), static_cast<float>(at.y),
                               static_cast<float>(at.w), static_cast<float>(at.h)};
        sdlList.fill(target, below);
        directList.fill(target, below);
        sdlList.copy(sdlDisc.get(), target, uv, color, false);
        const platform::SurfaceImage* kept = corners.get(at.w, at.h, uv, color, below);
        ASSERT_NE(kept, nullptr);
        directList.copy(nullptr, target, {}, {255, 255, 255, 255}, true, *kept);
    }
    void drawBoth(const std::optional<SDL_Rect>& clip) {
        for (platform::DrawList* list : {&sdlList, &directList}) {
            list->clear();
            list->clip(clip);
        }
    }
    void rasterise() {
        sdl.draw(sdlList, {});
        surface.draw(directList, {});
        SDL_RenderFlush(sdlRenderer.get());
        SDL_RenderFlush(directRenderer.get());
    }
    std::string drawnDifference() {
        rasterise();
        return firstDifference(bySdl.get(), direct.get());
    }

    platform::SdlPtr<SDL_Surface> bySdl;
    platform::SdlPtr<SDL_Surface> direct;
    platform::SdlPtr<SDL_Renderer> sdlRenderer;
    platform::SdlPtr<SDL_Renderer> directRenderer;
    platform::SdlPtr<SDL_Texture> sdlDisc;
    platform::SdlPtr<SDL_Texture> directDisc;
    platform::GeometryBatch sdlBatch;
    platform::GeometryBatch directBatch;
    platform::SdlRasteriser sdl;
    platform::SurfaceRasteriser surface;
    platform::CornerCache corners;
    platform::DrawList sdlList;
    platform::DrawList directList;
};

constexpr platform::UvRect kQuarters[] = {
    {0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};

struct Corner {
    const char* what;
    SDL_Rect at;
    SDL_Color color;
};

const Corner kCorners[] = {
    {"white, enlarged", {3, 5, 56, 56}, {255, 255, 255, 255}},
    {"tinted, the disc's own size", {70, 2, 32, 32}, {51, 133, 242, 255}},
    {"light, shrunk, odd", {110, 40, 26, 26}, {242, 242, 247, 255}},
    {"not square", {20, 70, 45, 17}, {200, 40, 90, 255}},
    {"see-through", {64, 60, 40, 40}, {90, 200, 30, 128}},
    {"one pixel", {150, 110, 1, 1}, {10, 250, 30, 255}},
    {"across the right edge", {140, 80, 30, 30}, {255, 255, 255, 255}},
};

}  // namespace

// A corner blitted from its scaled copy over whatever lies under it writes the pixels SDL's
// renderer writes drawing the disc's quarter scaled and tinted there: one corner alone, or all
// of them in one list (SDL then gets them in one batch), with or without a clip that leaves out
// the corners on the right. (A clip that cuts a corner moves SDL's samples: the UI drawer blits
// only corners its clip leaves whole.)
TEST_F(CornerCacheTest, AScaledCornerBlitsOverAnythingAsSdlDrawsIt) {
    for (const platform::UvRect& quarter : kQuarters) {
        for (const Corner& corner : kCorners) {
            drawBoth(std::nullopt);
            add(corner.at, quarter, corner.color);
            ASSERT_EQ(drawnDifference(), "")
                << corner.what << ", quarter " << quarter.left << " " << quarter.top;
        }
    }
    for (const std::optional<SDL_Rect> clip :
         {std::optional<SDL_Rect>(), std::optional<SDL_Rect>({0, 0, 106, 120})}) {
        drawBoth(clip);
        for (const platform::UvRect& quarter : kQuarters) {
            for (const Corner& corner : kCorners) {
                add(corner.at, quarter, corner.color);
            }
        }
        ASSERT_EQ(drawnDifference(), "") << (clip ? "clipped" : "batched");
    }
}

// A quarter is scaled once for its size and kept while frames draw it: another size or
// quarter is another copy, a frame that draws none of them drops them.
TEST_F(CornerCacheTest, AScaledCornerIsKeptWhileFramesDrawIt) {
    const platform::CornerCache::Scaled* first = corners.scaled(20, 20, kQuarters[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixels->w, 20);
    EXPECT_EQ(first->pixels->h, 20);
    EXPECT_EQ(corners.scaled(20, 20, kQuarters[0]), first);
    EXPECT_NE(corners.scaled(21, 20, kQuarters[0]), first);
    EXPECT_NE(corners.scaled(20, 20, kQuarters[3]), first);
    EXPECT_EQ(corners.scaled(0, 20, kQuarters[0]), nullptr);
    corners.endFrame();
    EXPECT_EQ(corners.scaled(20, 20, kQuarters[0]), first);
    corners.endFrame();
    corners.endFrame();
    // Made again after a frame without it: the same pixels SDL scales.
    const platform::CornerCache::Scaled* again = corners.scaled(20, 20, kQuarters[0]);
    ASSERT_NE(again, nullptr);
    drawBoth(std::nullopt);
    add({5, 5, 20, 20}, kQuarters[0], {255, 255, 255, 255});
    EXPECT_EQ(drawnDifference(), "");
}

// A corner on a plain colour is made once for that colour and copied as it is: the same pixels
// SDL's renderer draws blending the disc's quarter over that colour.
TEST_F(CornerCacheTest, AKeptCornerOnAPlainColourIsWhatSdlDrawsThere) {
    const SDL_Color below{40, 90, 160, 255};
    const SDL_FRect everything{0, 0, kWidth, kHeight};
    drawBoth(std::nullopt);
    sdlList.fill(everything, below);
    directList.fill(everything, below);
    for (const platform::UvRect& quarter : kQuarters) {
        for (const Corner& corner : kCorners) {
            if (corner.color.a != 255 || corner.at.x + corner.at.w > kWidth) {
                continue;  // kept only for opaque corners wholly on the screen
            }
            addOnPlain(corner.at, quarter, corner.color, below);
        }
    }
    EXPECT_EQ(drawnDifference(), "");
}

// Corners of one size made in many colours over many plain colours share their scaled quarter
// and are each what SDL draws there: one colour's corner is never another's, nor made over
// another colour.
TEST_F(CornerCacheTest, KeptCornersOfOneSizeInManyColoursAreEachWhatSdlDraws) {
    struct Plain {
        SDL_Color color;
        SDL_Color below;
    };
    const Plain kPlains[] = {
        {{255, 225, 152, 255}, {242, 242, 247, 255}}, {{254, 204, 78, 255}, {242, 242, 247, 255}},
        {{187, 145, 55, 255}, {242, 242, 247, 255}},  {{108, 76, 30, 255}, {242, 242, 247, 255}},
        {{229, 87, 105, 255}, {20, 20, 24, 255}},     {{255, 255, 255, 255}, {0, 0, 0, 255}},
        {{0, 0, 0, 255}, {255, 255, 255, 255}},       {{255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const SDL_Rect& size : {SDL_Rect{0, 0, 32, 32}, SDL_Rect{0, 0, 7, 11}}) {
        for (const Plain& plain : kPlains) {
            drawBoth(std::nullopt);
            for (int q = 0; q < 4; ++q) {
                addOnPlain({q % 2 * size.w, q / 2 * size.h, size.w, size.h}, kQuarters[q],
                           plain.color, plain.below);
            }
            ASSERT_EQ(drawnDifference(), "")
                << size.w << " x " << size.h << " in " << int{plain.color.r} << " "
                << int{plain.color.g} << " " << int{plain.color.b} << " over "
                << int{plain.below.r};
        }
    }
}

// A scaled quarter's cut holds each of its pixels once: as white that SDL's blit writes as the
// tint (every pixel of a solid part opaque white) or in an edge that is blitted, and most of a
// large quarter's inside is filled rather than blended.
TEST_F(CornerCacheTest, AScaledCornersPartsHoldEachPixelOnceAndItsWhiteIsSolid) {
    for (const platform::UvRect& quarter : kQuarters) {
        for (const Corner& corner : kCorners) {
            const platform::CornerCache::Scaled* scaled =
                corners.scaled(corner.at.w, corner.at.h, quarter);
            ASSERT_NE(scaled, nullptr);
            const SDL_Surface& pixels = *scaled->pixels;
            std::vector<int> held(static_cast<std::size_t>(pixels.w * pixels.h));
            int blitted = 0;
            const auto hold = [&](const SDL_Rect& part, bool solid) {
                for (int y = part.y; y < part.y + part.h; ++y) {
                    const auto* row = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(pixels.pixels) + y * pixels.pitch);
                    for (int x = part.x; x < part.x + part.w; ++x) {
                        ASSERT_TRUE(x >= 0 && x < pixels.w && y >= 0 && y < pixels.h);
                        ++held[static_cast<std::size_t>(y * pixels.w + x)];
                        if (solid) {
                            ASSERT_EQ(row[x], 0xFFFFFFFFu)
                                << corner.what << " at " << x << ", " << y;
                        }
                    }
                }
                blitted += solid ? 0 : part.w * part.h;
            };
            for (const SDL_Rect& part : scaled->parts.solid) {
                hold(part, true);
            }
            for (const SDL_Rect& part : scaled->parts.edge) {
                hold(part, false);
            }
            EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](int n) { return n == 1; }))
                << corner.what;
            if (corner.at.w >= 40 && corner.at.h >= 40) {
                EXPECT_LT(blitted, pixels.w * pixels.h / 2) << corner.what;
            }
        }
    }
}
