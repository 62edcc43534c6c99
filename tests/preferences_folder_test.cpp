/*
 * Starts a PreferencesStore on a configuration folder together with an older data folder, then
 * looks at the choices it gives, at both files and at the log. Each test puts files in place by
 * hand to stand for the state an earlier run left behind. Two different choices serve as markers,
 * so that what is read shows which file won.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "preferences/preferences.hpp"
#include "support/temp_folder.hpp"

// The preferences file moving from the data folder, where earlier versions kept it, into the
// configuration folder: once, and so that a move cut at any point loses no choice.

namespace {

namespace fs = std::filesystem;

// The spacing and the line end matter: the moved file is compared with this text byte for byte.
constexpr const char* kNight = "{\"autoAdvance\": false, \"theme\": \"night\"}\n";
constexpr const char* kLight = "{\"autoAdvance\": true, \"theme\": \"light\"}\n";
const Preferences kNightChoices{false, ThemeChoice::night};

class PreferencesFolderTest : public ::testing::Test {
protected:
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read(const fs::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    // The order of these members counts: the paths are built from temp_, and both Files take the
    // folders and the log declared above them.
    TempFolder temp_{"tilepaint-preferences-folder"};
    const fs::path dataFolder_ = temp_.path() / "data";
    const fs::path configFolder_ = temp_.path() / "config";
    const fs::path oldFile_ = dataFolder_ / "preferences.json";
    const fs::path newFile_ = configFolder_ / "preferences.json";
    platform::Log log_{false};
    platform::Files data_{dataFolder_, log_};
    platform::Files config_{configFolder_, log_};
};

TEST_F(PreferencesFolderTest, TheDataFoldersFileMovesOnceIntoTheConfigurationFolder) {
    write(oldFile_, kNight);
    // This store is a temporary and gone after the line, so the one opened below has to find
    // everything on disk.
    EXPECT_EQ(PreferencesStore(config_, log_, &data_).get(), kNightChoices);
    EXPECT_EQ(read(newFile_), kNight) << "moved as it was";
    EXPECT_FALSE(fs::exists(oldFile_));
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0],
              "moved the preferences from " + oldFile_.string() + " to " + newFile_.string());

    // Still given the data folder, yet it finds nothing left to move and adds no second line to
    // the log.
    PreferencesStore again(config_, log_, &data_);
    EXPECT_EQ(again.get(), kNightChoices);
    again.set({true, ThemeChoice::light});
    EXPECT_EQ(read(newFile_).find("night"), std::string::npos);
    EXPECT_FALSE(fs::exists(oldFile_)) << "a change is written to the new place only";
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(PreferencesFolderTest, AMoveCutAfterItsCopyIsFinishedWithTheCopysChoices) {
    // The old file says light and the new one night, so getting night proves that the copy is
    // preferred and not overwritten by the older file.
    write(oldFile_, kLight);
    write(newFile_, kNight);  // the copy was made (and since changed); the old file not removed
    EXPECT_EQ(PreferencesStore(config_, log_, &data_).get(), kNightChoices);
    EXPECT_FALSE(fs::exists(oldFile_));
    EXPECT_EQ(read(newFile_), kNight);
}

TEST_F(PreferencesFolderTest, AConfigurationFolderThatTakesNoFilesLeavesTheOldFileInPlace) {
    const fs::path blocked = temp_.path() / "blocked";
    // A plain file holds the name, so no folder can be made there and Files falls back to memory.
    // The assertion below makes sure of that before the rest relies on it.
    write(blocked, "a file where the folder would be");
    platform::Files readOnly(blocked, log_);
    ASSERT_TRUE(readOnly.inMemory());
    write(oldFile_, kNight);
    // The old choices are still used, but a copy that lives in memory ends with the program, so
    // the old file has to stay.
    EXPECT_EQ(PreferencesStore(readOnly, log_, &data_).get(), kNightChoices);
    EXPECT_EQ(read(oldFile_), kNight) << "read again at the next start";
}

TEST_F(PreferencesFolderTest, WithoutAnOldFileTheNewPlaceStartsWithTheDefaults) {
    EXPECT_EQ(PreferencesStore(config_, log_, &data_).get(), Preferences{});
    // Reading the defaults creates no file.
    EXPECT_FALSE(fs::exists(newFile_));
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
