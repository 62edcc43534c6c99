#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "colouring/colour_button.hpp"
#include "support/child_process.hpp"
#include "support/disc_edges.hpp"
#include "support/engine_fixture.hpp"
#include "support/nearly_finished.hpp"
#include "support/script_dump.hpp"

namespace {

struct Screens {
    const char* size;
    const char* theme;
    bool night;
};

// Both looks on a phone's screen and on one of twice its pixels.
constexpr Screens kScreens[] = {{"540x960", "light", false},
                                {"540x960", "night", true},
                                {"1080x1920", "light", false},
                                {"1080x1920", "night", true}};

platform::Color asColour(std::uint32_t c) {
    return {static_cast<float>(c >> 16 & 0xFF) / 255, static_cast<float>(c >> 8 & 0xFF) / 255,
            static_cast<float>(c & 0xFF) / 255, 1};
}

// The colour most pixels of the rectangle have (from the top left, in pixels), and the one of
// them that stands out most against it.
std::pair<platform::Color, platform::Color> groundAndInk(const PixelAt& pixel, int left, int top,
                                                         int width, int height) {
    std::map<std::uint32_t, int> counts;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            ++counts[pixel(x, y)];
        }
    }
    const std::uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    platform::Color ink = asColour(ground);
    for (const auto& [colour, count] : counts) {
        if (contrastRatio(asColour(colour), asColour(ground)) >
            contrastRatio(ink, asColour(ground))) {
            ink = asColour(colour);
        }
    }
    return {asColour(ground), ink};
}

// The real program in both looks at 540 x 960 and 1080 x 1920: the menu's page and the inside
// of a category button not shown are light by day and dark at night; so are the uncoloured
// tiles of a picture, and their numbers read at 4.5 : 1 or better on them. Measured from the
// screenshots' pixels.
TEST(ThemeScreensScriptTest, BothLooksAtBothSizesAreLightOrDarkThroughout) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-theme-screens");
    for (const Screens& screen : kScreens) {
        const std::string name = std::string(screen.size) + "-" + screen.theme;
        const std::filesystem::path data = folder / name;
        const std::filesystem::path menuShot = folder / (name + "-menu.png");
        const std::filesystem::path menuDump = folder / (name + "-menu.json");
        const std::filesystem::path pictureShot = folder / (name + "-picture.png");
        const std::vector<std::string> run{"--headless",
                                           "--screen",
                                           screen.size,
                                           "--data-dir",
                                           data.string(),
                                           "--prefer",
                                           std::string("theme=") + screen.theme};
        std::vector<std::string> menu = run;
        menu.insert(menu.end(), {"--script", "-"});
        std::string errors;
        ASSERT_EQ(runToEnd(menu,
                           "seconds 2\nscreenshot " + menuShot.string() + "\ndump " +
                               menuDump.string() + "\n",
                           &errors),
                  0)
            << errors;
        std::vector<std::string> picture = run;
        picture.insert(picture.end(), {"--open", "1/1", "--script", "-"});
        ASSERT_EQ(runToEnd(picture,
                           "seconds 1\nclick Canvas/Instruction/Card/Ok\nseconds 1\nscreenshot " +
                               pictureShot.string() + "\n",
                           &errors),
                  0)
            << errors;

        const platform::PixelBuffer menuPixels = readPng(menuShot);
        const PixelAt menuAt = pixelsOf(menuPixels);
        const int width = menuPixels.width;
        const int height = menuPixels.height;
        // The page above the title, and the Animals button's inside left of its icon and label
        // (its rectangle from the snapshot, y up).
        const float page = relativeLuminance(asColour(menuAt(width / 100, height / 200)));
        const nlohmann::json animals = nlohmann::json::parse(
            std::ifstream(menuDump))["catalogue"]["categoryButtons"][1]["rect"];
        const double x = static_cast<double>(animals[0]) + static_cast<double>(animals[2]) * 0.12;
        const double y =
            height - (static_cast<double>(animals[1]) + static_cast<double>(animals[3]) / 2);
        const float tab =
            relativeLuminance(asColour(menuAt(static_cast<int>(x), static_cast<int>(y))));

        const platform::PixelBuffer picturePixels = readPng(pictureShot);
        // A band of uncoloured tiles in the middle of the picture area.
        const auto [paper, ink] = groundAndInk(pixelsOf(picturePixels), width / 10, height * 2 / 5,
                                               width * 8 / 10, height / 5);
        EXPECT_GE(contrastRatio(paper, ink), 4.5f) << name;
        if (screen.night) {
            EXPECT_LT(page, 0.05f) << name;
            EXPECT_LT(tab, 0.1f) << name;
            EXPECT_LT(relativeLuminance(paper), 0.05f) << name;
        } else {
            EXPECT_GT(page, 0.8f) << name;
            EXPECT_GT(tab, 0.6f) << name;
            EXPECT_GT(relativeLuminance(paper), 0.9f) << name;
        }
    }
    std::filesystem::remove_all(folder);
}

// How a text of the own-picture screens stands: on a ground that follows the look (light by
// day, dark at night), or on a fill of its own colour in both looks (the red Delete, the "+",
// the progress marks, the current category's tab).
enum class Ground { followsTheLook, ownColour };

struct TextOnScreen {
    const char* words;
    Ground ground;
};

// The script lines that bring a screen, from the snapshot of the screen before.
using ToScreen = std::function<std::string(const nlohmann::json& before)>;

// One screen and the texts on it, found by their words in the snapshot's `texts`.
struct ScreenTexts {
    const char* screen;
    ToScreen commands;
    std::vector<TextOnScreen> texts;
};

