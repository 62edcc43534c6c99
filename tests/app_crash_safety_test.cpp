#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "platform/services/posix_file.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"

// The real program killed with SIGKILL at random moments while a player opens pictures,
// colours, pauses, resets and leaves them; after every kill the data folder must hold whole
// files, every tile the player had coloured before the picture's last completed save, and
// colouring orders that list every tile their pictures show.
//
// TILEPAINT_CRASH_KILLS sets how many kills (a handful by default), TILEPAINT_CRASH_SEED the
// random seed; scripts/crash-soak runs the long form on the release build.

namespace {

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

struct Figures {
    int kills = 0;
    int filesChecked = 0;
    int faults = 0;
    int picturesOpened = 0;
    int savesConfirmed = 0;
    int resets = 0;
};

// The moves of the endless round, in order.
enum Move { Open, Colour, Pause, ColourMore, Reset, ColourAfterReset, Back, kMovesPerRound };

// One run of the game up to its kill. The kill comes during move `killMove` of the endless
// round, `delay` after the move's first command is sent.
class CrashingRun {
public:
    CrashingRun(GameDriver& game, SavedProgress& saved, Figures& figures, std::mt19937& random)
        : game_(game), saved_(saved), figures_(figures), random_(random) {}

    // False when the game failed a move before its kill (it ended, or a move did not work).
    bool play(int killMove, std::chrono::microseconds delay) {
        nlohmann::json picture;
        for (int move = 0;; ++move) {
            if (move == killMove) {
                deadline_ = GameDriver::Clock::now() + delay;
            }
            nlohmann::json state;
            switch (move % kMovesPerRound) {
                case Open:
                    state =
                        game_.openPicture(std::uniform_int_distribution(1, 4)(random_),
                                          std::uniform_int_distribution(0, 11)(random_), deadline_);
                    figures_.picturesOpened += state.is_null() ? 0 : 1;
                    break;
                case Colour:
                case ColourMore:
                case ColourAfterReset:
                    state = game_.colourTiles(picture, std::uniform_int_distribution(1, 6)(random_),
                                              deadline_);
                    break;
                case Pause:
                    state = game_.pauseAndResume(deadline_);
                    if (!state.is_null() && !state["colouring"].is_object()) {
                        const nlohmann::json& log = state["log"];
                        ADD_FAILURE()
                            << "the picture is gone after a pause: scene " << state["scene"]
                            << ", last log lines "
                            << nlohmann::json(std::vector<nlohmann::json>(
                                   log.end() - std::min<std::ptrdiff_t>(8, log.size()), log.end()))
                            << "\nbefore it: " << picture["scene"];
                        state = nullptr;
                    }
                    if (!state.is_null()) {
                        saved_[openSaveFileName(state)] = colouredTiles(state);
                        ++figures_.savesConfirmed;
                    }
                    break;
                case Reset:
                    // Cut anywhere, a reset may or may not have cleared the save file.
                    saved_.erase(openSaveFileName(picture));
                    state = game_.reset(deadline_);
                    if (!state.is_null()) {
                        saved_[openSaveFileName(state)] = colouredTiles(state);
                        ++figures_.resets;
                    }
                    break;
                default:
                    state = game_.back(deadline_);
                    if (!state.is_null()) {
                        saved_[openSaveFileName(picture)] = colouredTiles(picture);
                        ++figures_.savesConfirmed;
                    }
                    break;
            }
            if (state.is_null()) {
                failedMove_ = move;
                return GameDriver::Clock::now() >= deadline_;
            }
            if (state["scene"] == 1) {
                picture = state;
            }
        }
    }

private:
    GameDriver& game_;
    SavedProgress& saved_;
    Figures& figures_;
    std::mt19937& random_;
    GameDriver::Clock::time_point deadline_ = GameDriver::kNoDeadline;

public:
    int failedMove_ = -1;
};

TEST(CrashSafetyTest, EveryKillLeavesWholeFilesAndEverySavedTile) {
    const int kills = fromEnvironment("TILEPAINT_CRASH_KILLS", 3);
    const auto seed = static_cast<unsigned>(
        fromEnvironment("TILEPAINT_CRASH_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    const std::filesystem::path folder = makeTempFolder("tilepaint-crash");
    std::filesystem::create_directories(folder / "dumps");
    SavedProgress saved;
    Figures figures;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        GameDriver game(folder / "data", folder / "dumps");
        // Most kills land within a move's first frames, where its saves happen.
        const double spread = std::uniform_real_distribution(0.0, 1.0)(random);
        const auto delay = std::chrono::microseconds(static_cast<long>(spread * spread * 150000));
        // The first kill comes after a whole round, so there are saves to check.
        const int killMove = std::uniform_int_distribution(kill == 0 ? kMovesPerRound : 0,
                                                           2 * kMovesPerRound - 1)(random);
        CrashingRun run(game, saved, figures, random);
        const bool played = run.play(killMove, delay);
        game.process().sendSignal(SIGKILL);
        game.finish();
        ++figures.kills;
        EXPECT_TRUE(played) << "kill " << kill << ": move " << run.failedMove_ << " of " << killMove
                            << " failed before the kill\n"
                            << game.process().errors();
        for (const std::string& fault :
             checkDataFolder(folder / "data", saved, &figures.filesChecked)) {
            ADD_FAILURE() << "kill " << kill << " (seed " << seed << "): " << fault;
            ++figures.faults;
        }
        if (figures.faults > 0 || !played) {
            break;
        }
    }
    std::size_t tiles = 0;
    for (const auto& [name, coloured] : saved) {
        tiles += coloured.size();
    }
    int leftOver = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
        leftOver += platform::posix_file::isTemporaryName(entry.path().filename().string()) ? 1 : 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "crash safety: seed " << seed << ", " << figures.kills << " kills, "
              << figures.filesChecked << " files checked, " << figures.faults << " faults, "
              << figures.picturesOpened << " pictures opened, " << figures.savesConfirmed
              << " saves and " << figures.resets << " resets confirmed, " << saved.size()
              << " pictures with " << tiles << " saved tiles checked after the last kill, "
              << leftOver << " temporary files left by cut writes, " << seconds << " s\n";
    EXPECT_GT(figures.savesConfirmed, 0) << "no kill came after a save, so no tile was checked";
    if (figures.faults == 0) {
        std::filesystem::remove_all(folder);
    } else {
        std::cout << "the data folder is kept in " << folder << "\n";
    }
}

}  // namespace
