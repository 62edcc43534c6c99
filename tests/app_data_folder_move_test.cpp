#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/folder_state.hpp"
#include "support/scoped_variable.hpp"
#include "support/temp_folder.hpp"

// Earlier versions' doubled data folder <dataHome>/tilepaint/tilepaint moving up into
// <dataHome>/tilepaint, run through the real program: whole, killed at each of its steps and
// finished by the next start, refused while another copy holds it or is moving it, and left alone
// where the new folder has files of its own or a run has a folder of its own.

namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::string>;

constexpr const char* kKillVariable = "TILEPAINT_TEST_KILL_AT_MOVE_STEP";
constexpr const char* kPauseVariable = "TILEPAINT_TEST_PAUSE_AT_MOVE_STEP";
constexpr const char* kMoveSteps[] = {"marked", "moved-one", "moved", "old-removed"};

std::string stepTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    std::erase(name, '-');
    return name;
}

// The names whose entries differ between two looks at a folder, or that only one of them has.
std::vector<std::string> changedNames(const State& before, const State& after) {
    std::vector<std::string> names;
    for (const auto& [name, what] : before) {
        if (const auto found = after.find(name); found == after.end() || found->second != what) {
            names.push_back(name);
        }
    }
    for (const auto& [name, what] : after) {
        if (!before.contains(name)) {
            names.push_back(name);
        }
    }
    return names;
}

// Whether the process has stopped itself (its state in /proc is "T").
bool stopped(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.compare(nameEnd + 2, 1, "T") == 0;
}

class DataFolderMoveTest : public ::testing::Test {
protected:
    DataFolderMoveTest()
        : home_("HOME", (temp_.path() / "home").string()),
          dataHome_("XDG_DATA_HOME", (temp_.path() / "data").string()),
          configHome_("XDG_CONFIG_HOME", (temp_.path() / "config").string()),
          noKill_(kKillVariable, std::nullopt),
          noPause_(kPauseVariable, std::nullopt),
          newFolder_(temp_.path() / "data" / "tilepaint"),
          oldFolder_(newFolder_ / "tilepaint") {
        fs::create_directories(oldFolder_ / "Pictures" / "tilepaint");
        write(oldFolder_ / "preferences.json", "{\"theme\": \"night\"}\n");
        write(oldFolder_ / "progress.bin", std::string(256 << 10, 'p'));
        write(oldFolder_ / "notes.txt", "kept\n");
        write(oldFolder_ / "Pictures" / "tilepaint" / "shot.png", "picture");
        write(oldFolder_ / ".lock", "");
        before_ = folderState(oldFolder_);
        before_.erase(".lock");
    }

    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // What the old folder held, wherever it is now: its files still in it (but its lock) and
    // those in the new folder (but the old folder itself and the move's own files). A file in
    // both places or in neither shows as a difference from before_.
    State heldNow() const {
        State held = fs::exists(oldFolder_) ? folderState(oldFolder_) : State();
        held.erase(".lock");
        for (const auto& [name, what] : folderState(newFolder_)) {
            if (name == ".lock" || name == ".data-folder-move" || name == "tilepaint" ||
                name.starts_with("tilepaint/")) {
                continue;
            }
            if (!held.emplace(name, what).second) {
                held[name] = "in both folders";
            }
        }
        return held;
    }

    // Everything is in the new folder, but the preferences, which went on to their own folder.
    void expectMovedWhole(const std::string& errors) const {
        EXPECT_FALSE(fs::exists(oldFolder_)) << errors;
        EXPECT_FALSE(fs::exists(newFolder_ / ".data-folder-move")) << errors;
        State moved = before_;
        moved.erase("preferences.json");
        const State now = folderState(newFolder_);
        for (const auto& [name, what] : moved) {
            const auto found = now.find(name);
            ASSERT_NE(found, now.end()) << name << "\n" << errors;
            EXPECT_EQ(found->second, what) << name;
        }
        EXPECT_FALSE(now.contains("preferences.json"));
        EXPECT_EQ(folderState(temp_.path() / "config" / "tilepaint").at("preferences.json"),
                  before_.at("preferences.json"));
    }

    static int run(std::string& errors, const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"--headless", "--script", "-"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runToEnd(arguments, "frames 2\n", &errors);
    }

    TempFolder temp_{"tilepaint-move"};
    const ScopedVariable home_;
    const ScopedVariable dataHome_;
    const ScopedVariable configHome_;
    const ScopedVariable noKill_;
    const ScopedVariable noPause_;
    const fs::path newFolder_;
    const fs::path oldFolder_;
    State before_;
};

TEST_F(DataFolderMoveTest, TheOldFolderMovesUpWholeOnce) {
    std::string errors;
    ASSERT_EQ(run(errors), 0) << errors;
    EXPECT_NE(errors.find("moved the data folder's files from " + oldFolder_.string() +
                          " up into " + newFolder_.string()),
              std::string::npos)
        << errors;
    expectMovedWhole(errors);
    std::string again;
    ASSERT_EQ(run(again), 0) << again;
    EXPECT_EQ(again.find("moved"), std::string::npos) << again;
    expectMovedWhole(again);
}

