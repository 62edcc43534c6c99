#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

// A start-up request the game cannot carry out (a picture that does not exist, say).
class GameSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives the engine the game's scenes and loads the first one, or the picture of `openPicture`
// ("C/N") when one is asked for.
void setUpGame(platform::Engine& engine, const std::optional<std::string>& openPicture);

// The game's keys of an automation snapshot.
void addGameState(nlohmann::json& snapshot);
