#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/internal/alpha_parts.hpp"
#include "platform/render/internal/cover_pass.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "support/surface_difference.hpp"

namespace {

bool within(int x, int y, const SDL_Rect& rect) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

int countAt(int x, int y, const std::vector<SDL_Rect>& rects) {
    int count = 0;
    for (const SDL_Rect& rect : rects) {
        count += within(x, y, rect) ? 1 : 0;
    }
    return count;
}

}  // namespace

// Every pixel of the fill is in exactly one part unless a hole has it, and no part leaves the
// fill: holes side by side, overlapping, touching the edges, nested, and none.
TEST(CoverPassTest, PartsAndHolesTileTheFillExactly) {
    const SDL_Rect from{3, 2, 20, 14};
    const std::vector<std::vector<SDL_Rect>> cases{
        {},
        {{3, 2, 20, 3}},
        {{5, 4, 4, 4}, {12, 4, 4, 4}},
        {{5, 4, 8, 6}, {9, 7, 8, 6}},
        {{3, 2, 5, 14}, {18, 2, 5, 14}, {8, 10, 10, 6}},
        {{6, 5, 10, 8}, {8, 7, 3, 3}},
    };
    for (const std::vector<SDL_Rect>& holes : cases) {
        std::vector<SDL_Rect> parts;
        std::vector<int> rows;
        std::vector<SDL_Rect> spans;
        platform::subtractRects(from, holes, parts, rows, spans);
        for (int y = from.y - 1; y <= from.y + from.h; ++y) {
            for (int x = from.x - 1; x <= from.x + from.w; ++x) {
                const bool shows = within(x, y, from) && countAt(x, y, holes) == 0;
                ASSERT_EQ(countAt(x, y, parts), shows ? 1 : 0)
                    << "pixel " << x << "," << y << " with " << holes.size() << " holes";
            }
        }
    }
}

constexpr SDL_Color kShown{0, 200, 0, 255};

// The pixels the commands in `shown`'s colour write, as rectangles.
std::vector<SDL_Rect> shownParts(const std::vector<platform::DrawCommand>& commands) {
    std::vector<SDL_Rect> parts;
    for (const platform::DrawCommand& command : commands) {
        const SDL_Color c = command.color;
        if (command.kind == platform::DrawCommand::Kind::Fill && c.r == kShown.r &&
            c.g == kShown.g && c.b == kShown.b) {
            parts.push_back({static_cast<int>(command.target.x), static_cast<int>(command.target.y),
                             static_cast<int>(command.target.w),
                             static_cast<int>(command.target.h)});
        }
    }
    return parts;
}

SDL_FRect at(int x, int y, int w, int h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h)};
}

// Only what is drawn after an opaque fill hides it, and only what writes every pixel whatever
// lies below: an opaque fill (as far as its clip lets it) or an unscaled, unblended copy of
// pixels. Blended fills, scaled copies and holes too narrow to pay are left to be written over.
TEST(CoverPassTest, OnlyLaterOpaqueDrawingHidesAFill) {
    const std::uint32_t texels[64 * 64] = {};
    const platform::SurfaceImage image{texels, 64, 64, nullptr};
    platform::DrawList list;
    list.fill(at(0, 0, 200, 100), {200, 0, 0, 255});  // hidden whole by the next
    list.fill(at(0, 0, 200, 100), kShown);
    list.fill(at(0, 0, 40, 100), {0, 0, 200, 255});    // a hole
    list.fill(at(60, 0, 40, 100), {0, 0, 200, 128});   // blended: none
    list.fill(at(100, 0, 20, 100), {0, 0, 200, 255});  // too narrow: none
    list.copy(nullptr, at(130, 0, 64, 64), {}, {255, 255, 255, 255}, true, image);   // a hole
    list.copy(nullptr, at(130, 70, 64, 30), {}, {255, 255, 255, 255}, true, image);  // scaled
    list.clip(SDL_Rect{0, 60, 200, 40});
    list.fill(at(40, 0, 50, 100), {0, 0, 200, 255});  // a hole as far as the clip
    platform::CoverPass pass;
    const std::vector<SDL_Rect> parts = shownParts(pass.apply(list, 300, 200));
    ASSERT_FALSE(parts.empty());
    auto hidden = [](int x, int y) {
        return x < 40 || (x >= 130 && x < 194 && y < 64) || (x >= 40 && x < 90 && y >= 60);
    };
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(countAt(x, y, parts), hidden(x, y) ? 0 : 1) << "pixel " << x << "," << y;
        }
    }
    const auto& commands = pass.apply(list, 300, 200);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const platform::DrawCommand& command) {
                                return command.color.r == 200 && command.color.a == 255;
                            }),
              0);
}

