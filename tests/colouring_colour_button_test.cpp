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

constexpr float kReadable = 4.5f;

TEST(ColourButtonTest, ContrastRatioFollowsTheWcagFormula) {
    using platform::Color;
    EXPECT_NEAR(contrastRatio(Color::black(), Color::white()), 21, 1e-3);
    EXPECT_NEAR(contrastRatio(Color::white(), Color::black()), 21, 1e-3) << "either order";
    EXPECT_NEAR(contrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color::black()), 5.28f, 0.01f);
    EXPECT_NEAR(contrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color::white()), 3.98f, 0.01f);
    EXPECT_NEAR(relativeLuminance(Color{1, 0, 0, 1}), 0.2126f, 1e-4);
    EXPECT_FLOAT_EQ(contrastRatio(Color{0.3f, 0.6f, 0.1f, 1}, Color{0.3f, 0.6f, 0.1f, 1}), 1);
}

// Numbers are drawn in the tile ink on white and highlighted tiles, and in inkOn on a colour
// button: both looks keep the tiles and buttons as they are, so one check covers both.
TEST(ColourButtonTest, EveryNumberReadsOnItsTileAndOnEveryColourOfThePictureSet) {
    for (const platform::Color tile : {platform::Color::white(), kSelectedTileTint}) {
        EXPECT_GE(contrastRatio(kTileNumberInk, tile), kReadable);
    }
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
    EXPECT_GT(colours, 1141 * 2) << "every picture was read";
}

}  // namespace
