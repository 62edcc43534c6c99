#include <gtest/gtest.h>

#include <string>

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
