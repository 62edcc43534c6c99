#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/headless/script_runner.hpp"

namespace platform {

class Backend;
class Engine;

// How a headless run goes.
struct HeadlessOptions {
    std::filesystem::path assetsFolder;  // holds fonts/ and ui/
    std::string script;                  // a file, a pipe, or "-" for standard input
    double frameSeconds = 1.0 / 60;
    ScriptRunner::GameState gameState;    // the game's keys of a snapshot
    ScriptRunner::ImportFile importFile;  // the game's `import` line
};

// The headless backend: an offscreen renderer at the engine's screen size and the script that
// drives it, its errors on standard error. Throws MissingResourceError naming a missing font or
// UI image, then BackendError for a script that cannot be read (see ScriptLines::open).
std::unique_ptr<Backend> openHeadless(Engine& engine, const HeadlessOptions& options);

}  // namespace platform