// A blended fill's blend is lost where later opaque drawing writes over it, so it is cut the
// same (a dimmed backdrop under a dialog's panel), yet it hides nothing drawn before it.
TEST(CoverPassTest, ABlendedFillIsHiddenByLaterOpaqueDrawingButHidesNothing) {
    platform::DrawList list;
    // Under the blend, clear of the panel, and reaching past the blend's side (a fill wholly
    // under it would be folded into it).
    list.fill(at(0, 0, 250, 10), {200, 0, 0, 255});
    list.fill(at(0, 0, 200, 100), {kShown.r, kShown.g, kShown.b, 128});
    list.fill(at(50, 20, 100, 60), {0, 0, 200, 255});
    platform::CoverPass pass;
    const auto& commands = pass.apply(list, 300, 200);
    const std::vector<SDL_Rect> parts = shownParts(commands);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool hidden = x >= 50 && x < 150 && y >= 20 && y < 80;
            ASSERT_EQ(countAt(x, y, parts), hidden ? 0 : 1) << "pixel " << x << "," << y;
        }
    }
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().color.r, 200);
    EXPECT_EQ(commands.front().target.w, 250);
    EXPECT_EQ(commands.front().target.h, 10);
}

// A copy or blit is left out when one large opaque drawing after it hides every pixel it may
// touch, however it is scaled; one that reaches past the cover, lies under a blend, an earlier
// cover or a small one, or is hidden only by two covers together is drawn.
TEST(CoverPassTest, ACopyOrBlitHiddenWholeByOneLaterLargeCoverIsLeftOut) {
    const std::uint32_t texels[16 * 16] = {};
    const platform::SurfaceImage image{texels, 16, 16, nullptr};
    struct Case {
        const char* what;
        SDL_FRect target;
        bool blit;
        bool leftOut;
    };
    const Case kCases[] = {
        {"a copy inside the cover", at(20, 20, 16, 16), false, true},
        {"a scaled copy inside the cover", {30.5f, 40.25f, 40.5f, 9.5f}, false, true},
        {"a blit inside the cover", at(60, 60, 16, 16), true, true},
        {"a copy at the cover's edge", at(10, 10, 16, 16), false, false},
        {"a copy past the cover", at(580, 20, 40, 16), false, false},
        {"a copy on the two covers' seam", at(300, 150, 20, 16), false, false},
        {"a copy under the blend only", at(20, 330, 16, 16), false, false},
        {"a copy under a small cover", at(420, 355, 16, 16), false, false},
    };
    platform::DrawList list;
    list.fill(at(0, 0, 700, 400), {0, 0, 200, 255});  // a cover before them all hides none
    for (const Case& c : kCases) {
        if (c.blit) {
            list.blit(nullptr, nullptr, c.target, {0, 0, 1, 1}, {255, 255, 255, 255});
        } else {
            list.copy(nullptr, c.target, {0, 0, 1, 1}, {255, 255, 255, 255}, true, image);
        }
    }
    list.fill(at(10, 10, 300, 300), {0, 0, 200, 255});
    list.fill(at(310, 10, 280, 300), {0, 0, 200, 255});
    list.fill(at(10, 320, 300, 60), {0, 0, 200, 100});
    list.fill(at(400, 350, 100, 40), {0, 0, 200, 255});
    platform::CoverPass pass;
    const std::vector<platform::DrawCommand>& drawn = pass.apply(list, 700, 400);
    for (const Case& c : kCases) {
        const bool kept =
            std::any_of(drawn.begin(), drawn.end(), [&](const platform::DrawCommand& command) {
                return command.kind != platform::DrawCommand::Kind::Fill &&
                       command.target.x == c.target.x && command.target.y == c.target.y;
            });
        EXPECT_EQ(kept, !c.leftOut) << c.what;
    }
}

