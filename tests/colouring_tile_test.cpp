/*
 * Drives a four-tile, two-colour picture inside the test process and checks what taps, presses and
 * colour selection do to it. SetUp() opens the picture; the tests then act through Select(), tap()
 * and raw touches and read the tiles, counters, buttons and panels behind ui(). Tests that loop
 * over cases call SetUp() again, so that each case starts on a newly opened picture, while the
 * services and their settings carry over. Colours are numbered from 1 but the per-colour lists
 * start at 0, so colour n is found at index n - 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "colouring/manager.hpp"
#include "colouring_fixture.hpp"
#include "platform/ui/layout_rect.hpp"
#include "store/settings_keys.hpp"
#include "support/recording_launcher.hpp"

using platform::Color;

namespace {

const Color kRed = rgb8(204, 26, 26);
const Color kBlue = rgb8(26, 51, 230);
// Close enough to red to join its palette entry, but not the same colour.
const Color kDarkRed = rgb8(190, 30, 30);

// Colour 1 (red) at (0, 0), (1, 0) and (0, 1); colour 2 (blue) at (1, 1).
class TileTest : public ColouringFixture {
protected:
    void SetUp() override {
        // The strings run from the top row down: "rb" is y = 1 and "rd" is y = 0, which makes the
        // dark red pixel tile (1, 0).
        openPicture(drawPicture({"rb", "rd"}, {{'r', kRed}, {'b', kBlue}, {'d', kDarkRed}}));
    }
    // What the player sees of every tile.
    void expectColoured(std::initializer_list<std::pair<int, int>> coloured) {
        for (const platform::Ref<Tile>& tile : ui().tiles) {
            bool expected = false;
            for (const auto& [x, y] : coloured) {
                expected = expected || (tile->x == x && tile->y == y);
            }
            SCOPED_TRACE("tile (" + std::to_string(tile->x) + ", " + std::to_string(tile->y) + ")");
            EXPECT_EQ(tile->isColored, expected);
            EXPECT_EQ(tile->text().text.empty(), expected);
            EXPECT_EQ(tile->Bodr->activeSelf(), !expected);
        }
    }
};

TEST_F(TileTest, ATapColoursOnlyTilesOfTheSelectedColour) {
    // No colour is selected yet, so this tap must change nothing; the next one fails because blue
    // is selected and the tile is red.
    tap(0, 0);
    expectColoured({});
    ui().Select(2);
    tap(0, 0);
    expectColoured({});
    ui().Select(1);
    tap(1, 0);
    expectColoured({{1, 0}});
    EXPECT_EQ(tileAt(1, 0).rend().color, kRed);
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{1, 0}));
    // The progress image gets the palette colour, not the image's own darker pixel.
    EXPECT_EQ(progressTexture().getPixel(1, 0), kRed);
    EXPECT_EQ(progressTexture().getPixel(0, 0), grey8(240)) << "untouched";

    tap(1, 0);
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{1, 0})) << "counted once";
}

TEST_F(TileTest, TwoFingersNeitherColourNorStartALongPress) {
    ui().Select(1);
    platform::InputEvents both;
    // Finger 1 lands on a tile of the selected colour and would colour it alone. Both touches
    // arrive in the same frame, so the second finger must cancel the first at once.
    both.touches.push_back({platform::InputEvents::TouchKind::Down, 1, screenOf(0, 0)});
    both.touches.push_back({platform::InputEvents::TouchKind::Down, 2, {5, 5}});
    frame(both);
    expectColoured({});
    EXPECT_FALSE(ui().isMouseDown);
}

TEST_F(TileTest, EveryPressInClickModeIsWatched) {
    struct Case {
        std::string name;
        int selected;  // 0: none
        bool colourFirst;
    };
    const Case cases[] = {{"no colour selected", 0, false},
                          {"another colour selected", 2, false},
                          {"an already coloured tile", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.selected > 0) {
            ui().Select(c.selected);
        }
        if (c.colourFirst) {
            // Colours the tile beforehand, so that the press below lands on one that is already
            // done.
            tap(0, 0);
        }
        const int filledBefore = ui().tilesFilledOfEachColor[0];
        // Taken before the touch, because the press must be stamped with this time.
        const double pressTime = engine->time();
        touchDown(screenOf(0, 0));
        EXPECT_TRUE(ui().isMouseDown);
        EXPECT_EQ(ui().selected, tileAt(0, 0).object());
        EXPECT_FLOAT_EQ(ui().mouseDownTime, static_cast<float>(pressTime));
        EXPECT_EQ(ui().mouseDownPosition.x, screenOf(0, 0).x);
        // None of the three presses may colour a tile, so the count stays as it was, including the
        // 1 from the tap made beforehand.
        EXPECT_EQ(ui().tilesFilledOfEachColor[0], filledBefore);
        touchUp();
        EXPECT_FALSE(ui().isMouseDown) << "released";
    }
}

TEST_F(TileTest, CompletingColoursMarksThemAndTheLastOneAsksForARating) {
    struct Case {
        std::string name;
        std::optional<int> rateUs;
        bool prompt;
    };
    const Case cases[] = {{"never rated", std::nullopt, true},
                          {"rate setting 0", 0, true},
                          {"already rated", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive a reopened picture, so a rating from one case would leak into the
        // next. The wipe also takes kInstructionSetting, which is why that is set afterwards, and
        // all of it happens before SetUp() opens the picture.
        services->settings().deleteAll();
        services->settings().setInt(kInstructionSetting, 1);
        // Without a value the key stays absent, which must prompt just as a stored 0 does; only
        // the stored 1 suppresses the prompt.
        if (c.rateUs) {
            services->settings().setInt(kRateUsSetting, *c.rateUs);
        }
        SetUp();
        ui().Select(2);
        tap(1, 1);
        // Child 1 of a colour button is its completion mark. Blue has a single tile, so one tap is
        // enough to show it.
        EXPECT_TRUE(ui().colorButtons[1]->child(1)->activeSelf());
        EXPECT_EQ(ui().numOfColorsCompletelyFilled, 1);
        EXPECT_FALSE(ui().rateUsPanel->activeSelf()) << "red is still open";

        ui().Select(1);
        tap(0, 0);
        tap(0, 1);
        // Two of the three red tiles are filled, so the mark must wait for the third.
        EXPECT_FALSE(ui().colorButtons[0]->child(1)->activeSelf());
        tap(1, 0);
        EXPECT_TRUE(ui().colorButtons[0]->child(1)->activeSelf());
        EXPECT_EQ(ui().numOfColorsCompletelyFilled, 2);
        EXPECT_FALSE(ui().rateUsPanel->activeSelf()) << "the finished picture shows first";
        runFinish();
        EXPECT_EQ(ui().rateUsPanel->activeSelf(), c.prompt);
    }
}

TEST_F(TileTest, RatingOpensTheGamesStorePageAndHidesThePromptForGood) {
    // Shown directly, so the test needs no finished picture to reach the prompt.
    ui().rateUsPanel->setActive(true);
    ui().RateUs();
    EXPECT_FALSE(ui().rateUsPanel->activeSelf());
    EXPECT_EQ(services->settings().getInt(kRateUsSetting, 0), 1);
    // Casting to a reference throws if the launcher is of another type, so the test cannot go on
    // with the wrong one.
    const auto& launcher =
        dynamic_cast<platform::RecordingLauncher&>(services->system().launcher());
    // Stops the test here if nothing was launched, since the next check reads the first entry.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), std::string("https://") + TILEPAINT_STORE_HOST +
                                               "/store/apps/details?id=" + TILEPAINT_PACKAGE_ID);
}

TEST_F(TileTest, SelectingHighlightsTheColoursOpenTilesAndShrinksItsButton) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    auto buttonSize = [&](int n) {
        return ui()
            .colorButtons[static_cast<std::size_t>(n - 1)]
            ->component<platform::LayoutRect>()
            .size;
    };
    // The size before any selection is the yardstick for both buttons, which start out equally
    // large.
    const platform::Vec2 full = buttonSize(1);

    ui().UnSelect();
    EXPECT_EQ(ui().selectedColor, 0);
    EXPECT_EQ(buttonSize(1), full) << "nothing to undo";

    ui().Select(1);
    // Leaves red with one coloured and two open tiles, so that moving to blue shows both outcomes:
    // open red tiles go back to white and the coloured one stays red.
    tap(0, 0);
    ui().Select(2);
    EXPECT_EQ(ui().selectedColor, 2);
    EXPECT_EQ(tileAt(0, 1).rend().color, Color::white());
    EXPECT_EQ(tileAt(0, 0).rend().color, kRed) << "a coloured tile keeps its colour";
    EXPECT_EQ(tileAt(1, 1).rend().color, grey);
    EXPECT_EQ(buttonSize(1), full);
    EXPECT_FLOAT_EQ(buttonSize(2).x, full.x / 1.5f);
    EXPECT_FLOAT_EQ(buttonSize(2).y, full.y / 1.5f);

    // The shrinking must not add up: a width of 150 becomes 100 and has to stay there, not drop to
    // about 67.
    ui().Select(2);
    EXPECT_EQ(tileAt(1, 1).rend().color, grey);
    EXPECT_FLOAT_EQ(buttonSize(2).x, full.x / 1.5f) << "selecting again ends the same";

    ui().UnSelect();
    EXPECT_EQ(tileAt(1, 1).rend().color, Color::white());
    EXPECT_FLOAT_EQ(buttonSize(2).x, full.x);
    EXPECT_EQ(ui().selectedColor, 0);
}

TEST_F(TileTest, ACompleteColourCanStillBeSelected) {
    ui().Select(2);
    tap(1, 1);
    // Moves the selection away first, so that choosing blue again is a real change. Its only tile
    // is already coloured and must stay blue instead of taking the grey highlight.
    ui().Select(1);
    ui().Select(2);
    EXPECT_EQ(ui().selectedColor, 2);
    EXPECT_EQ(tileAt(1, 1).rend().color, kBlue);
}

}  // namespace
