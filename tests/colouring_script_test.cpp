/*
 * Runs the real game as a child process, feeds it script commands and checks the JSON state it
 * writes back. Each test starts the child with arguments(), calls opened() so that the picture is
 * ready, then alternates further commands with state dumps. The child stays alive between dumps,
 * so each one continues from where the last commands left the game. Both tests end by closing the
 * input and expecting exit code 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/colouring_ui.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/script_dump.hpp"

namespace {

// The real program on picture 0 of category 1, opened through the menu, driven line by line.
class ColouringScriptTest : public ::testing::Test {
protected:
    ColouringScriptTest() : folder(makeTempFolder("tilepaint-colouring-script")) {}
    // The child process is a local of the test body, so it is gone before this removes the folder
    // that holds its data.
    ~ColouringScriptTest() override { std::filesystem::remove_all(folder); }

    // Whatever is in `more` follows the fixed options. The data directory lies in the test's own
    // folder, so nothing saved by one test reaches another.
    std::vector<std::string> arguments(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> all{"--headless", "--data-dir", (folder / "data").string(),
                                     "--open",     "1/0",        "--script",
                                     "-"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    // The counter gives each dump its own file, state0.json, then state1.json, so an earlier dump
    // is never read in place of a new one.
    nlohmann::json dump(ChildProcess& game, const std::string& commands) {
        return dumpAfter(game, folder / ("state" + std::to_string(dumps_++) + ".json"), commands);
    }
    // Opens the picture, closes the first-picture instruction and shows the whole picture.
    nlohmann::json opened(ChildProcess& game) {
        return dump(game, "seconds 1\nclick Canvas/Instruction/Card/Ok\nkey home\nseconds 1\n");
    }
    // The result points into `state`, so the caller must keep that dump alive while using the
    // tile. A position without a tile throws, which fails the test.
    static const nlohmann::json& tileAt(const nlohmann::json& state, int x, int y) {
        for (const nlohmann::json& tile : state["colouring"]["tiles"]) {
            if (tile["x"] == x && tile["y"] == y) {
                return tile;
            }
        }
        throw std::runtime_error("no tile at " + std::to_string(x) + ", " + std::to_string(y));
    }

    std::filesystem::path folder;

private:
    int dumps_ = 0;
};

TEST_F(ColouringScriptTest, TheHintGlidesOverATileOfTheLowestOpenColourAndPulsesIt) {
    ChildProcess game(arguments());
    ASSERT_FALSE(opened(game).is_null());
    // Four frames catch the tile in mid-pulse; after two more seconds its scale must be exactly 1
    // again.
    const nlohmann::json pulsing = dump(game, "click Canvas/Controls/Hint\nframes 4\n");
    const nlohmann::json& hint = pulsing["colouring"]["hint"]["tile"];
    ASSERT_TRUE(hint.is_array()) << pulsing["colouring"]["hint"];
    const int x = hint[0];
    const int y = hint[1];
    EXPECT_EQ(pulsing["colouring"]["selectedColor"], 1);
    EXPECT_EQ(tileAt(pulsing, x, y)["colorNumber"], 1);
    EXPECT_GT(tileAt(pulsing, x, y)["scale"][0].get<float>(), 1) << "pulsing";

    const nlohmann::json settled = dump(game, "seconds 2\n");
    EXPECT_EQ(tileAt(settled, x, y)["scale"][0].get<float>(), 1);
    // The tile is in the middle of the band between the colour bar and the control panel.
    const nlohmann::json& camera = settled["camera"];
    // The camera size counts as half the visible height, so a size of 6 gives 480 / 6 = 80 pixels
    // per unit.
    const float pixelsPerUnit = 480 / camera["size"].get<float>();
    const PictureBand band = pictureBandFor(540, 960);
    EXPECT_NEAR(270 + (static_cast<float>(x) - camera["x"].get<float>()) * pixelsPerUnit, 270, 2);
    // The band edges are fractions of the height: edges at 0.2 and 0.8 would put the tile at pixel
    // 480.
    EXPECT_NEAR(480 + (static_cast<float>(y) - camera["y"].get<float>()) * pixelsPerUnit,
                (band.top + band.bottom) / 2 * 960, 2);
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

// With auto-advance on, tapping every tile of colour 1 selects colour 2 (off, the default,
// colour 1 stays: see OpenColoursTest).
TEST_F(ColouringScriptTest, CompletingAColourSelectsTheNextOne) {
    ChildProcess game(arguments({"--prefer", "autoAdvance=on"}));
    const nlohmann::json start = opened(game);
    ASSERT_FALSE(start.is_null());
    EXPECT_EQ(start["preferences"]["autoAdvance"], true);
    std::string taps = "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\n";
    int count = 0;
    for (const nlohmann::json& tile : start["colouring"]["tiles"]) {
        if (tile["colorNumber"] == 1) {
            taps += "tile " + std::to_string(tile["x"].get<int>()) + " " +
                    std::to_string(tile["y"].get<int>()) + "\n";
            ++count;
        }
    }
    // Each tap takes two frames of its own.
    const nlohmann::json done = dump(game, taps + "frames " + std::to_string(2 * count + 2) + "\n");
    const nlohmann::json& colouring = done["colouring"];
    EXPECT_EQ(colouring["tilesFilledOfEachColor"][0], colouring["totalTilesOfEachColor"][0]);
    EXPECT_EQ(colouring["selectedColor"], 2);
    // The selected colour's button is drawn smaller, so the bar must have moved on to colour 2 as
    // well.
    EXPECT_LT(colouring["colorButtons"][1]["size"][0].get<float>(),
              colouring["colorButtons"][0]["size"][0].get<float>());
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

}  // namespace
