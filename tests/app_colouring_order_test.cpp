// The real program opening a picture whose colouring order disagrees with its save file, as a
// kill between a save's two writes or a save file that fell back to the grey image leaves it:
// the order is mended from the picture with one log line, and colouring goes on from there
// without a tile twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/picture_files.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"

namespace {

using Path = std::filesystem::path;

std::vector<std::uint8_t> readBytes(const Path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const Path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Picture 0 of category 1: its save file 0.png and order 0.order.
class ColouringOrderFileTest : public ::testing::Test {
protected:
    ColouringOrderFileTest()
        : folder(makeTempFolder("tilepaint-order-file")),
          data(folder / "data"),
          resources(TILEPAINT_ASSETS),
          coloured(resources.loadSprite(colouredImagePath(category, 0))->texture()) {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(folder / "dumps");
        // The first tiles in the order the game scans them: column by column from the left,
        // each from the bottom.
        for (int x = 0; x < coloured->width() && tiles.size() < 4; ++x) {
            for (int y = 0; y < coloured->height() && tiles.size() < 4; ++y) {
                if (isTilePixel(coloured->getPixel(x, y))) {
                    tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
                }
            }
        }
    }
    ~ColouringOrderFileTest() override { std::filesystem::remove_all(folder); }

    // The start image with these tiles coloured.
    std::vector<std::uint8_t> saveFileColouring(const std::vector<TileAt>& colouredTiles) const {
        platform::Texture image = *resources.loadSprite(greyImagePath(category, 0))->texture();
        for (const TileAt tile : colouredTiles) {
            image.setPixel(tile.x, tile.y, coloured->getPixel(tile.x, tile.y));
        }
        return image.encodeToPng();
    }
    void writeOrder(const std::vector<TileAt>& order) const {
        writeBytes(data / "0.order",
                   encodeColouringOrder(order, coloured->width(), coloured->height()));
    }
    std::vector<TileAt> orderOnDisk() const {
        return decodeColouringOrder(readBytes(data / "0.order"), coloured->width(),
                                    coloured->height())
            .value_or(std::vector<TileAt>{{0xffff, 0xffff}});
    }

    const Category& category = categoryNumbered(1);
    Path folder;
    Path data;
    platform::Resources resources;
    std::shared_ptr<platform::Texture> coloured;
    std::vector<TileAt> tiles;  // A, B, C, D
};

std::vector<TileAt> tilesOf(const nlohmann::json& state) {
    std::vector<TileAt> found;
    for (const SavedTile& tile : colouredTiles(state)) {
        found.push_back({static_cast<std::uint16_t>(tile.x), static_cast<std::uint16_t>(tile.y)});
    }
    return found;
}

long linesWith(const nlohmann::json& log, const std::string& words) {
    return std::count_if(log.begin(), log.end(), [&](const nlohmann::json& line) {
        return line.get<std::string>().find(words) != std::string::npos;
    });
}

TEST_F(ColouringOrderFileTest, AnOrderThatDisagreesWithItsPictureIsMendedFromThePicture) {
    ASSERT_EQ(tiles.size(), 4u);
    const TileAt a = tiles[0];
    const TileAt b = tiles[1];
    const TileAt c = tiles[2];
    const TileAt x = tiles[3];  // never coloured in the save file
    const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'};
    const struct {
        const char* name;
        std::vector<std::uint8_t> saveFile;
        std::vector<TileAt> order;
        std::vector<TileAt> mended;  // before the tile this test colours
    } cases[] = {
        {"in line", saveFileColouring({a, b, c}), {c, a, b}, {c, a, b}},
        {"a tile the picture does not show", saveFileColouring({a, b}), {a, x, b}, {a, b}},
        {"a tile twice", saveFileColouring({a, b, c}), {a, b, a, c}, {a, b, c}},
        {"coloured tiles missing", saveFileColouring({a, b, c}), {c}, {c, a, b}},
        {"a reset cut between its writes: the start image under the old order",
         saveFileColouring({}),
         {a, b, c},
         {}},
        {"a save file that falls back to the grey image", junk, {a, b, c}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        writeBytes(data / "0.png", test.saveFile);
        writeOrder(test.order);

        GameDriver game(data, folder / "dumps", {"--open", "1/0"});
        const nlohmann::json opened = game.waitForPicture(game.dump("frames 1\n"));
        ASSERT_FALSE(opened.is_null()) << game.process().errors();
        const bool inLine = test.order == test.mended;
        EXPECT_EQ(linesWith(opened["log"], "colouring order"), inLine ? 0 : 1) << opened["log"];
        EXPECT_EQ(linesWith(opened["log"], "mended from the picture"), inLine ? 0 : 1);

        // A tile coloured now follows the mended order, however the file had it.
        const nlohmann::json after = game.colourTiles(opened, 1);
        ASSERT_FALSE(after.is_null());
        std::vector<TileAt> expected = test.mended;
        for (const TileAt tile : tilesOf(after)) {
            const std::vector<TileAt> before = tilesOf(opened);
            if (std::find(before.begin(), before.end(), tile) == before.end()) {
                expected.push_back(tile);
            }
        }
        ASSERT_EQ(expected.size(), test.mended.size() + 1) << "one tile coloured";
        ASSERT_FALSE(game.pauseAndResume().is_null());
        EXPECT_EQ(orderOnDisk(), expected);
        EXPECT_EQ(game.finish(), 0) << game.process().errors();
    }
}

}  // namespace
