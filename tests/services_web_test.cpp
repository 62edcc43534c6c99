/*
 * Checks the services of the browser build against a bridge that records what the page is asked to
 * do. Vibration patterns are translated, launches become tabs or offered files, and writes to the
 * data folder are followed by copies to the browser's store. A copy stays pending until the test
 * finishes it, with or without an error, which lets the tests place writes before, during and
 * after it. The last test runs the same paths through the assembled services.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/services.hpp"
#include "platform/services/web_launcher.hpp"
#include "platform/services/web_store.hpp"
#include "platform/services/web_vibration.hpp"
#include "support/recording_web_bridge.hpp"
#include "support/temp_folder.hpp"

using platform::RecordingWebBridge;

namespace {

using Pattern = std::vector<long long>;

// One request and what the bridge should record for it. The first list in played is the pattern
// played once, the second the part repeated after it, empty when nothing repeats.
struct VibrationCase {
    const char* name;
    void (*request)(platform::Vibration&);
    RecordingWebBridge::Vibration played;
};

const VibrationCase kVibrationCases[] = {
    {"Duration", [](platform::Vibration& v) { v.vibrate(50); }, {{50}, {}}},
    {"NegativeDurationIsNone", [](platform::Vibration& v) { v.vibrate(-5); }, {{0}, {}}},
    // The game's patterns start with a pause, the browser's with a vibration.
    {"PatternWithoutRepeat",
     [](platform::Vibration& v) {
         // The game means pause 200, vibrate 100, pause 300, vibrate 400. A zero in front takes
         // the browser's first vibration slot, so the 200 falls on a pause again.
         v.vibrate({200, 100, 300, 400}, -1);
     },
     {{0, 200, 100, 300, 400}, {}}},
    {"RepeatPastTheEndPlaysOnce",
     [](platform::Vibration& v) {
         // The pattern has entries 0 and 1, so a repeat index of 2 points past the end and counts
         // as no repeat.
         v.vibrate({200, 100}, 2);
     },
     {{0, 200, 100}, {}}},
    // Repeating from a pause: the part starts with a vibration of no length.
    {"RepeatFromAPause",
     [](platform::Vibration& v) {
         // Index 2 is the pause of 300. Even indexes are pauses in the game's patterns, so the
         // repeated part needs its own zero in front.
         v.vibrate({200, 100, 300, 400}, 2);
     },
     {{0, 200, 100, 300, 400}, {0, 300, 400}}},
    // Repeating from a vibration: the part starts with it.
    {"RepeatFromAVibration",
     [](platform::Vibration& v) {
         // Index 1 is the vibration of 100. The repeated part already starts with a vibration, and
         // a zero in front would turn that into a pause.
         v.vibrate({200, 100, 300, 400}, 1);
     },
     {{0, 200, 100, 300, 400}, {100, 300, 400}}},
    // A loop count is spelled out in one pattern, as on Android.
    {"LoopsSpelledOut",
     [](platform::Vibration& v) {
         // The count is of repeats after the first pass: 2 loops from index 0 give the pair three
         // times. The repeated part stays empty, as the playing has an end.
         v.vibrate({200, 100}, 0, 2);
     },
     {{0, 200, 100, 200, 100, 200, 100}, {}}},
    {"NoLoopsPlaysOnce",
     [](platform::Vibration& v) {
         v.vibrate({200, 100}, 0, 0);
     },
     {{0, 200, 100}, {}}},
    {"LoopsFromAVibration",
     [](platform::Vibration& v) {
         // One loop from index 1 adds 20 and 30 after the full 10, 20, 30, and the 10 is not
         // played again.
         v.vibrate({10, 20, 30}, 1, 1);
     },
     {{0, 10, 20, 30, 20, 30}, {}}},
};

class WebVibrationTest : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(WebVibrationTest, PlaysTheGamesPatternAsTheBrowsersOwn) {
    RecordingWebBridge bridge;
    platform::WebVibration vibration(bridge);
    GetParam().request(vibration);
    ASSERT_EQ(bridge.vibrations.size(), 1u);
    EXPECT_EQ(bridge.vibrations.front(), GetParam().played);
}

// The case names become part of the test names, where GoogleTest takes no spaces, so they are
// written as one word and must be unique.
INSTANTIATE_TEST_SUITE_P(Requests, WebVibrationTest, ::testing::ValuesIn(kVibrationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebVibration, AsksThePageForAVibratorAndCancelsThere) {
    RecordingWebBridge bridge;
    platform::WebVibration vibration(bridge);
    // The answer changes between the two passes on one object, so it must be asked of the page on
    // each call and not remembered.
    for (const bool present : {true, false}) {
        bridge.vibrator = present;
        EXPECT_EQ(vibration.hasVibrator(), present);
    }
    vibration.cancel();
    EXPECT_EQ(bridge.stops, 1);
    EXPECT_TRUE(bridge.vibrations.empty());
}

TEST(WebLauncher, OpensAddressesInATabAndOffersFilesWithTheirType) {
    TempFolder folder("web-launcher");
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    struct FileCase {
        const char* name;
        const char* mimeType;
    };
    // The type follows from the file's extension, and an extension with no known type is offered
    // as plain bytes.
    const FileCase files[] = {{"2026-01-02-030405.png", "image/png"},
                              {"3-7-replay.gif", "image/gif"},
                              {"notes.txt", "application/octet-stream"}};
    RecordingWebBridge bridge;
    platform::WebLauncher launcher(bridge);
    launcher.launch({"xdg-open", "https://example.com/a?b=c"});
    for (const FileCase& file : files) {
        const std::filesystem::path path = folder.path() / file.name;
        std::ofstream(path, std::ios::binary).write("\1\2\3", 3);
        launcher.launch({"xdg-open", path.string()});
    }
    EXPECT_EQ(bridge.tabs, std::vector<std::string>{"https://example.com/a?b=c"});
    // Stops the test here if an offer is missing, since the loop indexes both lists by the same
    // number.
    ASSERT_EQ(bridge.offered.size(), std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(bridge.offered[i].name, files[i].name);
        EXPECT_EQ(bridge.offered[i].mimeType, files[i].mimeType);
        EXPECT_EQ(bridge.offered[i].bytes, bytes);
    }
}

TEST(WebLauncher, StartsNoProgramAndOffersNoFileThatIsNotThere) {
    RecordingWebBridge bridge;
    platform::WebLauncher launcher(bridge);
    // An accepted command has exactly two parts, xdg-open and its target. These have no parts, no
    // target, another program, and one argument too many.
    const std::vector<std::vector<std::string>> programs{
        {}, {"xdg-open"}, {"sh", "-c", "true"}, {"xdg-open", "https://a.b", "more"}};
    for (const auto& argv : programs) {
        EXPECT_THROW(launcher.launch(argv), std::system_error);
    }
    // The command has the right form here, so the failure is about the file and has the file
    // error's type.
    EXPECT_THROW(launcher.launch({"xdg-open", "/no/such/file.png"}), platform::FileError);
    EXPECT_TRUE(bridge.tabs.empty());
    EXPECT_TRUE(bridge.offered.empty());
}

// The store is left to each test, since its options and its lifetime are part of what is checked.
// Being a local of the test, it is gone before the files, log and bridge it was given.
class WebStoreTest : public ::testing::Test {
protected:
    // Goes through Files, not straight to the disk, because a write made there is what sets off a
    // copy.
    void write(const std::string& name) {
        files.writeAllBytes(platform::Files::join(folder.path(), name), bytes);
    }

    TempFolder folder{"web-store"};
    platform::Log log{false};
    platform::Files files{folder.path(), log};
    RecordingWebBridge bridge;
    const std::vector<std::uint8_t> bytes{7, 8, 9};
};

TEST_F(WebStoreTest, EveryWriteReachesTheStoreAndWritesDuringACopyShareOneMore) {
    platform::WebStore store(bridge, files, log);
    EXPECT_TRUE(store.settled());
    write("1-1.png");
    // The list holds copies still running; finishCopy takes one off, and the store may then start
    // the next.
    ASSERT_EQ(bridge.copies.size(), 1u);
    EXPECT_FALSE(store.settled());
    // Three saves while the first copy runs: one copy after it carries them all.
    write("1-2.png");
    write("1-3.png");
    store.copy();
    EXPECT_EQ(bridge.copies.size(), 1u);
    bridge.finishCopy();
    // The size is 1 again because finishing the first copy started the second, which carries the
    // writes made meanwhile.
    ASSERT_EQ(bridge.copies.size(), 1u);
    EXPECT_FALSE(store.settled());
    bridge.finishCopy();
    EXPECT_TRUE(bridge.copies.empty());
    EXPECT_TRUE(store.settled());
    EXPECT_FALSE(files.savesFailing());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebStoreTest, ARefusedCopyIsToldAndLosesNothingWritten) {
    platform::WebStore store(bridge, files, log);
    write("1-1.png");
    // A text passed to finishCopy makes the copy fail with it as the reason.
    bridge.finishCopy("QuotaExceededError");
    EXPECT_TRUE(files.savesFailing());
    // Failing to reach the browser's store is kept apart from working in memory: the file is still
    // in the folder and is read back below.
    EXPECT_FALSE(files.inMemory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("QuotaExceededError"), std::string::npos);
    EXPECT_EQ(files.readAllBytes(platform::Files::join(folder.path(), "1-1.png")), bytes);
    // The next save tries the store again.
    write("1-2.png");
    EXPECT_EQ(bridge.copies.size(), 1u);
    EXPECT_EQ(files.readAllBytes(platform::Files::join(folder.path(), "1-2.png")), bytes);
}

// A store that did not load (no IndexedDB, say) is never written: a copy of what this run has
// would remove what it holds. The game plays on, telling the player.
TEST_F(WebStoreTest, AStoreThatDidNotLoadIsNeverWrittenAndSaysSoAtOnce) {
    platform::WebStore store(bridge, files, log, {.problem = "indexedDB is not available"});
    EXPECT_TRUE(files.savesFailing());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("indexedDB is not available"), std::string::npos);
    write("1-1.png");
    store.copy();
    EXPECT_TRUE(bridge.copies.empty());
    // Nothing is waiting, since no copy will be made; a caller waiting for the store to settle is
    // not held up.
    EXPECT_TRUE(store.settled());
    EXPECT_EQ(files.readAllBytes(platform::Files::join(folder.path(), "1-1.png")), bytes);
}

// The page's lines about what came back from localStorage go to the log, and files that came
// back reach the store at once, not only with the game's next save.
TEST_F(WebStoreTest, WhatCameBackBeforeTheStartIsLoggedAndCopiedAtOnce) {
    const std::vector<std::string> notes{
        "put back 1 file(s) the browser's store had not kept when the page last went: /data/a",
        "did not put back /data/b from localStorage: the store has a newer one"};
    // With putBack set, the copy starts while the store is being built, before any write.
    platform::WebStore store(bridge, files, log, {.notes = notes, .putBack = true});
    // The whole log is compared, so the notes must appear unchanged, in order and with nothing
    // added.
    EXPECT_EQ(log.lines(), notes);
    ASSERT_EQ(bridge.copies.size(), 1u);
    EXPECT_FALSE(store.settled());
    bridge.finishCopy();
    EXPECT_TRUE(store.settled());
    EXPECT_FALSE(files.savesFailing());
}

TEST_F(WebStoreTest, ACopyThatEndsAfterTheStoreIsGoneIsNotAnswered) {
    {
        platform::WebStore store(bridge, files, log);
        write("1-1.png");
    }
    // The copy outlives the store that began it. Its error must not reach files, and the write
    // after it must not start a copy, so neither the bridge's answer nor a write may still call
    // into the store.
    bridge.finishCopy("closed");
    write("1-2.png");
    EXPECT_TRUE(bridge.copies.empty());
    EXPECT_FALSE(files.savesFailing());
}

TEST(WebServices, NeverQuitAndHandKeptFilesAndAddressesToThePage) {
    TempFolder data("web-data");
    TempFolder shares("web-shares");
    RecordingWebBridge bridge;
    auto services = platform::Services::forWeb(data.path(), shares.path(), bridge);
    services->system().quit();
    // The request to quit is dropped, so no caller sees it as pending.
    EXPECT_FALSE(services->system().quitRequested());
    services->system().openUrl("https://example.com/store");
    EXPECT_EQ(bridge.tabs, std::vector<std::string>{"https://example.com/store"});
    ASSERT_NE(services->desktopShare(), nullptr);
    const std::vector<std::uint8_t> gif{'G', 'I', 'F'};
    // Keeping a file does two things: it is written to the shares folder, whose path comes back as
    // absolute, and it is offered to the page with its bytes.
    const std::filesystem::path kept = services->desktopShare()->keep("1-5-replay.gif", gif);
    EXPECT_EQ(kept.parent_path(), std::filesystem::absolute(shares.path()));
    ASSERT_EQ(bridge.offered.size(), 1u);
    EXPECT_EQ(bridge.offered.front().name, "1-5-replay.gif");
    EXPECT_EQ(bridge.offered.front().mimeType, "image/gif");
    EXPECT_EQ(bridge.offered.front().bytes, gif);
    // A screenshot's share (the Android bridge's request ends here) goes to the page as well.
    const std::filesystem::path shot = data.path() / "2026-12-25-210500.png";
    // This file is written past the services, so sharing has to read it from the disk.
    std::ofstream(shot, std::ios::binary).write("PNG", 3);
    services->desktopShare()->share(shot);
    ASSERT_EQ(bridge.offered.size(), 2u);
    EXPECT_EQ(bridge.offered.back().name, "2026-12-25-210500.png");
    EXPECT_EQ(bridge.offered.back().mimeType, "image/png");
    EXPECT_EQ(bridge.offered.back().bytes, (std::vector<std::uint8_t>{'P', 'N', 'G'}));
    bridge.vibrator = true;
    EXPECT_TRUE(services->vibration().hasVibrator());
}

}  // namespace
