#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"

namespace {

// The brightness (0 to 255, green channel) of a screenshot's pixel, x from the left and y from
// the top as the PNG stores it.
int greenAt(const std::filesystem::path& screenshot, int x, int y) {
    std::ifstream in(screenshot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const platform::PixelBuffer pixels = platform::decodePng(bytes, 3);
    return pixels.bytes.at(static_cast<std::size_t>((y * pixels.width + x) * 3 + 1));
}

// The real program: the menu's settings panel turns the night look on at once, it is kept for
// the next run, and the colouring scene follows it; a screenshot of each look in each scene.
TEST(ThemeScriptTest, TheSettingsPanelSwitchesBothScenesToTheNightLookAndBack) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-theme-script");
    const std::filesystem::path data = folder / "data";
    auto shot = [&folder](const std::string& name) { return (folder / (name + ".png")).string(); };
    std::string errors;
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data.string(), "--script", "-"},
                       "seconds 2\nscreenshot " + shot("menu-light") +
                           "\nclick Menu/Catalogue/Header/Settings\nframes 2\n"
                           "click Menu/Settings/Card/Theme\nframes 2\n"
                           "click Menu/Settings/Card/Done\nframes 2\nscreenshot " +
                           shot("menu-night") + "\n",
                       &errors),
              0)
        << errors;
    const std::string colouring = "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n";
    ASSERT_EQ(
        runToEnd({"--headless", "--data-dir", data.string(), "--open", "1/0", "--script", "-"},
                 colouring + "screenshot " + shot("colouring-night") + "\n", &errors),
        0)
        << errors;
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data.string(), "--prefer", "theme=light",
                        "--open", "1/0", "--script", "-"},
                       colouring + "screenshot " + shot("colouring-light") + "\n", &errors),
              0)
        << errors;

    // The menu's background above the title, and the colour bar's free right end.
    EXPECT_GT(greenAt(shot("menu-light"), 4, 4), 230);
    EXPECT_LT(greenAt(shot("menu-night"), 4, 4), 40);
    EXPECT_GT(greenAt(shot("colouring-light"), 535, 955), 230);
    EXPECT_LT(greenAt(shot("colouring-night"), 535, 955), 60);
    std::filesystem::remove_all(folder);
}

}  // namespace
