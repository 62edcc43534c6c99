/*
 * Runs the real program headless on a temporary data folder and checks the progress marks in its
 * catalogue. The fixture writes save files for a nearly finished, a finished and a started picture
 * before a test launches the child process. The parameterised test compares a JSON state dump with
 * the manifest's tile counts, and a screenshot with the marks' colours, at two screen sizes. The
 * other test colours one more tile through scripted input and reads the new count back from the
 * menu.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "colouring/palette.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/nearly_finished.hpp"
#include "support/picture_tiles.hpp"
#include "support/script_dump.hpp"

namespace {

// Stream buffer iterators take the bytes as they are, whitespace included. A file that cannot be
// opened gives an empty vector, not an exception.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the file is complete before a child
// process reads it. No folder is created: the parent must exist.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The tile count the picture-set generator wrote for picture n of category 1.
int manifestTileCount(int n) {
    std::ifstream manifest(TILEPAINT_ASSETS "/Resources/manifest.csv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        // An empty last field is dropped by getline, so a row ending in a comma yields one field
        // fewer and fails the size test below.
        for (std::string field; std::getline(row, field, ',');) {
            fields.push_back(field);
        }
        // The size test comes first because it keeps the indexes in range.
        if (fields.size() == 7 && fields[0] == "1" && fields[1] == std::to_string(n)) {
            return std::stoi(fields[6]);
        }
    }
    // ADD_FAILURE fails the test but lets it run on; the ASSERT macros return without a value and
    // cannot be used in a function returning int.
    ADD_FAILURE() << "picture " << n << " is not in the manifest";
    return 0;
}

// Picture 1 finished: its save file holds the coloured image itself. Picture 2 started: its
// last five tiles in the scan order coloured, so its first tile is still to colour.
void saveFinishedAndStarted(const std::filesystem::path& data) {
    const platform::Resources resources(TILEPAINT_ASSETS);
    const platform::Texture finished = *resources.loadSprite("Topcoloredimages/1")->texture();
    platform::Texture done(finished.width(), finished.height(), platform::TextureFormat::RGB24);
    for (int y = 0; y < finished.height(); ++y) {
        for (int x = 0; x < finished.width(); ++x) {
            done.setPixel(x, y, finished.getPixel(x, y));
        }
    }
    writeBytes(data / "1.png", done.encodeToPng());

    const platform::Texture coloured = *resources.loadSprite("Topcoloredimages/2")->texture();
    // A copy of the grey image, so painting tiles into it leaves the loaded sprite as it was.
    platform::Texture started = *resources.loadSprite("Topgrayscaleimages/2-2")->texture();
    int left = 5;
    // Walks the columns from the right and each column from its highest y down, counting tile
    // pixels alone, so the five coloured tiles are the last ones when x is the outer loop and both
    // run upwards.
    for (int x = coloured.width() - 1; x >= 0 && left > 0; --x) {
        for (int y = coloured.height() - 1; y >= 0 && left > 0; --y) {
            if (isTilePixel(coloured.getPixel(x, y))) {
                started.setPixel(x, y, coloured.getPixel(x, y));
                --left;
            }
        }
    }
    writeBytes(data / "2.png", started.encodeToPng());
}

struct Expected {
    int picture;
    // Also -2: every tile but one. The test resolves both markers against the manifest's count.
    int coloured;  // -1: every tile
    int percent;
    const char* mark;
};

// Picture 0 has one tile left, 1 is finished, 2 has five tiles coloured, 3 is new.
const std::array<Expected, 4> kExpected{{
    {0, -2, 99, "percent"},
    {1, -1, 100, "tick"},
    {2, 5, 1, "percent"},
    {3, 0, 0, "none"},
}};

// The marks' colours: the percentage's pill and the finished picture's disc.
constexpr std::array<int, 3> kPillColour{33, 84, 191};
constexpr std::array<int, 3> kDiscColour{26, 128, 56};

struct ScreenSize {
    int width;
    int height;
};

class CatalogueProgressScriptTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    // The data folder must exist before saveFinishedAndStarted, since writeBytes does not make it.
    CatalogueProgressScriptTest() : folder(makeTempFolder("tilepaint-catalogue-progress")) {
        saveNearlyFinishedPicture(folder / "data");
        saveFinishedAndStarted(folder / "data");
    }
    // A test's ChildProcess is a local of the test body, so it is destroyed before the folder is
    // removed.
    ~CatalogueProgressScriptTest() override { std::filesystem::remove_all(folder); }

    // The size is a parameter because the TEST_F below has no GetParam value to take it from.
    std::vector<std::string> arguments(const ScreenSize& size) const {
        return {"--headless",
                "--data-dir",
                (folder / "data").string(),
                "--screen",
                std::to_string(size.width) + "x" + std::to_string(size.height),
                "--script",
                "-"};
    }

    std::filesystem::path folder;
};

// Takes y upwards from the bottom edge, while the image's rows run top down: in a 960 high image
// yUp 0 is row 959. The image must have three bytes per pixel and contain the point.
std::array<int, 3> pixelAt(const platform::PixelBuffer& image, float x, float yUp) {
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(image.height - 1 - static_cast<int>(yUp));
    const std::size_t at = (row * image.width + column) * 3;
    return {image.bytes[at], image.bytes[at + 1], image.bytes[at + 2]};
}

// Allows a difference of 6 per channel, so a red of 33 matches 27 to 39. The pill and disc colours
// are much further apart than that and cannot both match one pixel.
bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > 6) {
            return false;
        }
    }
    return true;
}

TEST_P(CatalogueProgressScriptTest, StartedPicturesShowTheirPercentageAndFinishedOnesATick) {
    const ScreenSize size = GetParam();
    const auto shot = folder / "gallery.png";
    ChildProcess game(arguments(size));
    const nlohmann::json state =
        dumpAfter(game, folder / "state.json", "seconds 1.5\nscreenshot " + shot.string() + "\n");
    game.closeInput();
    // The screenshot is read only after the program has ended without error, so the file is there
    // in full.
    ASSERT_EQ(game.wait(), 0) << game.errors();
    const nlohmann::json& buttons = state["catalogue"]["contents"][0]["buttons"];
    ASSERT_GE(buttons.size(), 4u);
    const platform::PixelBuffer screen = platform::decodePng(readBytes(shot), 3);
    ASSERT_EQ(screen.width, size.width);

    for (const Expected& expected : kExpected) {
        SCOPED_TRACE("picture " + std::to_string(expected.picture));
        const nlohmann::json& button = buttons[static_cast<std::size_t>(expected.picture)];
        const nlohmann::json& progress = button["progress"];
        const int tiles = manifestTileCount(expected.picture);
        // Turns the markers into counts: with 300 tiles, -1 means 300 and -2 means 299.
        const int coloured = expected.coloured == -1   ? tiles
                             : expected.coloured == -2 ? tiles - 1
                                                       : expected.coloured;
        EXPECT_EQ(progress["tiles"], tiles);
        EXPECT_EQ(progress["coloured"], coloured);
        EXPECT_EQ(progress["percent"], expected.percent);
        EXPECT_EQ(progress["mark"], expected.mark);

        // Where each mark is drawn, in the cell's units from its lower right corner: the pill
        // 5 in from its left edge at mid height, the disc 4 below its top in the middle, both
        // clear of their text.
        ASSERT_TRUE(button["visible"]);
        const nlohmann::json& rect = button["rect"];
        // Pixels per cell unit. A cell is 150 units wide, so the same offsets hold at both screen
        // sizes.
        const float unit = rect[2].get<float>() / 150;
        const float right = rect[0].get<float>() + rect[2].get<float>();
        const float bottom = rect[1].get<float>();
        // This point is 65 units left of the cell's right edge and 20 above its bottom.
        const auto pill = pixelAt(screen, right - (4 + 66 - 5) * unit, bottom + (4 + 16) * unit);
        // This one is 22 units left of the right edge and 36 above the bottom.
        const auto disc = pixelAt(screen, right - (4 + 18) * unit, bottom + (4 + 36 - 4) * unit);
        const std::string mark = expected.mark;
        // Both points are tested for each picture, so a mark of the wrong kind fails as well as a
        // missing one, and the new picture must show neither.
        EXPECT_EQ(near(pill, kPillColour), mark == "percent");
        EXPECT_EQ(near(disc, kDiscColour), mark == "tick");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CatalogueProgressScriptTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which 540x960 satisfies.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Leaving a started picture counts its tiles again: the one coloured now shows on its button
// as soon as the menu is back.
TEST_F(CatalogueProgressScriptTest, LeavingAPictureShowsItsNewProgress) {
    const auto [x, y] = firstTileOf("Topcoloredimages/2");
    ChildProcess game(arguments({540, 960}));
    nlohmann::json state = dumpAfter(game, folder / "menu.json", "seconds 1.5\n");
    const nlohmann::json rect = state["catalogue"]["contents"][0]["buttons"][2]["rect"];
    const float cx = rect[0].get<float>() + rect[2].get<float>() / 2;
    const float cy = rect[1].get<float>() + rect[3].get<float>() / 2;
    // The order matters: the tap opens the picture, the instruction card is dismissed, and colour
    // 1 is selected before the tile is touched.
    state = dumpAfter(game, folder / "open.json",
                      "touch down 1 " + std::to_string(cx) + " " + std::to_string(cy) +
                          "\nframes 1\ntouch up 1\nframes 2\nseconds 0.5\n"
                          "click Canvas/Instruction/Card/Ok\nframes 2\n"
                          "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\ntile " +
                          std::to_string(x) + " " + std::to_string(y) + "\nframes 2\n");
    ASSERT_EQ(state["scene"], 1) << game.errors();
    ASSERT_EQ(state["colouring"]["tiles"][0]["isColored"], true);
    state = dumpAfter(game, folder / "back.json", "click Canvas/Controls/Back\nframes 3\n");
    game.closeInput();
    ASSERT_EQ(game.wait(), 0) << game.errors();
    ASSERT_EQ(state["scene"], 0);
    // Five tiles came from the save file and one was coloured in this run.
    EXPECT_EQ(state["catalogue"]["contents"][0]["buttons"][2]["progress"]["coloured"], 6);
}

}  // namespace
