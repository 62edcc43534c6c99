#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

// The menu's state for an automation snapshot (docs/automation.md), or null while there is no
// menu controller.
nlohmann::json catalogueSnapshot(const platform::Engine& engine);