// A list where nothing is covered is drawn as it is.
TEST(CoverPassTest, AListWithNothingCoveredIsLeftAsItIs) {
    platform::DrawList list;
    list.fill(at(0, 0, 100, 100), kShown);
    list.fill(at(120, 0, 100, 100), kShown);
    list.fill(at(50, 0, 100, 100), {0, 0, 200, 100});  // over part of each: nothing folds
    platform::CoverPass pass;
    EXPECT_EQ(&pass.apply(list, 300, 200), &list.commands());
}

// A fill under more covers than pay to cut around (a zoomed-in picture's background under its
// borders) is written whole; one fewer and it is cut.
TEST(CoverPassTest, AFillUnderTooManyCoversIsLeftWhole) {
    for (const std::size_t covers :
         {platform::CoverPass::kMostHoles, platform::CoverPass::kMostHoles + 1}) {
        platform::DrawList list;
        const int width = static_cast<int>(covers) * 50;
        list.fill(at(0, 0, width, 100), kShown);
        for (std::size_t i = 0; i < covers; ++i) {
            list.fill(at(static_cast<int>(i) * 50, 10, 40, 40), {0, 0, 200, 255});
        }
        platform::CoverPass pass;
        const std::vector<SDL_Rect> parts = shownParts(pass.apply(list, width, 100));
        const bool whole = parts.size() == 1 && parts[0].w == width && parts[0].h == 100;
        EXPECT_EQ(whole, covers > platform::CoverPass::kMostHoles) << covers << " covers";
    }
}

// The list's fills drawn in order into a surface first filled with a varied pattern, each
// under the clip it is drawn with.
platform::SdlPtr<SDL_Surface> drawnFills(const std::vector<platform::DrawCommand>& commands,
                                         const platform::DrawList& list, int width, int height) {
    platform::SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int i = 0; i < width * height; ++i) {
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    platform::SurfaceTarget into{surface.get(), {0, 0, width, height}, {0, 0}};
    for (const platform::DrawCommand& command : commands) {
        if (command.kind == platform::DrawCommand::Kind::Clip) {
            const std::optional<SDL_Rect>& clip = list.clipOf(command);
            into.area = clip ? *clip : SDL_Rect{0, 0, width, height};
        } else if (command.kind == platform::DrawCommand::Kind::Fill) {
            platform::fillPlaced(into, platform::placedFill(into, command.target), command.color,
                                 command.blend);
        }
    }
    return surface;
}

constexpr SDL_Color kBackground{10, 120, 200, 255};
constexpr SDL_Color kFade{255, 255, 255, 36};

