#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"
#include "store/progress_image.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/script_dump.hpp"

namespace {

struct Pixel {
    int x;
    int y;
};

// The first two tiles of colour number 1 in scan order (x outer, y inner): the first tile of
// the scan and the next one of its colour.
std::vector<Pixel> firstTwoTilesOfColourOne(const platform::Texture& image) {
    std::vector<Pixel> found;
    std::vector<platform::Color> first;
    for (int x = 0; x < image.width() && found.size() < 2; ++x) {
        for (int y = 0; y < image.height() && found.size() < 2; ++y) {
            const platform::Color c = image.getPixel(x, y);
            if (!isTilePixel(c)) {
                continue;
            }
            if (first.empty()) {
                first.push_back(c);
            }
            if (matchPaletteEntry(first, c) == 0) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

// Two fingers `from` pixels apart about (270, 480) move to `to` apart: the size changes by
// (from - to) / 2.
std::string pinch(float from, float to) {
    auto at = [](int finger, float gap) {
        return std::to_string(finger) + " " + std::to_string(270 + (finger == 1 ? -gap : gap) / 2) +
               " 480\n";
    };
    return "touch down " + at(1, from) + "touch down " + at(2, from) + "frames 1\n" +
           "touch move " + at(1, to) + "touch move " + at(2, to) + "frames 1\n" +
           "touch up 1\ntouch up 2\nframes 2\n";
}

// `count` lines of `line` (a wheel notch or a zoom key), 500 to a frame: with fewer than the
// pinch's rest frames between them, they all drive one pinch.
std::string repeated(const std::string& line, int count) {
    std::string script;
    for (int i = 1; i <= count; ++i) {
        script += line;
        if (i % 500 == 0) {
            script += "frames 1\n";
        }
    }
    return script + "frames 2\n";
}

std::optional<ProgressImage> saveFileOf(const std::filesystem::path& data, int width, int height) {
    std::ifstream in(data / "0.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return decodeProgress(bytes, width, height);
}

// The real program on picture 0 of category 1, opened through the menu: zoom out past the
// detail size and back in with two fingers, colour, and reset through the confirmation.
TEST(ViewScriptTest, ZoomOutSavesZoomInColourAndResetWritesTheStartImage) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-view-script");
    const std::filesystem::path data = folder / "data";
    const platform::Resources resources(TILEPAINT_ASSETS);
    const platform::SpritePtr coloured = resources.loadSprite("Topcoloredimages/0");
    const platform::SpritePtr grey = resources.loadSprite("Topgrayscaleimages/0-0");
    const int width = coloured->texture()->width();
    const int height = coloured->texture()->height();
    const std::vector<Pixel> tiles = firstTwoTilesOfColourOne(*coloured->texture());
    ASSERT_EQ(tiles.size(), 2u);
    auto tap = [](Pixel p) {
        return "tile " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 2\n";
    };
    auto holds = [&](const platform::Texture& image, Pixel p, platform::Color c) {
        return matchesWithinTolerance(image.getPixel(p.x, p.y), c);
    };
    const platform::Color colourOne = coloured->texture()->getPixel(tiles[0].x, tiles[0].y);

    ChildProcess game(
        {"--headless", "--data-dir", data.string(), "--open", "1/0", "--script", "-"});
    const nlohmann::json opened =
        dumpAfter(game, folder / "opened.json",
                  "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n"
                  "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\n" +
                      tap(tiles[0]));
    ASSERT_EQ(opened["scene"], 1) << game.errors();
    EXPECT_LT(opened["camera"]["size"], 70);
    EXPECT_TRUE(opened["colouring"]["tilesParent"]);
    auto before = saveFileOf(data, width, height);
    ASSERT_TRUE(before) << "the catalogue made the save file from the grey image";
    EXPECT_FALSE(holds(*before->texture, tiles[0], colourOne));

    // Out to the clamp at 200: the view changes over and the coloured tile is saved.
    const nlohmann::json out = dumpAfter(game, folder / "out.json", pinch(500, 20));
    EXPECT_FLOAT_EQ(out["camera"]["size"].get<float>(), 200);
    const nlohmann::json& far = out["colouring"];
    EXPECT_FALSE(far["showNumber"]);
    EXPECT_TRUE(far["image"]);
    EXPECT_FALSE(far["tilesParent"]);
    EXPECT_FALSE(far["linedTiles"]);
    EXPECT_FALSE(far["numberParent"]);
    auto saved = saveFileOf(data, width, height);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(holds(*saved->texture, tiles[0], colourOne));

    // In to 60, where every tile shows, and colour another tile.
    const nlohmann::json in = dumpAfter(game, folder / "in.json", pinch(100, 380) + tap(tiles[1]));
    EXPECT_FLOAT_EQ(in["camera"]["size"].get<float>(), 60);
    EXPECT_TRUE(in["colouring"]["showNumber"]);
    EXPECT_TRUE(in["colouring"]["tilesParent"]);
    EXPECT_EQ(in["colouring"]["tilesFilledOfEachColor"][0], 2);

    const nlohmann::json asked =
        dumpAfter(game, folder / "asked.json", "click Canvas/Controls/Reset\nframes 2\n");
    EXPECT_TRUE(asked["colouring"]["resetConfirm"]);
    const nlohmann::json reset =
        dumpAfter(game, folder / "reset.json", "click Canvas/ResetPrompt/Card/Confirm\nframes 3\n");
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();

    EXPECT_FALSE(reset["colouring"]["resetConfirm"]);
    EXPECT_EQ(reset["colouring"]["tilesFilledOfEachColor"][0], 0);
    const auto start = saveFileOf(data, width, height);
    ASSERT_TRUE(start);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_TRUE(holds(*start->texture, {x, y}, grey->texture()->getPixel(x, y)))
                << "pixel " << x << ", " << y;
        }
    }
    std::filesystem::remove_all(folder);
}

// The real program: from any size, a wheel notch and a zoom key scale the camera's size by their
// own factor, where a touch pinch moves it by its fingers' pixels.
TEST(ViewScriptTest, EachNotchOrZoomKeyScalesTheSizeByOneFactorAtEverySize) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-view-notch");
    ChildProcess game(
        {"--headless", "--data-dir", (folder / "data").string(), "--open", "1/0", "--script", "-"});
    const nlohmann::json opened = dumpAfter(
        game, folder / "opened.json", "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n");
    ASSERT_TRUE(opened.is_object()) << game.errors();
    float size = opened["camera"]["size"].get<float>();
    auto sizeAfter = [&](const std::string& lines) {
        const nlohmann::json dump = dumpAfter(game, folder / "size.json", lines);
        std::filesystem::remove(folder / "size.json");
        return dump.is_object() ? dump["camera"]["size"].get<float>() : -1;
    };
    for (const float from : {10.0f, 120.0f}) {
        SCOPED_TRACE(from);
        // Touches first, by pixels: closer by twice the change.
        size = sizeAfter(pinch(300, 300 - 2 * (from - size)));
        ASSERT_NEAR(size, from, 1e-3f);
        struct Step {
            const char* line;
            float factor;
        };
        for (const Step step : {Step{"wheel 270 480 1\n", 1 / 1.1f}, Step{"key minus\n", 1.25f},
                                Step{"wheel 270 480 -2\n", 1.21f}, Step{"key plus\n", 0.8f}}) {
            SCOPED_TRACE(step.line);
            const float next = sizeAfter(std::string(step.line) + "frames 2\n");
            EXPECT_NEAR(next / size, step.factor, 1e-4f);
            size = next;
        }
        size = sizeAfter("frames 14\n");  // the pinch's fingers lift
    }
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    std::filesystem::remove_all(folder);
}

// The real program under the sanitizers: one pinch driven by 10,000 wheel notches or zoom keys
// in and then as many out stops at the zoom's limits, each time, with every size on the way
// finite, and the run ends cleanly.
TEST(ViewScriptTest, TenThousandNotchesOrKeysEachWayStopTheZoomAtItsLimits) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-view-far-zoom");
    ChildProcess game(
        {"--headless", "--data-dir", (folder / "data").string(), "--open", "1/0", "--script", "-"});
    game.write("seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n");
    struct Case {
        const char* line;
        float size;
    };
    for (const Case c : {Case{"wheel 270 480 1\n", 5}, Case{"wheel 270 480 -1\n", 200},
                         Case{"key plus\n", 5}, Case{"key minus\n", 200}}) {
        SCOPED_TRACE(c.line);
        const nlohmann::json far = dumpAfter(game, folder / "far.json", repeated(c.line, 10000));
        ASSERT_TRUE(far.is_object()) << game.errors();
        ASSERT_EQ(far["scene"], 1) << "the picture is open";
        EXPECT_FLOAT_EQ(far["camera"]["size"].get<float>(), c.size);
        EXPECT_EQ(far["colouring"]["showNumber"], c.size < 70);
        EXPECT_TRUE(far["colouring"]["fadeAlpha"].is_number_float()) << "a finite fade";
        std::filesystem::remove(folder / "far.json");
    }
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    std::filesystem::remove_all(folder);
}

}  // namespace
