#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/scoped_variable.hpp"

namespace {

namespace fs = std::filesystem;

// The program copied into an installed layout: PREFIX/bin/tilepaint, its assets at the
// package's place relative to bin/.
class InstalledLayoutTest : public ::testing::Test {
protected:
    InstalledLayoutTest() : prefix(makeTempFolder("tilepaint-install")) {
        fs::create_directories(prefix / "bin");
        fs::copy_file(TILEPAINT_EXE, program());
        assets = (prefix / "bin" / TILEPAINT_INSTALLED_ASSETS).lexically_normal();
        fs::create_directories(assets);
    }
    ~InstalledLayoutTest() override { fs::remove_all(prefix); }

    fs::path program() const { return prefix / "bin" / "tilepaint"; }
    void linkAssets(const std::string& name) const {
        fs::create_directory_symlink(fs::path(TILEPAINT_ASSETS) / name, assets / name);
    }
    // Opens the first picture headless through the menu and returns the snapshot a second later,
    // once its batch has loaded and the picture is built, or nothing when the run failed (its
    // errors in `errors`).
    std::optional<nlohmann::json> openFirstPicture(std::vector<std::string> arguments,
                                                   std::string& errors) const {
        const fs::path dump = prefix / "state.json";
        arguments.insert(arguments.end(), {"--headless", "--open", "1/0", "--script", "-"});
        ChildProcess game(arguments, program());
        game.write("seconds 1\ndump " + dump.string() + "\n");
        const int code = game.wait();
        errors = game.errors();
        if (code != 0 || !fs::exists(dump)) {
            return std::nullopt;
        }
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    }

    fs::path prefix;
    fs::path assets;
};

TEST_F(InstalledLayoutTest, AnInstalledProgramFindsItsAssetsWithoutBeingTold) {
    for (const char* name : {"Resources", "fonts", "ui"}) {
        linkAssets(name);
    }
    std::string errors;
    const auto state = openFirstPicture({"--data-dir", (prefix / "data").string()}, errors);
    ASSERT_TRUE(state) << errors;
    EXPECT_EQ((*state)["scene"], 1);
    EXPECT_EQ((*state)["manager"]["levelNo"], 0);
    EXPECT_FALSE((*state)["colouring"]["tiles"].empty());
}

TEST_F(InstalledLayoutTest, TheInstalledAssetsAreReadAndTheCommandLineWins) {
    // Installed assets without their fonts: the program names the installed folder.
    linkAssets("Resources");
    linkAssets("ui");
    const std::vector<std::string> data = {"--data-dir", (prefix / "data").string()};
    std::string errors;
    EXPECT_FALSE(openFirstPicture(data, errors));
    EXPECT_NE(errors.find((assets / "fonts").string()), std::string::npos) << errors;

    std::vector<std::string> told = data;
    told.insert(told.end(), {"--assets", TILEPAINT_ASSETS});
    EXPECT_TRUE(openFirstPicture(told, errors)) << errors;
}

TEST_F(InstalledLayoutTest, TheDataFolderFollowsXdgDataHome) {
    for (const char* name : {"Resources", "fonts", "ui"}) {
        linkAssets(name);
    }
    const fs::path dataHome = prefix / "xdg-data";
    const ScopedVariable data("XDG_DATA_HOME", dataHome.string());
    // The preferences' folder too, so the run makes nothing in the user's own.
    const ScopedVariable config("XDG_CONFIG_HOME", (prefix / "xdg-config").string());
    ChildProcess game({"--headless", "--open", "1/0", "--script", "-"}, program());
    game.write("frames 5\npause\nframes 2\n");
    const int code = game.wait();
    ASSERT_EQ(code, 0) << game.errors();
    const fs::path folder = dataHome / "tilepaint";
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::is_empty(folder)) << "pausing saves the picture's progress there";
}

}  // namespace