// An opaque fill wholly under a later blended fill with nothing drawn over it between them takes
// the blended colour, and the blended fill leaves it out: the pixels are the same as when each
// is drawn in turn. Anything between them over it, a part reaching past the blend or out of its
// clip, and the fill is drawn as it is.
TEST(CoverPassTest, AFillUnderAFadeWithNothingBetweenTakesTheFadedColour) {
    // A fill, or from here on a clip to the rectangle.
    struct Step {
        SDL_Rect rect;
        SDL_Color color;
        bool clip = false;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool folded;
    };
    const SDL_Rect background{0, 0, 200, 60};
    const SDL_Rect whole{0, 0, 200, 100};
    const std::vector<Case> cases{
        {"nothing between",
         {{background, kBackground}, {{0, 70, 200, 30}, {90, 90, 90, 255}}, {whole, kFade}},
         true},
        {"a blended fill between, over a corner",
         {{background, kBackground}, {{190, 50, 40, 40}, {0, 0, 0, 128}}, {whole, kFade}},
         false},
        {"an opaque fill between, beside it",
         {{background, kBackground}, {{0, 60, 200, 40}, {0, 90, 0, 255}}, {whole, kFade}},
         true},
        {"reaching past the blend", {{{0, 0, 230, 60}, kBackground}, {whole, kFade}}, false},
        {"blended by the first of two fades",
         {{{10, 10, 100, 60}, kBackground}, {whole, kFade}, {whole, {0, 0, 0, 90}}},
         true},
        {"out of the blend's clip",
         {{background, kBackground}, {{0, 0, 200, 50}, {}, true}, {whole, kFade}},
         false},
        {"both under one clip, the fill cut by it",
         {{{0, 0, 200, 50}, {}, true}, {background, kBackground}, {whole, kFade}},
         true},
        {"and covered in part afterwards",
         {{background, kBackground}, {whole, kFade}, {{40, 20, 100, 60}, {200, 0, 0, 255}}},
         true},
    };
    constexpr int kWidth = 240;
    constexpr int kHeight = 120;
    for (const Case& c : cases) {
        platform::DrawList list;
        for (const Step& step : c.steps) {
            if (step.clip) {
                list.clip(step.rect);
            } else {
                list.fill(at(step.rect.x, step.rect.y, step.rect.w, step.rect.h), step.color);
            }
        }
        platform::CoverPass pass;
        const std::vector<platform::DrawCommand>& commands = pass.apply(list, kWidth, kHeight);
        const bool background =
            std::any_of(commands.begin(), commands.end(), [](const platform::DrawCommand& command) {
                const SDL_Color color = command.color;
                return color.r == kBackground.r && color.g == kBackground.g &&
                       color.b == kBackground.b && color.a == kBackground.a;
            });
        EXPECT_EQ(!background, c.folded) << c.what;
        const auto plain = drawnFills(list.commands(), list, kWidth, kHeight);
        const auto passed = drawnFills(commands, list, kWidth, kHeight);
        EXPECT_EQ(firstDifference(plain.get(), passed.get()), "") << c.what;
    }
}

// A rounded picture 6 x 4: transparent corners, half-transparent edge pixels, an opaque middle.
// Rows with the same opaque runs make one rectangle; equal half-transparent neighbours one run.
TEST(AlphaPartsTest, CutsAPictureIntoOpaqueRectanglesAndBlendedRuns) {
    constexpr std::uint32_t o = 0xFF102030;  // opaque
    constexpr std::uint32_t h = 0x80FFFFFF;  // half transparent
    constexpr std::uint32_t t = 0x00000000;  // transparent
    const std::vector<std::uint32_t> pixels{
        t, h, h,          h, o, t,  //
        h, o, o,          o, o, h,  //
        h, o, o,          o, o, h,  //
        t, h, 0x40FFFFFF, h, o, t,
    };
    const platform::AlphaParts parts =
        platform::alphaPartsOf({pixels.data(), 6, 4}, platform::PixelOrder::Argb);
    ASSERT_EQ(parts.opaque.size(), 3u);
    EXPECT_EQ(parts.opaque[0].x, 4);  // row 0
    EXPECT_EQ(parts.opaque[1].y, 1);  // rows 1 and 2 together
    EXPECT_EQ(parts.opaque[1].h, 2);
    EXPECT_EQ(parts.opaque[1].w, 4);
    EXPECT_EQ(parts.opaque[2].y, 3);
    ASSERT_EQ(parts.blended.size(), 8u);
    EXPECT_EQ(parts.blended[0].rect.w, 3);
    EXPECT_EQ(parts.blended[0].color.a, 0x80);
    EXPECT_EQ(parts.blended[0].color.r, 0xFF);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::uint32_t alpha = pixels[static_cast<std::size_t>(y * 6 + x)] >> 24;
            int blended = 0;
            for (const auto& run : parts.blended) {
                blended += within(x, y, run.rect) ? 1 : 0;
            }
            EXPECT_EQ(countAt(x, y, parts.opaque), alpha == 255 ? 1 : 0);
            EXPECT_EQ(blended, alpha != 0 && alpha != 255 ? 1 : 0);
        }
    }
}
