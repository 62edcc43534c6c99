/*
 * Runs the real game by script and presses "+" in the Mine catalogue, with a portal that returns
 * an image and with nothing to open a chooser. Each test prepares its bus and environment before
 * it constructs the game, so that the program starts with them in place. It then polls snapshots
 * until the outcome shows, checks that snapshot and ends the game through finish(), which must
 * return 0. The tests share the polling helper, and each has a temporary folder for its files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/game_driver.hpp"
#include "support/private_bus.hpp"
#include "support/temp_folder.hpp"

namespace {

// The Mine catalogue's "+", in the real program, as the desktop's file chooser answers it or
// as none does.
class AddPictureScriptTest : public ::testing::Test {
protected:
    // Advances the game six frames per dump and returns the first state that done accepts. It
    // gives a null state when a dump comes back null, so callers assert on that before they read
    // any key.
    nlohmann::json untilState(GameDriver& game,
                              const std::function<bool(const nlohmann::json&)>& done) {
        // Fixed once and handed to each dump, so the 20 seconds bound the whole wait and not a
        // single step.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (nlohmann::json state = game.dump("frames 6\n", deadline); !state.is_null();
             state = game.dump("frames 6\n", deadline)) {
            if (done(state)) {
                return state;
            }
        }
        return nullptr;
    }

    // A fixture member outlives the locals of the test body, so the game, portal and bus are gone
    // before the folder is destroyed.
    const TempFolder folder{"tilepaint-add-picture"};
};

bool saysToDrop(const nlohmann::json& state) {
    const nlohmann::json& texts = state["texts"];
    return std::any_of(texts.begin(), texts.end(), [](const nlohmann::json& text) {
        return text["text"] == "Drop an image on the window to add it";
    });
}

// The file the player picks has a space in its name, which the portal's URI escapes.
TEST_F(AddPictureScriptTest, TheChosenImageWaitsForItsDetailThenJoinsMine) {
    const std::filesystem::path photo = folder.path() / "fox photo.png";
    std::filesystem::copy_file(TILEPAINT_ASSETS "/Resources/coloredimages1/400.png", photo);
    // Only the file name is escaped here, so the folder's path must need no escaping. The test
    // later expects the plain path with its space, which holds only if the game decodes %20.
    const std::string uri = "file://" + (folder.path() / "fox%20photo.png").string();
    const PrivateBus bus(folder.path());
    const EnvironmentSetting address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const FakePortal portal(folder.path(), 0, true, {uri});
    GameDriver game(folder.path() / "data", folder.path());
    game.dump(
        "seconds 1\nclick Menu/Catalogue/Categories/Mine\nframes 2\n"
        "click Menu/Catalogue/Pictures 5/Add\n");
    const nlohmann::json asked = untilState(game, [&](const nlohmann::json& state) {
        return state["detailPicker"]["asking"] == photo.string();
    });
    ASSERT_FALSE(asked.is_null()) << game.process().errors();
    EXPECT_FALSE(saysToDrop(asked));
    const nlohmann::json made = game.dump("click Menu/DetailPicker/Card/Detail 48\nframes 2\n");
    // The whole list is compared, so a second entry or an additional field fails too. The outer
    // braces make an array that holds one object.
    EXPECT_EQ(made["catalogue"]["mine"]["pictures"],
              (nlohmann::json{{{"number", 1}, {"detail", 48}, {"sourceName", "fox photo.png"}}}));
    EXPECT_EQ(game.finish(), 0) << game.process().errors();
}

struct NoChooserCase {
    const char* name;
    bool bus;  // a session bus of the test's own, without a portal; else no bus at all
};

class AddPictureWithoutChooserTest : public AddPictureScriptTest,
                                     public ::testing::WithParamInterface<NoChooserCase> {};

// Without a bus, or with one that has no portal, "+" says to drop an image on the window.
TEST_P(AddPictureWithoutChooserTest, SaysToDropAnImage) {
    // Optional and declared outside the branch, so that a bus started there keeps running until
    // the test ends.
    std::optional<PrivateBus> bus;
    std::optional<std::string> address;
    if (GetParam().bus) {
        bus.emplace(folder.path());
        address = bus->address();
    }
    const EnvironmentSetting busAddress("DBUS_SESSION_BUS_ADDRESS", address);
    // A bus can also be found as $XDG_RUNTIME_DIR/bus, so without this the case with no address
    // could reach the bus of the desktop that runs the tests.
    const EnvironmentSetting runtime("XDG_RUNTIME_DIR", folder.path().string());
    GameDriver game(folder.path() / "data", folder.path());
    game.dump(
        "seconds 1\nclick Menu/Catalogue/Categories/Mine\nframes 2\n"
        "click Menu/Catalogue/Pictures 5/Add\n");
    const nlohmann::json told = untilState(game, saysToDrop);
    ASSERT_FALSE(told.is_null()) << game.process().errors();
    const nlohmann::json& lines = told["log"];
    // Exactly one line must carry this prefix; what follows it may differ between the two cases.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const nlohmann::json& line) {
                                return line.get<std::string>().starts_with(
                                    "the desktop's file chooser did not open: ");
                            }),
              1)
        << lines.dump();
    EXPECT_EQ(told["detailPicker"]["asking"], nullptr);
    EXPECT_EQ(game.finish(), 0) << game.process().errors();
}

// The case's name ends the test's name, as in SaysToDropAnImage/NoSessionBus, so it must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Desktops, AddPictureWithoutChooserTest,
                         ::testing::Values(NoChooserCase{"NoSessionBus", false},
                                           NoChooserCase{"BusWithoutPortal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
