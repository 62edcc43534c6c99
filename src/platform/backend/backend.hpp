#pragma once

#include <optional>
#include <stdexcept>

#include "platform/core/engine.hpp"
#include "platform/core/input.hpp"

namespace platform {

// What a backend hands the engine for one frame.
struct BackendFrame {
    InputEvents events;  // touches, pointer, keys, pause notifications, in the order they came
    double seconds = 0;  // the frame's length
    // The run ends after this frame (the window closed, the script ended): the frame brings the
    // pause notification first, so pause handlers save.
    bool last = false;
    // Time the backend waited before this frame with nothing due (see Engine::nextWakeTime):
    // it passes on the game clock but is no part of the frame's length.
    double idleSeconds = 0;
    // Whether the frame draws: a window leaves a frame that changed nothing undrawn and draws
    // nothing while out of sight; a headless run draws every frame.
    FrameDraw draw = FrameDraw::Always;
};

// One way to run the game: a desktop window (sdl/) or a scripted offscreen run (headless/).
// app/ opens one at start-up and the engine runs through it alone (see FrameLoop), so nothing
// else knows which one it is. A backend is asked for one frame at a time and never runs a loop
// of its own, so one whose host calls it once a frame (a browser's animation frame) fits as
// well as one driven until the end.
class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // The next frame's input and length, or none when the run ends now, without another frame
    // (a bad script line: the backend has said why). A backend that waits for input stops
    // waiting once a termination signal has come (see termination.hpp).
    virtual std::optional<BackendFrame> nextFrame() = 0;
    // Shows the frame just drawn, and keeps to the frame rate where the display does not. Not
    // called for a frame left undrawn.
    virtual void present() = 0;
    // What the program exits with once the run has ended.
    virtual int exitCode() const = 0;
};

// A backend that cannot start (no display for a window, a script that cannot be read). The
// message is for the player.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
