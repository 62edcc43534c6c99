#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/internal/blend_runs.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "support/surface_difference.hpp"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// One surface drawn by SDL's software renderer and one drawn straight by surface_fill, both
// starting from the same varied background, with the same viewport and clip rectangle.
class SurfaceFillTest : public ::testing::Test {
protected:
    SurfaceFillTest() {
        for (SDL_Surface** made : {&bySdl, &direct}) {
            SDL_Surface*& surface = *made;
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(
                    static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
                for (int x = 0; x < kWidth; ++x) {
                    row[x] = static_cast<std::uint32_t>((x * 37 + y * 11) % 256) << 24 |
                             static_cast<std::uint32_t>(x * 5 % 256) << 16 |
                             static_cast<std::uint32_t>(y * 7 % 256) << 8 |
                             static_cast<std::uint32_t>((x + y) * 3 % 256);
                }
            }
        }
        sdlRenderer = SDL_CreateSoftwareRenderer(bySdl);
        directRenderer = SDL_CreateSoftwareRenderer(direct);
        // A picture with every kind of alpha, a different colour in each pixel.
        for (int y = 0; y < kImageSide; ++y) {
            for (int x = 0; x < kImageSide; ++x) {
                const std::uint32_t alpha = (x + y) % 3 == 0 ? 0 : (x * y) % 2 == 0 ? 255 : 90;
                image[static_cast<std::size_t>(y * kImageSide + x)] =
                    alpha << 24 | static_cast<std::uint32_t>(x * 40) << 16 |
                    static_cast<std::uint32_t>(y * 30) << 8 | 200;
            }
        }
        texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    kImageSide, kImageSide);
        SDL_UpdateTexture(texture, nullptr, image.data(), kImageSide * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    ~SurfaceFillTest() override {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdlRenderer);
        SDL_DestroyRenderer(directRenderer);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(direct);
    }
    void cutBoth(const SDL_Rect& viewport, const SDL_Rect* clip) {
        for (SDL_Renderer* renderer : {sdlRenderer, directRenderer}) {
            SDL_RenderSetViewport(renderer, &viewport);
            SDL_RenderSetClipRect(renderer, clip);
        }
    }
    void copyBoth(const SDL_Rect& source, const SDL_FRect& target, SDL_Color tint, bool blend,
                  std::uint64_t stamp = 0) {
        SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopyF(sdlRenderer, texture, &source, &target);
        SDL_RenderFlush(sdlRenderer);
        platform::copyImage(platform::surfaceTarget(directRenderer, direct),
                            {image.data(), kImageSide, kImageSide, nullptr, stamp}, source, target,
                            tint, blend);
    }
    // The picture's pixels changed, in both copies.
    void repaint(int seed) {
        for (std::size_t i = 0; i < image.size(); ++i) {
            const auto colour =
                static_cast<std::uint32_t>(seed * 0x10204 * static_cast<int>(i + 1));
            image[i] = (image[i] & 0xFF000000u) | (colour & 0xFFFFFFu);
        }
        SDL_UpdateTexture(texture, nullptr, image.data(), kImageSide * 4);
    }
    std::string firstDifference() const { return ::firstDifference(bySdl, direct); }

    static constexpr int kImageSide = 6;
    SDL_Surface* bySdl = nullptr;
    SDL_Surface* direct = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Renderer* directRenderer = nullptr;
    std::vector<std::uint32_t> image = std::vector<std::uint32_t>(kImageSide * kImageSide);
    SDL_Texture* texture = nullptr;
};

struct Copy {
    const char* what;
    SDL_Rect source;
    SDL_FRect target;
};

