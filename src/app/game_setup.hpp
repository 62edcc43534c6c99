#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/data_folder_lock.hpp"

namespace platform {
class Engine;
}

// A start-up request the game cannot carry out (a picture that does not exist, say), or
// something it needs that is not fit to start with (a data folder another copy holds).
class GameSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the game shows first.
struct StartRequest {
    std::optional<std::string> openPicture;  // "C/N", opened from the menu
    bool vibrationTest = false;              // the vibration panel over the first scene
};

// Gives the engine the game's scenes and loads the menu. Throws GameSetupError for a --open
// request that names no picture.
void setUpGame(platform::Engine& engine, const StartRequest& request);

// Holds the data folder for the whole run, before anything is read or written there. Throws
// GameSetupError when another running copy of the game holds it.
platform::DataFolderLock holdDataFolder(const std::filesystem::path& folder);

// The game's keys of an automation snapshot.
void addGameState(nlohmann::json& snapshot);
