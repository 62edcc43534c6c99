#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/scoped_variable.hpp"

// Where the real program puts its files and preferences from the XDG variables (an empty or
// relative value is ignored, a valid one followed), and the pictures folder's leftovers of cut
// writes, removed at start-up as the data folder's are.

namespace {

namespace fs = std::filesystem;

// The working folder of the programs a test starts, put back afterwards.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
    ~ScopedWorkingFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

class XdgFoldersTest : public ::testing::Test {
protected:
    XdgFoldersTest() : folder_(makeTempFolder("tilepaint-xdg")), work_(folder_ / "work") {
        fs::create_directories(work_);
        fs::create_directories(folder_ / "home");
    }
    ~XdgFoldersTest() override { fs::remove_all(folder_); }

    // The folders the runs use are the test's own unless a test sets them.
    const ScopedVariable configHome_{"XDG_CONFIG_HOME", std::nullopt};
    const ScopedVariable dataHome_{"XDG_DATA_HOME", std::nullopt};

    // Runs the game headless from the working folder with these arguments and script; its
    // exit code, its errors in `errors`.
    int run(const std::vector<std::string>& arguments, const std::string& script,
            std::string& errors) {
        const ScopedVariable home("HOME", (folder_ / "home").string());
        const ScopedWorkingFolder working(work_);
        std::vector<std::string> all{"--headless", "--script", "-"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runToEnd(all, script, &errors);
    }

    fs::path folder_;
    fs::path work_;
};

struct FolderCase {
    const char* name;
    std::optional<std::string> value;  // "/" stands for the folder "xdg" under the test's
    const char* expected;              // where the files go, under the test's folder
};

class XdgVariableTest : public XdgFoldersTest, public ::testing::WithParamInterface<FolderCase> {
protected:
    std::optional<std::string> value() const {
        const std::optional<std::string>& value = GetParam().value;
        return value == "/" ? std::optional<std::string>((folder_ / "xdg").string()) : value;
    }
};

// The four kinds of value: unset, empty and relative ones put the files where the default does,
// an absolute one under it.
auto folderCases(const char* byDefault) {
    return ::testing::Values(
        FolderCase{"Unset", std::nullopt, byDefault}, FolderCase{"Empty", "", byDefault},
        FolderCase{"Relative", "xdg", byDefault}, FolderCase{"Absolute", "/", "xdg/tilepaint"});
}

std::string caseName(const ::testing::TestParamInfo<FolderCase>& info) {
    return info.param.name;
}

using XdgDataHomeTest = XdgVariableTest;
using XdgConfigHomeTest = XdgVariableTest;
using XdgPicturesDirTest = XdgVariableTest;

TEST_P(XdgDataHomeTest, TheDataFolderIsTheDefaultUnlessTheValueIsAnAbsolutePath) {
    const FolderCase& tried = GetParam();
    const ScopedVariable dataHome("XDG_DATA_HOME", value());
    std::string errors;
    ASSERT_EQ(run({}, "frames 2\n", errors), 0) << errors;
    EXPECT_TRUE(fs::is_regular_file(folder_ / tried.expected / "settings.json")) << errors;
    EXPECT_TRUE(fs::is_empty(work_)) << "files went under the working folder";
}

INSTANTIATE_TEST_SUITE_P(Values, XdgDataHomeTest, folderCases("home/.local/share/tilepaint"),
                         caseName);

TEST_P(XdgConfigHomeTest, PreferencesGoToTheDefaultUnlessTheValueIsAnAbsolutePath) {
    const FolderCase& tried = GetParam();
    const ScopedVariable configHome("XDG_CONFIG_HOME", value());
    std::string errors;
    ASSERT_EQ(run({"--prefer", "theme=night"}, "frames 2\n", errors), 0) << errors;
    std::ifstream kept(folder_ / tried.expected / "preferences.json");
    const std::string text((std::istreambuf_iterator<char>(kept)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"night\""), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder_ / "home/.local/share/tilepaint/preferences.json"))
        << "preferences went into the data folder";
    EXPECT_TRUE(fs::is_empty(work_)) << "files went under the working folder";
}

INSTANTIATE_TEST_SUITE_P(Values, XdgConfigHomeTest, folderCases("home/.config/tilepaint"),
                         caseName);

TEST_P(XdgPicturesDirTest, ASharedScreenshotGoesToTheDefaultUnlessTheValueIsAnAbsolutePath) {
    const FolderCase& tried = GetParam();
    const ScopedVariable pictures("XDG_PICTURES_DIR", value());
    std::string errors;
    ASSERT_EQ(run({"--data-dir", (folder_ / "data").string(), "--open", "1/0", "--dt", "0.05"},
                  "seconds 3\nclick Canvas/Instruction/Card/Ok\nframes 2\n"
                  "click Canvas/Controls/Capture\nseconds 1\n"
                  "click Canvas/SharePanel/Controls/Share\nseconds 1\n",
                  errors),
              0)
        << errors;
    const fs::path expected = folder_ / tried.expected;
    ASSERT_TRUE(fs::is_directory(expected)) << errors;
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(expected)) {
        copies.push_back(entry.path());
    }
    ASSERT_EQ(copies.size(), 1u) << errors;
    EXPECT_EQ(copies[0].extension(), ".png");
    EXPECT_NE(errors.find("xdg-open " + copies[0].string()), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_empty(work_)) << "the copy went under the working folder";
}

INSTANTIATE_TEST_SUITE_P(Values, XdgPicturesDirTest, folderCases("data/Pictures/tilepaint"),
                         caseName);

TEST_F(XdgFoldersTest, LeftoversOfCutWritesInThePicturesFolderAreRemovedOnceTheirWriterIsGone) {
    const fs::path pictures = folder_ / "data" / "Pictures" / "tilepaint";
    fs::create_directories(pictures);
    const std::string ended = std::to_string(endedProcessId());
    // The export, the screenshot's copy and the share's copy all write there atomically.
    const std::vector<std::string> leftovers{".replay-1-0.gif.tmp-" + ended + "-0",
                                             ".2026-12-25-184046.png.tmp-" + ended + "-3"};
    const std::vector<std::string> kept{
        ".shot.png.tmp-" + std::to_string(::getpid()) + "-0",  // its writer still runs
        "2026-12-25-184046.png", "replay.gif"};
    for (const auto& names : {leftovers, kept}) {
        for (const auto& name : names) {
            std::ofstream(pictures / name) << "cut";
        }
    }
    std::string errors;
    ASSERT_EQ(run({"--data-dir", (folder_ / "data").string()}, "frames 2\n", errors), 0) << errors;
    EXPECT_NE(
        errors.find("removed 2 temporary file(s) of writes cut short from " + pictures.string()),
        std::string::npos)
        << errors;
    for (const auto& name : leftovers) {
        EXPECT_FALSE(fs::exists(pictures / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(pictures / name)) << name;
    }
}

}  // namespace