const Copy kCopies[] = {
    {"unscaled", {0, 0, 6, 6}, {10.7f, 3.2f, 6.9f, 6.5f}},
    {"part, unscaled", {1, 2, 4, 3}, {30, 40, 4, 3}},
    // Blended four pixels at a time, then the one, two or three left over.
    {"part, unscaled, five wide", {1, 0, 5, 6}, {62, 20, 5, 6}},
    {"part, unscaled, three wide", {0, 1, 3, 4}, {70, 4, 3, 4}},
    {"part, unscaled, one wide", {4, 0, 1, 6}, {76, 12, 1, 6}},
    {"enlarged by a fraction", {0, 0, 6, 6}, {5.4f, 20.6f, 31.7f, 17.3f}},
    {"shrunk", {0, 0, 6, 6}, {50.2f, 2.9f, 4.4f, 3.8f}},
    {"across the left and top edges", {0, 0, 6, 6}, {-7.3f, -5.5f, 23.9f, 19.2f}},
    {"across the right and bottom edges", {1, 1, 5, 5}, {80.6f, 50.1f, 27.3f, 21.7f}},
    {"unscaled across an edge", {0, 0, 6, 6}, {-2, 60, 6, 6}},
    // Cut by the viewport, a few pixels from the surface's right edge: too little room after
    // the copy for a whole eight of pixels below.
    {"unscaled near the surface's right edge", {0, 0, 6, 6}, {89, 30, 6, 6}},
};

const SDL_Color kTints[] = {
    {255, 255, 255, 255}, {90, 200, 255, 255}, {255, 255, 255, 128}, {40, 120, 250, 77}};

TEST_F(SurfaceFillTest, CopiesMatchSdlsSoftwareRendererPixelForPixel) {
    const SDL_Rect clip{3, 2, 80, 55};
    for (const SDL_Rect* cut : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
        cutBoth({4, 3, 88, 58}, cut);
        for (const bool blend : {true, false}) {
            for (const SDL_Color tint : kTints) {
                for (const Copy& copy : kCopies) {
                    copyBoth(copy.source, copy.target, tint, blend);
                    ASSERT_EQ(firstDifference(), "")
                        << copy.what << (blend ? ", blended" : ", not blended") << ", tint "
                        << int{tint.r} << " " << int{tint.a} << (cut ? ", clipped" : "");
                }
            }
        }
    }
}

