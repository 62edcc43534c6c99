// The real program ended by a closed terminal, or left with no reader of its standard error,
// in the middle of a picture: it must still save the tiles coloured so far and exit 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"

namespace {

using ErrorOutput = ChildProcess::ErrorOutput;

// Waits for the program to end by itself, with its script still open, so that the end of the
// script cannot be what ended it.
bool endsWithin(ChildProcess& process, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (process.running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(SignalsTest, AHangUpOrAGoneReaderOfTheLogStillSavesThePicture) {
    const struct {
        const char* name;
        int signal;  // 0: the app is paused and resumed, then the script ends
        ErrorOutput errors;
    } cases[] = {
        {"a hang-up", SIGHUP, ErrorOutput::file},
        {"a hang-up with no reader of the log", SIGHUP, ErrorOutput::closedPipe},
        {"SIGTERM with no reader of the log", SIGTERM, ErrorOutput::closedPipe},
        {"a pause with no reader of the log", 0, ErrorOutput::closedPipe},
    };
    const std::filesystem::path folder = makeTempFolder("tilepaint-signals");
    std::filesystem::create_directories(folder / "dumps");
    const std::string ended = std::to_string(endedProcessId());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = folder / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // A write cut short by an earlier run: its removal is a log line before any other.
        std::ofstream(data / (".settings.json.tmp-" + ended + "-0")) << "{";
        const auto deadline = GameDriver::Clock::now() + std::chrono::seconds(120);

        GameDriver game(data, folder / "dumps", {}, c.errors);
        nlohmann::json state = game.openPicture(1, 0, deadline);
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        state = game.colourTiles(state, 5, deadline);
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        const std::vector<SavedTile> coloured = colouredTiles(state);
        ASSERT_FALSE(coloured.empty());
        if (c.signal != 0) {
            game.process().sendSignal(c.signal);
            ASSERT_TRUE(endsWithin(game.process(), std::chrono::seconds(60)));
        } else {
            ASSERT_FALSE(game.pauseAndResume(deadline).is_null());
        }

        EXPECT_EQ(game.finish(), 0) << game.process().errors();
        EXPECT_EQ(checkDataFolder(data, {{openSaveFileName(state), coloured}}),
                  std::vector<std::string>{});
        if (c.errors == ErrorOutput::file) {
            EXPECT_NE(
                game.process().errors().find("stopping on signal " + std::to_string(c.signal)),
                std::string::npos)
                << game.process().errors();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
