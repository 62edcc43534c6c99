#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring_fixture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_progress.hpp"
#include "scenes/first_start_overlay.hpp"

namespace {

// Two colours: three tiles of 'a', one of 'b'.
class ColouringProgressTest : public ColouringFixture {
protected:
    ColouringProgressTest() {
        auto [row, legend] = distinctColourRow(2);
        openPicture(drawPicture({"aa", "ab"}, legend));
        frames(120);
    }
    ColouringProgress& view() { return *ui().sceneObject().getComponent<ColouringProgress>(); }
    std::string barText() {
        return view().bar->sceneObject().child(1)->component<platform::UiText>().text;
    }
    void colour(int colourNumber, std::initializer_list<std::pair<int, int>> tiles) {
        ui().Select(colourNumber);
        for (const auto& [x, y] : tiles) {
            tap(x, y);
        }
    }
};

}  // namespace

TEST_F(ColouringProgressTest, WidgetsFollowTheCountersAndRestBetween) {
    ASSERT_EQ(view().rings.size(), 16u);
    EXPECT_EQ(barText(), "0 %");
    EXPECT_EQ(view().rings[0]->target(), 0);
    EXPECT_EQ(view().remaining[0]->text, "3");
    EXPECT_EQ(view().remaining[1]->text, "1");

    colour(1, {{0, 0}, {0, 1}});
    frames(90);
    EXPECT_EQ(barText(), "50 %");
    EXPECT_TRUE(view().bar->isPaused());
    EXPECT_FLOAT_EQ(view().rings[0]->target(), 2.0f / 3);
    EXPECT_FLOAT_EQ(view().rings[0]->TransitoryValue(), 2.0f / 3);
    EXPECT_EQ(view().remaining[0]->text, "1");
    EXPECT_EQ(view().rings[1]->target(), 0);
    EXPECT_FALSE(view().doneBadge->activeSelf());
}

TEST_F(ColouringProgressTest, FinishingThePictureShowsTheBadgeBriefly) {
    colour(1, {{0, 0}, {0, 1}, {1, 1}});
    colour(2, {{1, 0}});
    frames(60);
    EXPECT_EQ(barText(), "100 %");
    EXPECT_TRUE(view().doneBadge->activeSelf());
    EXPECT_EQ(view().remaining[1]->text, "");
    frames(130);
    EXPECT_FALSE(view().doneBadge->activeSelf());
}

TEST_F(ColouringProgressTest, FirstStartOverlayFillsInHalfASecondThenHides) {
    platform::ObjectRef canvas = engine->createObject("MenuCanvas");
    canvas->addComponent<platform::Canvas>();
    platform::ObjectRef overlay = buildFirstStartOverlay(*engine, canvas);
    frames(15);
    EXPECT_TRUE(overlay->activeSelf());
    frames(16);
    EXPECT_FALSE(overlay->activeSelf());
}

// The bar rounds down: with a tile left it never reads 100 %, and the last tile brings 100 %
// and the badge, also where rounding to the nearest would already have read 100.
TEST_F(ColouringProgressTest, TheBarRoundsDownAndOnlyTheLastTileFinishes) {
    struct Case {
        int width;
        int height;
        const char* withOneLeft;
    };
    for (const Case c :
         {Case{3, 1, "66 %"}, Case{8, 1, "87 %"}, Case{20, 10, "99 %"}, Case{40, 25, "99 %"}}) {
        SCOPED_TRACE(c.width * c.height);
        // All in colour 'a' but the top row's last tile, in 'b', which stays for the end.
        auto [row, legend] = distinctColourRow(2);
        std::vector<std::string> rows(static_cast<std::size_t>(c.height),
                                      std::string(static_cast<std::size_t>(c.width), 'a'));
        rows.front().back() = 'b';
        openPicture(drawPicture(rows, legend));
        ui().Select(1);
        for (const platform::Ref<Tile>& tile : ui().tiles) {
            if (tile->colorNumber == 1) {  // auto-advance selects 'b' once 'a' is complete
                tile->Coloring();
            }
        }
        ui().Select(2);
        frames(300);
        EXPECT_EQ(barText(), c.withOneLeft);
        EXPECT_FALSE(view().doneBadge->activeSelf());

        tileAt(c.width - 1, c.height - 1).Coloring();
        frames(90);
        EXPECT_EQ(barText(), "100 %");
        EXPECT_TRUE(view().bar->isDone());
        EXPECT_TRUE(view().doneBadge->activeSelf()) << "the last tile shows the badge";
    }
}