ToScreen lines(const std::string& script) {
    return [script](const nlohmann::json&) { return script; };
}

// A long press on the first own picture's button.
std::string longPressOnOwnPicture(const nlohmann::json& before) {
    const nlohmann::json& rect = before["catalogue"]["contents"][4]["buttons"].at(0)["rect"];
    return "touch down 1 " + std::to_string(rect[0].get<float>() + rect[2].get<float>() / 2) + " " +
           std::to_string(rect[1].get<float>() + rect[3].get<float>() / 2) +
           "\nseconds 1\ntouch up 1\nframes 3\n";
}

// The middle half of the rows of the box a text of the snapshot is laid out in, from the top
// left, in pixels: the glyphs cross it, and its ends stay clear of the rounded corners of the
// fill under the text, past which the page would show.
std::array<int, 4> textBand(const nlohmann::json& rect, int screenHeight) {
    const int height = static_cast<int>(rect[3].get<float>());
    const int top = screenHeight - static_cast<int>(rect[1].get<float>()) - height;
    return {static_cast<int>(rect[0].get<float>()), top + height / 4,
            static_cast<int>(rect[2].get<float>()), height / 2};
}

// The real program in both looks at 540 x 960 and 1080 x 1920, on the screens of the player's
// own pictures: the menu's progress marks (a started and a finished picture), the empty Mine
// catalogue with its "+", the detail picker of a dropped image and the prompt a long press on
// the new picture brings. Every text reads at 4.5 : 1 or better on what lies under it, and
// what lies under the texts that follow the look is light by day and dark at night. Measured
// from the screenshots' pixels, in the boxes the snapshot lays the texts out in.
TEST(ThemeScreensScriptTest, TheOwnPictureScreensReadInBothLooks) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-theme-own-screens");
    const std::filesystem::path photo = folder / "fox.png";
    std::filesystem::copy_file(TILEPAINT_ASSETS "/Resources/coloredimages1/400.png", photo);
    const std::vector<ScreenTexts> screens{
        {"menu",
         lines("seconds 2\n"),
         {{"99 %", Ground::ownColour}, {"\ue5ca", Ground::ownColour}}},
        {"mine-empty",
         lines("click Menu/Catalogue/Categories/Mine\nseconds 1\n"),
         {{"Your own pictures", Ground::followsTheLook},
          {"Drop a photo or any image on the window and it becomes a picture to colour, or "
           "choose one with +.",
           Ground::followsTheLook},
          {"\ue145", Ground::ownColour},
          {"Mine", Ground::ownColour}}},
        {"picker",
         lines("drop " + photo.string() + "\nseconds 1\n"),
         {{"How much detail?", Ground::followsTheLook},
          {"More tiles, more to colour.", Ground::followsTheLook},
          {"32 tiles", Ground::followsTheLook},
          {"128 tiles", Ground::followsTheLook},
          {"Cancel", Ground::followsTheLook}}},
        {"mine",
         lines("click Menu/DetailPicker/Card/Detail 32\nseconds 2\n"),
         {{"\ue145", Ground::ownColour}, {"Mine", Ground::ownColour}}},
        {"delete",
         longPressOnOwnPicture,
         {{"Delete this picture?", Ground::followsTheLook},
          {"Its colours go with it.", Ground::followsTheLook},
          {"Cancel", Ground::followsTheLook},
          {"Delete", Ground::ownColour}}},
    };
    for (const Screens& screen : kScreens) {
        const std::string name = std::string(screen.size) + "-" + screen.theme;
        const std::filesystem::path data = folder / name;
        // Picture 0 of the first category started (all but one tile), picture 1 finished.
        saveNearlyFinishedPicture(data);
        std::filesystem::copy_file(TILEPAINT_ASSETS "/Resources/Topcoloredimages/1.png",
                                   data / "1.png");
        ChildProcess game({"--headless", "--screen", screen.size, "--data-dir", data.string(),
                           "--prefer", std::string("theme=") + screen.theme, "--script", "-"});
        nlohmann::json state;
        for (const ScreenTexts& texts : screens) {
            SCOPED_TRACE(name + " " + texts.screen);
            const std::filesystem::path shot = folder / (name + "-" + texts.screen + ".png");
            state = dumpAfter(game, folder / (name + "-" + texts.screen + ".json"),
                              texts.commands(state) + "screenshot " + shot.string() + "\n");
            ASSERT_FALSE(state.is_null());
            const platform::PixelBuffer pixels = readPng(shot);
            for (const TextOnScreen& text : texts.texts) {
                SCOPED_TRACE(text.words);
                const auto drawn =
                    std::find_if(state["texts"].begin(), state["texts"].end(),
                                 [&](const nlohmann::json& t) { return t["text"] == text.words; });
                ASSERT_NE(drawn, state["texts"].end()) << "not drawn";
                const auto [left, top, width, height] = textBand((*drawn)["rect"], pixels.height);
                const auto [ground, ink] = groundAndInk(pixelsOf(pixels), left, top, width, height);
                EXPECT_GE(contrastRatio(ground, ink), 4.5f);
                if (text.ground == Ground::followsTheLook) {
                    if (screen.night) {
                        EXPECT_LT(relativeLuminance(ground), 0.1f) << "dark at night";
                    } else {
                        EXPECT_GT(relativeLuminance(ground), 0.6f) << "light by day";
                    }
                }
            }
        }
        game.closeInput();
        EXPECT_EQ(game.wait(), 0) << game.errors();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