// The runs a scaled copy works out are kept for its image's stamp and its size, cut and tint:
// copies that differ in any of them, or pixels that changed under a new stamp, still draw as
// SDL draws them.
TEST_F(SurfaceFillTest, ScaledCopiesOfAStampedImageMatchSdlWhateverDiffersBetweenThem) {
    struct Scaled {
        const char* what;
        SDL_FRect target;
        SDL_Color tint;
    };
    const Scaled kScaled[] = {
        {"first", {5.4f, 20.6f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"the same again", {5.4f, 20.6f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"moved, the same size", {30.2f, 8.7f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"a pixel wider", {50.2f, 8.7f, 18.3f, 17.3f}, {255, 255, 255, 255}},
        {"a pixel higher", {50.2f, 30.7f, 17.3f, 18.3f}, {255, 255, 255, 255}},
        {"cut by the left edge", {-4.6f, 30.7f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"cut further by the left edge", {-7.6f, 30.7f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"cut by the right edge", {85.1f, 2.2f, 17.3f, 17.3f}, {255, 255, 255, 255}},
        {"tinted", {5.4f, 20.6f, 17.3f, 17.3f}, {90, 200, 255, 255}},
        {"faded", {5.4f, 20.6f, 17.3f, 17.3f}, {255, 255, 255, 128}},
    };
    cutBoth({4, 3, 88, 58}, nullptr);
    for (const std::uint64_t stamp :
         {platform::SurfaceImage::newStamp(), platform::SurfaceImage::newStamp()}) {
        repaint(static_cast<int>(stamp % 97) + 1);
        for (const bool blend : {true, false}) {
            for (const Scaled& copy : kScaled) {
                copyBoth({0, 0, kImageSide, kImageSide}, copy.target, copy.tint, blend, stamp);
                ASSERT_EQ(firstDifference(), "")
                    << copy.what << (blend ? ", blended" : ", not blended") << ", stamp " << stamp;
            }
        }
    }
}

// Labels of two looks. A large one is clear around and between its strokes, solid inside them
// and partly clear at their edges, in stretches long enough for its runs to copy and skip some;
// a small one is nearly all edge, with clear rows and columns around it, and is kept ready for
// the blend instead.
struct LabelLook {
    const char* what;
    std::vector<const char*> rows;
    bool walks;
};

const LabelLook kLabelLooks[] = {
    {"a large label",
     {".......................", "..+####+....+##+...+#+.", ".+######+..+####+.+###+",
      "#######################", "+.+.+.+.+.+.+.+.+.+.+.+", "+++++++++++++++++++++++",
      "###.....###+....+##+..#", ".+##+.+##+.+##+.+##+.+#", "..........+............"},
     true},
    {"a small label",
     {"...........", "..++++.++..", ".++#+..+#++", ".+....++...", "..+++.+++..", "+..........",
      "..........."},
     false},
};

std::uint32_t labelAlpha(char kind, int x, int y) {
    if (kind == '.') {
        return 0;
    }
    return kind == '#' ? 255 : 1 + static_cast<std::uint32_t>(x * 37 + y * 13) % 254;
}

std::vector<std::uint32_t> labelPixels(const LabelLook& look) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t y = 0; y < look.rows.size(); ++y) {
        for (int x = 0; look.rows[y][x] != 0; ++x) {
            pixels.push_back(labelAlpha(look.rows[y][x], x, static_cast<int>(y)) << 24 |
                             static_cast<std::uint32_t>(x * 11) << 16 |
                             static_cast<std::uint32_t>(y * 29) << 8 | 200);
        }
    }
    return pixels;
}

// Where a label is drawn: the area inside the viewport, its left and right edges in the
// viewport's pixels.
struct LabelArea {
    const char* what;
    SDL_Rect viewport;
    std::optional<SDL_Rect> clip;
    int left;
    int right;
};

const LabelArea kLabelAreas[] = {
    // The area runs from (7, 5) up to (83, 57).
    {"clipped", {4, 3, 88, 58}, SDL_Rect{3, 2, 76, 52}, 3, 79},
    // Up to the surface's right edge: no room there for a whole eight or four after a row.
    {"up to the surface's edge", {4, 3, 92, 58}, std::nullopt, 0, 92},
};

TEST_F(SurfaceFillTest, ALabelsRunsCutAtTheAreasSidesAndInBandsMatchSdl) {
    for (const LabelLook& look : kLabelLooks) {
        const int width = static_cast<int>(std::strlen(look.rows.front()));
        const int height = static_cast<int>(look.rows.size());
        const std::vector<std::uint32_t> pixels = labelPixels(look);
        ASSERT_TRUE(platform::BlendRuns::pay({pixels.data(), width, height})) << look.what;
        const platform::BlendRuns runs({pixels.data(), width, height});
        ASSERT_EQ(runs.walks(), look.walks) << look.what;
        const platform::SurfaceImage label{pixels.data(), width, height, &runs};
        const platform::SdlPtr<SDL_Texture> drawn(SDL_CreateTexture(
            sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
        SDL_UpdateTexture(drawn.get(), nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(drawn.get(), SDL_BLENDMODE_BLEND);
        const SDL_Rect whole{0, 0, width, height};
        const SDL_Rect part{3, 1, width - 8, height - 2};
        for (const LabelArea& area : kLabelAreas) {
            cutBoth(area.viewport, area.clip ? &*area.clip : nullptr);
            // Every column of the label, whole or in part, lands once on the area's left edge
            // and once on its right; the rows are drawn in bands of 4, which cut the label at
            // varying rows, as the area's top does.
            for (int shift = 0; shift <= width; ++shift) {
                for (const SDL_Rect& source : {whole, part}) {
                    for (const int x : {area.left - shift, area.right + shift - source.w}) {
                        const SDL_FRect target{
                            static_cast<float>(x), static_cast<float>(shift % 7 - 4),
                            static_cast<float>(source.w), static_cast<float>(source.h)};
                        SDL_RenderCopyF(sdlRenderer, drawn.get(), &source, &target);
                        SDL_RenderFlush(sdlRenderer);
                        platform::SurfaceTarget into =
                            platform::surfaceTarget(directRenderer, direct);
                        for (int band = 0; band < kHeight; band += 4) {
                            into.firstRow = band;
                            into.endRow = band + 4;
                            platform::copyImage(into, label, source, target, {255, 255, 255, 255},
                                                true);
                        }
                        ASSERT_EQ(firstDifference(), "")
                            << look.what << ", " << area.what << ", at " << x << ", " << target.y
                            << (source.w == width ? "" : ", part");
                    }
                }
            }
        }
    }
}

// A tile's border: an outline of one colour, clear inside, its left side two texels wide.
// Scaled, its rows come in a few kinds (the top, the sides, the bottom), whose runs are kept for
// the size and written kind by kind; drawn in bands of five rows, each band takes a part.
TEST_F(SurfaceFillTest, AnOutlinesScaledCopiesInBandsMatchSdl) {
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            const bool edge = x <= 1 || y == 0 || x == kImageSide - 1 || y == kImageSide - 1;
            image[static_cast<std::size_t>(y * kImageSide + x)] = edge ? 0xFF9E9EA6u : 0;
        }
    }
    SDL_UpdateTexture(texture, nullptr, image.data(), kImageSide * 4);
    struct Scaled {
        const char* what;
        SDL_FRect target;
        SDL_Color tint;
    };
    const Scaled kScaled[] = {
        {"a tile's size", {5, 6, 17, 17}, {255, 255, 255, 255}},
        {"the same size, elsewhere", {40, 13, 17, 17}, {255, 255, 255, 255}},
        {"a pixel shorter", {60, 30, 17, 16}, {255, 255, 255, 255}},
        {"zoomed in", {20, 20, 54, 40}, {255, 255, 255, 255}},
        {"shrunk below its texels", {3, 50, 4, 5}, {255, 255, 255, 255}},
        {"across the top and left edges", {-6.4f, -3.2f, 17, 17}, {255, 255, 255, 255}},
        {"across the bottom and right edges", {82.5f, 52.7f, 17, 17}, {255, 255, 255, 255}},
        {"tinted", {30, 35, 17, 17}, {90, 200, 255, 255}},
        {"faded", {62, 8, 17, 17}, {255, 255, 255, 128}},
    };
    cutBoth({4, 3, 88, 58}, nullptr);
    const std::uint64_t stamp = platform::SurfaceImage::newStamp();
    for (const bool blend : {true, false}) {
        SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        for (const Scaled& copy : kScaled) {
            const SDL_Rect source{0, 0, kImageSide, kImageSide};
            SDL_SetTextureColorMod(texture, copy.tint.r, copy.tint.g, copy.tint.b);
            SDL_SetTextureAlphaMod(texture, copy.tint.a);
            SDL_RenderCopyF(sdlRenderer, texture, &source, &copy.target);
            SDL_RenderFlush(sdlRenderer);
            platform::SurfaceTarget into = platform::surfaceTarget(directRenderer, direct);
            for (int band = 0; band < kHeight; band += 5) {
                into.firstRow = band;
                into.endRow = band + 5;
                platform::copyImage(into, {image.data(), kImageSide, kImageSide, nullptr, stamp},
                                    source, copy.target, copy.tint, blend);
            }
            ASSERT_EQ(firstDifference(), "")
                << copy.what << (blend ? ", blended" : ", not blended");
        }
    }
}

TEST_F(SurfaceFillTest, FillsMatchSdlsSoftwareRendererPixelForPixel) {
    // Widths from one pixel up, so that the blend's fours and the pixels after them both show.
    const SDL_FRect rects[] = {{2.6f, 3.1f, 20.9f, 11.5f},
                               {15, 8, 0.4f, 30},
                               {70, 40, 40, 40},
                               {40.2f, 50.3f, 7.5f, 3},
                               {30, 20, 2, 9},
                               {55, 4, 3, 6},
                               {20, 45, 5, 5},
                               {60, 25, 6.8f, 4},
                               {8, 52, 13, 2},
                               // Cut to the clip's 70 pixels: long rows.
                               {-3, 33, 99, 4.5f}};
    const int kCount = static_cast<int>(std::size(rects));
    const SDL_Rect clip{5, 1, 70, 60};
    cutBoth({1, 2, 90, 60}, &clip);
    for (const SDL_Color color : {SDL_Color{255, 255, 255, 128}, SDL_Color{10, 200, 90, 1},
                                  SDL_Color{0, 0, 0, 254}, SDL_Color{30, 60, 90, 255}}) {
        SDL_SetRenderDrawColor(sdlRenderer, color.r, color.g, color.b, color.a);
        SDL_SetRenderDrawBlendMode(sdlRenderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectsF(sdlRenderer, rects, kCount);
        SDL_RenderFlush(sdlRenderer);
        if (color.a == 255) {
            platform::fillOpaqueRects(platform::surfaceTarget(directRenderer, direct), rects,
                                      kCount, color);
        } else {
            platform::blendFillRects(platform::surfaceTarget(directRenderer, direct), rects, kCount,
                                     color);
        }
        ASSERT_EQ(firstDifference(), "") << "alpha " << int{color.a};
    }
}

}  // namespace
