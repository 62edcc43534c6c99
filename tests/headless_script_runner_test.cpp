/*
 * Tests the automation script at two levels: parseScriptLine called directly, and the whole
 * headless program run as a child process. The process tests feed script lines through standard
 * input, a file or a FIFO, and judge the run by its exit code, its error output and the files it
 * leaves. A dump line is also their means of synchronising: once its JSON file appears, the lines
 * before it have been carried out and the test can send more input, a signal or the end of input.
 * Exit code 0 stands for a run that ended normally, 2 for refused input.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/script_command.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"
#include "support/picture_tiles.hpp"

namespace {

// A missing or incomplete file makes parse throw and fails the test, so callers first wait for the
// dump or for the end of the run.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(ScriptCommandTest, MalformedLinesNameTheirLine) {
    // Messages are matched as fragments, so the wording around them may change. The case with a
    // NUL gives its length, 10 bytes, because a string built from the bare literal would stop at
    // the NUL; its expected message is a raw string, since the control characters must come out as
    // visible escapes.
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
        {"import", "needs more arguments"},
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
    // The comment has to be dropped before the arguments are counted, or the words after "#" would
    // make this tile line malformed.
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

// An import line's last word is its detail when it is a whole number; the rest, spaces and
// all, is the file.
TEST(ScriptCommandTest, AnImportLineTakesItsDetailFromItsLastWord) {
    // The detail is taken only when a file name remains before it: "import 48" names the file 48,
    // while "import a.png -5" gives the file a.png and the detail -5, as the parser sets no lower
    // limit of zero. In "my cat.jpg   128" the spaces before the number belong to neither part.
    const struct {
        std::string line;
        std::string file;
        std::optional<int> detail;
    } cases[] = {
        {"import cat.jpg", "cat.jpg", std::nullopt},
        {"import cat.jpg 32", "cat.jpg", 32},
        {"import my cat.jpg   128  # the big one", "my cat.jpg", 128},
        {"import 2024 holiday.png", "2024 holiday.png", std::nullopt},
        {"import 48", "48", std::nullopt},
        {"import photo 12x", "photo 12x", std::nullopt},
        {"import a.png -5", "a.png", -5},
    };
    for (const auto& c : cases) {
        const auto command = platform::parseScriptLine(c.line, 1);
        ASSERT_TRUE(std::holds_alternative<platform::script::Import>(command)) << c.line;
        const auto& import = std::get<platform::script::Import>(command);
        EXPECT_EQ(import.file, c.file) << c.line;
        EXPECT_EQ(import.detail, c.detail) << c.line;
    }
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : folder(makeTempFolder("tilepaint-script")) {}
    ~ScriptRunnerTest() override { std::filesystem::remove_all(folder); }
    // "--script -" reads the script from standard input, and the data folder lies inside the
    // temporary one, so saves stay out of the user's own data and vanish with the fixture.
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
    // The dump comes last on purpose: when second.json appears, the screenshot before it is
    // already on disk and its size can be read.
    game.write("seconds 0.5\nscreenshot " + picture.string() + "\ndump " + second.string() + "\n");
    ASSERT_TRUE(waitForFile(second, 60)) << game.errors();
    // Half a second of script time is 30 frames, at 60 a second, on top of the 3 already run.
    EXPECT_EQ(readJson(second)["frame"], 33);
    EXPECT_GT(std::filesystem::file_size(picture), 100u);
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

TEST_F(ScriptRunnerTest, ASignalPausesTheAppForOneMoreFrameAndExitsCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ChildProcess game(headless());
        // The signal number in the name keeps the second round from taking the first round's dump
        // for its own and sending its signal too early.
        const auto ready = folder / ("ready-" + std::to_string(signal) + ".json");
        game.write("frames 2\ndump " + ready.string() + "\n");
        ASSERT_TRUE(waitForFile(ready, 60)) << game.errors();
        // The script's pipe stays open: the game waits for a line when the signal comes.
        game.sendSignal(signal);
        // Polls for at most 600 times 100 ms, about a minute. Running out of time is no failure
        // here; the checks on the output below report it.
        for (int wait = 0; wait < 600 && game.errors().find("app paused") == std::string::npos;
             ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The output is copied before wait() is called, so both messages must have been written in
        // answer to the signal while the test still held the pipe open.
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

// However the run ends at a point where a tile has been coloured but not yet saved, it pauses
// first and the tile is in the save file: at the end of a script file, when standard input
// closes, and on SIGTERM.
TEST_F(ScriptRunnerTest, EveryEndOfARunSavesTheOpenPicture) {
    const auto [x, y] = firstTileOf("Topcoloredimages/0");
    // Closes the instruction card, picks a colour and taps one tile. A tap takes two frames, down
    // and then up, so each is followed by enough frames to finish before the next step relies on
    // it.
    const std::string colourOneTile =
        "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n"
        "click Canvas/ColourBar/Buttons/Colour 1\nframes 2\n"
        "tile " +
        std::to_string(x) + " " + std::to_string(y) + "\nframes 2\n";
    // How a run on standard input ends once it has written its dump; none: the script is a file.
    const struct {
        const char* name;
        std::function<void(ChildProcess&)> end;
    } ends[] = {
        {"the script file ends", nullptr},
        {"standard input closes", [](ChildProcess& game) { game.closeInput(); }},
        {"SIGTERM", [](ChildProcess& game) { game.sendSignal(SIGTERM); }},
    };
    for (const auto& end : ends) {
        // Each ending gets its own folder, since a save left by an earlier one would hide a run
        // that saved nothing. The dump goes beside the data folder, not into it, so it is not
        // among the files checked there.
        const auto run = folder / end.name;
        const auto data = run / "data";
        std::filesystem::create_directories(run);
        const auto dump = run / "coloured.json";
        const std::string script = colourOneTile + "dump " + dump.string() + "\n";
        std::vector<std::string> arguments{"--headless", "--data-dir", data.string(),
                                           "--open",     "1/0",        "--script"};
        // An empty std::function tests as false and marks the case that runs from a script file.
        if (!end.end) {
            // The temporary stream is closed at the end of this statement, so the script is
            // completely written before the program starts.
            std::ofstream(run / "script.txt") << script;
            arguments.push_back((run / "script.txt").string());
            EXPECT_EQ(runToEnd(arguments, ""), 0) << end.name;
        } else {
            arguments.emplace_back("-");
            ChildProcess game(arguments);
            game.write(script);
            // The dump is the script's last line, so by now the tile is coloured and the ending
            // falls after that, not during startup.
            EXPECT_TRUE(waitForFile(dump, 60)) << game.errors();
            end.end(game);
            EXPECT_EQ(game.wait(), 0) << end.name << ": " << game.errors();
        }
        const nlohmann::json state = readJson(dump);
        const std::vector<SavedTile> coloured = colouredTiles(state);
        ASSERT_EQ(coloured.size(), 1u) << end.name;
        // An empty list of problems would also come back if nothing had been compared, so the
        // count has to show that something was.
        int checked = 0;
        EXPECT_EQ(checkDataFolder(data, {{openSaveFileName(state), coloured}}, &checked),
                  std::vector<std::string>{})
            << end.name;
        EXPECT_GT(checked, 0) << end.name;
    }
}

// A script is a regular file, a pipe or standard input, read a line of at most 64 KiB at a
// time; anything else is refused before a line is read, and a message quotes no more than 200
// characters of a line or of a word in it.
TEST_F(ScriptRunnerTest, ScriptInputIsBounded) {
    const auto socketPath = folder / "script.sock";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is enough to create the socket's file, which is what the program is pointed at;
    // nothing ever connects to it.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto fifo = folder / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto endless = folder / "endless.txt";  // a megabyte without a line break
    std::ofstream(endless) << std::string(1 << 20, 'f');

    const std::size_t limit = 64 * 1024;
    // Ten bytes under the limit, so the line passes the length check and is refused as an unknown
    // command instead, with a word long enough to need cutting.
    const std::string longWord(limit - 10, 'w');
    const struct {
        const char* name;
        std::string script;  // --script's argument
        std::string input;   // written to standard input (also read by a FIFO's writer)
        int exitCode;
        std::string message;  // empty: no script line is refused
    } cases[] = {
        {"a folder", folder.string(), "", 2, "it is a folder"},
        {"a device", "/dev/zero", "", 2, "it is a device"},
        {"a socket", socketPath.string(), "", 2, "it is a socket"},
        {"a missing file", (folder / "none").string(), "", 2, "No such file or directory"},
        {"a line of 64 KiB", "-", "frames 1\n#" + std::string(limit - 1, 'c') + "\nframes 1\n", 0,
         ""},
        {"a line one byte longer", "-",
         "frames 1\n# fine\n#" + std::string(limit, 'c') + "\nframes 1\n", 2,
         "script line 3: the line is longer than 64 KiB"},
        {"an endless line of NULs", "-", std::string(4 << 20, '\0'), 2,
         "script line 1: the line is longer than 64 KiB"},
        {"an endless file", endless.string(), "", 2,
         "script line 1: the line is longer than 64 KiB"},
        {"a long unknown command", "-", "frames 1\n" + longWord + "\n", 2,
         "script line 2: unknown command 'www"},
        {"a FIFO", fifo.string(), "", 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--headless", "--data-dir", (folder / "data").string(),
                                           "--script", c.script};
        ChildProcess game(arguments);
        game.write(c.input);
        if (c.script == fifo.string()) {
            // The program opens the FIFO for reading once it has started; a writer waits for it.
            int writer = -1;
            for (int tries = 0; writer < 0 && tries < 6000 && game.running(); ++tries) {
                // With O_NONBLOCK, opening a FIFO for writing fails until someone has it open for
                // reading, so this retries every 10 ms, for about a minute at most. A blocking
                // open would hang the test if the program exited without opening the FIFO, which
                // is also why the loop checks that it is running.
                writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_GE(writer, 0) << game.errors();
            const std::string script = "frames 2\n";
            // Closing the writer afterwards is what ends the script: the program reads end of file
            // and finishes with exit code 0.
            EXPECT_EQ(::write(writer, script.data(), script.size()),
                      static_cast<ssize_t>(script.size()));
            ::close(writer);
        }
        EXPECT_EQ(game.wait(), c.exitCode) << c.name << ": " << game.errors();
        const std::string errors = game.errors();
        // These runs are expected to succeed, so there is no message to look for, just the absence
        // of a complaint about a line.
        if (c.message.empty()) {
            EXPECT_EQ(errors.find("script line"), std::string::npos) << c.name << ": " << errors;
            continue;
        }
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        // The quotes hold at most 200 characters each (a NUL is written as 4).
        EXPECT_LT(errors.size(), 2000u) << c.name << ": " << errors.substr(0, 2000);
    }
    ::close(listening);
    // The quoted line and word are cut with a mark, the first characters kept.
    std::string errors;
    // The line is a single word, so one run shows both cuts: the quoted command and the quoted
    // line each keep 200 of the 65526 characters.
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", (folder / "data").string(), "--script", "-"},
                       longWord + "\n", &errors),
              2);
    EXPECT_NE(errors.find("unknown command '" + std::string(200, 'w') + "...'"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("(the line: \"" + std::string(200, 'w') + "...\")"), std::string::npos)
        << errors;
}

}  // namespace
