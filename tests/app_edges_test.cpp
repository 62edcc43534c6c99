// The real program against odd files, scripts and options: each case checks the exit code,
// the message, and that nothing outside the game's own files changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/folder_state.hpp"
#include "support/raw_png.hpp"

namespace {

using Path = std::filesystem::path;

// A file that cannot be opened gives an empty vector rather than an error, since a failed stream's
// iterator equals the end iterator at once.
std::vector<std::uint8_t> readBytes(const Path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or replaces what it holds. The temporary stream closes at the end of the
// statement, so the bytes are written out before the next line starts a program that reads them.
// Opening follows links, so a linked target would be the file that changes.
void writeText(const Path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

void writeBytes(const Path& file, const std::vector<std::uint8_t>& bytes) {
    writeText(file, std::string(bytes.begin(), bytes.end()));
}

// Every occurrence of `from` in text replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains `from` is
    // not replaced again. `from` must not be empty: an empty match is found at every step and the
    // loop would not end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A value of arrays nested `depth` deep: 70,000 levels take 140 KB.
std::string nestedArrays(std::size_t depth) {
    // A depth of 2 gives "[[]]".
    return std::string(depth, '[') + std::string(depth, ']');
}

// The first picture as a save file of another PNG kind, with every tile coloured.
std::vector<std::uint8_t> colouredFirstPicture(bool interlaced, std::uint8_t depth) {
    // Three channels per pixel are asked for because the samples go out again under a truecolour
    // header.
    const platform::PixelBuffer pixels =
        platform::decodePng(readBytes(TILEPAINT_ASSETS "/Resources/Topcoloredimages/0.png"), 3);
    std::vector<std::uint8_t> raw;
    for (const std::uint8_t sample : pixels.bytes) {
        raw.push_back(sample);
        // PNG stores a 16-bit sample as two bytes. Writing the 8-bit value twice multiplies it by
        // 257, so 0x80 becomes 0x8080 and 255 becomes 65535: the same colour at full range,
        // whichever byte comes first.
        if (depth == 16) {
            raw.push_back(sample);
        }
    }
    return encodeRaw(pngHeader(static_cast<std::uint32_t>(pixels.width),
                               static_cast<std::uint32_t>(pixels.height), depth,
                               SPNG_COLOR_TYPE_TRUECOLOR, interlaced),
                     raw);
}

// Gives each test a temporary folder of its own. The data folder inside it is only named here, not
// created, so a test can tell whether the program made it. The constructor fills `outside` and
// records its state; tests compare that record with a fresh one after a run.
class EdgesTest : public ::testing::Test {
protected:
    EdgesTest()
        : folder(makeTempFolder("tilepaint-edges")),
          data(folder / "data"),
          outside(folder / "outside"),
          state(folder / "state.json") {
        // What is not the game's: a file, a link to it, a FIFO and a folder.
        std::filesystem::create_directories(outside / "a-folder");
        writeText(outside / "notes.txt", "someone else's");
        std::filesystem::create_symlink(outside / "notes.txt", outside / "link");
        ::mkfifo((outside / "fifo").c_str(), 0644);
        // Taken last: anything put into `outside` after this would count as a change made by the
        // program.
        before = folderState(outside);
    }
    // remove_all deletes a symbolic link itself and never what it points to, so the links to the
    // real assets, /dev/zero and notes.txt are harmless here.
    ~EdgesTest() override { std::filesystem::remove_all(folder); }

    // Builds the argument list of one run, with a case's own options placed before the script.
    // With "-" the script is the text the test sends to the program; otherwise it is a path.
    std::vector<std::string> headless(const std::vector<std::string>& more = {},
                                      const std::string& script = "-") const {
        std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        arguments.insert(arguments.end(), {"--script", script});
        return arguments;
    }
    // Paths in a case's text: OUT is the folder that is not the game's, TOP the test's own.
    std::string withPaths(const std::string& text) const {
        // This is plain substring replacement, so a script or message must not contain the
        // capitals OUT or TOP for another purpose.
        return replaced(replaced(text, "OUT", outside.string()), "TOP", folder.string());
    }
    // Reads what the last `dump` to state.json wrote. A missing or empty file makes the parse
    // throw too, which fails the test.
    nlohmann::json snapshot() const {
        std::ifstream in(state, std::ios::binary);
        return nlohmann::json::parse(in);  // throws on bytes that are not UTF-8
    }

    // Members are initialised in this order, and the three paths below are built from `folder`, so
    // it has to stay first.
    Path folder;
    Path data;
    Path outside;
    Path state;
    std::map<std::string, std::string> before;
};

// Each case spoils one thing in a new data folder, runs the program to its end and reads the
// dumped snapshot. The run must still exit with 0, log at most one line and leave `outside` as it
// was.
TEST_F(EdgesTest, OddDataFilesFallBackWithOneLogLineNamingThemAndWhy) {
    // The temporary file's name carries a process id. One that has already ended stands for a
    // writer that is gone and cannot finish its file.
    const std::string ended = std::to_string(endedProcessId());
    const struct {
        const char* name;
        // A std::function, not a plain function pointer, because some cases capture `ended` or
        // `outside`.
        std::function<void(const Path&)> prepare;
        const char* file;    // the file the case is about; empty for the data folder itself
        const char* reason;  // in the log line; nullptr when nothing is logged
        bool restored;       // the save file's progress shows
    } cases[] = {
        {"a temporary file of a write cut short",
         [&](const Path& d) { writeText(d / (".settings.json.tmp-" + ended + "-0"), "{"); }, "",
         "removed 1 temporary file(s)", false},
        // The snapshot is parsed as strict JSON: bytes that are not UTF-8 would fail it.
        {"a file whose name is not UTF-8",
         [](const Path& d) { writeText(d / "\xff\xfe.png", "x"); }, "", nullptr, false},
        {"a save file that is a folder",
         [](const Path& d) { std::filesystem::create_directory(d / "0.png"); }, "0.png",
         "it is a folder", false},
        {"a save file that is a FIFO", [](const Path& d) { ::mkfifo((d / "0.png").c_str(), 0644); },
         "0.png", "it is a FIFO", false},
        {"a save file linked out of the data folder",
         [&](const Path& d) {
             std::filesystem::create_symlink(outside / "notes.txt", d / "0.png");
         },
         "0.png", "out of the data folder", false},
        {"a dangling save file link",
         [](const Path& d) { std::filesystem::create_symlink("gone.png", d / "0.png"); }, "0.png",
         "leads nowhere", false},
        {"a sparse save file of 2 TB",
         [](const Path& d) {
             // resize_file needs an existing file, so an empty one is made first. Growing it
             // leaves a hole that takes no disk space, and the shift is done in uintmax_t because
             // 2 << 40 does not fit an int.
             std::ofstream(d / "0.png").close();
             std::filesystem::resize_file(d / "0.png", std::uintmax_t{2} << 40);
         },
         "0.png", "more than the 1048576", false},
        {"a 16-bit save file",
         [](const Path& d) { writeBytes(d / "0.png", colouredFirstPicture(false, 16)); }, "0.png",
         nullptr, true},
        {"an interlaced save file",
         [](const Path& d) { writeBytes(d / "0.png", colouredFirstPicture(true, 8)); }, "0.png",
         nullptr, true},
        {"a settings file that is a FIFO",
         [](const Path& d) { ::mkfifo((d / "settings.json").c_str(), 0644); }, "settings.json",
         "it is a FIFO", false},
        {"a settings file linked to /dev/zero",
         [](const Path& d) { std::filesystem::create_symlink("/dev/zero", d / "settings.json"); },
         "settings.json", "out of the data folder", false},
        {"a settings file link in a loop",
         [](const Path& d) {
             // The relative target is looked up in the link's own folder, so the link leads to
             // itself.
             std::filesystem::create_symlink("settings.json", d / "settings.json");
         },
         "settings.json", "in a loop", false},
        {"a settings file holding a key twice",
         [](const Path& d) { writeText(d / "settings.json", R"({"rateus": 1, "rateus": 0})"); },
         "settings.json", "appears twice", false},
        {"a settings file with a byte-order mark",
         [](const Path& d) { writeText(d / "settings.json", "\xEF\xBB\xBF{\"rateus\": 1}"); },
         "settings.json", "byte-order mark", false},
        {"a settings file with a flipped bit",
         [](const Path& d) { writeText(d / "settings.json", "{\"ra\xf4tus\": 1}"); },
         "settings.json", "parse error", false},
        {"a settings file nested 70,000 deep",
         [](const Path& d) {
             // The 140,000 brackets stay well below the 1,048,576 limit named in the sparse-file
             // cases, so it is the depth that gets refused and not the size.
             writeText(d / "settings.json", "{\"rateus\": " + nestedArrays(70000) + "}");
         },
         "settings.json", "deeper than 16 levels", false},
        {"a preferences file nested 70,000 deep",
         [](const Path& d) {
             writeText(d / "preferences.json", "{\"theme\": " + nestedArrays(70000) + "}");
         },
         "preferences.json", "deeper than 16 levels", false},
        {"a settings key holding a NUL",
         [](const Path& d) { writeText(d / "settings.json", R"({"rate\u0000us": true})"); },
         "settings.json", R"(the value of "rate\x00us" is true,)", false},
        {"a preferences key holding control bytes",
         [](const Path& d) {
             writeText(d / "preferences.json", R"({"the\u0000me\u001b": "night"})");
         },
         "preferences.json", R"("the\x00me\x1b": "night" is no preference)", false},
        {"a sparse settings file of 100 GB",
         [](const Path& d) {
             std::ofstream(d / "settings.json").close();
             std::filesystem::resize_file(d / "settings.json", std::uintmax_t{100} << 30);
         },
         "settings.json", "more than the 1048576", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's files, including those its run wrote, would otherwise be read by
        // this one.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        c.prepare(data);
        std::string errors;

        // Only a save file needs the picture opened (its batch loads half a second in); the
        // settings are read as the menu starts.
        const bool savedPicture = std::string(c.file) == "0.png";
        // ASSERT ends the whole test, not just this case: state.json lies outside the data folder
        // and survives from the case before, so going on would check an old snapshot.
        ASSERT_EQ(runToEnd(headless(savedPicture ? std::vector<std::string>{"--open", "1/0"}
                                                 : std::vector<std::string>{}),
                           (savedPicture ? "seconds 1\ndump " : "frames 2\ndump ") +
                               state.string() + "\n",
                           &errors),
                  0)
            << errors;

        const nlohmann::json snap = snapshot();
        const auto& log = snap["log"];
        if (c.reason == nullptr) {
            EXPECT_TRUE(log.empty()) << log;
        } else {
            // Exactly one line, so a fault reported twice fails as well. It must be an ASSERT
            // because log[0] is read next.
            ASSERT_EQ(log.size(), 1u) << log;
            const std::string line = log[0];
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            // A case without a file must name the data folder itself. For a file, a space has to
            // follow the path, so a longer name that merely begins with it does not match.
            const Path named = *c.file == '\0' ? data : data / c.file;
            EXPECT_NE(line.find(named.string() + (*c.file == '\0' ? "" : " ")), std::string::npos)
                << line;
        }
        for (const std::string name : snap["files"]) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        }
        if (savedPicture) {
            // Progress is all or nothing here: a restored save has every tile coloured, and a
            // refused one has none.
            int coloured = 0;
            for (const auto& tile : snap["colouring"]["tiles"]) {
                coloured += tile["isColored"].get<bool>() ? 1 : 0;
            }
            EXPECT_EQ(coloured,
                      c.restored ? static_cast<int>(snap["colouring"]["tiles"].size()) : 0);
        }
        // Catches a write that went through a link in the data folder to notes.txt.
        EXPECT_EQ(folderState(outside), before);
    }
}

TEST_F(EdgesTest, ScriptsWriteOnlyFilesAndStopWithTheLineOtherwise) {
    const struct {
        const char* name;
        // A std::string because one script holds a NUL, which would end a C string. Its length of
        // 9 is given by hand: "fl", the NUL, "y", a space and "away".
        std::string script;  // after "frames 1", so the faulty line is line 2
        const char* message;
    } cases[] = {
        {"dump onto a link", "dump OUT/link",
         "script line 2: cannot write OUT/link: it is a symbolic link"},
        {"screenshot onto a link", "screenshot OUT/link", "OUT/link: it is a symbolic link"},
        {"dump onto a FIFO", "dump OUT/fifo", "script line 2: cannot write OUT/fifo: it is a FIFO"},
        {"screenshot onto a folder", "screenshot OUT/a-folder",
         "script line 2: cannot write OUT/a-folder: it is a folder"},
        {"dump into a missing folder", "dump OUT/missing/state.json",
         "script line 2: cannot write OUT/missing/state.json: No such file or directory"},
        {"a NUL byte", std::string("fl\0y away", 9),
         R"(script line 2: unknown command 'fl\x00y' (the line: "fl\x00y away"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors;
        EXPECT_EQ(runToEnd(headless(), "frames 1\n" + withPaths(c.script) + "\n", &errors), 2);
        EXPECT_NE(errors.find(withPaths(c.message)), std::string::npos) << errors;
        EXPECT_EQ(folderState(outside), before) << "something not the game's changed";
    }
    std::string errors;
    // Here the script itself is a path, to a folder, so the text sent as input is empty.
    EXPECT_EQ(runToEnd(headless({}, (outside / "a-folder").string()), "", &errors), 2);
    EXPECT_NE(errors.find("cannot read the script " + (outside / "a-folder").string() +
                          ": it is a folder"),
              std::string::npos)
        << errors;
}

TEST_F(EdgesTest, OptionsBeyondWhatTheGameCanDoAreRefusedBeforeAnythingIsMade) {
    // Assets whose UI image does not decode; the rest are the game's own.
    const Path assets = folder / "assets";
    std::filesystem::create_directories(assets / "ui");
    // These two folders are only read and can be links. The ui folder is copied file by file,
    // because disc.png is overwritten below and writing through a link would damage the game's own
    // image.
    std::filesystem::create_symlink(TILEPAINT_ASSETS "/Resources", assets / "Resources");
    std::filesystem::create_symlink(TILEPAINT_ASSETS "/fonts", assets / "fonts");
    for (const auto& entry : std::filesystem::directory_iterator(TILEPAINT_ASSETS "/ui")) {
        std::filesystem::copy(entry.path(), assets / "ui");
    }
    writeText(assets / "ui" / "disc.png", "not a PNG");
    const struct {
        // An option and its value, both of which the trace line below reads. The sizes probe two
        // limits: 9000x9000 keeps each side under 16384 but has 81,000,000 pixels, above
        // 67,108,864, while 16384x1 sits exactly on the side limit and must work.
        std::vector<std::string> options;
        std::string script;
        int code;
        std::string message;  // empty for a run that goes through
        // Whether the data folder exists after the run. It differs from the exit code: the
        // undecodable image ends with 2, yet only after the folder was made.
        bool startsGame;
    } cases[] = {
        {{"--screen", "24453x24453"}, "", 2, "each side may have at most 16384 pixels", false},
        {{"--screen", "99999x99999"}, "", 2, "each side may have at most 16384 pixels", false},
        {{"--screen", "20000x1"}, "screenshot TOP/wide.png", 2, "at most 16384 pixels", false},
        {{"--screen", "9000x9000"}, "", 2, "at most 67108864 pixels in all", false},
        {{"--dt", "1e-300"}, "seconds 1", 2, "--dt takes seconds from 0.0001 to 1", false},
        {{"--dt", "0.00009"}, "seconds 1", 2, "--dt takes seconds from 0.0001 to 1", false},
        {{"--assets", assets.string()},
         "",
         2,
         (assets / "ui" / "disc.png").string() + " does not decode",
         true},
        {{"--screen", "16384x1"}, "frames 1\nscreenshot TOP/wide.png", 0, "", true},
        {{"--dt", "0.0001"}, "seconds 0.01\ndump TOP/state.json", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0] + " " + c.options[1]);
        // Without this, a folder left by an earlier case would look like one made by this run.
        std::filesystem::remove_all(data);
        const std::vector<std::string>& options = c.options;
        std::string errors;

        EXPECT_EQ(runToEnd(headless(options), withPaths(c.script) + "\n", &errors), c.code)
            << errors;

        // An empty message is found in any text, so for a run that goes through this line checks
        // nothing.
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(std::filesystem::exists(data), c.startsGame);
        EXPECT_EQ(folderState(outside), before);
    }
    // Both files come from the two cases that go through, so these lines belong after the loop.
    // The second run covers 0.01 seconds in steps of 0.0001, which makes 100 frames.
    EXPECT_EQ(platform::decodePng(readBytes(folder / "wide.png"), 3).width, 16384);
    EXPECT_EQ(snapshot()["frame"], 100);
}

// Talks to one running program in two steps, so the folder can vanish between them.
TEST_F(EdgesTest, ADataFolderRemovedWhileTheGameRunsIsNoFailure) {
    ChildProcess game(headless());
    const Path first = folder / "first.json";
    game.write("frames 2\ndump " + first.string() + "\n");
    // The first dump appearing shows that the game is up and past its first frames, so the removal
    // below hits a running program and not one still starting.
    ASSERT_TRUE(waitForFile(first, 60)) << game.errors();
    // Establishes that there was a file to lose; otherwise the empty list at the end would prove
    // nothing.
    ASSERT_EQ(nlohmann::json::parse(std::ifstream(first))["files"],
              nlohmann::json::array({"settings.json"}));

    std::filesystem::remove_all(data);
    game.write("frames 1\ndump " + state.string() + "\n");
    ASSERT_TRUE(waitForFile(state, 60)) << game.errors();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    // The list is empty rather than an error, and settings.json has not been written again.
    EXPECT_EQ(snapshot()["files"], nlohmann::json::array());
    EXPECT_EQ(folderState(outside), before);
}

}  // namespace
