#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/screen_script.hpp"
#include "support/script_dump.hpp"

namespace {

using NoticeScriptTest = ScreenScriptTest;

// The real program with its data folder deep down long folder names: the share's notice says
// where the screenshot went in words that stay inside its box, and on the screenshot no letter
// touches the box's left or right edge.
TEST_P(NoticeScriptTest, ALongPathFitsTheShareNotice) {
    const ScreenSize screen = GetParam();
    const std::filesystem::path data = folder / "a-rather-long-folder-name-for-the-data" /
                                       "of-a-player-who-nests-folders" / "deeply" / "tilepaint";
    const std::filesystem::path shot = folder / "notice.png";
    ChildProcess game({"--headless", "--screen", screen.argument(), "--data-dir", data.string(),
                       "--open", "1/0", "--script", "-"});
    const nlohmann::json shown =
        dumpAfter(game, folder / "notice.json",
                  "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n"
                  "click Canvas/Controls/Capture\nframes 3\n"
                  "click Canvas/SharePanel/Controls/Share\nframes 3\nscreenshot " +
                      shot.string() + "\n");
    game.closeInput();
    ASSERT_EQ(game.wait(), 0) << game.errors();

    const nlohmann::json* notice = nullptr;
    for (const nlohmann::json& text : shown["texts"]) {
        if (text["text"].get<std::string>().starts_with("Saved to ")) {
            notice = &text;
        }
    }
    ASSERT_NE(notice, nullptr) << shown["texts"];
    const std::string words = (*notice)["text"];
    EXPECT_FALSE((*notice)["overflows"].get<bool>()) << words;
    EXPECT_NE(words.find("..."), std::string::npos) << "the middle folders left out: " << words;
    EXPECT_TRUE(words.ends_with(".png")) << "the file's own name kept: " << words;

    const platform::PixelBuffer pixels = screenshotPixels(shot);
    ASSERT_EQ(pixels.width, screen.width);
    // The box in the PNG's pixels, y from the top; its middle third of rows, clear of the round
    // corners, and a band of columns just inside each side.
    const nlohmann::json& rect = (*notice)["rect"];
    const int left = rect[0].get<int>();
    const int right = left + rect[2].get<int>();
    const int top = screen.height - rect[1].get<int>() - rect[3].get<int>();
    const int height = rect[3].get<int>();
    const auto light = [&pixels](int x, int y) {
        return pixels.bytes[static_cast<std::size_t>((y * pixels.width + x) * 3 + 1)] > 180;
    };
    int ink = 0;
    for (int y = top + height / 3; y < top + 2 * height / 3; ++y) {
        for (int x = left + 2; x < right - 2; ++x) {
            const bool atEdge = x < left + 6 || x >= right - 6;
            if (atEdge) {
                EXPECT_FALSE(light(x, y))
                    << "a letter at the box's edge, (" << x << ", " << y << ")";
            } else {
                ink += light(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(ink, 50) << "the words are drawn";
}

INSTANTIATE_TEST_SUITE_P(Screens, NoticeScriptTest, kPhoneScreens, screenSizeName);

}  // namespace
