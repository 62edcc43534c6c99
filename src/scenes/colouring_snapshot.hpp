#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

// The game's keys of an automation snapshot (docs/automation.md).

// The hand-off record: {"levelNo": n, ...}, or null when there is none.
nlohmann::json managerSnapshot(const platform::Engine& engine);

// The colouring scene's state, or null outside it.
nlohmann::json colouringSnapshot(const platform::Engine& engine);
