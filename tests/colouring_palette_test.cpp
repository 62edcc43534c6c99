#include "colouring/palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Color;

Color bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color grey(int v) {
    return bytes(v, v, v);
}

// Entries on either side of the match limit (the float 0.2) from a pixel of alpha 0: alpha
// sqrt(0.2) apart lands just under it, and red is nudged up one float step at a time until
// rounding reaches the limit.
struct LimitEntries {
    Color under;
    Color at;
};

LimitEntries entriesAroundMatchLimit(Color pixel) {
    Color entry{pixel.r, pixel.g, pixel.b, std::sqrt(0.2f)};
    Color under = entry;
    while (paletteDistance(entry, pixel) < 0.2f) {
        under = entry;
        entry.r = std::nextafter(entry.r, 1.0f);
    }
    return {under, entry};
}

struct PaletteCase {
    std::string what;
    std::vector<Color> palette;
    Color pixel;
    bool tile;
    int entry;
};

// A palette of twelve blacks, far from mid grey, with the given entries put in.
std::vector<Color> longPalette(std::vector<std::pair<std::size_t, Color>> entries) {
    std::vector<Color> palette(12, bytes(0, 0, 0));
    for (const auto& [at, colour] : entries) {
        palette.at(at) = colour;
    }
    return palette;
}

std::vector<PaletteCase> paletteCases() {
    const Color clear{0.5f, 0.5f, 0.5f, 0};
    const LimitEntries limit = entriesAroundMatchLimit(clear);
    const Color base = bytes(100, 100, 100);
    const Color mid = grey(128);
    return {
        {"grey 214 is a tile", {}, grey(214), true, -1},
        {"grey 215 is background", {}, grey(215), false, -1},
        {"transparent black is a tile", {}, {0, 0, 0, 0}, true, -1},
        {"green 57 apart joins", {base}, bytes(100, 157, 100), true, 0},
        {"green 58 apart starts an entry", {base}, bytes(100, 158, 100), true, -1},
        {"red 80 apart joins", {base}, bytes(180, 100, 100), true, 0},
        {"red 81 apart starts an entry", {base}, bytes(181, 100, 100), true, -1},
        {"blue 65 apart joins", {base}, bytes(100, 100, 165), true, 0},
        {"blue 66 apart starts an entry", {base}, bytes(100, 100, 166), true, -1},
        {"exactly 0.2 starts an entry", {limit.at}, clear, true, -1},
        {"just under 0.2 joins", {limit.under}, clear, true, 0},
        {"equal distances join the lower number",
         {{0.25f, 0.5f, 0.5f, 1}, {0.75f, 0.5f, 0.5f, 1}},
         {0.5f, 0.5f, 0.5f, 1},
         true,
         0},
        {"the nearest entry wins over an earlier one",
         {{0.25f, 0.5f, 0.5f, 1}, {0.625f, 0.5f, 0.5f, 1}},
         {0.5f, 0.5f, 0.5f, 1},
         true,
         1},
        {"the nearest of a long palette wins over earlier near ones",
         longPalette({{2, grey(150)}, {10, grey(130)}}), mid, true, 10},
        {"an exact entry wins over a later one just as exact",
         longPalette({{1, grey(129)}, {9, mid}, {11, mid}}), mid, true, 9},
    };
}

TEST(PaletteTest, TilesAndEntriesAtTheLimits) {
    const Color clear{0.5f, 0.5f, 0.5f, 0};
    ASSERT_EQ(paletteDistance(entriesAroundMatchLimit(clear).at, clear), 0.2f);
    for (const PaletteCase& c : paletteCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isTilePixel(c.pixel), c.tile);
        EXPECT_EQ(matchPaletteEntry(c.palette, c.pixel), c.entry);
    }
}

TEST(PaletteTest, RestoreToleranceIsStrictlyUnderOneHundredth) {
    const Color entry = bytes(120, 60, 200);
    EXPECT_TRUE(matchesWithinTolerance(bytes(122, 58, 202), entry));   // 2 steps: 0.0078
    EXPECT_FALSE(matchesWithinTolerance(bytes(120, 63, 200), entry));  // 3 steps: 0.0118
    // A progress image reads alpha 1: an entry 3 steps below opaque never shows as coloured.
    EXPECT_FALSE(matchesWithinTolerance(bytes(120, 60, 200), bytes(120, 60, 200, 252)));
}

TEST(PaletteTest, BuildsEntriesInScanOrderWithTheFirstPixelsColour) {
    // x outer, y inner: (0,0), (0,1), (1,0), (1,1). A row-by-row scan would meet blue before
    // green.
    const Color red = bytes(200, 20, 20);
    const Color nearRed = bytes(210, 30, 20);
    const Color green = bytes(20, 200, 20);
    const Color blue = bytes(20, 20, 200);
    const Color pixels[2][2] = {{red, green}, {blue, nearRed}};  // [x][y]
    const std::vector<Color> palette =
        buildPalette(2, 2, [&pixels](int x, int y) { return pixels[x][y]; });
    EXPECT_EQ(palette, (std::vector<Color>{red, green, blue}));
}

TEST(PaletteTest, WhitePictureHasNoPalette) {
    EXPECT_TRUE(buildPalette(3, 2, [](int, int) { return Color::white(); }).empty());
}

}  // namespace
