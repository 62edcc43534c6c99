/*
 * Runs the program as a child process, headless and steered by a script on its standard input, and
 * judges it by its exit status, its error output and the JSON state it dumps. One test dumps the
 * state before and after a few clicks and compares the two. The other passes picture addresses
 * that must end the run with status 2. The fixture's temporary folder holds the program's data and
 * the dumps, and is removed with the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/picture_tiles.hpp"

namespace {

// The real program, opened from the menu on picture 0 of category 1 of the bundled picture set.
class MainTest : public ::testing::Test {
protected:
    MainTest() : folder(makeTempFolder("tilepaint-colouring-script")) {}
    ~MainTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(MainTest, OpenSelectAndColourATile) {
    // This tile is clicked with colour 1 chosen and read back below as tiles[0], so the lookup and
    // the program's own scan must agree on which tile comes first.
    const auto [x, y] = firstTileOf("Topcoloredimages/0");
    const std::filesystem::path before = folder / "before.json";
    const std::filesystem::path after = folder / "after.json";
    // Through the menu: its first batch loads half a second in, then the picture opens.
    const std::string script =
        "seconds 1\n"
        "dump " +
        before.string() +
        "\n"
        "click Canvas/Instruction/Card/Ok\nframes 2\n"
        "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\n"
        "tile " +
        std::to_string(x) + " " + std::to_string(y) +
        "\n"
        "frames 2\n"
        "dump " +
        after.string() + "\n";
    std::string errors;
    // Asserted, because the dumps parsed below are there only if the run got through its script.
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", (folder / "data").string(), "--open", "1/0",
                        "--script", "-"},
                       script, &errors),
              0)
        << errors;

    const nlohmann::json start = nlohmann::json::parse(std::ifstream(before));
    EXPECT_EQ(start["scene"], 1);
    EXPECT_EQ(start["manager"]["levelNo"], 0);
    const nlohmann::json& opened = start["colouring"];
    EXPECT_FALSE(opened["panels"]["loading"]);
    EXPECT_TRUE(opened["panels"]["instruction"]) << "a fresh data folder has never shown it";
    EXPECT_GT(opened["tiles"].size(), 0u);
    EXPECT_EQ(opened["tilesFilledOfEachColor"][0], 0);

    const nlohmann::json end = nlohmann::json::parse(std::ifstream(after));
    const nlohmann::json& played = end["colouring"];
    EXPECT_FALSE(played["panels"]["instruction"]);
    EXPECT_EQ(played["selectedColor"], 1);
    EXPECT_EQ(played["tiles"][0]["isColored"], true) << "the first tile of the scan has colour 1";
    EXPECT_EQ(played["tilesFilledOfEachColor"][0], 1);
}

TEST_F(MainTest, APictureThatDoesNotExistIsRefused) {
    // Category 5 and picture 300 are well-formed addresses with no picture behind them; one/two is
    // not a pair of numbers at all.
    for (const std::string address : {"5/1", "1/300", "one/two"}) {
        std::string errors;
        EXPECT_EQ(runToEnd({"--headless", "--data-dir", (folder / "data").string(), "--open",
                            address, "--script", "-"},
                           "", &errors),
                  2)
            << address;
        EXPECT_NE(errors.find("--open"), std::string::npos) << errors;
    }
}

}  // namespace
