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
#include "widgets/progress_radial_behaviour.hpp"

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
    EXPECT_FLOAT_EQ(view().rings[0]->target(), 0.66f);  // 2 of 3, rounded down
    EXPECT_FLOAT_EQ(view().rings[0]->TransitoryValue(), 0.66f);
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

// A colour button's ring rounds down as the bar does: with one tile of its colour left it shows
// the whole percent below, never a circle that looks full, and only the colour's last tile fills
// it (rounded to the nearest, 199 of 200 read 100 already, so the last tile left it at 99.5 %).
TEST_F(ColouringProgressTest, ARingIsFullOnlyWhenItsLastTileIsColoured) {
    struct Case {
        int tiles;
        float withOneLeft;
    };
    for (const Case c : {Case{3, 0.66f}, Case{8, 0.87f}, Case{200, 0.99f}, Case{201, 0.99f}}) {
        SCOPED_TRACE(c.tiles);
        // c.tiles of colour 'a', then 'b' up to the end of the last row.
        constexpr std::size_t kWidth = 20;
        auto [row, legend] = distinctColourRow(2);
        std::string cells(static_cast<std::size_t>(c.tiles), 'a');
        cells.append(kWidth - cells.size() % kWidth, 'b');
        std::vector<std::string> rows;
        for (std::size_t at = 0; at < cells.size(); at += kWidth) {
            rows.push_back(cells.substr(at, kWidth));
        }
        openPicture(drawPicture(rows, legend));
        // The top left tile is an 'a'; the colours are numbered as the scene meets them.
        const int a = tileAt(0, static_cast<int>(rows.size()) - 1).colorNumber;
        const auto ofA = static_cast<std::size_t>(a - 1);
        ProgressBar::ProgressRadialBehaviour& ring = *view().rings.at(ofA);
        const float& shown = ring.sceneObject().component<platform::UiImage>().fillAmount;

        ui().Select(a);
        std::vector<Tile*> ofColourA;
        for (const platform::Ref<Tile>& tile : ui().tiles) {
            if (tile->colorNumber == a) {
                ofColourA.push_back(tile.get());
            }
        }
        ASSERT_EQ(ofColourA.size(), static_cast<std::size_t>(c.tiles));
        for (std::size_t i = 0; i + 1 < ofColourA.size(); ++i) {
            ofColourA[i]->Coloring();
        }
        frames(150);
        EXPECT_FLOAT_EQ(ring.target(), c.withOneLeft);
        EXPECT_FLOAT_EQ(shown, c.withOneLeft);
        EXPECT_EQ(view().remaining[ofA]->text, "1");

        ofColourA.back()->Coloring();
        frames(30);
        EXPECT_EQ(ring.target(), 1);
        EXPECT_EQ(shown, 1) << "the last tile fills the ring";
        EXPECT_EQ(view().remaining[ofA]->text, "");
    }
}
