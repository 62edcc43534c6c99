#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "colouring/colour_button.hpp"
#include "support/child_process.hpp"
#include "support/disc_edges.hpp"
#include "support/engine_fixture.hpp"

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

}  // namespace
