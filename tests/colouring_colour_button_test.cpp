/*
 * Checks that the numbers on the tiles and on the colour buttons can be read against what lies
 * behind them. The contrast formula is first pinned to known values. The same function then judges
 * the two tile looks and the palettes built from the pictures in the assets folder, so the second
 * test means something only while the first passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/colour_button.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"
#include "platform/image/texture.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"

namespace {

// The lowest contrast ratio accepted between an ink and its background; the ratio runs from 1 for
// equal colours to 21 for black on white.
constexpr float kReadable = 4.5f;

TEST(ColourButtonTest, ContrastRatioFollowsTheWcagFormula) {
    using platform::Color;
    EXPECT_NEAR(contrastRatio(Color::black(), Color::white()), 21, 1e-3);
    EXPECT_NEAR(contrastRatio(Color::white(), Color::black()), 21, 1e-3) << "either order";
    // Channels are made linear before they are weighted: 0.5 becomes about 0.214, so against black
    // the ratio is (0.214 + 0.05) / 0.05 = 5.28, and against white 1.05 / 0.264 = 3.98.
    EXPECT_NEAR(contrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color::black()), 5.28f, 0.01f);
    EXPECT_NEAR(contrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color::white()), 3.98f, 0.01f);
    EXPECT_NEAR(relativeLuminance(Color{1, 0, 0, 1}), 0.2126f, 1e-4);
    EXPECT_FLOAT_EQ(contrastRatio(Color{0.3f, 0.6f, 0.1f, 1}, Color{0.3f, 0.6f, 0.1f, 1}), 1);
}

// Numbers are drawn in each look's ink on its paper and highlighted tiles, and in inkOn on a
// colour button, whose colours both looks keep.
TEST(ColourButtonTest, EveryNumberReadsOnItsTileAndOnEveryColourOfThePictureSet) {
    for (const TileLook& look : {kDayTiles, kNightTiles}) {
        for (const platform::Color tile : {look.paper, look.highlight}) {
            EXPECT_GE(contrastRatio(look.ink, tile), kReadable)
                << "on " << tile.r << " " << tile.g << " " << tile.b;
        }
        // The selection still shows: the highlight stands apart from the paper.
        EXPECT_GE(contrastRatio(look.paper, look.highlight), 1.5f);
    }
    EXPECT_EQ(kDayTiles.ink, kTileNumberInk);
    EXPECT_EQ(kDayTiles.highlight, kSelectedTileTint);
    // At night the tiles are dark and their numbers light.
    EXPECT_LT(relativeLuminance(kNightTiles.paper), 0.05f);
    EXPECT_GT(relativeLuminance(kNightTiles.ink), 0.5f);
    const platform::Resources resources(TILEPAINT_ASSETS);
    int colours = 0;
    for (const Category& category : categories()) {
        for (int n = 0; n < category.pictureCount; ++n) {
            const std::string name = colouredImagePath(category, fileNumber(category, n));
            const auto picture = resources.loadSprite(name)->texture();
            const std::vector<platform::Color> palette =
                buildPalette(picture->width(), picture->height(),
                             [&picture](int x, int y) { return picture->getPixel(x, y); });
            for (const platform::Color colour : palette) {
                ++colours;
                EXPECT_GE(contrastRatio(inkOn(colour), colour), kReadable)
                    << name << ": " << colour.r << " " << colour.g << " " << colour.b;
            }
        }
    }
    // Without images the loops above would check nothing and still pass, so the count of palette
    // colours must also be high enough.
    EXPECT_GT(colours, 1141 * 2) << "every picture was read";
}

}  // namespace
