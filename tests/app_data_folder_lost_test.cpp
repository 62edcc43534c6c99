#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/data_folder_fixture.hpp"
#include "support/folder_state.hpp"
#include "support/game_driver.hpp"

// The real program whose data folder stops taking files while it runs (replaced by a file):
// the game goes on in memory, and the player is told, once, in whichever scene the first save
// after the loss happens.

namespace {

bool logged(const nlohmann::json& state, const std::string& part) {
    for (const nlohmann::json& line : state["log"]) {
        if (line.get<std::string>().find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct LossCase {
    const char* name;
    bool inPicture;  // lost while a picture is open (saved by a pause), else in the menu
};

class DataFolderLostTest : public DataFolderFixture,
                           public ::testing::WithParamInterface<LossCase> {
protected:
    DataFolderLostTest() : DataFolderFixture("tilepaint-lost") {}

    // The data folder goes away and a file takes its name; what it held is kept aside.
    void replaceDataFolderByAFile() {
        std::filesystem::rename(data_, folder_ / "kept");
        std::ofstream(data_) << "not a folder";
        kept_ = folderState(folder_ / "kept");
    }

    std::map<std::string, std::string> kept_;
};

TEST_P(DataFolderLostTest, ThePlayerIsToldOnceAtTheFirstSaveThatFallsBack) {
    // Long frames, so that waiting out the notice costs few of them.
    GameDriver game(data_, dumps_, {"--dt", "0.05"});
    nlohmann::json state;
    if (GetParam().inPicture) {
        state = game.colourTiles(game.openPicture(1, 0), 3);
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        ASSERT_FALSE(state["catalogue"]["saveNotice"]);
        replaceDataFolderByAFile();
        state = game.pauseAndResume();
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_EQ(state["scene"], 1);
    } else {
        state = game.dump("seconds 1\n");
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        ASSERT_FALSE(state["catalogue"]["saveNotice"]);
        replaceDataFolderByAFile();
        // The next category's first batch writes its pictures' save files.
        state = game.dump("click Menu/Catalogue/Categories/Animals\nseconds 1\n");
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_EQ(state["scene"], 0);
    }
    EXPECT_TRUE(logged(state, "progress is kept in memory only")) << game.process().errors();
    EXPECT_TRUE(state["catalogue"]["saveNotice"]) << "the player was not told";

    state = game.dump("seconds 5\n");
    EXPECT_FALSE(state["catalogue"]["saveNotice"]);
    state = game.pauseAndResume();
    ASSERT_FALSE(state.is_null()) << game.process().errors();
    EXPECT_FALSE(state["catalogue"]["saveNotice"]) << "told more than once";
    EXPECT_EQ(game.finish(), 0) << game.process().errors();
    EXPECT_EQ(folderState(folder_ / "kept"), kept_) << "the lost folder was written after all";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DataFolderLostTest,
                         ::testing::Values(LossCase{"WhileColouring", true},
                                           LossCase{"InTheMenu", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
