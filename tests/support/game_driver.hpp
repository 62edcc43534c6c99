#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"

// The real program run headless and driven line by line through its script pipe, as a player
// would: every move is chosen from the dump the program wrote after the one before.
class GameDriver {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

    // dumpFolder holds the snapshots; the data folder is the game's; `more` goes on the
    // command line.
    GameDriver(const std::filesystem::path& dataFolder, std::filesystem::path dumpFolder,
               const std::vector<std::string>& more = {},
               ChildProcess::ErrorOutput errorOutput = ChildProcess::ErrorOutput::file);

    // Sends the commands and a dump and returns the snapshot; null when the program ended, or
    // the deadline passed, before the snapshot was written.
    nlohmann::json dump(const std::string& commands, Clock::time_point deadline = kNoDeadline);

    // From the menu: shows category c (1 to 4), waits for its first batch and taps the
    // `which`-th of the buttons wholly in view (counted round). Returns the colouring scene's
    // snapshot once its tiles are laid out and the instruction is closed, or null.
    nlohmann::json openPicture(int c, int which, Clock::time_point deadline = kNoDeadline);
    // Waits for the picture being opened (by a tap or --open) to be laid out and closes the
    // instruction; the snapshot, or null.
    nlohmann::json waitForPicture(nlohmann::json state, Clock::time_point deadline = kNoDeadline);
    // Selects the colour with the most tiles left and taps up to `count` of its tiles.
    nlohmann::json colourTiles(const nlohmann::json& state, int count,
                               Clock::time_point deadline = kNoDeadline);
    // The app's pause and resume notifications; each saves the picture.
    nlohmann::json pauseAndResume(Clock::time_point deadline = kNoDeadline);
    // The reset control and its prompt's Confirm; the snapshot is taken once the tiles have
    // been recounted.
    nlohmann::json reset(Clock::time_point deadline = kNoDeadline);
    // The back control; the snapshot is the menu's.
    nlohmann::json back(Clock::time_point deadline = kNoDeadline);

    // Ends the run by closing the script; the exit code.
    int finish();
    ChildProcess& process() { return process_; }

private:
    std::filesystem::path dumpFolder_;
    ChildProcess process_;
    int dumps_ = 0;
};

// The picture open in a colouring snapshot: its save file's name in the data folder.
std::string openSaveFileName(const nlohmann::json& state);

// A coloured tile as its save file must hold it: the pixel (x, y from the lower-left corner)
// and its palette colour in 8-bit channels.
struct SavedTile {
    int x;
    int y;
    std::array<int, 3> rgb;
};

// Every coloured tile of a colouring snapshot.
std::vector<SavedTile> colouredTiles(const nlohmann::json& state);

// What the driver knows reached the disk: per save file, the tiles coloured at its last
// completed save.
using SavedProgress = std::map<std::string, std::vector<SavedTile>>;

// Checks the data folder as a restarted game would find it: every save file decodes as a PNG
// of its picture's size, the settings file is a JSON object of integers, every tile of `saved`
// is in its file, and every colouring order reads, lists no tile twice and lists every tile its
// save file shows coloured (tiles it lists beyond those are what the next opening drops).
// Returns one line per fault; empty when all is well. `checked` counts the files read.
std::vector<std::string> checkDataFolder(const std::filesystem::path& dataFolder,
                                         const SavedProgress& saved, int* checked = nullptr);
