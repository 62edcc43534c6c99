#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/data_folder_fixture.hpp"
#include "support/folder_state.hpp"
#include "support/game_driver.hpp"

// Two copies of the real program on one data folder: while one runs, a second start is refused
// and changes nothing; once the first has ended, however it ended, the folder is free again.

namespace {

class SecondCopyTest : public DataFolderFixture {
protected:
    SecondCopyTest() : DataFolderFixture("tilepaint-lock") {}

    // A short second run on the same folder; its exit code, its errors in `errors`.
    int startAnother(std::string& errors) {
        return runToEnd({"--headless", "--data-dir", data_.string(), "--script", "-"}, "frames 2\n",
                        &errors);
    }

    void expectRefused() {
        const auto before = folderState(data_);
        std::string errors;
        EXPECT_EQ(startAnother(errors), 2) << errors;
        EXPECT_NE(errors.find("the data folder " + data_.string() +
                              " is in use by another running copy of the game"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(folderState(data_), before) << "the refused copy changed the folder";
    }

    void expectStarts() {
        std::string errors;
        EXPECT_EQ(startAnother(errors), 0) << errors;
    }
};

TEST_F(SecondCopyTest, ASecondCopyIsRefusedWhileTheFirstRunsAndStartsAfterIt) {
    GameDriver first(data_, dumps_);
    nlohmann::json state = first.colourTiles(first.openPicture(1, 0), 3);
    ASSERT_FALSE(state.is_null()) << first.process().errors();
    ASSERT_FALSE(first.pauseAndResume().is_null()) << first.process().errors();
    expectRefused();
    // The first copy plays and saves on as before.
    state = first.colourTiles(state, 3);
    ASSERT_FALSE(state.is_null()) << first.process().errors();
    SavedProgress saved{{openSaveFileName(state), colouredTiles(state)}};
    ASSERT_FALSE(first.back().is_null()) << first.process().errors();
    EXPECT_EQ(first.finish(), 0) << first.process().errors();
    EXPECT_EQ(checkDataFolder(data_, saved), std::vector<std::string>{});
    expectStarts();
}

TEST_F(SecondCopyTest, AKilledCopyLeavesTheFolderFree) {
    // Twice, so the copy that started after a kill holds the folder as the first one did.
    for (int round = 0; round < 2; ++round) {
        GameDriver first(data_, dumps_);
        ASSERT_FALSE(first.dump("frames 2\n").is_null()) << first.process().errors();
        expectRefused();
        first.process().sendSignal(SIGKILL);
        EXPECT_EQ(first.finish(), -1);
        expectStarts();
    }
}

TEST_F(SecondCopyTest, AReadOnlyFolderWithoutALockFileRunsEveryCopyInMemory) {
    if (const std::string reason = mountTmpfs(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    ASSERT_EQ(makeReadOnly(), "");
    GameDriver first(data_, dumps_);
    nlohmann::json state = first.colourTiles(first.openPicture(1, 0), 3);
    ASSERT_FALSE(state.is_null()) << first.process().errors();
    EXPECT_TRUE(state["catalogue"]["saveNotice"]) << "the player was not told";
    // Neither copy can write a byte, so neither can overwrite the other's progress.
    expectStarts();
    EXPECT_EQ(first.finish(), 0) << first.process().errors();
    EXPECT_TRUE(std::filesystem::is_empty(data_));
}

TEST_F(SecondCopyTest, AReadOnlyFolderThatHoldsItsLockFileIsStillHeld) {
    if (const std::string reason = mountTmpfs(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    expectStarts();
    ASSERT_EQ(makeReadOnly(), "");
    GameDriver first(data_, dumps_);
    nlohmann::json state = first.openPicture(1, 0);
    ASSERT_FALSE(state.is_null()) << first.process().errors();
    EXPECT_TRUE(state["catalogue"]["saveNotice"]) << "the player was not told";
    expectRefused();
    EXPECT_EQ(first.finish(), 0) << first.process().errors();
    expectStarts();
}

}  // namespace
