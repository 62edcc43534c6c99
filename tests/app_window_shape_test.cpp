#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/disc_edges.hpp"
#include "support/engine_fixture.hpp"
#include "support/script_dump.hpp"

namespace {

struct Screen {
    int width;
    int height;
};

// Landscape, square, wide and the portrait reference.
constexpr Screen kScreens[] = {{900, 600}, {1000, 1000}, {1920, 1080}, {540, 960}};

// The real program at screens of every shape: the menu is laid out for the screen's own shape,
// and its rate control, a white disc on the page's cream, is drawn round, measured from the
// screenshot's pixels.
TEST(WindowShapeTest, ARoundControlStaysRoundOnScreensOfEveryShape) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-window-shape");
    for (const Screen& screen : kScreens) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        const std::filesystem::path shot = folder / (size + ".png");
        const std::filesystem::path dump = folder / (size + ".json");
        std::string errors;
        ASSERT_EQ(
            runToEnd({"--headless", "--screen", size, "--data-dir", (folder / "data").string(),
                      "--script", "-"},
                     "seconds 2\nscreenshot " + shot.string() + "\ndump " + dump.string() + "\n",
                     &errors),
            0)
            << errors;
        const nlohmann::json rate =
            buttonAt(nlohmann::json::parse(std::ifstream(dump)), "Menu/Catalogue/Header/Rate");
        ASSERT_FALSE(rate.is_null()) << size;
        const platform::PixelBuffer pixels = readPng(shot);
        EXPECT_TRUE(drawnAsRoundWhiteDisc(pixelsOf(pixels), rate["rect"], screen.height)) << size;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
