/*
 * Tests the record of the order in which a picture's tiles were coloured: its bytes, its file and
 * its mending against the picture. Decoding returns nothing for bytes that do not fit the
 * picture's size, but lets a repeated tile through. mendColouringOrder then brings the list in
 * line with the tiles that are in fact coloured. The path and the size limit are worked out from
 * the picture and handed to Files, which does the reading and writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"

namespace {

// Four of the six tiles of a 3 x 2 picture, out of row order so that a reader that sorted them
// would be caught.
const std::vector<TileAt> kOrder{{2, 0}, {0, 1}, {1, 1}, {0, 0}};

TEST(ColouringOrderTest, AnOrderReadsBackAsWrittenAndTakesFourBytesATile) {
    const std::vector<std::uint8_t> bytes = encodeColouringOrder(kOrder, 3, 2);
    EXPECT_EQ(bytes.size(), 13 + 4 * kOrder.size());
    EXPECT_EQ(decodeColouringOrder(bytes, 3, 2), kOrder);
    // An empty order is valid and reads back as an empty list, not as none.
    EXPECT_EQ(decodeColouringOrder(encodeColouringOrder({}, 64, 64), 64, 64),
              std::vector<TileAt>{});
    // 63 is the last column and row of a 64 x 64 picture.
    const std::vector<TileAt> far{{63, 63}, {0, 63}};
    EXPECT_EQ(decodeColouringOrder(encodeColouringOrder(far, 64, 64), 64, 64), far);
}

TEST(ColouringOrderTest, BytesThatAreNoOrderOfThePictureReadAsNone) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        int width = 3;
        int height = 2;
    };
    // The spoiled bytes follow the layout: the magic from byte 0, the version at 4, the count's
    // low byte at 9, the first tile's x at 13 and its y at 15. A count of 5 no longer matches the
    // four tiles present; x = 3 and y = 2 are just outside a 3 x 2 picture. The last two cases
    // leave the bytes alone and ask for another size.
    const std::vector<Case> cases{
        {"empty", [](auto& b) { b.clear(); }},
        {"other magic", [](auto& b) { b[0] = 'X'; }},
        {"other version", [](auto& b) { b[4] = 2; }},
        {"cut short", [](auto& b) { b.pop_back(); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        {"count too high", [](auto& b) { b[9] = 5; }},
        {"tile right of the picture", [](auto& b) { b[13] = 3; }},
        {"tile above the picture", [](auto& b) { b[15] = 2; }},
        {"another picture's width", [](auto&) {}, 4, 2},
        {"another picture's height", [](auto&) {}, 3, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = encodeColouringOrder(kOrder, 3, 2);
        c.spoil(bytes);
        EXPECT_FALSE(decodeColouringOrder(bytes, c.width, c.height)) << c.name;
    }
}

TEST(ColouringOrderTest, ATileListedTwiceReadsAsWrittenForTheMendToDrop) {
    std::vector<std::uint8_t> bytes = encodeColouringOrder(kOrder, 3, 2);
    // Tiles start at byte 13 and take 4 bytes, so the second is at 17 with its y two bytes on: (0,
    // 1) turns into (2, 0).
    bytes[17] = 2;  // the second tile becomes the first again
    bytes[19] = 0;
    EXPECT_EQ(decodeColouringOrder(bytes, 3, 2),
              (std::vector<TileAt>{{2, 0}, {2, 0}, {1, 1}, {0, 0}}));
}

TEST(ColouringOrderTest, TheMendKeepsTheListedColouredTilesInOrderAndTakesTheRestFromThePicture) {
    const std::vector<TileAt> coloured{{0, 0}, {1, 1}, {2, 0}};  // as the picture shows them
    // In the case with all three faults, (0, 1) is not coloured and the second (1, 1) is a repeat,
    // so 2 are dropped; (0, 0) and (2, 0) are then appended in the picture's order, so 2 are
    // added.
    const struct {
        const char* name;
        std::vector<TileAt> order;
        std::vector<TileAt> picture;
        std::vector<TileAt> mended;
        std::size_t dropped;
        std::size_t added;
    } cases[] = {
        {"in line", {{2, 0}, {0, 0}, {1, 1}}, coloured, {{2, 0}, {0, 0}, {1, 1}}, 0, 0},
        {"a tile the picture does not show",
         {{2, 0}, {0, 1}, {0, 0}, {1, 1}},
         coloured,
         {{2, 0}, {0, 0}, {1, 1}},
         1,
         0},
        {"a tile twice",
         {{2, 0}, {0, 0}, {2, 0}, {1, 1}},
         coloured,
         {{2, 0}, {0, 0}, {1, 1}},
         1,
         0},
        {"coloured tiles missing, taken in the picture's order",
         {{1, 1}},
         coloured,
         {{1, 1}, {0, 0}, {2, 0}},
         0,
         2},
        {"all three faults", {{0, 1}, {1, 1}, {1, 1}}, coloured, {{1, 1}, {0, 0}, {2, 0}}, 2, 2},
        {"a picture back at its start image", {{2, 0}, {0, 0}, {1, 1}}, {}, {}, 3, 0},
        {"no order yet", {}, coloured, coloured, 0, 3},
    };
    for (const auto& c : cases) {
        const MendedOrder mended = mendColouringOrder(c.order, c.picture, 3, 2);
        EXPECT_EQ(mended.order, c.mended) << c.name;
        EXPECT_EQ(mended.dropped, c.dropped) << c.name;
        EXPECT_EQ(mended.added, c.added) << c.name;
        EXPECT_EQ(mended.changed(), c.dropped + c.added != 0) << c.name;
    }
}

TEST(ColouringOrderTest, TheOrderFileSitsBesideTheSaveFile) {
    platform::Log log(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tilepaint-order-names";
    const platform::Files files(folder, log);
    // Category 4 adds newdaily to the picture's number, category 1 adds nothing.
    EXPECT_EQ(colouringOrderPath(files, categoryNumbered(1), 17).filename(), "17.order");
    EXPECT_EQ(colouringOrderPath(files, categoryNumbered(4), 230).filename(), "230newdaily.order");
    EXPECT_EQ(colouringOrderPath(files, categoryNumbered(2), 450).parent_path(),
              files.dataFolder());
    std::filesystem::remove_all(folder);
}

// A finished 600 x 600 picture's order is larger than the files' usual limit; the reader takes
// it whole with the picture's own limit and refuses what no order of the picture can be.
TEST(ColouringOrderTest, AFinishedLargePictureKeepsItsOrderAndNoLongerFileIsRead) {
    constexpr int kSide = 600;
    std::vector<TileAt> whole;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            whole.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
        }
    }
    const std::vector<std::uint8_t> bytes = encodeColouringOrder(whole, kSide, kSide);
    const std::size_t most = colouringOrderBytesAtMost(kSide, kSide);
    // If the bytes fitted the usual limit, the read below would not show that the larger one is
    // used. The size is 13 + 4 * 360000 = 1440013 bytes.
    ASSERT_GT(bytes.size(), platform::Files::kMaxReadBytes);
    EXPECT_EQ(most, bytes.size()) << "13 bytes and 4 a tile, every pixel a tile";
    EXPECT_EQ(colouringOrderBytesAtMost(3, 2), 13 + 4 * 6);

    platform::Log log(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tilepaint-order-large";
    platform::Files files(folder, log);
    const std::filesystem::path path = colouringOrderPath(files, categoryNumbered(1), 17);
    files.writeAllBytes(path, bytes, platform::Durability::Unflushed);
    EXPECT_EQ(decodeColouringOrder(files.readAllBytes(path, most), kSide, kSide), whole);

    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    files.writeAllBytes(path, longer, platform::Durability::Unflushed);
    // One byte over the limit is refused with an error, not cut off and returned.
    EXPECT_THROW(files.readAllBytes(path, most), platform::FileError);
    std::filesystem::remove_all(folder);
}

}  // namespace
