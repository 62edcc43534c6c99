#include <gtest/gtest.h>

#include <vector>

#include "platform/render/internal/alpha_parts.hpp"
#include "platform/render/internal/opaque_cover.hpp"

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
TEST(OpaqueCoverTest, PartsAndHolesTileTheFillExactly) {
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

// Only elements drawn after the fill hide it, each as far as its rectangle reaches; a fill
// hidden whole has no parts.
TEST(OpaqueCoverTest, OnlyLaterElementsHideAFill) {
    platform::OpaqueCover cover;
    cover.add(1, {0, 0, 10, 10});
    cover.add(3, {0, 0, 4, 10});
    cover.add(4, {20, 0, 5, 5});
    std::vector<SDL_Rect> parts;
    cover.visibleParts({0, 0, 10, 10}, 2, parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].x, 4);
    EXPECT_EQ(parts[0].w, 6);
    EXPECT_EQ(parts[0].h, 10);
    cover.visibleParts({0, 0, 10, 10}, 0, parts);
    EXPECT_TRUE(parts.empty());
    cover.visibleParts({0, 0, 10, 10}, 4, parts);
    EXPECT_EQ(parts.size(), 1u);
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
    const platform::AlphaParts parts = platform::alphaPartsOf({pixels.data(), 6, 4});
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
