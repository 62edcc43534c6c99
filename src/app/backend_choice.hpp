#pragma once

#include <memory>

struct Options;

namespace platform {
class Backend;
class Engine;
class Services;
}  // namespace platform

// The one place that picks how the game runs: headless with a script, or in a desktop window.
// Throws what the backend's opening throws (MissingResourceError, BackendError).
std::unique_ptr<platform::Backend> openBackend(const Options& options, platform::Engine& engine,
                                               platform::Services& services);