class DataFolderMoveKillTest : public DataFolderMoveTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(DataFolderMoveKillTest, AMoveKilledAtAnyStepLosesNothingAndTheNextStartFinishesIt) {
    std::string errors;
    {
        const ScopedVariable kill(kKillVariable, std::string(GetParam()));
        ASSERT_EQ(run(errors), -1) << "the hook did not kill the program:\n" << errors;
    }
    EXPECT_EQ(heldNow(), before_) << "every file is in one of the folders, whole";
    std::string next;
    ASSERT_EQ(run(next), 0) << next;
    EXPECT_NE(next.find("finished moving the data folder's files from " + oldFolder_.string()),
              std::string::npos)
        << next;
    expectMovedWhole(next);
}

INSTANTIATE_TEST_SUITE_P(Steps, DataFolderMoveKillTest, ::testing::ValuesIn(kMoveSteps),
                         stepTestName);

class DataFolderMovePauseTest : public DataFolderMoveTest,
                                public ::testing::WithParamInterface<const char*> {};

// A second copy started while the first is held still at a step of its move stops at once and
// touches nothing, not even a move that looks cut short; the first then finishes and runs.
TEST_P(DataFolderMovePauseTest, ACopyStartedWhileAnotherMovesStopsAndTouchesNothing) {
    const std::vector<std::string> arguments{"--headless", "--script", "-"};
    std::optional<ChildProcess> first;
    {
        const ScopedVariable pause(kPauseVariable, std::string(GetParam()));
        first.emplace(arguments);
    }
    // Generous: a sanitizer build on a loaded machine starts slowly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stopped(first->pid()) && first->running() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(stopped(first->pid())) << "the first copy did not stop at the step:\n"
                                       << first->errors();
    const State during = folderState(temp_.path());
    std::string errors;
    EXPECT_EQ(run(errors), 2) << errors;
    EXPECT_NE(errors.find("the data folder " + newFolder_.string() +
                          " is in use by another running copy"),
              std::string::npos)
        << errors;
    EXPECT_EQ(changedNames(during, folderState(temp_.path())), std::vector<std::string>())
        << errors;
    first->sendSignal(SIGCONT);
    first->closeInput();
    ASSERT_EQ(first->wait(), 0) << first->errors();
    expectMovedWhole(first->errors());
}

INSTANTIATE_TEST_SUITE_P(Steps, DataFolderMovePauseTest, ::testing::ValuesIn(kMoveSteps),
                         stepTestName);

TEST_F(DataFolderMoveTest, ANewFolderWithFilesOfItsOwnWinsAndTheOldOneIsLeftAlone) {
    write(newFolder_ / "progress.bin", "newer");
    std::string errors;
    ASSERT_EQ(run(errors), 0) << errors;
    EXPECT_NE(errors.find("the data folder " + newFolder_.string() +
                          " already holds files; the old data folder " + oldFolder_.string() +
                          " is left as it is"),
              std::string::npos)
        << errors;
    State old = folderState(oldFolder_);
    old.erase(".lock");
    EXPECT_EQ(old, before_);
    EXPECT_EQ(folderState(newFolder_).at("progress.bin"), "file newer");
}

TEST_F(DataFolderMoveTest, NothingMovesWhileAnotherCopyHoldsTheOldFolder) {
    const int fd = ::open((oldFolder_ / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string errors;
    const int code = run(errors);
    ::close(fd);
    EXPECT_EQ(code, 2) << errors;
    EXPECT_NE(errors.find("the data folder " + oldFolder_.string() + " is in use"),
              std::string::npos)
        << errors;
    EXPECT_EQ(heldNow(), before_);
    EXPECT_FALSE(fs::exists(newFolder_ / ".data-folder-move"));
}

TEST_F(DataFolderMoveTest, OfTwoCopiesStartedTogetherOneMovesAndTheOtherStops) {
    const std::vector<std::string> arguments{"--headless", "--script", "-"};
    ChildProcess first(arguments);
    ChildProcess second(arguments);
    // Both stay up, waiting for their scripts, until one has refused to start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (first.running() && second.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    first.closeInput();
    second.closeInput();
    const std::vector<int> codes{first.wait(), second.wait()};
    const std::string errors = first.errors() + second.errors();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1) << errors;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2), 1) << errors;
    EXPECT_NE(errors.find("is in use by another running copy"), std::string::npos) << errors;
    expectMovedWhole(errors);
}

TEST_F(DataFolderMoveTest, ARunWithAFolderOfItsOwnLeavesTheOldFolderAlone) {
    std::string errors;
    ASSERT_EQ(run(errors, {"--data-dir", (temp_.path() / "own").string()}), 0) << errors;
    State old = folderState(oldFolder_);
    old.erase(".lock");
    EXPECT_EQ(old, before_);
    EXPECT_FALSE(fs::exists(temp_.path() / "config" / "tilepaint")) << errors;
}

}  // namespace
