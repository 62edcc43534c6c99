/*
 * Covers the preferences from the file on disk up to the running program. A PreferencesStore reads
 * preferences.json, writes it on a change and keeps the window's place in the same file, while
 * applyPreference turns words into values. A second store over the same folder is how the tests
 * see what really reached the disk. A file that cannot be understood counts for nothing as a
 * whole, costs one log line and is left as it is. The last test starts the program itself, twice
 * over one data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "preferences/preferences.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Each test gets an empty folder of its own. The members are declared in the order they depend on
// each other: file is built from folder, and files from folder and log.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
        : folder(makeTempFolder("tilepaint-preferences")), file(folder / "preferences.json") {}
    ~PreferencesTest() override { std::filesystem::remove_all(folder); }

    // Replaces the whole content; the temporary stream closes at the end of the statement, so a
    // store made next sees all of it.
    void writeFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readFile() const {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    platform::Log log{false};
    platform::Files files{folder, log};
};

}  // namespace

TEST_F(PreferencesTest, ChoicesAreWrittenAtOnceAndReadBack) {
    PreferencesStore store(files, log);
    EXPECT_EQ(store.get(), Preferences{});
    EXPECT_FALSE(store.get().autoAdvance) << "off until the player turns it on";
    // Opening a store and reading from it writes nothing; the file first appears with set.
    EXPECT_FALSE(std::filesystem::exists(file));

    store.set({true, ThemeChoice::night});
    // Compared as parsed JSON, so spacing and key order are free, but an additional key such as a
    // window never set would fail.
    EXPECT_EQ(nlohmann::json::parse(readFile()),
              nlohmann::json({{"autoAdvance", true}, {"theme", "night"}}));
    EXPECT_EQ(PreferencesStore(files, log).get(), (Preferences{true, ThemeChoice::night}));
    EXPECT_EQ(store.changes(), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, TheWindowsPlaceIsKeptBesideTheChoicesWithoutCountingAsAChange) {
    PreferencesStore store(files, log);
    EXPECT_FALSE(store.window());
    // A negative corner is valid, as a window may stand on a screen to the left of the main one.
    store.setWindow({-40, 25, 900, 600});
    // Moving the window leaves the counter at 0, since it counts changes to the choices alone.
    EXPECT_EQ(store.changes(), 0);
    // Writing the choices must carry the window's place along and not drop it from the file.
    store.set({false, ThemeChoice::night});
    EXPECT_EQ(
        nlohmann::json::parse(readFile()),
        nlohmann::json({{"autoAdvance", false},
                        {"theme", "night"},
                        {"window", {{"x", -40}, {"y", 25}, {"width", 900}, {"height", 600}}}}));
    const PreferencesStore reread(files, log);
    EXPECT_EQ(reread.window(), (WindowPlace{-40, 25, 900, 600}));
    EXPECT_EQ(reread.get(), (Preferences{false, ThemeChoice::night}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, AnUnreadableFileReadsAsTheDefaultsWithOneLogLine) {
    // Some texts hold a good theme beside the bad part and must still give the defaults, so
    // nothing is taken over piece by piece. The 70000 nested brackets test that depth alone does
    // not bring the reader down. The x of 18446744073709551615 is 2^64 - 1, which fits an unsigned
    // 64-bit number but no signed one.
    const std::string broken[] = {
        "{\"autoAdvance\": fal",               // cut short
        "[true]",                              // not an object
        R"({"autoAdvance": 1})",               // not a boolean
        R"({"theme": "dusk"})",                // no such theme
        R"({"theme": "night", "volume": 3})",  // no such preference
        R"({"theme": )" + std::string(70000, '[') + std::string(70000, ']') + "}",
        R"({"theme": ")" + std::string(100000, 'x') + "\"}",  // a long value
        R"({"volume": ")" + std::string(100000, 'x') + "\"}",
        R"({"vol\u0000ume": 3})",
        // The window's place: not an object, a field missing, one too many, no size, a size or
        // corner beyond any desktop, a number too large for any integer, a fraction.
        R"({"theme": "night", "window": [10, 20, 900, 600]})",
        R"({"window": {"x": 10, "y": 20, "width": 900}})",
        R"({"window": {"x": 10, "y": 20, "width": 900, "height": 600, "z": 1}})",
        R"({"window": {"x": 10, "y": 20, "width": 0, "height": 600}})",
        R"({"window": {"x": 10, "y": 20, "width": 900, "height": 16385}})",
        R"({"window": {"x": -65537, "y": 20, "width": 900, "height": 600}})",
        R"({"window": {"x": 18446744073709551615, "y": 20, "width": 900, "height": 600}})",
        R"({"window": {"x": 10.5, "y": 20, "width": 900, "height": 600}})",
    };
    for (const std::string& text : broken) {
        writeFile(text);
        // A new log for each text, so that the count of one line below belongs to this text alone.
        platform::Log fresh{false};
        platform::Files reader{folder, fresh};
        PreferencesStore store(reader, fresh);
        EXPECT_EQ(store.get(), Preferences{}) << text.substr(0, 80);
        EXPECT_FALSE(store.window()) << text.substr(0, 80);
        ASSERT_EQ(fresh.lines().size(), 1u) << text.substr(0, 80);
        EXPECT_NE(fresh.lines()[0].find("preferences file"), std::string::npos);
        // Several texts are 100000 characters or longer, so a message that quoted its input in
        // full would break this bound at once.
        EXPECT_LT(fresh.lines()[0].size(), 600u) << "the file is not quoted whole";
        EXPECT_EQ(fresh.lines()[0].find('\0'), std::string::npos) << fresh.lines()[0];
        EXPECT_EQ(readFile(), text) << "left alone until the next change";
    }
}

TEST_F(PreferencesTest, TextFormsOfEveryValueAndWhatIsRefused) {
    Preferences preferences;
    applyPreference(preferences, "autoAdvance", "off");
    applyPreference(preferences, "theme", "desktop");
    EXPECT_EQ(preferences, (Preferences{false, ThemeChoice::desktop}));
    applyPreference(preferences, "autoAdvance", "on");
    applyPreference(preferences, "theme", "night");
    EXPECT_EQ(preferences, (Preferences{true, ThemeChoice::night}));
    EXPECT_THROW(applyPreference(preferences, "autoAdvance", "yes"), PreferenceError);
    EXPECT_THROW(applyPreference(preferences, "theme", "Night"), PreferenceError);
    EXPECT_THROW(applyPreference(preferences, "hints", "on"), PreferenceError);
    // The three refusals above changed nothing, so a caller may go on using the value after
    // catching the error.
    EXPECT_EQ(preferences, (Preferences{true, ThemeChoice::night}));
}

// The real program: --prefer keeps its choice in the file, the snapshot shows it, and the
// menu's start-up clearing of the stored settings leaves the file alone.
TEST_F(PreferencesTest, PreferOptionSurvivesTheStartOfTheNextRun) {
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path state = folder / "state.json";
    std::string errors;
    // Asserted, since the second run has nothing to show unless this one ended well.
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data.string(), "--prefer", "theme=night",
                        "--prefer", "autoAdvance=off", "--script", "-"},
                       "frames 3\n", &errors),
              0)
        << errors;
    // No --prefer this time: the choices in the snapshot can have come only from what the first
    // run left in the data folder.
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data.string(), "--script", "-"},
                       "frames 3\ndump " + state.string() + "\n", &errors),
              0)
        << errors;
    const nlohmann::json snapshot = nlohmann::json::parse(std::ifstream(state));
    EXPECT_EQ(snapshot["preferences"],
              nlohmann::json({{"autoAdvance", false}, {"theme", "night"}}));
    // The theme belongs to the preferences and must not turn up among the stored settings, which
    // are cleared at the start.
    EXPECT_FALSE(snapshot["settings"].contains("theme"));
    EXPECT_TRUE(std::filesystem::exists(data / "preferences.json"));

    // No equals sign, a value that does not exist and a name that does not exist; each ends the
    // program with status 2 and an error that names the option.
    for (const char* bad : {"theme", "theme=dusk", "speed=2"}) {
        EXPECT_EQ(runToEnd({"--headless", "--prefer", bad, "--script", "-"}, "", &errors), 2)
            << bad;
        EXPECT_NE(errors.find("--prefer"), std::string::npos) << errors;
    }
}
