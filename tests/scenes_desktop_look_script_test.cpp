#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/game_driver.hpp"
#include "support/private_bus.hpp"
#include "support/temp_folder.hpp"

namespace {

constexpr const char* kUnknownLookLine = "the desktop's look is unknown: ";

// The game following the desktop's look, run headless in the folder.
class DesktopLookGame {
public:
    explicit DesktopLookGame(const std::filesystem::path& folder)
        : folder_(folder), game_(folder / "data", folder, {"--prefer", "theme=desktop"}) {}

    // Runs `frames` frames at a time until the snapshot satisfies `done` (null when it never
    // does in 20 s), with a screenshot of the last frame.
    nlohmann::json until(const std::function<bool(const nlohmann::json&)>& done, int frames = 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const std::string frame =
            "frames " + std::to_string(frames) + "\nscreenshot " + screenshot().string() + "\n";
        for (nlohmann::json state = game_.dump(frame, deadline); !state.is_null();
             state = game_.dump(frame, deadline)) {
            if (done(state)) {
                return state;
            }
        }
        return nullptr;
    }
    nlohmann::json untilDesktopSays(const std::string& look) {
        return until(
            [&look](const nlohmann::json& state) { return state["look"]["desktop"] == look; });
    }
    // The menu's background above the title in the last screenshot (green, 0 to 255).
    int background() const {
        std::ifstream in(screenshot(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return platform::decodePng(bytes, 3).bytes.at(1);
    }
    int finish() { return game_.finish(); }
    std::string errors() const { return game_.process().errors(); }

private:
    std::filesystem::path screenshot() const { return folder_ / "frame.png"; }

    std::filesystem::path folder_;
    mutable GameDriver game_;
};

int unknownLookLines(const nlohmann::json& state) {
    int count = 0;
    for (const nlohmann::json& line : state["log"]) {
        count += line.get<std::string>().starts_with(kUnknownLookLine) ? 1 : 0;
    }
    return count;
}

struct PortalCase {
    const char* name;
    bool withReadOne;   // false: an older portal that answers only Read
    int lightScheme;    // the light value the desktop switches to: 0 no preference, 2 light
    bool byRuntimeDir;  // the bus is found as $XDG_RUNTIME_DIR/bus, with no address set
};

class DesktopLookTest : public testing::TestWithParam<PortalCase> {};

// The real program following the desktop: the portal says dark and the night look shows,
// then the desktop switches to light while the game runs and the day look comes back.
TEST_P(DesktopLookTest, TheNightLookFollowsThePortalsColourSchemeWhileRunning) {
    const TempFolder folder("tilepaint-desktop-look");
    const PrivateBus bus(folder.path());
    const EnvironmentSetting address(
        "DBUS_SESSION_BUS_ADDRESS",
        GetParam().byRuntimeDir ? std::nullopt : std::optional<std::string>(bus.address()));
    const EnvironmentSetting runtime("XDG_RUNTIME_DIR", folder.path().string());
    FakePortal portal(folder.path(), 1, GetParam().withReadOne);
    DesktopLookGame game(folder.path());

    const nlohmann::json dark = game.untilDesktopSays("dark");
    ASSERT_FALSE(dark.is_null()) << game.errors();
    EXPECT_TRUE(dark["look"]["night"].get<bool>());
    EXPECT_EQ(dark["preferences"]["theme"], "desktop");
    EXPECT_LT(game.background(), 40);

    portal.change(GetParam().lightScheme);
    const nlohmann::json light = game.untilDesktopSays("light");
    ASSERT_FALSE(light.is_null()) << game.errors();
    EXPECT_FALSE(light["look"]["night"].get<bool>());
    EXPECT_GT(game.background(), 230);
    EXPECT_EQ(unknownLookLines(light), 0) << light["log"].dump();
    EXPECT_EQ(game.finish(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(Portals, DesktopLookTest,
                         testing::Values(PortalCase{"ReadOneThenNoPreference", true, 0, false},
                                         PortalCase{"OlderReadThenLight", false, 2, false},
                                         PortalCase{"BusInTheRuntimeFolder", true, 2, true}),
                         [](const testing::TestParamInfo<PortalCase>& info) {
                             return std::string(info.param.name);
                         });

struct UnknownCase {
    const char* name;
    bool bus;                            // a session bus of the test's own
    std::optional<int> portalScheme;     // a portal on that bus saying this colour scheme
    std::optional<std::string> address;  // DBUS_SESSION_BUS_ADDRESS, unless there is a bus
};

class DesktopLookUnknownTest : public testing::TestWithParam<UnknownCase> {};

// Without a session bus, with one but no portal on it, or with a portal saying a colour scheme
// it has no name for, following the desktop keeps the day look and says why in one log line,
// however long the game runs.
TEST_P(DesktopLookUnknownTest, StaysLightWithOneLogLine) {
    const TempFolder folder("tilepaint-desktop-look");
    std::optional<PrivateBus> bus;
    std::optional<FakePortal> portal;
    std::optional<std::string> address = GetParam().address;
    if (GetParam().bus) {
        bus.emplace(folder.path());
        address = bus->address();
    } else if (address) {
        address = "unix:path=" + (folder.path() / *address).string();
    }
    const EnvironmentSetting busAddress("DBUS_SESSION_BUS_ADDRESS", address);
    const EnvironmentSetting runtime("XDG_RUNTIME_DIR", folder.path().string());
    if (GetParam().portalScheme) {
        portal.emplace(folder.path(), *GetParam().portalScheme, true);
    }
    DesktopLookGame game(folder.path());

    ASSERT_FALSE(game.until([](const nlohmann::json& state) { return unknownLookLines(state) > 0; })
                     .is_null())
        << game.errors();
    const nlohmann::json later = game.until([](const nlohmann::json&) { return true; }, 120);
    ASSERT_FALSE(later.is_null()) << game.errors();
    EXPECT_EQ(later["look"]["desktop"], "unknown");
    EXPECT_FALSE(later["look"]["night"].get<bool>());
    EXPECT_GT(game.background(), 230);
    EXPECT_EQ(unknownLookLines(later), 1) << later["log"].dump();
    EXPECT_EQ(game.finish(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Unknown, DesktopLookUnknownTest,
    testing::Values(UnknownCase{"NoBusAtTheAddress", false, std::nullopt, "no-bus-here"},
                    UnknownCase{"NoAddressAndNoRuntimeBus", false, std::nullopt, std::nullopt},
                    UnknownCase{"BusWithoutPortal", true, std::nullopt, std::nullopt},
                    UnknownCase{"PortalWithAnUnnamedScheme", true, 7, std::nullopt}),
    [](const testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.name); });

}  // namespace
