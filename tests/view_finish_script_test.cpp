#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/nearly_finished.hpp"
#include "support/screen_script.hpp"
#include "support/script_dump.hpp"

namespace {

// Where world point (x, y) lands on the screen through the dumped orthographic camera, in the
// PNG's pixels (y from the top).
struct Pixel {
    int x;
    int y;
};
Pixel pixelOf(const nlohmann::json& camera, const ScreenSize& screen, float x, float y) {
    const float perUnit = static_cast<float>(screen.height) / (2 * camera["size"].get<float>());
    const float fromLeft =
        static_cast<float>(screen.width) / 2 + (x - camera["x"].get<float>()) * perUnit;
    const float fromBottom =
        static_cast<float>(screen.height) / 2 + (y - camera["y"].get<float>()) * perUnit;
    return {static_cast<int>(std::floor(fromLeft)),
            screen.height - 1 - static_cast<int>(std::floor(fromBottom))};
}

using FinishScriptTest = ScreenScriptTest;

// The real program on picture 0 of category 1 with one tile left, opened at its readable start
// size (a close-up): the last tile glides the view out to the whole picture, the rate prompt
// comes over it, and once it is closed the export's notice tells its long path inside its box and
// "Next picture" opens picture 1, the next unfinished one.
// The screenshot with the prompt shows every tile, in its colour under the prompt's veil, except
// where the card covers it.
TEST_P(FinishScriptTest, TheLastTileShowsTheWholePictureUnderThePromptThenOffersTheNext) {
    const ScreenSize screen = GetParam();
    // Deep down long folder names, so the export's notice has a long path to tell.
    const std::filesystem::path data = folder / "a-rather-long-folder-name-for-the-data" /
                                       "of-a-player-who-nests-folders" / "data";
    const NearlyFinished picture = saveNearlyFinishedPicture(data);
    ChildProcess game({"--headless", "--screen", screen.argument(), "--data-dir", data.string(),
                       "--open", "1/0", "--script", "-"});
    const nlohmann::json opened = dumpAfter(
        game, folder / "opened.json", "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n");
    ASSERT_EQ(opened["scene"], 1) << game.errors();
    int colour = 0;
    for (const nlohmann::json& tile : opened["colouring"]["tiles"]) {
        if (tile["x"] == picture.last.x && tile["y"] == picture.last.y) {
            colour = tile["colorNumber"];
        }
    }
    ASSERT_GT(colour, 0);
    const float startSize = opened["camera"]["size"];

    const nlohmann::json gliding = dumpAfter(
        game, folder / "gliding.json",
        "click Canvas/ColourBar/Buttons/Colour " + std::to_string(colour) + "\nframes 2\ntile " +
            std::to_string(picture.last.x) + " " + std::to_string(picture.last.y) + "\nframes 2\n");
    EXPECT_EQ(gliding["colouring"]["finish"], "gliding");
    EXPECT_EQ(gliding["colouring"]["panels"]["rateUsPanel"], false);

    const std::filesystem::path shot = folder / "prompt.png";
    const nlohmann::json asking =
        dumpAfter(game, folder / "asking.json", "seconds 4\nscreenshot " + shot.string() + "\n");
    const nlohmann::json& colouring = asking["colouring"];
    EXPECT_EQ(colouring["finish"], "asking");
    EXPECT_EQ(colouring["panels"]["rateUsPanel"], true);
    EXPECT_GT(asking["camera"]["size"].get<float>(), startSize) << "out of the close-up";

    const platform::PixelBuffer pixels = screenshotPixels(shot);
    ASSERT_EQ(pixels.width, screen.width);
    const float fade = std::clamp(colouring["fadeAlpha"].get<float>(), 0.0f, 1.0f);
    int onScreen = 0;
    int underVeil = 0;
    for (const nlohmann::json& tile : colouring["tiles"]) {
        ASSERT_TRUE(tile["isColored"].get<bool>());
        const Pixel at = pixelOf(asking["camera"], screen, tile["x"], tile["y"]);
        if (at.x < 0 || at.y < 0 || at.x >= screen.width || at.y >= screen.height) {
            continue;
        }
        ++onScreen;
        const nlohmann::json& rgba = tile["tint"];
        bool veiled = true;
        for (int channel = 0; channel < 3; ++channel) {
            // The zoom's white fade over the tile, then the prompt's veil, black at 45 %.
            const float faded = rgba[channel].get<float>() * (1 - fade) + fade;
            const float expected = faded * 255 * 0.55f;
            const auto got = static_cast<float>(
                pixels.bytes[static_cast<std::size_t>((at.y * pixels.width + at.x) * 3 + channel)]);
            veiled = veiled && std::abs(got - expected) <= 3;
        }
        underVeil += veiled ? 1 : 0;
    }
    const auto tiles = static_cast<int>(colouring["tiles"].size());
    EXPECT_EQ(onScreen, tiles) << "every tile in view";
    EXPECT_GT(underVeil, tiles / 3) << "the picture shows around the prompt's card";

    const nlohmann::json closed =
        dumpAfter(game, folder / "closed.json", "click Canvas/RatePrompt/Card/Close\nframes 2\n");
    EXPECT_EQ(closed["colouring"]["finish"], "done");
    EXPECT_EQ(closed["colouring"]["nextPicture"],
              (nlohmann::json{{"shown", true}, {"picture", 1}}));

    const nlohmann::json exported = dumpAfter(
        game, folder / "exported.json", "click Canvas/Controls/ReplayCard/Export\nframes 2\n");
    bool told = false;
    for (const nlohmann::json& text : exported["texts"]) {
        if (text["text"].get<std::string>().starts_with("Replay saved to ")) {
            told = true;
            EXPECT_FALSE(text["overflows"].get<bool>()) << text["text"];
            EXPECT_NE(text["text"].get<std::string>().find("/.../"), std::string::npos)
                << "the middle folders left out: " << text["text"];
        }
    }
    EXPECT_TRUE(told) << exported["texts"];

    const nlohmann::json next =
        dumpAfter(game, folder / "next.json", "click Canvas/NextPicture\nseconds 1\n");
    EXPECT_EQ(next["scene"], 1);
    EXPECT_EQ(next["manager"]["levelNo"], 1);
    EXPECT_EQ(next["colouring"]["finish"], "colouring");
    EXPECT_EQ(next["colouring"]["nextPicture"]["shown"], false);
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(Screens, FinishScriptTest, kPhoneScreens, screenSizeName);

}  // namespace
