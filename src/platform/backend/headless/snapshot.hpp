#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class Engine;

// The engine's observable state as JSON: frame, time, scene, settings, log, files, camera and
// buttons. The game's own keys are added by the caller.
nlohmann::json engineSnapshot(const Engine& engine);

}  // namespace platform
