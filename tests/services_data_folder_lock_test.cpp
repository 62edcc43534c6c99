/*
 * Checks that a data folder has one holder at a time through a lock file inside it. Holding lasts
 * as long as the DataFolderLock object; a second one throws while the first lives, and where no
 * lock file can be opened the object exists but holds nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/services/data_folder_lock.hpp"
#include "platform/services/files.hpp"
#include "support/engine_fixture.hpp"

namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    // Only the parent is made here. The folder itself is left to the lock, and the destructor
    // removes the parent with all in it.
    DataFolderLockTest() : folder(makeTempFolder("tilepaint-lock") / "data") {}
    ~DataFolderLockTest() override { std::filesystem::remove_all(folder.parent_path()); }

    std::filesystem::path folder;
};

}  // namespace

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeOnceItLetsGo) {
    // The optional lets the test end the first lock by reset while the test goes on.
    std::optional<platform::DataFolderLock> first(std::in_place, folder);
    EXPECT_TRUE(first->held());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / platform::DataFolderLock::kFileName));
    // Every open of the lock file takes its own lock, so a second holder in this process is
    // refused just as another process is.
    try {
        platform::DataFolderLock second(folder);
        ADD_FAILURE() << "a second holder got the folder";
    } catch (const platform::DataFolderInUseError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos)
            << error.what();
    }
    first.reset();
    EXPECT_TRUE(platform::DataFolderLock(folder).held());
}

TEST_F(DataFolderLockTest, TheLockFileIsNeverListedAmongTheGameFiles) {
    const platform::DataFolderLock lock(folder);
    // The lock file and 5.png lie side by side, so the list shows that only the lock file is left
    // out.
    std::ofstream(folder / "5.png") << "png";
    platform::Log log(false);
    const platform::Files files(folder, log);
    EXPECT_EQ(files.listDataFolder(), std::vector<std::string>{"5.png"});
}

TEST_F(DataFolderLockTest, AFolderWhereNoLockFileCanBeOpenedIsHeldByNoOne) {
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file, not a folder";
    // Neither object throws, though both are alive at once: with no lock there is no conflict to
    // report.
    const platform::DataFolderLock first(folder);
    EXPECT_FALSE(first.held());
    EXPECT_FALSE(platform::DataFolderLock(folder).held());
}
