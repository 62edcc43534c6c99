/*
 * Follows one coloured tile through the real program: from the picture to its save file, to the
 * thumbnail in the menu and into a second run. The test scrolls the catalogue by scripted drags,
 * choosing each from the state dumped after the last, until the wanted button is near the middle.
 * It then opens the picture, colours a tile, goes back and takes a screenshot. Pixels of the save
 * file and the screenshot are compared with the dumped colour, and a new process on the same data
 * folder must load the tile again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/picture_tiles.hpp"
#include "support/script_dump.hpp"

namespace {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real program driven line by line, as a player would: each dump is read before the next
// move is chosen.
class CatalogueScriptTest : public ::testing::Test {
protected:
    CatalogueScriptTest() : folder(makeTempFolder("tilepaint-catalogue-script")) {}
    ~CatalogueScriptTest() override { std::filesystem::remove_all(folder); }

    // Each dump gets its own file, state0.json, state1.json and so on, so an earlier state cannot
    // be mistaken for the new one.
    nlohmann::json dump(ChildProcess& game, const std::string& commands) {
        return dumpAfter(game, folder / ("state" + std::to_string(dumps_++) + ".json"), commands);
    }
    // A finger drag in the catalogue that moves the content by dy pixels and holds still
    // before lifting, so it does not glide on.
    static std::string drag(float dy) {
        // Starting low for an upward drag and high for a downward one keeps the finger between 50
        // and 750 for any dy from -600 to 600.
        const float from = dy > 0 ? 150 : 650;
        return "touch down 1 270 " + std::to_string(from) + "\nframes 1\ntouch move 1 270 " +
               std::to_string(from + dy / 2) + "\nframes 1\ntouch move 1 270 " +
               std::to_string(from + dy) + "\nframes 30\ntouch up 1\nframes 2\n";
    }
    std::vector<std::string> arguments(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> all{"--headless", "--data-dir", (folder / "data").string(),
                                     "--script", "-"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    std::filesystem::path folder;

private:
    int dumps_ = 0;
};

TEST_F(CatalogueScriptTest, ColouredTileShowsInTheThumbnailAndSurvivesTheRun) {
    // Picture 150 of category 2 has the number 450 in its resource and save file names.
    const auto [x, y] = firstTileOf("coloredimages1/450");
    ChildProcess game(arguments());
    nlohmann::json state =
        dump(game, "seconds 1\nclick Menu/Catalogue/Categories/Animals\nframes 2\nseconds 1\n");
    ASSERT_EQ(state["catalogue"]["category"], 2);
    ASSERT_EQ(state["catalogue"]["contents"][1]["buttons"].size(), 100u);

    // Scroll until picture 150's button is laid out and in the middle of the view.
    float middle = 0;
    // The limit of 40 drags ends the test if the button never comes into place; the visibility
    // check after the loop then decides.
    for (int step = 0; step < 40; ++step) {
        const nlohmann::json& content = state["catalogue"]["contents"][1];
        float dy = 600;
        // The first batch holds 100 buttons, so button 150 does not exist until scrolling has
        // brought in the second. Until then the drags are full ones of 600.
        if (content["y"].get<float>() > 3500 && content["buttons"].size() > 150u) {
            const nlohmann::json& rect = content["buttons"][150]["rect"];
            middle = rect[1].get<float>() + rect[3].get<float>() / 2;
            if (std::fabs(middle - 350) < 100) {
                break;
            }
            // A button centred at -50 needs a drag of 400; one at -900 would need 1250 and gets
            // 600, with the rest left to the next steps.
            dy = std::clamp(350 - middle, -600.0f, 600.0f);
        }
        state = dump(game, drag(dy) + "seconds 0.6\n");
    }
    const nlohmann::json& button = state["catalogue"]["contents"][1]["buttons"][150];
    ASSERT_TRUE(button["visible"]) << button;
    // Three buttons share a row and rows are 160 apart. Button 102 starts the row at -5550, and
    // 150 lies 16 rows further down, at -8110.
    EXPECT_EQ(button["position"], (nlohmann::json{-160, -8110, 0}));
    // A copy, because state is replaced by the next dump and the rectangle is needed again for the
    // screenshot.
    const nlohmann::json rect = button["rect"];
    const float cx = rect[0].get<float>() + rect[2].get<float>() / 2;
    const float cy = rect[1].get<float>() + rect[3].get<float>() / 2;

    state = dump(game, "touch down 1 " + std::to_string(cx) + " " + std::to_string(cy) +
                           "\nframes 1\ntouch up 1\nframes 2\nseconds 0.5\n"
                           "click Canvas/Instruction/Card/Ok\nframes 2\n"
                           "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\ntile " +
                           std::to_string(x) + " " + std::to_string(y) + "\nframes 2\n");
    ASSERT_EQ(state["scene"], 1) << game.errors();
    EXPECT_EQ(state["manager"]["levelNo"], 150);
    ASSERT_EQ(state["colouring"]["tiles"][0]["isColored"], true);
    // Copied for the same reason: the dump taken in the menu replaces this state.
    const nlohmann::json colour = state["colouring"]["colors"][0];

    const auto shot = folder / "menu.png";
    state = dump(game, "click Canvas/Controls/Back\nframes 3\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(state["scene"], 0);
    EXPECT_EQ(state["catalogue"]["category"], 2) << "the menu shows the category it left";
    game.closeInput();
    ASSERT_EQ(game.wait(), 0) << game.errors();

    // The save file holds the tile, in the picture's pixel (PNG rows run top down).
    const platform::PixelBuffer saved = platform::decodePng(readBytes(folder / "data/450.png"), 3);
    ASSERT_EQ(saved.width, 64);
    const auto pixelOf = [](const platform::PixelBuffer& image, int px, int row) {
        const std::size_t at = (static_cast<std::size_t>(row) * image.width + px) * 3;
        return std::array<int, 3>{image.bytes[at], image.bytes[at + 1], image.bytes[at + 2]};
    };
    // Channels are dumped as fractions of 1 and rounded to bytes, so 0.5 becomes 128.
    const std::array<int, 3> expected{static_cast<int>(std::lround(colour[0].get<float>() * 255)),
                                      static_cast<int>(std::lround(colour[1].get<float>() * 255)),
                                      static_cast<int>(std::lround(colour[2].get<float>() * 255))};
    // Tile y counts upwards in a 64 high picture, so y 0 is row 63.
    EXPECT_EQ(pixelOf(saved, x, 63 - y), expected);

    // The thumbnail on the screen: the cell's middle 128 of 150 units show the 64 pixels.
    const platform::PixelBuffer screen = platform::decodePng(readBytes(shot), 3);
    const float unit = rect[2].get<float>() / 150;
    const float left = cx - 64 * unit;
    const float bottom = cy - 64 * unit;
    // Each picture pixel covers 2 units, and the added half aims at its middle: x 10 is sampled 21
    // units from the left.
    const int sx = static_cast<int>(left + (static_cast<float>(x) + 0.5f) * 2 * unit);
    const int sy = static_cast<int>(bottom + (static_cast<float>(y) + 0.5f) * 2 * unit);
    const std::array<int, 3> drawn = pixelOf(screen, sx, screen.height - 1 - sy);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(drawn[c], expected[c], 3) << "channel " << c;
    }

    // The next run starts from the save file.
    ChildProcess again(arguments({"--open", "2/150"}));
    state = dump(again, "seconds 1.5\n");
    ASSERT_EQ(state["scene"], 1) << again.errors();
    EXPECT_EQ(state["colouring"]["tiles"][0]["isColored"], true);
    // Exactly one tile of colour 1 is counted, so loading added no others of that colour.
    EXPECT_EQ(state["colouring"]["tilesFilledOfEachColor"][0], 1);
    again.closeInput();
    EXPECT_EQ(again.wait(), 0);
}

}  // namespace
