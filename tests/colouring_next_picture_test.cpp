/*
 * Checks when a picture counts as finished and which picture is offered after it. The first test
 * compares small drawn images directly and needs no engine. The others fill the lists of a kept
 * menu with loaded pictures and ask for the next unfinished one from a given position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/create_ui.hpp"
#include "colouring/next_picture.hpp"
#include "colouring_fixture.hpp"
#include "platform/image/sprite.hpp"

using platform::Color;

namespace {

const Color kDarkRed = rgb8(190, 30, 30);  // joins red's palette entry
const Legend kLegend{{'r', kRed}, {'b', kBlue}, {'d', kDarkRed}};

// The picture is 3 by 2 with a white right-hand column, which leaves four tiles. The dark red one
// has to be shown in the red of its palette entry, so a plain comparison of pixels with the
// picture would get the last three cases wrong.
TEST(PictureFinishedTest, EveryTileMustShowItsPaletteColour) {
    struct Case {
        std::string name;
        std::vector<std::string> progress;  // '.' the grey start, 'g' another grey
        bool finished;
    };
    const std::vector<std::string> picture{"rb.", "rd."};
    const Legend progressLegend{
        {'r', kRed}, {'b', kBlue}, {'d', kDarkRed}, {'g', grey8(200)}, {'.', grey8(240)}};
    const Case cases[] = {
        {"nothing coloured", {"...", "..."}, false},
        {"one tile left", {"rb.", "r.."}, false},
        // The dark red tile belongs to red's entry: red is its colour, not its own pixel.
        {"every tile, the dark one in red", {"rb.", "rr."}, true},
        {"the dark tile in its own pixel's colour", {"rb.", "rd."}, false},
        {"white pixels are no tiles", {"rbg", "rrg"}, true},
    };
    const auto coloured = drawPicture(picture, kLegend);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureFinished(*coloured, *drawPicture(c.progress, progressLegend)), c.finished);
    }
}

// A kept menu whose category 1 holds loaded pictures, each finished or not.
class NextPictureTest : public ColouringFixture {
protected:
    // Index i of both lists describes picture i, so they are cleared and filled together. The menu
    // is created on the first call and reused on later ones.
    void load(const std::vector<bool>& finished) {
        CreateUI& menu = CreateUI::o ? *CreateUI::o : keepMenu(1);
        menu.coloredOf(1).clear();
        menu.grayOf(1).clear();
        for (const bool done : finished) {
            menu.coloredOf(1).emplace_back(platform::Sprite::wholeOf(drawPicture({"rb"}, kLegend)));
            menu.grayOf(1).emplace_back(platform::Sprite::wholeOf(
                done ? drawPicture({"rb"}, kLegend) : blankProgress(2, 1)));
        }
    }
    // Reads the kept menu, so load has to come first.
    std::optional<int> next(int after) { return nextUnfinishedPicture(*CreateUI::o, 1, after); }
};

// From 3 the search wraps to 0, which is finished, and stops at 1. Once entry 3 has lost its
// progress image, a search from 1 passes 2, 3 and 0 and comes back to where it began, so there is
// no answer.
TEST_F(NextPictureTest, GoesOnPastTheLastLoadedPictureAndSkipsFinishedAndEmptyOnes) {
    load({true, false, true, false});
    EXPECT_EQ(next(0), 1);
    EXPECT_EQ(next(1), 3) << "2 is finished";
    EXPECT_EQ(next(3), 1) << "round to the first";
    CreateUI::o->grayOf(1)[3] = HeldSprite();
    EXPECT_EQ(next(2), 1) << "an entry without images is passed";
    EXPECT_EQ(next(1), std::nullopt) << "the open picture is never its own next";
}

// Picture 0 is unfinished in the first list, yet a search from 0 must not return it; a list of one
// has nothing else to offer.
TEST_F(NextPictureTest, NoneWhenEveryOtherPictureIsFinished) {
    load({false, true, true});
    EXPECT_EQ(next(0), std::nullopt) << "the open picture itself does not count";
    load({true});
    EXPECT_EQ(next(0), std::nullopt);
}

}  // namespace
