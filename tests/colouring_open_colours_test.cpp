/*
 * Checks which colour becomes selected once a colour's last tile is tapped. Each test opens a row
 * of four colours with one tile apiece, so a single tap completes a colour. The selection is read
 * twice, from the number the UI holds and from the width of the buttons.
 */
#include <gtest/gtest.h>

#include "colouring/open_colours.hpp"
#include "colouring_fixture.hpp"
#include "platform/ui/layout_rect.hpp"
#include "preferences/preferences.hpp"

namespace {

// Colours 1 to 4 at (0, 0) to (3, 0), one tile each.
class OpenColoursTest : public ColouringFixture {
protected:
    void SetUp() override {
        const auto [row, legend] = distinctColourRow(4);
        openPicture(drawPicture({row}, legend));
        preferencesOf(*engine).set({true, ThemeChoice::light});
        // Measured while no button is selected; the selected one is this side divided by 1.5.
        fullSide = buttonSide(1);
    }
    float buttonSide(int n) {
        return ui()
            .colorButtons.at(static_cast<std::size_t>(n - 1))
            ->component<platform::LayoutRect>()
            .size.x;
    }
    void expectSelected(int n) {
        EXPECT_EQ(ui().selectedColor, n);
        for (int colour = 1; colour <= 4; ++colour) {
            EXPECT_FLOAT_EQ(buttonSide(colour), colour == n ? fullSide / 1.5f : fullSide)
                << "button " << colour << " with " << n << " selected";
        }
    }
    float fullSide = 0;
};

TEST_F(OpenColoursTest, CompletingAColourSelectsTheNextOpenOneWrappingAndSkipping) {
    ui().Select(2);
    tap(1, 0);
    expectSelected(3);
    EXPECT_EQ(tileAt(2, 0).rend().color, kSelectedTileTint) << "as the colour bar selects";

    ui().Select(1);
    // Colour 1 completes while 2 is already done, so the search passes over 2 and stops at 3.
    tap(0, 0);
    SCOPED_TRACE("2 is complete");
    expectSelected(3);
    tap(2, 0);
    expectSelected(4);
    EXPECT_EQ(nextOpenColour(ui(), 4), 4) << "the colour itself comes last";
    tap(3, 0);
    SCOPED_TRACE("the finished picture keeps its selection");
    expectSelected(4);
    // With all four complete there is nothing to find, and the number passed in comes back.
    EXPECT_EQ(nextOpenColour(ui(), 0), 0);
}

TEST_F(OpenColoursTest, WrapsPastTheLastColourToTheLowestOpenOne) {
    EXPECT_EQ(nextOpenColour(ui(), 0), 1);
    ui().Select(4);
    tap(3, 0);
    expectSelected(1);
}

TEST_F(OpenColoursTest, OffKeepsTheCompletedColourSelected) {
    preferencesOf(*engine).set({});
    ui().Select(2);
    tap(1, 0);
    expectSelected(2);
    // Buttons count from 0, so index 1 is colour 2.
    EXPECT_TRUE(ui().colorButtons[1]->child(1)->activeSelf());
}

}  // namespace
