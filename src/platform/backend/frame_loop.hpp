#pragma once

namespace platform {

class Backend;
class Engine;

// Runs an engine's frames through a backend, one frame a step, and ends every run the same way:
// a termination signal (termination.hpp) or the backend's last frame brings the pause
// notification in one more frame, so pause handlers save before the program exits; the game's
// own quit request ends the run at once.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Backend& backend);

    // One frame: the backend's input, the engine's frame, the backend's present. False once the
    // run has ended; a host that calls it once a frame stops calling then.
    bool step();
    // Steps until the run ends; the exit code.
    int run();
    // What the program exits with once step() has returned false.
    int exitCode() const;

private:
    Engine& engine_;
    Backend& backend_;
    bool ended_ = false;
};

}  // namespace platform
