#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/script_command.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(ScriptCommandTest, MalformedLinesNameTheirLine) {
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"fly away", "unknown command 'fly'"},
        {std::string("fl\0y\x1b away", 10), R"(unknown command 'fl\x00y\x1b')"},
        {"frames", "takes 1 argument"},
        {"frames -3", "0 or more"},
        {"frames 2.5", "not a number"},
        {"seconds inf", "not a"},
        {"touch down 1 x 5", "'x' is not a number"},
        {"touch sideways 1", "down, move or up"},
        {"key down home", "'down back'"},
        {"key home now", "takes 1 argument"},
        {"wheel 10 20", "takes 3 argument"},
        {"pause now", "takes 0 argument"},
    };
    for (const auto& c : cases) {
        try {
            platform::parseScriptLine(c.line, 7);
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const platform::ScriptError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("script line 7"), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.line << ": " << text;
        }
    }
    EXPECT_TRUE(std::holds_alternative<platform::script::Nothing>(
        platform::parseScriptLine("   # only a comment", 1)));
    const auto tap = platform::parseScriptLine("tile 3 4.5 # the eye", 1);
    ASSERT_TRUE(std::holds_alternative<platform::script::TapTile>(tap));
    EXPECT_EQ(std::get<platform::script::TapTile>(tap).world.y, 4.5f);
    const auto wheel = platform::parseScriptLine("wheel 10 20 -1.5", 1);
    ASSERT_TRUE(std::holds_alternative<platform::script::Wheel>(wheel));
    EXPECT_EQ(std::get<platform::script::Wheel>(wheel).position, (platform::Vec2{10, 20}));
    EXPECT_EQ(std::get<platform::script::Wheel>(wheel).steps, -1.5f);
    const auto home = platform::parseScriptLine("key home", 1);
    ASSERT_TRUE(std::holds_alternative<platform::script::KeyPress>(home));
    EXPECT_EQ(std::get<platform::script::KeyPress>(home).key, platform::script::PressedKey::Home);
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : folder(makeTempFolder("tilepaint-script")) {}
    ~ScriptRunnerTest() override { std::filesystem::remove_all(folder); }
    std::vector<std::string> headless() const {
        return {"--headless", "--data-dir", (folder / "data").string(), "--script", "-"};
    }
    std::filesystem::path folder;
};

TEST_F(ScriptRunnerTest, StandardInputIsCarriedOutLineByLine) {
    ChildProcess game(headless());
    const auto first = folder / "first.json";
    game.write("frames 3\ndump " + first.string() + "\n");
    ASSERT_TRUE(waitForFile(first, 60)) << game.errors();
    // The game is still running, waiting for the next line.
    const nlohmann::json state = readJson(first);
    EXPECT_EQ(state["frame"], 3);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_TRUE(state["settings"].is_object());
    EXPECT_TRUE(state["buttons"].is_array());
    EXPECT_TRUE(state.contains("colouring"));

    const auto second = folder / "second.json";
    const auto picture = folder / "shot.png";
    game.write("seconds 0.5\nscreenshot " + picture.string() + "\ndump " + second.string() + "\n");
    ASSERT_TRUE(waitForFile(second, 60)) << game.errors();
    EXPECT_EQ(readJson(second)["frame"], 33);
    EXPECT_GT(std::filesystem::file_size(picture), 100u);
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

TEST_F(ScriptRunnerTest, ASignalPausesTheAppForOneMoreFrameAndExitsCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ChildProcess game(headless());
        const auto ready = folder / ("ready-" + std::to_string(signal) + ".json");
        game.write("frames 2\ndump " + ready.string() + "\n");
        ASSERT_TRUE(waitForFile(ready, 60)) << game.errors();
        // The script's pipe stays open: the game waits for a line when the signal comes.
        game.sendSignal(signal);
        for (int wait = 0; wait < 600 && game.errors().find("app paused") == std::string::npos;
             ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string errors = game.errors();
        EXPECT_NE(errors.find("stopping on signal " + std::to_string(signal)), std::string::npos)
            << errors;
        EXPECT_NE(errors.find("app paused"), std::string::npos) << errors;
        EXPECT_EQ(game.wait(), 0) << game.errors();
    }
}

TEST_F(ScriptRunnerTest, BadInputStopsWithExitCodeTwo) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char* message;
    } cases[] = {
        {headless(), "frames 1\nfly away\nframes 1\n", "script line 2: unknown command 'fly'"},
        {headless(), "click Nowhere/Button\n", "script line 1: no button at 'Nowhere/Button'"},
        {{"--bogus"}, "", "unknown option '--bogus'"},
        {{"--headless"}, "", "--headless needs --script"},
        {{"--screen", "wide", "--headless", "--script", "-"}, "", "WIDTHxHEIGHT"},
        {{"--assets", "/nonexistent-assets", "--headless", "--script", "-"},
         "",
         "no assets folder"},
    };
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(runToEnd(c.arguments, c.input, &errors), 2) << c.message;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

}  // namespace
