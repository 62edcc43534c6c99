#include "colouring/tile_look.hpp"

#include <gtest/gtest.h>

#include "colouring_fixture.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "preferences/preferences.hpp"

namespace {

using platform::Color;

// Colours 1 and 2 at (0, 0) and (1, 0), one tile each, and an empty white pixel at (2, 0).
class TileLookTest : public ColouringFixture {
protected:
    void open(ThemeChoice theme) {
        Preferences preferences = preferencesOf(*engine).get();
        preferences.theme = theme;
        preferences.autoAdvance = false;  // the selection changes only where the test says
        preferencesOf(*engine).set(preferences);
        openPicture(drawPicture({"ab."}, {{'a', kRed}, {'b', kBlue}}));
    }
    void choose(ThemeChoice theme) {
        Preferences preferences = preferencesOf(*engine).get();
        preferences.theme = theme;
        preferencesOf(*engine).set(preferences);
        frames(1);
    }
    // What tile (x, y) shows: its own colour, its number's ink and its border's tint.
    std::tuple<Color, Color, Color> paintOf(int x, int y) {
        Tile& tile = tileAt(x, y);
        return {tile.rend().color, tile.text().color,
                tile.Bodr->component<platform::SpriteRenderer>().color};
    }
};

TEST_F(TileLookTest, TilesAreBuiltAtNightAndRepaintedWhenTheLookChanges) {
    open(ThemeChoice::night);
    const TileLook& night = kNightTiles;
    EXPECT_EQ(paintOf(0, 0), std::tuple(night.paper, night.ink, night.lineTint));
    ui().Select(1);
    EXPECT_EQ(tileAt(0, 0).rend().color, night.highlight);
    tap(0, 0);
    ASSERT_TRUE(tileAt(0, 0).isColored);

    // The look changes while the picture is open: the uncoloured tile is repainted, the
    // coloured one keeps its colour.
    choose(ThemeChoice::light);
    EXPECT_EQ(paintOf(1, 0), std::tuple(kDayTiles.paper, kDayTiles.ink, kDayTiles.lineTint));
    EXPECT_EQ(tileAt(0, 0).rend().color, kRed);
    ui().Select(2);
    EXPECT_EQ(tileAt(1, 0).rend().color, kDayTiles.highlight);
    choose(ThemeChoice::night);
    EXPECT_EQ(tileAt(1, 0).rend().color, night.highlight) << "the selection keeps its highlight";
    ui().UnSelect();
    EXPECT_EQ(tileAt(1, 0).rend().color, night.paper);
}

TEST_F(TileLookTest, TheWholePictureIsShownOnTheNightSurroundAndTheSavedImageIsLeftAlone) {
    open(ThemeChoice::light);
    const auto picture =
        platform::Sprite::wholeOf(drawPicture({"ab."}, {{'a', kRed}, {'b', kBlue}}));
    EXPECT_EQ(surroundedPicture(kDayTiles, picture), picture) << "by day, the image itself";

    const platform::SpritePtr shown = surroundedPicture(kNightTiles, picture);
    ASSERT_NE(shown, picture);
    const platform::Texture& pixels = *shown->texture();
    EXPECT_NEAR(pixels.getPixel(2, 0).r, kNightTiles.surround.r, 1.0f / 255);
    EXPECT_NEAR(pixels.getPixel(2, 0).b, kNightTiles.surround.b, 1.0f / 255);
    EXPECT_EQ(pixels.getPixel(0, 0), kRed);
    EXPECT_EQ(pixels.getPixel(1, 0), kBlue);
    EXPECT_EQ(picture->texture()->getPixel(2, 0), Color::white()) << "the source is not painted";
    EXPECT_EQ(shown->rect(), picture->rect());
}

}  // namespace
