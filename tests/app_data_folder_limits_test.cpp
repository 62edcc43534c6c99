#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/data_folder_fixture.hpp"
#include "support/game_driver.hpp"

// The real program on a data folder that is full, and on one that is read-only (a real tmpfs,
// since root ignores permission bits): it starts, plays, tells the player once that progress
// cannot be saved, and every file that was good before stays as it was.

namespace {

using Contents = std::map<std::string, std::vector<char>>;

Contents contentsOf(const std::filesystem::path& folder) {
    Contents contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return contents;
}

bool logged(const nlohmann::json& state, const std::string& part) {
    for (const nlohmann::json& line : state["log"]) {
        if (line.get<std::string>().find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class DataFolderLimitsTest : public DataFolderFixture {
protected:
    DataFolderLimitsTest() : DataFolderFixture("tilepaint-limits") {}

    // A first run on the writable folder: picture 0 of category 1 coloured in part and left.
    void playAndLeave() {
        GameDriver game(data_, dumps_);
        nlohmann::json state = game.colourTiles(game.openPicture(1, 0), 6);
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        ASSERT_FALSE(game.back().is_null()) << game.process().errors();
        saved_[openSaveFileName(state)] = colouredTiles(state);
        ASSERT_FALSE(saved_.begin()->second.empty());
        ASSERT_EQ(game.finish(), 0) << game.process().errors();
    }

    // A second run, which cannot save: the saved picture opens with its tiles, colouring goes
    // on, the notice shows once (from the start when `noticeAtStart`), and the game leaves and
    // quits as ever.
    void playWithoutSaving(bool noticeAtStart) {
        // Long frames, so that waiting out the notice costs few of them.
        GameDriver game(data_, dumps_, {"--dt", "0.05"});
        nlohmann::json state = game.openPicture(1, 0);
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_EQ(state["catalogue"]["saveNotice"].get<bool>(), noticeAtStart);
        std::set<std::pair<int, int>> restored;
        for (const SavedTile& tile : colouredTiles(state)) {
            restored.emplace(tile.x, tile.y);
        }
        for (const SavedTile& tile : saved_.begin()->second) {
            EXPECT_TRUE(restored.contains({tile.x, tile.y})) << "tile " << tile.x << ", " << tile.y;
        }

        state = game.pauseAndResume();
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_TRUE(state["catalogue"]["saveNotice"]) << "the player was not told";
        EXPECT_TRUE(logged(state, noticeAtStart ? "is not writable" : "progress not saved"));
        state = game.dump("seconds 5\n");
        EXPECT_FALSE(state["catalogue"]["saveNotice"]);
        state = game.colourTiles(state, 4);
        const std::size_t coloured = colouredTiles(state).size();
        EXPECT_GT(coloured, saved_.begin()->second.size()) << "colouring stopped";
        state = game.pauseAndResume();
        EXPECT_FALSE(state["catalogue"]["saveNotice"]) << "told more than once";
        state = game.back();
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_FALSE(state["catalogue"]["saveNotice"]);
        EXPECT_EQ(game.finish(), 0) << game.process().errors();
    }

    SavedProgress saved_;
};

TEST_F(DataFolderLimitsTest, AFullFolderKeepsEveryGoodFile) {
    if (const std::string reason = mountTmpfs(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    ASSERT_NO_FATAL_FAILURE(playAndLeave());
    const Contents before = contentsOf(data_);
    {
        const std::vector<char> chunk(4096, 'x');
        std::ofstream filler(folder_ / "data" / "filler", std::ios::binary);
        while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) &&
               filler.flush()) {
        }
    }
    ASSERT_NO_FATAL_FAILURE(playWithoutSaving(false));
    std::filesystem::remove(data_ / "filler");
    EXPECT_EQ(contentsOf(data_), before) << "a file that was good changed, or one was added";
    EXPECT_EQ(checkDataFolder(data_, saved_), std::vector<std::string>{});
}

TEST_F(DataFolderLimitsTest, AReadOnlyFolderShowsItsProgressAndKeepsIt) {
    if (const std::string reason = mountTmpfs(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    ASSERT_NO_FATAL_FAILURE(playAndLeave());
    const Contents before = contentsOf(data_);
    ASSERT_EQ(makeReadOnly(), "");
    ASSERT_NO_FATAL_FAILURE(playWithoutSaving(true));
    EXPECT_EQ(contentsOf(data_), before);
    EXPECT_EQ(checkDataFolder(data_, saved_), std::vector<std::string>{});
}

}  // namespace
