#pragma once

#include <string>
#include <vector>

#include "platform/services/log.hpp"

namespace platform {

// Starts programs for the system services (URLs, shares), so tests can watch instead.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // argv[0] is the program, looked up in PATH; every argument is passed as it is, never
    // through a shell. Throws std::system_error when the program cannot be started.
    virtual void launch(const std::vector<std::string>& argv) = 0;
};

// Spawns the program and does not wait for it; a background thread reaps it when it ends, so
// no zombie is left.
class SpawnLauncher : public ProcessLauncher {
public:
    void launch(const std::vector<std::string>& argv) override;
};

// Starts nothing and writes what it would have started to the log, for headless runs whose
// scripts read the log instead of a browser opening.
class LoggingLauncher : public ProcessLauncher {
public:
    explicit LoggingLauncher(Log& log) : log_(log) {}
    void launch(const std::vector<std::string>& argv) override;

private:
    Log& log_;
};

}  // namespace platform
