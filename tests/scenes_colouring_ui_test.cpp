/*
 * Checks the controls laid over the picture on the colouring screen: the colour buttons, the
 * rating and reset prompts, and the instruction overlay. Each test opens a small picture made from
 * rows of letters, where each letter stands for one colour of the legend, and then finds the
 * controls by their path in the scene. Some tests tap them and look at the selection, the tiles or
 * the stored settings. Others measure rectangles or compare colours, by day and by night.
 */
#include <gtest/gtest.h>

#include <string>

#include "colouring/colour_button.hpp"
#include "colouring_fixture.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_ui.hpp"
#include "scenes/night_look.hpp"
#include "store/settings_keys.hpp"
#include "support/recording_launcher.hpp"

namespace {

class ColouringUiTest : public ColouringFixture {
protected:
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. A wrong path
    // is therefore reported here, but the test goes on with an empty reference.
    platform::ObjectRef find(const std::string& path) {
        platform::ObjectRef found = engine->findByPath(path);
        EXPECT_TRUE(found) << path;
        return found;
    }
};

TEST_F(ColouringUiTest, ColourButtonsSelectTheirColourAndBlockTheTilesBehindThem) {
    openPicture(drawPicture({"rb"}, {{'r', kRed}, {'b', kBlue}}));
    tapElement(find("Canvas/ColourBar/Buttons/Colour 2"));
    EXPECT_EQ(ui().selectedColor, 2);
    tapElement(find("Canvas/ColourBar/Buttons/Colour 1"));
    EXPECT_EQ(ui().selectedColor, 1);
    // The picture has two colours, so the third button exists in the scene but is hidden; the
    // selection must stay at 1.
    tapElement(find("Canvas/ColourBar/Buttons/Colour 3"));
    EXPECT_EQ(ui().selectedColor, 1) << "a hidden button does nothing";
    tap(0, 0);
    EXPECT_TRUE(tileAt(0, 0).isColored);
}

TEST_F(ColouringUiTest, AllColourButtonsFitOnNarrowAndWideScreens) {
    // One tile for each button, all in different colours, so that no button stays hidden and the
    // row is as full as it can get.
    const auto [row, legend] = distinctColourRow(kColourButtonCount);
    struct Screen {
        int width;
        int height;
    };
    for (const Screen s : {Screen{540, 960}, Screen{360, 800}, Screen{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        engine->setScreenSize(s.width, s.height);
        openPicture(drawPicture({row}, legend));
        const PictureBand band = pictureBandFor(s.width, s.height);
        std::vector<platform::Rect> rects;
        for (const platform::ObjectRef& button : ui().colorButtons) {
            ASSERT_TRUE(button->activeInHierarchy());
            const platform::Rect r = *platform::screenRectOf(*engine, button);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
            EXPECT_GE(r.y, 0);
            // Heights count upwards from the bottom edge, and band.bottom is a fraction of the
            // screen's height. The top of a button may touch the picture's band but not reach into
            // it.
            EXPECT_LE(r.y + r.height, band.bottom * static_cast<float>(s.height));
            for (const platform::Rect& other : rects) {
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis, so shared edges are allowed: 0 to 50 and 50 to 100 do not overlap.
                // Since rects holds only the earlier buttons, each pair is compared once.
                const bool apart = r.x >= other.x + other.width || other.x >= r.x + r.width ||
                                   r.y >= other.y + other.height || other.y >= r.y + r.height;
                EXPECT_TRUE(apart) << button->name() << " overlaps another button";
            }
            rects.push_back(r);
        }
    }
}

TEST_F(ColouringUiTest, RatePromptCanBeClosedOrFollowed) {
    openPicture(drawPicture({"r"}, {{'r', kRed}}));
    // The picture is a single tile, so one tap completes it and runFinish() can bring up the
    // rating prompt.
    ui().Select(1);
    tap(0, 0);
    runFinish();
    ASSERT_TRUE(ui().rateUsPanel->activeInHierarchy());

    tapElement(find("Canvas/RatePrompt/Card/Close"));
    EXPECT_FALSE(ui().rateUsPanel->activeInHierarchy());
    EXPECT_EQ(services->settings().getInt(kRateUsSetting, 0), 0) << "closing is not rating";

    // Shown again by hand, as closing has hidden it and the picture is already finished.
    ui().rateUsPanel->setActive(true);
    tapElement(find("Canvas/RatePrompt/Card/Rate"));
    EXPECT_FALSE(ui().rateUsPanel->activeInHierarchy());
    EXPECT_EQ(services->settings().getInt(kRateUsSetting, 0), 1);
    // The cast to a reference throws if the services use another launcher, so the test cannot pass
    // without a recorded launch.
    const auto& launcher =
        dynamic_cast<platform::RecordingLauncher&>(services->system().launcher());
    // Counted over both answers: one launch means that Rate opened something and Close did not.
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(ColouringUiTest, InstructionOverlayKeepsTapsOffTheTilesUntilDismissed) {
    // Has to come before the picture is opened, because the instruction is expected on a screen
    // that starts without stored settings.
    services->settings().deleteAll();
    openPicture(drawPicture({"r"}, {{'r', kRed}}));
    ASSERT_TRUE(ui().instruction->activeInHierarchy());
    // With the colour already selected, only the overlay can keep the first tap from colouring the
    // tile. The same tap works once the overlay is dismissed.
    ui().Select(1);
    tap(0, 0);
    EXPECT_FALSE(tileAt(0, 0).isColored);
    tapElement(find("Canvas/Instruction/Card/Ok"));
    EXPECT_FALSE(ui().instruction->activeInHierarchy());
    tap(0, 0);
    EXPECT_TRUE(tileAt(0, 0).isColored);
}

}  // namespace

namespace {

// The look of one answer of the reset prompt, by day and by night: its fill and its ink.
struct AnswerLook {
    platform::Color fill;
    platform::Color ink;
    platform::Color nightFill;
    platform::Color nightInk;
};

// An element without a NightLook keeps its day colour at night, so that colour is the right one to
// compare.
platform::Color nightColourOf(const platform::ObjectRef& element, platform::Color day) {
    const platform::Ref<NightLook> night = element->getComponent<NightLook>();
    return night ? night->night : day;
}

// Relies on the answer carrying the fill itself and on its label being its first child. The
// current colours are taken as the day ones, so call it while the day look shows.
AnswerLook lookOf(const platform::ObjectRef& answer) {
    const platform::Color fill = answer->component<platform::UiImage>().color;
    const platform::Color ink = answer->child(0)->component<platform::UiText>().color;
    return {fill, ink, nightColourOf(answer, fill), nightColourOf(answer->child(0), ink)};
}

TEST_F(ColouringUiTest, TheResetPromptsCancelStandsOutAndStartAgainReadsAsDestructive) {
    openPicture(drawPicture({"rb"}, {{'r', kRed}, {'b', kBlue}}));
    const AnswerLook cancel = lookOf(find("Canvas/ResetPrompt/Card/Cancel"));
    const AnswerLook confirm = lookOf(find("Canvas/ResetPrompt/Card/Confirm"));
    const AnswerLook rate = lookOf(find("Canvas/RatePrompt/Card/Rate"));
    const AnswerLook notNow = lookOf(find("Canvas/RatePrompt/Card/Close"));
    // The rating prompt serves as the reference, so a change to the shared palette passes as long
    // as both prompts follow it.
    EXPECT_EQ(cancel.fill, rate.fill) << "in the accent, as the prompt's own choice";
    EXPECT_EQ(confirm.fill, notNow.fill) << "on the quiet fill";
    EXPECT_NE(confirm.ink, notNow.ink) << "but not in the quiet ink";
    EXPECT_GT(confirm.ink.r, 2 * confirm.ink.g) << "red";
    EXPECT_GT(confirm.nightInk.r, confirm.nightInk.g) << "red by night too";
    // Their words are large and bold, which read at 3 : 1; the red one on the quiet fill keeps
    // 4.5 : 1 all the same.
    for (const AnswerLook& answer : {cancel, confirm}) {
        EXPECT_GE(contrastRatio(answer.ink, answer.fill), 3.0f);
        EXPECT_GE(contrastRatio(answer.nightInk, answer.nightFill), 3.0f);
    }
    EXPECT_GE(contrastRatio(confirm.ink, confirm.fill), 4.5f);
    EXPECT_GE(contrastRatio(confirm.nightInk, confirm.nightFill), 4.5f);
}

}  // namespace

namespace {

// Allows half a pixel on each side for rounding: in a whole that runs from 10 to 60, a part may
// run from 9.5 to 60.5.
bool inside(const platform::Rect& part, const platform::Rect& whole) {
    constexpr float kPixel = 0.5f;
    return part.x >= whole.x - kPixel && part.y >= whole.y - kPixel &&
           part.x + part.width <= whole.x + whole.width + kPixel &&
           part.y + part.height <= whole.y + whole.height + kPixel;
}

// Colour 1 has 120 tiles, so its count reads "120" under its number.
TEST_F(ColouringUiTest, ASelectedColourButtonKeepsItsNumberRingAndCountInsideIt) {
    // Ten rows of twelve tiles give a count of three digits, which needs more width than the
    // counts of the other small pictures here.
    const std::vector<std::string> rows(10, std::string(12, 'r'));
    openPicture(drawPicture(rows, {{'r', kRed}}));
    const std::string button = "Canvas/ColourBar/Buttons/Colour 1";
    // Selecting a second time also covers a button that has been through both states.
    for (const bool selected : {true, false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        if (selected) {
            ui().Select(1);
        } else {
            ui().UnSelect();
        }
        // Lets the change of selection reach the layout before anything is measured.
        frames(1);
        // Measured anew on each pass, so the parts are held against the button's rectangle in the
        // same state.
        const std::optional<platform::Rect> whole = platform::screenRectOf(*engine, find(button));
        ASSERT_TRUE(whole);
        for (const char* part : {"/Number", "/Track", "/Remaining"}) {
            const std::optional<platform::Rect> shown =
                platform::screenRectOf(*engine, find(button + part));
            ASSERT_TRUE(shown) << part;
            EXPECT_TRUE(inside(*shown, *whole))
                << part << " at " << shown->x << ", " << shown->y << " " << shown->width << " x "
                << shown->height << " in " << whole->x << ", " << whole->y << " " << whole->width
                << " x " << whole->height;
        }
        // No tile is coloured in this test, so selecting and unselecting must leave the count as
        // it was.
        EXPECT_EQ(find(button + "/Remaining")->component<platform::UiText>().text, "120");
    }
}

}  // namespace
